// The shipped scenes: the menu carries the notification manager and the
// reminder caller, the store buttons and the rating panel; the play scene's
// rate-us panel is the same rating panel.
#include <gtest/gtest.h>

#include "platform/app/app.h"
#include "platform/notify/notification_delivery.h"
#include "platform/notify/time_text.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/click.h"
#include "play/registries.h"
#include "profile/player_prefs_handler.h"
#include "promotion/daily_retention_caller.h"
#include "promotion/notification_manager.h"
#include "promotion/rate_us_pannel_handler.h"
#include "support/notify_standins.h"
#include "support/real_content_run.h"

namespace promotion::test {
namespace {

// Loads the real content and settings and plays the promotion paths of the shipped scenes:
// reminders scheduled on the menu, store pages opened from buttons, and the rating panel in both
// menu and play scene. Clicks go through the UI by object path, so a renamed or moved object in a
// scene fails here. The opener and the desktop notifier are recorders, and TearDown removes them
// before the base class cleans up.
class PromotionScenes : public sl::test::RealContentTest {
 protected:
  void SetUp() override {
    RealContentTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // set-up would go on with a half-prepared profile.
    if (HasFatalFailure()) return;
    NotificationManager::instance.clear();
    DailyRetentionCaller::instance.clear();
    ASSERT_TRUE(sl::App::loadSettings(STUNTLINE_CONTENT_DIR));
    sl::App::setUtcOverride(*sl::parseUtcIso("2026-12-24T18:00:00Z"));
    sl::App::setOpener([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
    sl::NotificationDelivery::configure({"Stuntline", "com.stuntline.game", STUNTLINE_CONTENT_DIR "/icons",
                                         profile.dir(), ""});
    desktop = sl::test::installRecordingNotifier();
  }
  void TearDown() override {
    sl::NotificationDelivery::useDesktopNotifier(nullptr);
    // The opener captures this fixture, so it must not stay installed after the test.
    sl::App::setOpener({});
    sl::App::setUtcOverride(std::nullopt);
    RealContentTest::TearDown();
  }
  void frames(int n) { world.engine.runFrames(n); }
  void click(const std::string& path) {
    auto r = sl::ui::clickPath(path);
    ASSERT_TRUE(r.ok) << r.error;
    frames(1);
  }
  bool shown(const std::string& path) const {
    sl::Object* o = world.engine.find(path);
    return o && o->activeInHierarchy();
  }
  // Chooses `stars` on a rating panel, rates, and waits out the thank-you.
  void rate(const std::string& panel, int stars) {
    // The star comes first because the rate button is hidden until one is chosen.
    click(panel + "/Card/Star" + std::to_string(stars));
    click(panel + "/Card/Rate");
    EXPECT_TRUE(shown(panel + "/Card/Thanks"));
    // Just past the two seconds for which the thank-you stays up before the panel closes.
    world.engine.runSeconds(2.1);
    EXPECT_FALSE(shown(panel));
  }

  sl::test::GameWorld world;
  sl::test::RecordingNotifier* desktop = nullptr;
  std::vector<std::string> opened;
};

TEST_F(PromotionScenes, TheMenuSchedulesTheRemindersAndOpensTheStoreFromItsButtonsAndPanel) {
  ASSERT_TRUE(world.engine.loadSceneNow("MainMenu"));
  frames(2);
  auto pending = sl::NotificationDelivery::pendingJson(sl::Prefs::store());
  ASSERT_EQ(pending.size(), 3u);
  EXPECT_EQ(pending[0]["due"], "2026-12-24T20:00:00Z");
  EXPECT_EQ(pending[2]["title"], "Your Ruzedi Need you!");

  // Built from the loaded settings, so the test follows the shipped store page instead of
  // repeating it.
  const std::string storePage = sl::App::settings().storeDetailsPage + sl::App::identifier();
  click("Canvas/MainMenu/MoreGames");
  click("Canvas/MainMenu/RateOnStore");
  ASSERT_EQ(opened.size(), 2u);
  // rfind from position 0 matches only at the very start, which makes this a prefix check; the
  // rest of the address is left open.
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u) << opened[0];
  EXPECT_EQ(opened[1], storePage);

  click("Canvas/MainMenu/Card/RateUs");
  ASSERT_TRUE(shown("Canvas/RateUs"));
  rate("Canvas/RateUs", 4);
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[2], storePage);

  // The manager and caller stay with the run; play brings none of its own.
  world.engine.loadScene("GamePlay");
  frames(3);
  EXPECT_NE(NotificationManager::Instance(), nullptr);
  EXPECT_EQ(sl::NotificationDelivery::pendingJson(sl::Prefs::store()).size(), 3u);
}

TEST_F(PromotionScenes, ThePlaySceneRateUsPanelIsTheRatingPanel) {
  // Class-wide values that an earlier test may have changed, so they are set before the scene
  // loads.
  sl::PlayerPrefsHandler::SelectedEnvironment = 0;
  sl::PlayerPrefsHandler::SelectedLevelWRTEnv = 0;
  ASSERT_TRUE(world.engine.loadSceneNow("GamePlay"));
  frames(2);
  UiObjectsContainer* ui = UiObjectsContainer::Instance();
  ASSERT_NE(ui, nullptr);
  sl::Object* panel = ui->rateusPanel.get();
  ASSERT_NE(panel, nullptr);
  auto* handler = panel->getComponent<RateUsPannelHandler>();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->stars.size(), 5u);
  panel->setActive(true);  // as the win of the fourth level shows it
  frames(1);
  // A wrong path would also read as hidden, but rate() clicks this same button next and fails if
  // it is missing.
  EXPECT_FALSE(shown("Canvas/RateUsPanel/Card/Rate"));
  rate("Canvas/RateUsPanel", 3);
  // Three stars stay below the four that open the store, even after the full wait in rate().
  EXPECT_TRUE(opened.empty());
  panel->setActive(true);
  frames(1);
  rate("Canvas/RateUsPanel", 5);
  // Exactly one address after both rounds: the reopened panel acted on its new five-star choice
  // alone.
  EXPECT_EQ(opened, (std::vector<std::string>{sl::App::settings().storeDetailsPage + sl::App::identifier()}));
}

}  // namespace
}  // namespace promotion::test

// The reward dispatch pays what the reward id selects: a store credit, 1000
// coins, a level skip, a revive or the level reward again; rewards that need
// a level do nothing while none plays, and an unknown id pays nothing.
#include <gtest/gtest.h>

#include "ads/reward_dispatch.h"
#include "ads_fixture.h"
#include "menus/watch_video_store.h"
#include "play/game_controller.h"
#include "play/level_win_handler.h"
#include "play/registries.h"
#include "profile/player_prefs_handler.h"

namespace adsgame::test {
namespace {

// No ad is played here: grant() sets the reward id and calls the watched step directly, the way a
// finished video would. What the reward did is then read from the profile, the scene objects and
// the log. The id, the profile values and the instance pointers are class-wide, so each test sets
// up the ones it depends on before granting.
class RewardDispatch : public AdsTest {
 protected:
  void grant(int id) {
    sl::Data_Container::currentRewardedAdId = id;
    sl::Data_Container::RewardedAdWatched();
  }
  // A play scene's pieces the rewards reach: the controller and the panels.
  void playScene() {
    // Class-wide pointers can outlast the scene that set them, so they are emptied before the new
    // components are created.
    GameController::instance.clear();
    UiObjectsContainer::instance.clear();
    sl::Object* gm = engine.createObject("GameManager");
    ui = gm->addComponent<UiObjectsContainer>();
    ui->respawnPanel.reset(engine.createObject("RespawnPanel"));
    ui->levelFailPanel.reset(engine.createObject("LevelFailPanel"));
    ui->drivingCanvas.reset(engine.createObject("DrivingCanvas"));
    // Starts hidden, so the revive test can see it being switched on.
    ui->drivingCanvas->setActive(false);
    game = gm->addComponent<GameController>();
  }
  UiObjectsContainer* ui = nullptr;
  GameController* game = nullptr;
};

TEST_F(RewardDispatch, CoinsAndAnUnknownIdAndRewardsThatNeedALevelOutsideOne) {
  grant(1);
  EXPECT_EQ(sl::PlayerPrefsHandler::Coins.get(), 1000);
  EXPECT_TRUE(sl::Log::contains("1000 Coins Added"));
  sl::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv = 1;
  for (int id : {0, 2, 3, 4, 7, -1}) grant(id);  // no store, no level, no win panel
  EXPECT_EQ(sl::PlayerPrefsHandler::Coins.get(), 1000);
  EXPECT_EQ(sl::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv.get(), 1);
  // One coin grant plus the six ids of the loop make 7: the line is logged even when nothing is
  // paid.
  EXPECT_EQ(sl::Log::count("Reward Received"), 7u);
}

TEST_F(RewardDispatch, AReviveHandsTheControlsBackWithThreeHeartsAndAFiveSecondOffer) {
  playScene();
  GameStateHandler::instance.clear();
  auto* state = engine.createObject("GameState")->addComponent<GameStateHandler>();
  state->isGameFailed = true;  // the wreck that brought the offer up
  // Starting values differ from the expected 3 hearts and 5 s, so a revive that skipped either
  // would show.
  game->heartImage = 1;
  game->timeLeft = 0.4f;
  ui->respawnPanel->setActive(true);
  grant(rewards::Revive);
  EXPECT_FALSE(state->isGameFailed) << "the revived level could never be won";
  EXPECT_EQ(game->heartImage, 3);
  EXPECT_FLOAT_EQ(game->timeLeft, 5.0f);
  EXPECT_FALSE(ui->respawnPanel->activeSelf());
  EXPECT_FALSE(ui->levelFailPanel->activeSelf());
  EXPECT_TRUE(ui->drivingCanvas->activeSelf());
  EXPECT_EQ(sl::gameTime().scale, 1.0f);
}

TEST_F(RewardDispatch, ALevelSkipUnlocksTheNextLevelWhenPlayingTheNewest) {
  playScene();
  sl::PlayerPrefsHandler::SelectedEnvironment = 1;
  sl::PlayerPrefsHandler::SelectedLevelWRTEnv = 2;
  // Level 2 with 3 unlocked counts as the newest level here; the skip moves the pair on to 3 and
  // 4.
  sl::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv = 3;
  grant(rewards::LevelSkip);
  EXPECT_EQ(sl::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv.get(), 4);
  EXPECT_EQ(sl::PlayerPrefsHandler::SelectedLevelWRTEnv.get(), 3);
  // A skipped level is not counted as a played one.
  EXPECT_EQ(sl::PlayerPrefsHandler::TotalLevelsPlayed.get(), 0);
}

TEST_F(RewardDispatch, TheLevelRewardAgainPaysTheShownTotalAndNothingForText) {
  sl::Object* panel = engine.createObject("LevelWinPanel");
  sl::Object* total = engine.createObject("Total", panel);
  auto* label = total->addComponent<sl::ui::Text>();
  auto* win = panel->addComponent<LevelWinHandler>();
  win->totalRewardText.reset(label);
  struct Case {
    const char* text;
    int coins;
  };
  // The whole text must be one integer, though surrounding spaces are accepted. "12a" does not pay
  // 12, "2.5" does not pay 2, and 9999999999 is beyond a 32-bit int (at most 2147483647), so each
  // pays nothing.
  const Case cases[] = {{"1373", 1373}, {" 27 ", 27}, {"12a", 0}, {"", 0}, {"9999999999", 0}, {"2.5", 0}};
  int expected = 0;
  for (const Case& c : cases) {
    label->setText(c.text);
    grant(rewards::LevelRewardAgain);
    // Coins add up over the cases: 1373, then 1400, and the remaining four must leave 1400
    // unchanged.
    expected += c.coins;
    EXPECT_EQ(sl::PlayerPrefsHandler::Coins.get(), expected) << "total \"" << c.text << "\"";
  }
}

TEST_F(RewardDispatch, AStoreCreditCountsForTheFirstOfferOfTheLoadedStore) {
  auto* store = engine.createObject("Store")->addComponent<WatchVideoStore>();
  // Both credits go to offer 0 and stay below its 3, so the second offer, which needs just 1, must
  // still read 0.
  store->numberOfvideo = {3, 1};
  store->watchVideoReward = {500, 200};
  grant(rewards::StoreOffer);
  grant(rewards::StoreOffer);
  EXPECT_EQ(WatchVideoStore::watchedCount(0), 2);
  EXPECT_EQ(WatchVideoStore::watchedCount(1), 0);
}

}  // namespace
}  // namespace adsgame::test

// Coin arithmetic at the 32-bit limits, grants stored whole, and the player
// told once when progress cannot be saved.
#include <gtest/gtest.h>

#include <climits>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/graphic.h"
#include "profile/data_container.h"
#include "profile/grants.h"
#include "profile/player_prefs_handler.h"
#include "profile/progress_rules.h"
#include "profile/save_failure_notice.h"
#include "support/disk_full.h"
#include "support/temp_profile.h"

using sl::Data_Container;
using sl::PlayerPrefsHandler;

namespace {

// A starting balance, the amount added, and the balance expected in the preferences afterwards.
struct CoinCase {
  int balance;
  int added;
  int stored;
};
// GoogleTest finds this by argument type and uses it to show a failing case as balance+added
// instead of raw bytes.
void PrintTo(const CoinCase& c, std::ostream* os) { *os << c.balance << "+" << c.added; }
class CoinLimits : public ::testing::TestWithParam<CoinCase> {
 protected:
  void SetUp() override { sl::Prefs::useInMemory(); }
};

TEST_P(CoinLimits, TheCoinAdditionHoldsAtTheLimit) {
  PlayerPrefsHandler::Coins = GetParam().balance;
  // Reaching the limit still counts as success: the call returns true even when part of the amount
  // is cut off.
  EXPECT_TRUE(Data_Container::CoinsAddition(GetParam().added));
  EXPECT_EQ(PlayerPrefsHandler::Coins, GetParam().stored);
}

// The first sum would be 2147484547, which is 900 above INT_MAX, so it is held there. The third
// case shows that a negative balance is not raised to zero but simply added to.
INSTANTIATE_TEST_SUITE_P(Coins, CoinLimits,
                         ::testing::Values(CoinCase{2147483547, 1000, INT_MAX},  // not -2,147,482,749
                                           CoinCase{INT_MAX, INT_MAX, INT_MAX},
                                           CoinCase{INT_MIN, 1000, INT_MIN + 1000},
                                           CoinCase{120, 1000, 1120}));

TEST(CoinArithmetic, DifferencesAndCountersHoldAtTheLimitsToo) {
  sl::Prefs::useInMemory();
  PlayerPrefsHandler::Coins = INT_MIN + 5;
  // INT_MIN + 5 - 100 lies 95 below the smallest int, so the balance stops at INT_MIN.
  Data_Container::Coins -= 100;
  EXPECT_EQ(PlayerPrefsHandler::Coins, INT_MIN);
  PlayerPrefsHandler::TotalLevelsPlayed = INT_MAX;
  PlayerPrefsHandler::TotalLevelsPlayed += 1;
  EXPECT_EQ(PlayerPrefsHandler::TotalLevelsPlayed, INT_MAX);
  PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv = INT_MIN;
  PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv -= 1;
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv, INT_MIN);
  // The 64-bit literal keeps the product itself from overflowing before the call. Unlike
  // CoinsAddition(), this function takes negative amounts, and holds the result at the lower
  // limit.
  EXPECT_EQ(sl::grants::addCoins(-4LL * INT_MAX), INT_MIN);
}

// A refusal shows in four ways: a false result, an unchanged balance, the error line, and no
// success line.
TEST(CoinArithmetic, ANegativeCoinAdditionIsRefusedWithAnErrorLine) {
  sl::Prefs::useInMemory();
  sl::Log::clear();
  PlayerPrefsHandler::Coins = 300;
  EXPECT_FALSE(Data_Container::CoinsAddition(-200));
  EXPECT_EQ(PlayerPrefsHandler::Coins, 300);
  EXPECT_TRUE(sl::Log::contains("CoinsAddition: amount -200 is negative; refused"));
  EXPECT_FALSE(sl::Log::contains("Coins Added"));
}

// Uses a profile in a temporary folder rather than in memory, because a refused write can only
// happen where something is really written.
class GrantOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs on a profile
    // that did not open.
    ASSERT_TRUE(profile_.open("sl-grants-"));
    sl::Log::clear();
  }
  sl::test::TempProfile profile_;
};

TEST_F(GrantOnDisk, AGrantTheDiskRefusesLeavesTheProfileAsItWas) {
  PlayerPrefsHandler::Coins = 40;
  // The count is compared with its earlier value, so failures from before this point do not
  // matter.
  const std::size_t failedBefore = sl::Prefs::failedWrites();
  // Starts true so that the false expected below must come from the call.
  bool stored = true;
  {
    // The full disk lasts for this block only; the second attempt further down depends on it
    // having ended.
    sl::test::DiskFull full;
    ASSERT_TRUE(full.ok());
    // The function itself returns true, so the false result can come only from the storing. Its
    // changes touch the unlocked level, the levels played and the coins, and all of them must be
    // undone together.
    stored = sl::grants::storeTogether("level win", [] {
      sl::progress::levelWon(0);
      sl::grants::addCoins(1000);
      return true;
    });
  }
  EXPECT_FALSE(stored);
  EXPECT_EQ(PlayerPrefsHandler::Coins, 40);
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv, 1);
  EXPECT_EQ(PlayerPrefsHandler::TotalLevelsPlayed, 0);
  // One failed write for three changed values shows that the grant goes to disk as a whole.
  EXPECT_EQ(sl::Prefs::failedWrites(), failedBefore + 1);
  EXPECT_TRUE(sl::Log::contains("level win: not stored; the profile is as it was"));
  // The same grant once the disk has room again: all of it.
  EXPECT_TRUE(sl::grants::storeTogether("level win", [] {
    sl::progress::levelWon(0);
    sl::grants::addCoins(1000);
    return true;
  }));
  // 40 + 1000 = 1040: the refused attempt left nothing behind that would be added twice.
  EXPECT_EQ(PlayerPrefsHandler::Coins, 1040);
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv, 2);
  EXPECT_EQ(PlayerPrefsHandler::TotalLevelsPlayed, 1);
}

// Follows one notice through its life: absent while saving works, shown after the first failures,
// kept over a scene load, hidden after its time, and not shown again.
TEST_F(GrantOnDisk, ThePlayerIsToldOnceThatProgressCouldNotBeSaved) {
  sl::Engine engine;
  engine.content().put("scenes/index", {{"scenes", {"Menu", "Play"}}});
  engine.content().put("scenes/Menu", sl::Json::parse(R"({"objects": [{"name": "Menu"}]})"));
  engine.content().put("scenes/Play", sl::Json::parse(R"({"objects": [{"name": "Level"}]})"));
  ASSERT_TRUE(engine.loadSceneNow("Menu"));
  sl::SaveFailureNotice notice(engine, 5.0);
  // This write succeeds and gives the balance that must still stand after the refused additions.
  PlayerPrefsHandler::Coins = 10;
  engine.runFrames(5);
  EXPECT_EQ(engine.find(sl::SaveFailureNotice::kObjectName), nullptr) << "nothing failed yet";

  {
    sl::test::DiskFull full;
    ASSERT_TRUE(full.ok());
    // Two failures before the next frame must lead to a single notice and a single log line.
    Data_Container::CoinsAddition(50);
    Data_Container::CoinsAddition(60);
  }
  engine.runFrames(1);
  sl::Object* shown = engine.find(sl::SaveFailureNotice::kObjectName);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->activeInHierarchy());
  EXPECT_TRUE(notice.told());
  std::string message;
  // The scenes here contain no text of their own, so the text found belongs to the notice.
  engine.forEachObject([&](sl::Object& o) {
    if (auto* t = o.getComponent<sl::ui::Text>()) message = t->text;
  });
  EXPECT_EQ(message, sl::SaveFailureNotice::kMessage);
  EXPECT_EQ(sl::Log::count(sl::SaveFailureNotice::kLogLine), 1u);
  EXPECT_EQ(PlayerPrefsHandler::Coins, 10);

  // It stays over a scene load, goes after its seconds, and a later failure
  // does not bring it back.
  engine.loadScene("Play");
  engine.runFrames(60);
  EXPECT_EQ(engine.sceneName(), "Play");
  EXPECT_TRUE(engine.find(sl::SaveFailureNotice::kObjectName)->activeInHierarchy());
  engine.runSeconds(5);
  // The object can still be found but is switched off, so hiding the notice does not remove it.
  EXPECT_FALSE(engine.find(sl::SaveFailureNotice::kObjectName)->activeSelf());
  {
    sl::test::DiskFull full;
    Data_Container::CoinsAddition(70);
  }
  engine.runFrames(5);
  EXPECT_FALSE(engine.find(sl::SaveFailureNotice::kObjectName)->activeSelf());
  // The log was cleared in SetUp(), so this count covers the whole test, including the third
  // failure.
  EXPECT_EQ(sl::Log::count(sl::SaveFailureNotice::kLogLine), 1u);
}

}  // namespace

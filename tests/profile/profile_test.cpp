/*
 * Checks the player's saved values through static accessors that read and write a preference store
 * held in memory, which the fixture sets up before each test. Values with WRTEnv in their name
 * depend on the stored SelectedEnvironment at the moment of access, so the tests choose the
 * environment first and read or write afterwards. Some tests go round the accessors and use the
 * raw keys, which pins down the key texts and shows that nothing is cached. The win and skip rules
 * are judged by their result together with the counters they leave behind.
 */
#include <gtest/gtest.h>

#include "platform/prefs/pref_store.h"
#include "profile/player_prefs_handler.h"
#include "profile/progress_rules.h"

using sl::PlayerPrefsHandler;
using sl::Prefs;

namespace {

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::useInMemory(); }
};

}  // namespace

TEST_F(ProfileTest, KeyTextsAreTheTableOnes) {
  EXPECT_EQ(PlayerPrefsHandler::PP_coins, "Coins");
  EXPECT_EQ(PlayerPrefsHandler::PP_playerSelected, "CurrentVehicle");
  EXPECT_EQ(PlayerPrefsHandler::PP_selectedEnvironment, "SelectedEnvironment");
  EXPECT_EQ(PlayerPrefsHandler::PP_selectedLevelWRTEnv, "SelectedLevelWRTEnv");
  EXPECT_EQ(PlayerPrefsHandler::PP_unlockedLevelWRTEnv, "UnlockLevelWRTEnv");
  EXPECT_EQ(PlayerPrefsHandler::PP_totalLevelsPlayed, "TotalLevelsPlayed");
}

TEST_F(ProfileTest, FirstRunDefaultsInEveryEnvironment) {
  EXPECT_EQ(PlayerPrefsHandler::Coins, 0);
  EXPECT_EQ(PlayerPrefsHandler::PlayerSelected, 0);
  EXPECT_EQ(PlayerPrefsHandler::SelectedEnvironment, 0);
  EXPECT_EQ(PlayerPrefsHandler::TotalLevelsPlayed, 0);
  // The loop writes one key five times, so the store must end with exactly that entry; an accessor
  // that saved its default while reading would push the count above 1.
  for (int env = 0; env <= 4; ++env) {
    Prefs::setInt("SelectedEnvironment", env);
    EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTEnv, 0) << env;
    EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv, 1) << env;
  }
  // Reading wrote nothing.
  EXPECT_EQ(Prefs::store().all().size(), 1u);
}

TEST_F(ProfileTest, EnvironmentSwitchesEveryPerEnvironmentValue) {
  PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv = 4;  // environment 0
  PlayerPrefsHandler::SelectedLevelWRTEnv = 3;
  PlayerPrefsHandler::SelectedEnvironment = 2;
  // Environment 2 has no entry of its own yet, so this is the default 1 and not the 4 written for
  // environment 0.
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv, 1);
  PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv = 7;
  EXPECT_EQ(Prefs::getInt("UnlockLevelWRTEnv2", -1), 7);  // base key + index, no separator
  PlayerPrefsHandler::SelectedEnvironment = 0;
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv, 4);
  EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTEnv, 3);
  EXPECT_EQ(Prefs::getInt("SelectedLevelWRTEnv0", -1), 3);
  // Nothing is cached: a write behind the accessor's back is seen at once.
  Prefs::setInt("SelectedEnvironment", 2);
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv, 7);
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv.getFor(0), 4);
}

TEST_F(ProfileTest, WinAndSkipUnlockOnlyFromTheNewestLevel) {
  PlayerPrefsHandler::SelectedEnvironment = 1;
  // Level indexes start at 0 but the unlocked value starts at 1, so the newest level is the value
  // minus 1. Winning index 0 raises 1 to 2; index 1 is then the newest, and skipping it raises 2
  // to 3.
  EXPECT_TRUE(sl::progress::levelWon(0));
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv, 2);
  EXPECT_EQ(PlayerPrefsHandler::TotalLevelsPlayed, 1);
  EXPECT_FALSE(sl::progress::levelWon(0));  // a replay unlocks nothing
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv, 2);
  EXPECT_EQ(PlayerPrefsHandler::TotalLevelsPlayed, 1);
  EXPECT_TRUE(sl::progress::levelSkipped(1));  // a skip unlocks but does not count
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv, 3);
  EXPECT_EQ(PlayerPrefsHandler::TotalLevelsPlayed, 1);
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv.getFor(0), 1);  // other environments untouched
}

TEST_F(ProfileTest, CoinsTakeAnyIntegerUnchecked) {
  PlayerPrefsHandler::Coins = 100;
  // 100 - 250 gives -150: the balance is not held at zero.
  PlayerPrefsHandler::Coins -= 250;
  EXPECT_EQ(PlayerPrefsHandler::Coins, -150);
  PlayerPrefsHandler::Coins = 2147483647;
  EXPECT_EQ(PlayerPrefsHandler::Coins, 2147483647);
}

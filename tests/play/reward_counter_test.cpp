// The level-complete panel's counting reward.
#include "play_fixture.h"

namespace play::test {
namespace {

class RewardCounter : public PlayScene {
 protected:
  // Shows the win panel with n pickups and the given air-time text, then
  // records every distinct text of each reward line until the coins are paid.
  void count(int pickups, const std::string& airText) {
    start(0, 0);
    frames(1);
    state().enemiesKilled = pickups;
    find("Hud/TimeInAir")->getComponent<sl::ui::Text>()->setText(airText);
    coinsBefore = pref("Coins", 0);
    find("Canvas/Win")->setActive(true);
    for (int i = 0; i < 2000 && pref("Coins", 0) == coinsBefore; ++i) {
      frames(1);
      for (const char* line : {"Kills", "LevelLine", "Air", "Total"}) {
        auto& seen = lines[line];
        std::string t = label(std::string("Canvas/Win/") + line);
        if (seen.empty() || seen.back() != t) seen.push_back(t);
      }
      if (pref("Coins", 0) == coinsBefore) buttonsHiddenWhileCounting &= !shown("Canvas/Win/NextButton");
    }
  }
  std::map<std::string, std::vector<std::string>> lines;
  int coinsBefore = 0;
  bool buttonsHiddenWhileCounting = true;
};

TEST_F(RewardCounter, TenCoinsDefaultRewardsAndAirTimePayTheTotal) {
  count(10, "3.47");
  EXPECT_EQ(lines["Kills"].back(), "200");
  EXPECT_EQ(lines["LevelLine"].back(), "1000");
  EXPECT_EQ(lines["Air"].back(), "173");
  EXPECT_EQ(lines["Total"].back(), "1373");
  EXPECT_EQ(pref("Coins", 0) - coinsBefore, 1373);
  EXPECT_EQ(label("Canvas/Win/TwoX"), "2746");
  EXPECT_TRUE(buttonsHiddenWhileCounting);
  EXPECT_TRUE(shown("Canvas/Win/NextButton"));
  EXPECT_TRUE(shown("Canvas/Win/RestartButton"));
  EXPECT_EQ(lines["Kills"], (std::vector<std::string>{"0", "40", "80", "120", "160", "200"}));
  // The total counts up to kills + level, then jumps to take the air time.
  const auto& total = lines["Total"];
  ASSERT_GE(total.size(), 2u);
  EXPECT_EQ(total[total.size() - 2], "960");
}

TEST_F(RewardCounter, NothingPickedUpAndNoAirTimeCountsOnlyTheLevelReward) {
  count(0, "0");
  EXPECT_EQ(lines["Kills"], std::vector<std::string>{"0"});
  EXPECT_EQ(lines["Air"], std::vector<std::string>{"0"});
  EXPECT_EQ(lines["Total"].back(), "1000");
  EXPECT_EQ(pref("Coins", 0) - coinsBefore, 1000);
}

struct LevelLine { int reward; std::vector<std::string> shown; };
void PrintTo(const LevelLine& c, std::ostream* os) { *os << "reward" << c.reward; }
class LevelRewards : public RewardCounter, public ::testing::WithParamInterface<LevelLine> {};

TEST_P(LevelRewards, LevelLineCountsInWholeFifths) {
  levelReward = GetParam().reward;
  count(0, "0");
  EXPECT_EQ(lines["LevelLine"], GetParam().shown);
  EXPECT_EQ(pref("Coins", 0) - coinsBefore, GetParam().reward);
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, LevelRewards,
    ::testing::Values(LevelLine{1003, {"0", "200", "400", "600", "800", "1000", "1003"}},
                      // Below five there is no whole fifth: it counts in ones.
                      LevelLine{3, {"0", "1", "2", "3"}},
                      LevelLine{0, {"0"}}));

TEST_F(RewardCounter, UnreadableAirTimePaysNoAirRewardButStillPays) {
  count(1, "n/a");
  EXPECT_EQ(lines["Air"].back(), "0");
  EXPECT_EQ(pref("Coins", 0) - coinsBefore, 1020);
  EXPECT_TRUE(sl::Log::contains("LevelWinHandler: air time 'n/a' is not a number; it pays nothing"));
}

TEST_F(RewardCounter, HidingThePanelStopsTheCountAndPaysNothing) {
  start(0, 0);
  frames(1);
  find("Canvas/Win")->setActive(true);
  frames(3);
  find("Canvas/Win")->setActive(false);
  run(3);
  EXPECT_EQ(pref("Coins", 0), 0);
}

}  // namespace
}  // namespace play::test

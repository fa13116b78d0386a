// The level-complete panel's counting reward, and the reward stored at the win.
#include "play/air_zones.h"
#include "play/level_starters.h"
#include "play/level_win_handler.h"
#include "play_fixture.h"

namespace play::test {
namespace {

class RewardCounter : public PlayScene {
 protected:
  // Wins the level with n pickups and the given air-time text, then records
  // every distinct text of each reward line until the panel has counted.
  void count(int pickups, const std::string& airText) {
    start(0, 0);
    frames(1);
    state().enemiesKilled = pickups;
    find("Hud/TimeInAir")->getComponent<sl::ui::Text>()->setText(airText);
    coinsBefore = pref("Coins", 0);
    level()->LevelWin();
    coinsAtWin = pref("Coins", 0);
    auto* counter = find("Canvas/Win")->getComponent<LevelWinHandler>();
    ASSERT_NE(counter, nullptr);
    for (int i = 0; i < 2000 && !(shown("Canvas/Win") && counter->counted); ++i) {
      frames(1);
      if (!shown("Canvas/Win")) continue;
      for (const char* line : {"Kills", "LevelLine", "Air", "Total"}) {
        auto& seen = lines[line];
        std::string t = label(std::string("Canvas/Win/") + line);
        if (seen.empty() || seen.back() != t) seen.push_back(t);
      }
      if (!counter->counted) {
        buttonsHiddenWhileCounting &= !shown("Canvas/Win/NextButton");
        coinsChangedWhileCounting |= pref("Coins", 0) != coinsAtWin;
      }
    }
    ASSERT_TRUE(counter->counted) << "the panel never finished counting";
    ASSERT_FALSE(lines["Total"].empty());
  }
  std::map<std::string, std::vector<std::string>> lines;
  int coinsBefore = 0, coinsAtWin = 0;
  bool buttonsHiddenWhileCounting = true;
  bool coinsChangedWhileCounting = false;
};

TEST_F(RewardCounter, TenCoinsDefaultRewardsAndAirTimePayTheTotal) {
  count(10, "3.47");
  EXPECT_EQ(lines["Kills"].back(), "200");
  EXPECT_EQ(lines["LevelLine"].back(), "1000");
  EXPECT_EQ(lines["Air"].back(), "173");
  EXPECT_EQ(lines["Total"].back(), "1373");
  // Stored at the win, in full; the count only shows it.
  EXPECT_EQ(coinsAtWin - coinsBefore, 1373);
  EXPECT_FALSE(coinsChangedWhileCounting);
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

TEST_F(RewardCounter, HidingThePanelStopsTheCountButTheWinIsStoredOnce) {
  start(0, 0);
  frames(1);
  state().enemiesKilled = 2;
  level()->LevelWin();
  EXPECT_EQ(pref("Coins", 0), 1040);
  EXPECT_EQ(pref("UnlockLevelWRTEnv0", 1), 2);
  run(1.2);
  ASSERT_TRUE(shown("Canvas/Win"));
  find("Canvas/Win")->setActive(false);
  run(3);
  // A second win (the finish entered again) and the panel shown again pay
  // nothing more.
  level()->LevelWin();
  run(6);
  EXPECT_TRUE(find("Canvas/Win")->getComponent<LevelWinHandler>()->counted);
  EXPECT_EQ(label("Canvas/Win/Total"), "1040");
  EXPECT_EQ(pref("Coins", 0), 1040);
  EXPECT_EQ(pref("UnlockLevelWRTEnv0", 1), 2);
  EXPECT_EQ(pref("TotalLevelsPlayed", 0), 1);
}

TEST_F(RewardCounter, APanelShownWithoutAWinStoresItsRewardWhenItOpens) {
  start(0, 0);
  frames(1);
  find("Canvas/Win")->setActive(true);
  EXPECT_EQ(pref("Coins", 0), 1000);
  EXPECT_EQ(pref("UnlockLevelWRTEnv0", 1), 1);  // no win, no unlock
}

// Rewards near the 32-bit limits: the balance and every line hold at the
// limit instead of wrapping round.
struct Limit {
  int coins, pickups, perPickup, levelReward;
  const char* air;
  int stored;
  const char* total;
};
void PrintTo(const Limit& c, std::ostream* os) { *os << c.coins << "+" << c.levelReward; }
class RewardLimits : public RewardCounter, public ::testing::WithParamInterface<Limit> {};

TEST_P(RewardLimits, SumsAndProductsHoldAtTheLimit) {
  const Limit& c = GetParam();
  levelReward = c.levelReward;
  start(0, 0);
  frames(1);
  sl::Prefs::setInt("Coins", c.coins);
  level()->enemyKillReward = c.perPickup;
  state().enemiesKilled = c.pickups;
  find("Hud/TimeInAir")->getComponent<sl::ui::Text>()->setText(c.air);
  level()->LevelWin();
  EXPECT_EQ(pref("Coins", 0), c.stored);
  run(8);
  EXPECT_TRUE(find("Canvas/Win")->getComponent<LevelWinHandler>()->counted);
  EXPECT_EQ(label("Canvas/Win/Total"), c.total);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, RewardLimits,
    ::testing::Values(
        // 2,147,483,547 coins and a 1000-coin win.
        Limit{2147483547, 0, 20, 1000, "0", 2147483647, "1000"},
        // n × reward past the limit, and a total past it.
        Limit{0, 3, 1000000000, 1000, "0", 2147483647, "2147483647"},
        Limit{5, 0, 20, 2147483647, "1e30", 2147483647, "2147483647"},
        // A negative reward from the level's data is refused and pays 0.
        Limit{100, 4, -20, -1000, "0", 100, "0"}));

// A windowed run: the car crosses the finish in the air over a slow-motion
// zone and is held there (kinematic) by the win, and the frames are uneven
// (a long frame now and then). The air clock must stop at the win, normal
// time must come back, and the panel must count in the same number of frames
// as at a steady frame rate.
struct Pace { const char* name; int hitchEvery; };
void PrintTo(const Pace& p, std::ostream* os) { *os << p.name; }
// No ground anywhere: the car is in the air wherever it is.
struct NoGround : RecordingPlatform {
  using RecordingPlatform::RecordingPlatform;
  bool raycastDown(sl::Vec3, float) override { return false; }
};
class WindowedWin : public RewardCounter, public ::testing::WithParamInterface<Pace> {
 protected:
  void SetUp() override {
    RewardCounter::SetUp();
    sl::TypeRegistry::global().add<AirTime>("AirTime");
    sl::TypeRegistry::global().add<SlowMo>("SlowMo");
    Platform::install(&noGround);
  }
  NoGround noGround{rec};
  double frameTime(long long i) const {
    const int every = GetParam().hitchEvery;
    return every > 0 && i % every == 0 ? 1.0 / 3.0 : 1.0 / 60.0;
  }
};

TEST_P(WindowedWin, AirClockStopsAtTheFinishAndThePanelCountsInStepWithTheFrames) {
  start(2, 0);
  frames(1);
  sl::Object* car = find("Car");
  ASSERT_NE(car, nullptr);
  car->addComponent<AirTime>();
  state().enemiesKilled = 10;
  frames(30);
  ASSERT_GT(game().levelTimer, 0.0f) << "the air clock runs before the finish";
  engine.createObject("Zone")->addComponent<SlowMo>()->triggerEntered(*car);
  ASSERT_FLOAT_EQ(engine.time().scale, 0.25f);
  find("Level/Finish")->getComponent<WinTrigger>()->entered("Player");
  long long i = 0;
  while (!level()->wonReward() && i < 10000) engine.frame(frameTime(++i));
  ASSERT_NE(level()->wonReward(), nullptr);
  const float airAtWin = game().levelTimer;
  const std::string airTextAtWin = label("Hud/TimeInAir");
  EXPECT_FLOAT_EQ(engine.time().scale, 1.0f) << "the win brings normal time back";
  EXPECT_FLOAT_EQ(engine.time().stepLength, 0.02f);

  auto* counter = find("Canvas/Win")->getComponent<LevelWinHandler>();
  double untilPanel = 0;
  while (!shown("Canvas/Win") && i < 20000) untilPanel += (engine.frame(frameTime(++i)), frameTime(i));
  EXPECT_LT(untilPanel, 2.0) << "the panel came " << untilPanel << " s after the win";
  int countingFrames = 0;
  while (!counter->counted && countingFrames < 5000) {
    engine.frame(frameTime(++i));
    ++countingFrames;
  }
  ASSERT_TRUE(counter->counted);
  // 10 pickup pauses, then about five per line: two frames each, whatever the frame times.
  EXPECT_LE(countingFrames, 2 * (10 + 4 * 6) + 2) << "the rows stood still";
  frames(120);
  EXPECT_FLOAT_EQ(game().levelTimer, airAtWin) << "the air time counted on after the finish";
  EXPECT_EQ(label("Hud/TimeInAir"), airTextAtWin);
  EXPECT_FALSE(state().isPlayerInAir);
}

INSTANTIATE_TEST_SUITE_P(Pacing, WindowedWin, ::testing::Values(Pace{"Steady", 0}, Pace{"LongFrameEvery4th", 4}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RewardCounter, NegativeRewardsAreRefusedWithAnErrorLine) {
  levelReward = -1000;
  start(0, 0);
  frames(1);
  level()->LevelWin();
  EXPECT_EQ(pref("Coins", 0), 0);
  EXPECT_TRUE(sl::Log::contains("LevelController: levelCompleteReward -1000 is negative; refused"));
}

}  // namespace
}  // namespace play::test

#include "stunt_level.h"

#include <gtest/gtest.h>

namespace stunt {
namespace {

// A short run of every mode on a level so full of boxes that the car keeps
// hitting them (a world setting that one mode lacks shows within a few
// thousand steps), respawns and collects coins: all must drive the direct
// run's path step for step.
TEST(StuntLevel, EveryModeSimulatesWhatTheDirectRunDoes) {
  const Level level = makeLevel(1000, 500);
  const long steps = 3000;
  const Result direct = runDirect(level, steps);
  EXPECT_EQ(direct.steps, steps);
  EXPECT_GT(direct.entries, 0) << "the run must collect coins for the check to mean anything";
  EXPECT_GT(direct.respawns, 0) << "the run must respawn for the check to mean anything";
  const struct {
    const char* mode;
    Result result;
  } runs[] = {{"engine", runEngine(level, steps, false)},
              {"engine-fixed", runEngine(level, steps, true)},
              {"layer", runLayer(level, steps)}};
  for (const auto& r : runs) {
    std::string why;
    EXPECT_TRUE(agree(direct, r.result, why)) << r.mode << ": " << why;
    EXPECT_TRUE(sameOutcome(direct, r.result)) << r.mode << " parted from the direct run";
  }
}

TEST(StuntLevel, AgreementAllowsNoiseAndNamesWhatDiffers) {
  Result base;
  base.steps = 30000;
  base.entries = base.exits = 150;
  base.airborne = 400;
  base.respawns = 20;
  base.position = {10, 1, -5};
  const struct {
    const char* change;
    void (*apply)(Result&);
    const char* named;  // nullptr: still agrees
  } cases[] = {
      {"nothing", [](Result&) {}, nullptr},
      {"one more coin", [](Result& r) { ++r.entries, ++r.exits; }, nullptr},
      {"one more respawn", [](Result& r) { ++r.respawns; }, nullptr},
      {"10 cm away", [](Result& r) { r.position.x += 0.1f; }, nullptr},
      {"five more coins", [](Result& r) { r.entries += 5; }, "coin entries 150 vs 155"},
      {"two more respawns", [](Result& r) { r.respawns += 2; }, "respawns 20 vs 22"},
      {"a metre away", [](Result& r) { r.position.z += 1; }, "final positions 1.00 m apart"},
      {"fewer steps", [](Result& r) { --r.steps; }, "steps 30000 vs 29999"},
      {"far more air", [](Result& r) { r.airborne += 40; }, "airborne steps 400 vs 440"},
  };
  for (const auto& c : cases) {
    Result other = base;
    c.apply(other);
    std::string why;
    bool same = agree(base, other, why);
    EXPECT_EQ(same, c.named == nullptr) << c.change << ": " << why;
    if (c.named) {
      EXPECT_NE(why.find(c.named), std::string::npos) << c.change << ": " << why;
    }
  }
}

TEST(StuntLevel, LevelSizesAreTheCountsAsked) {
  for (int n : {250, 1000, 4000}) {
    const Level level = makeLevelOf(n);
    EXPECT_EQ(level.colliders(), n);
    EXPECT_NEAR(static_cast<double>(level.coins.size()) / static_cast<double>(level.boxes.size()), 5.0, 0.1);
  }
  // More coins keep the same boxes.
  const Level a = makeLevel(10, 20), b = makeLevel(10, 40);
  ASSERT_EQ(a.boxes.size(), b.boxes.size());
  for (std::size_t i = 0; i < a.boxes.size(); ++i) EXPECT_EQ(a.boxes[i].position, b.boxes[i].position);
}

}  // namespace
}  // namespace stunt

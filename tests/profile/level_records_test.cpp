// Records and stars of the levels: what a won run earns, what it keeps, and
// the keys they live under.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/prefs/pref_store.h"
#include "profile/level_records.h"

namespace {

using sl::records::Run;
using sl::records::Targets;

struct StarCase {
  Run run;
  Targets targets;
  int stars;
};
void PrintTo(const StarCase& c, std::ostream* os) {
  *os << c.run.time << "s/" << c.targets.time << "s " << c.run.coins << "/" << c.targets.coins << " coins";
}
class Stars : public ::testing::TestWithParam<StarCase> {};

TEST_P(Stars, OneForFinishingOneForTheTimeOneForTheCoins) {
  EXPECT_EQ(sl::records::starsFor(GetParam().run, GetParam().targets), GetParam().stars);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Stars,
    ::testing::Values(StarCase{{50, 0, 3}, {40, 10}, 1},      // slow, few coins
                      StarCase{{40, 0, 3}, {40, 10}, 2},      // exactly on time
                      StarCase{{60, 0, 10}, {40, 10}, 2},     // exactly enough coins
                      StarCase{{30, 0, 12}, {40, 10}, 3},
                      StarCase{{-1, 0, 12}, {40, 10}, 2},     // no race clock: no time star
                      StarCase{{99, 0, 0}, {0, 0}, 3}));      // no targets: met by every run

class Records : public ::testing::Test {
 protected:
  void SetUp() override { sl::Prefs::useInMemory(); }
};

TEST_F(Records, EachRecordIsKeptOnlyWhenARunBeatsItUnderKeysOfItsOwn) {
  const Targets t{40, 10};
  EXPECT_FALSE(sl::records::read(2, 7).bestTime.has_value());

  auto first = sl::records::storeWin(2, 7, {45.5f, 3.25f, 4}, t);
  EXPECT_TRUE(first.stored);
  EXPECT_EQ(first.stars, 1);
  EXPECT_FALSE(first.newTime) << "a first win sets the records, it beats none";
  EXPECT_FALSE(first.newAir);
  EXPECT_FLOAT_EQ(sl::Prefs::getFloat("BestTime2_7", -1), 45.5f);
  EXPECT_FLOAT_EQ(sl::Prefs::getFloat("BestAir2_7", -1), 3.25f);
  EXPECT_EQ(sl::Prefs::getInt("Stars2_7", -1), 1);

  // Faster with all the coins, less air: the time and the stars move, the air record stays.
  auto second = sl::records::storeWin(2, 7, {38.0f, 1.0f, 12}, t);
  EXPECT_TRUE(second.newTime);
  EXPECT_FALSE(second.newAir);
  EXPECT_EQ(second.stars, 3);
  EXPECT_FLOAT_EQ(*second.before.bestTime, 45.5f);
  EXPECT_FLOAT_EQ(sl::Prefs::getFloat("BestTime2_7", -1), 38.0f);
  EXPECT_FLOAT_EQ(sl::Prefs::getFloat("BestAir2_7", -1), 3.25f);
  EXPECT_EQ(sl::Prefs::getInt("Stars2_7", -1), 3);

  // A slower run with more air: only the air record moves; the stars stay the most won.
  auto third = sl::records::storeWin(2, 7, {70.0f, 6.5f, 0}, t);
  EXPECT_FALSE(third.newTime);
  EXPECT_TRUE(third.newAir);
  EXPECT_EQ(third.stars, 1);
  EXPECT_EQ(third.after.stars, 3);
  EXPECT_FLOAT_EQ(*third.after.bestTime, 38.0f);
  EXPECT_FLOAT_EQ(*third.after.bestAir, 6.5f);

  // Other levels and environments are untouched; a broken run keeps no time or air.
  EXPECT_FALSE(sl::Prefs::has("BestTime2_6"));
  EXPECT_FALSE(sl::Prefs::has("BestTime1_7"));
  auto broken = sl::records::storeWin(0, 0, {std::nanf(""), -3.0f, 0}, t);
  EXPECT_FALSE(broken.after.bestTime.has_value());
  EXPECT_FALSE(broken.after.bestAir.has_value());
  EXPECT_EQ(sl::Prefs::getInt("Stars0_0", -1), 1);
}

TEST_F(Records, StarsOfAModeAreSummedOverItsLevelsAndOutOfRangeValuesAreHeld) {
  sl::Prefs::setInt("Stars1_0", 3);
  sl::Prefs::setInt("Stars1_4", 2);
  sl::Prefs::setInt("Stars1_14", 1);
  sl::Prefs::setInt("Stars1_15", 3);  // past the mode's levels
  sl::Prefs::setInt("Stars0_0", 3);   // another mode
  EXPECT_EQ(sl::records::totalStars(1, 15), 6);
  sl::Prefs::setInt("Stars1_4", 99);  // a damaged value reads as at most three
  EXPECT_EQ(sl::records::read(1, 4).stars, 3);
  sl::Prefs::setInt("Stars1_4", -5);
  EXPECT_EQ(sl::records::read(1, 4).stars, 0);
}

}  // namespace

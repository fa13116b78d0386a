/*
 * Pins the exact results of the number helpers: rounding to two decimals, float and whole-number
 * text, and strict parsing of reals.
 */
#include <gtest/gtest.h>

#include "play/number_text.h"

namespace play {
namespace {

TEST(RoundTwoDecimals, HalvesGoToTheEvenNeighbourOnTheWidenedValue) {
  struct Case { float in, out; };
  for (Case c : {Case{0.125f, 0.12f}, Case{0.375f, 0.38f}, Case{2.5f, 2.5f}, Case{1.005f, 1.0f},
                 Case{0.98f + 0.02f, 1.0f}, Case{-0.125f, -0.12f}})
    EXPECT_EQ(roundTwoDecimals(c.in), c.out) << c.in;
}

TEST(NumberText, DefaultFloatTextAndWholeNumbers) {
  EXPECT_EQ(floatText(1.0f), "1");
  EXPECT_EQ(floatText(0.02f), "0.02");
  EXPECT_EQ(floatText(3.47f), "3.47");
  EXPECT_EQ(floatText(2746.0f), "2746");
  EXPECT_EQ(floatText(1.5e8f), "1.5E+08");
  EXPECT_EQ(wholeText(199.99), "199");
  EXPECT_EQ(wholeText(-3.7), "-3");
  double d = 0;
  EXPECT_TRUE(parseReal(" 3.47 ", d));
  EXPECT_DOUBLE_EQ(d, 3.47);
  for (const char* bad : {"", "abc", "1,5", "3.4x", "inf"}) EXPECT_FALSE(parseReal(bad, d)) << bad;
}

}  // namespace
}  // namespace play

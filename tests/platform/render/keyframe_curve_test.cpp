#include <gtest/gtest.h>

#include "platform/render/keyframe_curve.h"

namespace sl {
namespace {

TEST(KeyframeCurve, HermiteSegmentsAndHeldEnds) {
  // The one-shot fade's curve.
  KeyframeCurve c{{0, 1}, {0.6f, 0.7f, -1.8f, -1.2f}, {1, 0}};
  struct Case { float t, want; };
  const Case cases[] = {
      {-1, 1}, {0, 1}, {0.6f, 0.7f}, {1, 0}, {5, 0},
      // s = 0.5 in the first segment: 0.5*1 + 0.5*0.7 - 0.125*0.6*(-1.8)
      {0.3f, 0.985f},
      // s = 0.5 in the second: 0.5*0.7 + 0.125*0.4*(-1.2) + 0
      {0.8f, 0.29f},
  };
  for (const auto& k : cases) EXPECT_NEAR(c.evaluate(k.t), k.want, 1e-5f) << "t=" << k.t;
}

TEST(KeyframeCurve, KeysAreOrderedAndEmptyReadsZero) {
  KeyframeCurve c;
  EXPECT_EQ(c.evaluate(3), 0);
  c.addKey(1, 10);
  c.addKey(0, 0);
  EXPECT_EQ(c.keys().front().time, 0);
  EXPECT_NEAR(c.evaluate(0.5f), 5, 1e-5f);  // flat slopes: smoothstep midpoint
  EXPECT_LT(c.evaluate(0.25f), 2.5f);       // eases in
}

}  // namespace
}  // namespace sl

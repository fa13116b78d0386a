// The critically damped approach: settles on a resting goal without passing
// it, independent of how the time is cut into steps, and safe at the edges.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/damping.h"

namespace sl {
namespace {

TEST(Damping, SettlesOnARestingGoalWithoutPassingIt) {
  float x = 0, v = 0;
  float last = 0;
  for (int i = 0; i < 120; ++i) {
    x = dampTowards(x, 10, v, 0.3f, 1.0f / 60);
    EXPECT_GE(x, last) << "step " << i;
    EXPECT_LE(x, 10) << "step " << i;
    last = x;
  }
  EXPECT_NEAR(x, 10, 0.01f);
  // About the smooth time to cover most of the way.
  float y = 0, w = 0;
  for (int i = 0; i < 18; ++i) y = dampTowards(y, 10, w, 0.3f, 1.0f / 60);
  EXPECT_GT(y, 5);
  EXPECT_LT(y, 9);
}

TEST(Damping, StepSizeBarelyChangesThePath) {
  Vec3 a{}, va{}, b{}, vb{};
  const Vec3 goal{4, -2, 8};
  for (int i = 0; i < 60; ++i) a = dampTowards(a, goal, va, 0.5f, 1.0f / 60);
  for (int i = 0; i < 30; ++i) b = dampTowards(b, goal, vb, 0.5f, 1.0f / 30);
  EXPECT_NEAR(distance(a, b), 0, 0.05f);
}

TEST(Damping, AMovingStartIsCaughtWithoutSwingingPastTheGoal) {
  Vec3 p{0, 0, 0}, v{0, 0, 40};  // racing past the goal at 40 m/s
  const Vec3 goal{0, 0, 1};
  for (int i = 0; i < 600; ++i) {
    p = dampTowards(p, goal, v, 0.2f, 1.0f / 60);
    ASSERT_FALSE(std::isnan(p.z));
  }
  EXPECT_NEAR(p.z, 1, 1e-3f);
}

TEST(Damping, NoTimeOrNoSmoothTimeAreSafe) {
  float v = 3;
  EXPECT_FLOAT_EQ(dampTowards(2.0f, 10.0f, v, 0.3f, 0), 2) << "no time: unchanged";
  EXPECT_FLOAT_EQ(v, 3);
  float w = 0;
  const float r = dampTowards(0.0f, 10.0f, w, 0, 1.0f / 60);
  EXPECT_FALSE(std::isnan(r));
  EXPECT_NEAR(r, 10, 1e-3f) << "no smooth time: there at once";
}

}  // namespace
}  // namespace sl

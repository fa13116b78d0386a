/*
 * Drives PathFollower along an L-shaped path 20 long by calling advance with a position, a speed,
 * a stopping distance and a time step. The caller keeps the position and passes back what the last
 * call returned. The tests check corners turned within one step, the halt at the end or short of
 * it, and calls that must not move at all.
 */
#include "platform/nav/path_follower.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

// An L: 10 along +x, then 10 along +z.
std::vector<Vec3> lPath() { return {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}; }

TEST(PathFollower, WalksTheCornersAtItsSpeed) {
  PathFollower f;
  f.setPath(lPath());
  Vec3 pos{0, 0, 0}, heading{};
  pos = f.advance(pos, 4, 0, 1, &heading);  // 4 along x
  EXPECT_NEAR(pos.x, 4, 1e-4f);
  EXPECT_NEAR(heading.x, 1, 1e-4f);
  pos = f.advance(pos, 4, 0, 2, &heading);  // 8 more: round the corner, 2 along z
  EXPECT_NEAR(pos.x, 10, 1e-4f);
  EXPECT_NEAR(pos.z, 2, 1e-4f);
  EXPECT_NEAR(heading.z, 1, 1e-4f);
  EXPECT_NEAR(f.remainingDistance(pos), 8, 1e-4f);
  EXPECT_FALSE(f.arrived(pos, 0));
  pos = f.advance(pos, 4, 0, 10);  // would overshoot: ends on the last corner
  EXPECT_NEAR(pos.z, 10, 1e-4f);
  EXPECT_TRUE(f.arrived(pos, 0));
}

TEST(PathFollower, StopsShortByTheStoppingDistance) {
  PathFollower f;
  f.setPath(lPath());
  Vec3 pos{0, 0, 0};
  // Each step covers 0.5, so the 17 units to the stopping point take 34 steps. The remaining ones
  // must hold still.
  for (int i = 0; i < 100; ++i) pos = f.advance(pos, 5, 3, 0.1f);
  EXPECT_NEAR(f.remainingDistance(pos), 3, 1e-3f);
  EXPECT_NEAR(pos.z, 7, 1e-3f);
  EXPECT_TRUE(f.arrived(pos, 3));
}

TEST(PathFollower, NothingMovesWithoutPathSpeedOrTime) {
  PathFollower f;
  Vec3 pos{1, 2, 3};
  EXPECT_EQ(f.advance(pos, 5, 0, 1), pos);
  // Without a path there is nothing to arrive at, however large the stopping distance.
  EXPECT_FALSE(f.arrived(pos, 10));
  f.setPath(lPath());
  EXPECT_EQ(f.advance(pos, 0, 0, 1), pos);
  EXPECT_EQ(f.advance(pos, 5, 0, 0), pos);
  EXPECT_EQ(f.advance({0, 0, 0}, 5, 50, 1), (Vec3{0, 0, 0})) << "already within the stopping distance";
}

}  // namespace
}  // namespace sl

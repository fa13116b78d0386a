// How the autopilot turns a racing line into controls.
#include <gtest/gtest.h>

#include "play/autopilot.h"

namespace play::test {
namespace {

// Thirty-one points along z, 10 apart, so point i sits at z = 10 * i and a cursor can be checked
// by eye: z = 250 is point 25. With nitroFrom50 the flag is set from i = 5, which is z = 50.
std::vector<PathPoint> straightLine(float speed, bool nitroFrom50 = false) {
  std::vector<PathPoint> p;
  for (int i = 0; i <= 30; ++i) p.push_back({{0, 0, i * 10.0f}, speed, nitroFrom50 && i >= 5});
  return p;
}

// The right vector is the heading turned a quarter circle in the ground plane: forward (0, 0, 1)
// gives right (1, 0, 0). A car at x = -4 therefore has the line on its right and must steer
// positive.
VehicleState at(sl::Vec3 pos, float speed, sl::Vec3 fwd = {0, 0, 1}) {
  VehicleState v;
  v.position = pos;
  v.forward = fwd;
  v.right = {fwd.z, 0, -fwd.x};
  v.forwardSpeed = speed;
  return v;
}

TEST(AutopilotPlan, SteersTowardsTheLineOnTheSideItLies) {
  struct Case { float x; int sign; } cases[] = {{-4, 1}, {4, -1}, {0, 0}};
  for (auto c : cases) {
    int cursor = -1;
    DriveCommand cmd = planDrive(straightLine(20), cursor, at({c.x, 0, 12}, 15), {});
    SCOPED_TRACE(c.x);
    if (c.sign == 0) EXPECT_NEAR(cmd.steer, 0, 1e-4);
    else EXPECT_EQ(cmd.steer > 0 ? 1 : -1, c.sign);
    // At z = 12 the nearest point is the one at z = 10, index 1, whichever side the car is on.
    EXPECT_EQ(cursor, 1);
  }
}

TEST(AutopilotPlan, ThrottleBelowTheWantedSpeedBrakeWellAboveIt) {
  int cursor = -1;
  DriveCommand slow = planDrive(straightLine(20), cursor, at({0, 0, 50}, 5), {});
  EXPECT_GT(slow.throttle, 0.5f);
  EXPECT_EQ(slow.brake, 0);
  DriveCommand fast = planDrive(straightLine(20), cursor, at({0, 0, 50}, 30), {});
  EXPECT_EQ(fast.throttle, 0);
  EXPECT_GT(fast.brake, 0.5f);
}

TEST(AutopilotPlan, BrakesAheadOfASlowPointAndHoldsNitroOnlyWhereAsked) {
  auto line = straightLine(30, true);
  for (int i = 20; i <= 30; ++i) line[static_cast<std::size_t>(i)].speed = 5;  // slow from z = 200
  int cursor = -1;
  DriveCommand early = planDrive(line, cursor, at({0, 0, 20}, 20), {});
  EXPECT_FALSE(early.nitro) << "no nitro before z = 50";
  DriveCommand boost = planDrive(line, cursor, at({0, 0, 60}, 20), {});
  EXPECT_TRUE(boost.nitro);
  // At z = 185 the line still asks for 30 and the car does 28, so braking can only come from the
  // speed of 5 that starts at z = 200.
  DriveCommand near = planDrive(line, cursor, at({0, 0, 185}, 28), {});
  EXPECT_GT(near.brake, 0) << "brakes for the slow stretch before reaching it";
  EXPECT_FALSE(near.nitro);
}

TEST(AutopilotPlan, FindsItsPlaceAgainAfterBeingPutBackAndRollsOnFarFromTheLine) {
  int cursor = -1;
  planDrive(straightLine(20), cursor, at({0, 0, 250}, 20), {});
  EXPECT_EQ(cursor, 25);
  // The cursor still holds 25 from the call before, so the search has to go backwards to reach
  // point 3 at z = 30.
  planDrive(straightLine(20), cursor, at({0, 0, 31}, 0), {});
  EXPECT_EQ(cursor, 3) << "a respawn far back along the line";
  DriveCommand away = planDrive(straightLine(20), cursor, at({500, 0, -2000}, 0), {});
  EXPECT_TRUE(away.offPath);
  EXPECT_GT(away.throttle, 0);
  EXPECT_EQ(away.steer, 0);
}

}  // namespace
}  // namespace play::test

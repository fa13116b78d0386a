// Two-joint limbs: the end lands on a reachable goal with the limb's lengths
// kept, a goal beyond reach gets a straight limb pointing at it, and a
// straight limb still bends (about the axis given).
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/limb_ik.h"

namespace sl {
namespace {

struct Limb {
  Engine engine;
  Object* upper = engine.createObject("Upper");
  Object* middle = engine.createObject("Middle", upper);
  Object* end = engine.createObject("End", middle);
  explicit Limb(Vec3 bend = {0, 0, 0.05f}) {
    upper->transform().setPosition({0, 1, 0});
    middle->transform().setLocalPosition(Vec3{0, -0.5f, 0} + bend);
    end->transform().setLocalPosition({0, -0.5f, 0});
  }
  void reach(Vec3 goal) {
    reachWithLimb(upper->transform(), middle->transform(), end->transform(), goal, Vec3::right());
  }
  float upperLength() const { return distance(upper->transform().position(), middle->transform().position()); }
  float lowerLength() const { return distance(middle->transform().position(), end->transform().position()); }
};

TEST(LimbIk, ReachableGoalsAreReachedWithTheLengthsKept) {
  // These goals lie between about 0.22 and 0.99 from the root, all within the reach of about
  // 1.0025.
  for (Vec3 goal : {Vec3{0.3f, 0.4f, 0.4f}, Vec3{-0.2f, 1.2f, 0.5f}, Vec3{0, 0.9f, 0.2f}, Vec3{0.5f, 0.2f, -0.3f}}) {
    Limb l;
    const float a = l.upperLength(), b = l.lowerLength();
    l.reach(goal);
    EXPECT_NEAR(distance(l.end->transform().position(), goal), 0, 1e-3f) << goal.x << " " << goal.y << " " << goal.z;
    EXPECT_NEAR(l.upperLength(), a, 1e-4f);
    EXPECT_NEAR(l.lowerLength(), b, 1e-4f);
  }
}

TEST(LimbIk, BeyondReachTheLimbPointsStraightAtTheGoal) {
  Limb l;
  const float reach = l.upperLength() + l.lowerLength();
  // The goal is 3 away from the root at the same height, so a straight limb must point along (1,
  // 0, 0).
  l.reach({3, 1, 0});
  const Vec3 root = l.upper->transform().position();
  EXPECT_NEAR(distance(root, l.end->transform().position()), reach, 5e-3f);
  const Vec3 dir = (l.end->transform().position() - root).normalized();
  EXPECT_NEAR(dir.x, 1, 1e-3f);
}

TEST(LimbIk, AStraightLimbBendsAboutTheGivenAxis) {
  // Without the offset the three joints lie on one line and define no plane to bend in. The goal
  // is only about 0.67 from the root, so the limb of length 1 has to fold.
  Limb l({0, 0, 0});
  l.reach({0, 0.4f, 0.3f});
  EXPECT_NEAR(distance(l.end->transform().position(), {0, 0.4f, 0.3f}), 0, 1e-3f);
  EXPECT_NEAR(l.middle->transform().position().x, 0, 1e-3f) << "the knee stays in the plane across the bend axis";
}

}  // namespace
}  // namespace sl

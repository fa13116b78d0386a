/*
 * Runs PhysicsWorld with real Bullet shapes and checks falling, kinematic switching, ray casts,
 * compound children and trigger contacts, then tests containsPoint by itself. Each fixture test
 * starts with a fresh world that holds only a static ground plane, adds its own objects, and
 * advances time in 0.02 s steps where motion or contact matters. Results come back through the
 * Bullet objects or through out-parameters that a test may reuse between calls. The shapes belong
 * to the fixture or the test body, and the world is given their addresses.
 */
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

namespace sl::physics {
namespace {

struct WorldFixture : ::testing::Test {
  PhysicsWorld world;
  // Normal up with constant 0 puts the ground surface at y = 0; the resting height and the ground
  // hits below rely on it.
  btStaticPlaneShape plane{btVector3(0, 1, 0), 0};
  // These are half extents: the cube is 1 on a side, so it rests with its centre at 0.5.
  btBoxShape unitBox{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape ball{1.0f};

  void SetUp() override { world.addStaticSolid(&plane, {}, nullptr); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) world.step(0.02f);
  }
};

TEST_F(WorldFixture, BodyFallsAndRestsOnTheGround) {
  btRigidBody* b = world.addBody(&unitBox, 1, {{0, 5, 0}, {}}, false, nullptr);
  // 0.4 s, enough to see that the fall has begun; the 200 steps after it add 4 s for landing and
  // settling.
  steps(20);
  float midFall = b->getWorldTransform().getOrigin().y();
  EXPECT_LT(midFall, 5.0f);
  steps(200);
  EXPECT_NEAR(b->getWorldTransform().getOrigin().y(), 0.5f, 0.05f);
  EXPECT_LT(b->getLinearVelocity().length(), 0.05f);
}

TEST_F(WorldFixture, KinematicBodyIgnoresGravityAndBecomesDynamic) {
  btRigidBody* b = world.addBody(&unitBox, 2, {{0, 5, 0}, {}}, true, nullptr);
  steps(50);
  EXPECT_FLOAT_EQ(b->getWorldTransform().getOrigin().y(), 5.0f);
  // The mass is passed again with the switch; the last check reads it back as 1 / 0.5 = 2.
  world.setKinematic(b, false, 2);
  steps(50);
  EXPECT_LT(b->getWorldTransform().getOrigin().y(), 4.0f);
  EXPECT_FLOAT_EQ(1.0f / b->getInvMass(), 2.0f);
}

TEST_F(WorldFixture, RayHitsSolidsMissesTriggersAndSkipsTheBodyItStartsIn) {
  ObjectInfo boxInfo, triggerInfo{nullptr, true};
  btRigidBody* box = world.addBody(&unitBox, 1, {{0, 3, 0}, {}}, true, &boxInfo);
  // The ball spans y 0.5 to 2.5, filling the gap between the box (2.5 to 3.5) and the ground, so a
  // ray that counted triggers would stop at it.
  world.addTrigger(&ball, {{0, 1.5f, 0}, {}}, false, &triggerInfo);

  RayHit hit;
  // From above: the box top at y = 3.5 comes first; the trigger is not seen.
  ASSERT_TRUE(world.raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.object, box);
  EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

  // From inside the box: the box is skipped; the trigger too; the ground is hit.
  ASSERT_TRUE(world.raycast({0, 3, 0}, {0, -1, 0}, 20, hit));
  EXPECT_NE(hit.object, box);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);

  // Too short, or pointing away: nothing.
  EXPECT_FALSE(world.raycast({0, 10, 0}, {0, -1, 0}, 6, hit));
  // The ray before this ends at y = 4, half a unit above the box top; this one climbs away from
  // everything.
  EXPECT_FALSE(world.raycast({0, 10, 0}, {0, 1, 0}, 100, hit));
  // An explicitly ignored object is not hit either.
  ASSERT_TRUE(world.raycast({0, 10, 0}, {0, -1, 0}, 20, hit, box));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
}

TEST_F(WorldFixture, RayReportsTheCompoundChildItHits) {
  btCompoundShape compound;
  // Children are numbered in the order they are added: x = -2 is 0 and x = 2 is 1.
  compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(-2, 0, 0)), &unitBox);
  compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(2, 0, 0)), &unitBox);
  world.addBody(&compound, 1, {{0, 5, 0}, {}}, true, nullptr);
  RayHit hit;
  ASSERT_TRUE(world.raycast({2, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.childIndex, 1);
  ASSERT_TRUE(world.raycast({-2, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.childIndex, 0);
}

TEST_F(WorldFixture, TouchingPairsNeedAnExactContactWithATrigger) {
  ObjectInfo coinInfo{nullptr, true};
  btCollisionObject* coin = world.addTrigger(&ball, {{0, 1, 0}, {}}, false, &coinInfo);
  btRigidBody* b = world.addBody(&unitBox, 1, {{0, 1.2f, 0}, {}}, false, nullptr);
  std::vector<TouchingPair> pairs;
  // Contacts come from the collision pass inside a step, so the pairs are read only after one.
  world.step(0.02f);
  world.touchingTriggerPairs(pairs);
  // The static trigger touches the static plane, but that pair is never made.
  ASSERT_EQ(pairs.size(), 1u);
  // Which of the two objects comes first in a pair is left open, so both orders pass.
  EXPECT_TRUE((pairs[0].a == coin && pairs[0].b == b) || (pairs[0].a == b && pairs[0].b == coin));

  // Teleported away, the pair is gone after the next step.
  world.moveStatic(b, {{20, 1.2f, 0}, {}});
  b->activate(true);
  world.step(0.02f);
  // The vector still holds the earlier pair, so finding it empty also shows that the call replaces
  // old contents.
  world.touchingTriggerPairs(pairs);
  EXPECT_TRUE(pairs.empty());
}

TEST(ContainsPoint, PrimitiveShapes) {
  btBoxShape box(btVector3(1, 2, 3));
  btSphereShape sphere(1);
  btCapsuleShape capsule(0.5f, 2);  // along y, half height 1
  btConvexHullShape hull;
  for (float x : {-1.f, 1.f})
    for (float y : {-1.f, 1.f})
      for (float z : {-1.f, 1.f}) hull.addPoint(btVector3(x, y, z));
  // Points are in the shape's own space and lie close to the surface: (0.5, 0.5, 0.5) is 0.87 from
  // the sphere's centre and (0.7, 0.7, 0.2) is 1.01, while the capsule's tip is at 1 + 0.5 = 1.5.
  struct Case {
    btCollisionShape* shape;
    Vec3 point;
    bool inside;
  } cases[] = {
      {&box, {0.9f, 1.9f, 2.9f}, true},  {&box, {1.2f, 0, 0}, false},   {&box, {0, 0, 3.2f}, false},
      {&sphere, {0.5f, 0.5f, 0.5f}, true}, {&sphere, {0.7f, 0.7f, 0.2f}, false},
      {&capsule, {0, 1.4f, 0}, true},    {&capsule, {0.45f, 0, 0}, true}, {&capsule, {0, 1.6f, 0}, false},
      {&hull, {0.5f, -0.5f, 0.5f}, true}, {&hull, {1.5f, 0, 0}, false},
  };
  for (const Case& c : cases) {
    btCollisionObject o;
    o.setCollisionShape(c.shape);
    // A turn and a shift make the test fail if containsPoint forgets to bring the world point back
    // into the shape's space.
    o.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(10, 0, 0)));
    Vec3 world = fromBt(o.getWorldTransform() * toBt(c.point));
    EXPECT_EQ(containsPoint(o, world), c.inside) << c.point.x << "," << c.point.y << "," << c.point.z;
  }
}

}  // namespace
}  // namespace sl::physics

/*
 * Drives a four-wheeled ray-cast car directly against a physics world, with no engine or
 * components in between. The fixture lays a plane, puts a 1200 kg box above it and hands that body
 * to the car; each test feeds driver input step by step and then reads speed, position and wheel
 * contact. The heading is +z, and steering right leads towards +x.
 */
#include "platform/vehicle/raycast_car.h"

#include <cmath>

#include <gtest/gtest.h>

namespace sl::vehicle {
namespace {

using physics::PhysicsWorld;
using physics::Pose;

// The car refers to the world and the chassis, so it is declared last and is destroyed first.
struct CarFixture : ::testing::Test {
  PhysicsWorld world{{0, -9.81f, 0}};
  btStaticPlaneShape plane{btVector3(0, 1, 0), 0};
  btBoxShape chassisShape{btVector3(1, 0.5f, 2)};
  btRigidBody* chassis = nullptr;
  std::unique_ptr<RaycastCar> car;

  void SetUp() override {
    world.addStaticSolid(&plane, {}, nullptr);
    chassis = world.addBody(&chassisShape, 1200, {{0, 1.3f, 0}, {}}, false, nullptr);
    chassis->setDamping(0.1f, 0.1f);
    car = std::make_unique<RaycastCar>(world, chassis, CarTuning::fourWheels(0.9f, -0.3f, 1.4f, 0.4f));
  }
  // Input goes in before each world step, so that step already moves under it. At 0.02 s a step,
  // 50 steps are one second.
  void drive(const DriveInput& in, int steps) {
    for (int i = 0; i < steps; ++i) {
      car->drive(in, 0.02f);
      world.step(0.02f);
    }
  }
  Vec3 position() const { return physics::fromBt(chassis->getWorldTransform().getOrigin()); }
};

TEST_F(CarFixture, SettlesOnItsWheelsAndReachesSpeedOnFlatGround) {
  drive({}, 100);
  EXPECT_EQ(car->wheelsOnGround(), 4);
  Vec3 rest = position();
  drive({}, 50);
  EXPECT_LT(distance(rest, position()), 0.01f);
  EXPECT_NEAR(rest.y, 1.18f, 0.1f);
  drive({1, 0, 0, false}, 500);  // 10 s full throttle
  EXPECT_GT(car->forwardSpeedMs(), 20.0f);
  EXPECT_GT(position().z, 50.0f);
  EXPECT_NEAR(std::fabs(position().x), 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(car->speedKmh(), 3.6f * car->speedMs());
  // The top speed holds the car near its limit.
  drive({1, 0, 0, false}, 1500);
  EXPECT_LT(car->speedKmh(), car->tuning().maxSpeed + 10);
}

TEST_F(CarFixture, BrakesStopItAndReverseGoesBackwards) {
  drive({1, 0, 0, false}, 250);
  ASSERT_GT(car->forwardSpeedMs(), 10.0f);
  // The fields run throttle, steer, brake, handbrake, so this is 8 s of brake alone.
  drive({0, 0, 1, false}, 400);
  EXPECT_LT(car->speedMs(), 0.5f);
  drive({-1, 0, 0, false}, 250);
  EXPECT_LT(car->forwardSpeedMs(), -2.0f);
}

TEST_F(CarFixture, SteeringRightTurnsTowardsPlusX) {
  drive({}, 50);
  drive({0.6f, 1, 0, false}, 200);
  EXPECT_GT(position().x, 2.0f);
  btVector3 fwd = chassis->getWorldTransform().getBasis().getColumn(2);
  EXPECT_GT(fwd.x(), 0.2f);
}

TEST_F(CarFixture, LeavesARampAndLandsOnItsWheels) {
  // A 20 degree ramp 30 m ahead; its top edge is about 2 m high.
  btBoxShape rampShape(btVector3(3, 0.25f, 3));
  float pitch = 20 * kDeg2Rad;
  // The centre is lifted by 3 * sin(20°), about 1.03 m, which brings the near end down to ground
  // level. The negative angle about x raises the +z end.
  world.addStaticSolid(&rampShape,
                       {{0, 3 * std::sin(pitch), 30}, physics::fromBt(btQuaternion(btVector3(1, 0, 0), -pitch))},
                       nullptr);
  bool airborne = false, landed = false;
  float maxHeight = 0;
  for (int i = 0; i < 1000 && !landed; ++i) {
    car->drive({1, 0, 0, false}, 0.02f);
    world.step(0.02f);
    maxHeight = std::max(maxHeight, position().y);
    // The ramp ends near z = 30 + 3 * cos(20°), about 32.8, so past 34 the car has left it.
    if (position().z > 34 && car->wheelsOnGround() == 0) airborne = true;
    if (airborne && car->wheelsOnGround() >= 2 && position().y < 1.5f) landed = true;
  }
  EXPECT_TRUE(airborne);
  EXPECT_TRUE(landed);
  EXPECT_GT(maxHeight, 2.5f);
  EXPECT_GT(position().z, 40.0f);
  drive({}, 150);
  EXPECT_FALSE(car->upsideDown());
  EXPECT_GE(car->wheelsOnGround(), 3);
}

TEST_F(CarFixture, PutBackOnWheelsRightsAFlippedCar) {
  // 3.1 rad is about 178 degrees of roll, just short of fully upside down.
  car->teleport({{5, 1.5f, 5}, physics::fromBt(btQuaternion(btVector3(0, 0, 1), 3.1f))});
  drive({}, 100);
  ASSERT_TRUE(car->upsideDown());
  car->putBackOnWheels();
  EXPECT_FALSE(car->upsideDown(0.99f));
  drive({}, 100);
  EXPECT_EQ(car->wheelsOnGround(), 4);
  EXPECT_NEAR(position().x, 5, 1.0f);
}

}  // namespace
}  // namespace sl::vehicle

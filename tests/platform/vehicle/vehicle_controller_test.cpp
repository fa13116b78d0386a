/*
 * Runs the vehicle controller and the follow camera inside a real engine, stepping frames and
 * checking what the car or camera did. Driving tests write the controller's input, press on-screen
 * controls or set keys, let game time pass and then read speed, position and wheel contact. Tests
 * that compare several drives tear the engine down and build a new one for each. The camera tests
 * need no physics: they move a tagged object and watch the camera follow.
 */
#include "platform/vehicle/vehicle_controller.h"

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/content.h"
#include "platform/core/engine.h"
#include "platform/input/input_state.h"
#include "platform/input/key_codes.h"
#include "platform/physics/physics_system.h"
#include "platform/vehicle/driving_controls.h"
#include "platform/vehicle/follow_camera.h"
#include "platform/vehicle/vehicle_types.h"
#include "car_on_ground.h"

namespace sl {
namespace {

// The types are registered before build(), because the car's template names its components by type
// and could not be instantiated otherwise.
struct Driving : test::CarOnGround {
  void SetUp() override {
    registerVehicleTypes();
    build();
  }
};

TEST_F(Driving, ReachesSpeedOnFlatGroundAndReportsKmh) {
  seconds(1);
  EXPECT_EQ(vc->wheelsOnGround(), 4);
  vc->input.throttle = 1;
  seconds(8);
  EXPECT_GT(vc->speed(), 60.0f);
  EXPECT_GT(pos().z, 60.0f);
  // The controller reports km/h and the rigid body m/s, hence the factor 3.6.
  EXPECT_NEAR(vc->speed(), 3.6f * car->getComponent<RigidBody>()->speed(), 1e-3f);
  vc->input.throttle = 0;
  vc->input.brake = 1;
  seconds(6);
  EXPECT_LT(vc->speed(), 2.0f);
}

TEST_F(Driving, OnScreenControlsDriveThroughTheirBoundOperations) {
  Object* canvas = engine->createObject("DrivingCanvas");
  auto* controls = canvas->addComponent<vehicle::DrivingControls>();
  vc->controls.reset(controls);
  seconds(0.5);
  auto& reg = TypeRegistry::global();
  ASSERT_TRUE(reg.call(*controls, "GasDown"));
  ASSERT_TRUE(reg.call(*controls, "RightDown"));
  EXPECT_TRUE(controls->gas && controls->right);
  seconds(3);
  EXPECT_GT(vc->speed(), 10.0f);
  EXPECT_GT(pos().x, 1.0f) << "right steers towards +x";
  // Hidden controls let go of everything.
  canvas->setActive(false);
  EXPECT_FALSE(controls->anyPressed());
  // Written straight into the input, this brake works although the on-screen controls are hidden.
  vc->input.brake = 1;
  seconds(5);
  EXPECT_LT(vc->speed(), 2.0f);
}

// The countdown and the panels over the road hide the driving controls: the
// player's keys must not drive then, while game code's own input still does.
TEST_F(Driving, KeysDriveOnlyWhileTheSceneShowsItsDrivingControls) {
  Object* canvas = engine->createObject("DrivingCanvas");
  vc->controls.reset(canvas->addComponent<vehicle::DrivingControls>());
  canvas->setActive(false);
  // The input state is shared by the whole process, so it is cleared here and again at the end to
  // keep the held key out of other tests.
  Input::state().reset();
  Input::state().keyDown(keys::UpArrow);
  Input::state().beginFrame();  // no input system in this engine: apply the key here
  seconds(2);
  EXPECT_LT(vc->speed(), 1.0f) << "the up arrow drove the car behind hidden controls";
  canvas->setActive(true);
  seconds(2);
  EXPECT_GT(vc->speed(), 10.0f) << "shown controls hand the keys back";
  Input::state().reset();
}

TEST_F(Driving, ChaseFieldOfViewEasesTowardsItsTarget) {
  vc->fov = vc->minimumFov;
  vc->targetFov = 70;
  float last = vc->fov;
  // Each 0.2 s sample must be larger than the last and not past 70, so both a jump that overshoots
  // and a stalled ease fail.
  for (int i = 0; i < 5; ++i) {
    seconds(0.2);
    EXPECT_GT(vc->fov, last);
    EXPECT_LE(vc->fov, 70.0f);
    last = vc->fov;
  }
  seconds(3);
  EXPECT_NEAR(vc->fov, 70.0f, 0.1f);
}

TEST_F(Driving, FlipBackRightsAStillCarOnItsRoofOnly) {
  seconds(0.5);
  // About 1.18 m is the height at which this car rests on its wheels; a flip would lift or turn it
  // away from there.
  vc->input.flipBack = true;
  seconds(0.1);
  EXPECT_NEAR(pos().y, 1.18f, 0.1f) << "an upright car is left alone";
  // Half a turn about z puts the car on its roof. The 2 s that follow let it drop and come to
  // rest, since a flip is meant for a still car.
  vc->placeAt({3, 2, 3}, Quat::euler(0, 0, 180));
  seconds(2);
  ASSERT_TRUE(vc->upsideDown());
  vc->input.flipBack = true;
  seconds(2);
  EXPECT_FALSE(vc->upsideDown());
  EXPECT_EQ(vc->wheelsOnGround(), 4);
  EXPECT_NEAR(pos().x, 3.0f, 0.5f);
}

TEST_F(Driving, LeavesARampAndLands) {
  Object* ramp = engine->createObject("Ramp");
  // The box is 6 m long, so raising its centre by 3 * sin(20°), about 1.03 m, sets the near end at
  // ground level and leaves the far end about 2 m up.
  ramp->transform().setPosition({0, 3 * std::sin(20 * kDeg2Rad), 30});
  ramp->transform().setRotation(Quat::euler(-20, 0, 0));
  ramp->addComponent<BoxCollider>()->size = {6, 0.5f, 6};
  vc->input.throttle = 1;
  bool airborne = false, landed = false;
  for (int i = 0; i < 600 && !landed; ++i) {
    engine->frame(1.0 / 60);
    if (pos().z > 34 && vc->wheelsOnGround() == 0) airborne = true;
    // Beyond z = 40 the ramp is well behind, so wheel contact there means the ground. Two wheels
    // are enough to count as a landing.
    if (airborne && pos().z > 40 && vc->wheelsOnGround() >= 2) landed = true;
  }
  EXPECT_TRUE(airborne);
  EXPECT_TRUE(landed);
  seconds(1);
  EXPECT_FALSE(vc->upsideDown());
}

// The same drive in slow motion (time scale 0.25, step 0.005 s) follows the
// same path per second of game time as at full speed (1, 0.02 s).
TEST_F(Driving, SlowMotionFollowsTheSamePathPerGameSecond) {
  // Builds a fresh car and returns its position after each of five game seconds. TearDown() comes
  // first because it drops the physics before the engine it was built on; assigning a new engine
  // straight away would destroy the old one under the old physics.
  auto path = [this](float scale, float step) {
    TearDown();
    engine = std::make_unique<Engine>();
    physics = std::make_unique<PhysicsSystem>(*engine);
    build();
    engine->time().scale = scale;
    engine->time().stepLength = step;
    vc->input.throttle = 1;
    vc->input.steer = 0.3f;
    std::vector<Vec3> points;
    for (int s = 0; s < 5; ++s) {
      // One game second takes 1 / scale real seconds: at scale 0.25 each sample runs for 4 s of
      // real time.
      engine->runSeconds(1.0 / scale, 1.0 / 60);  // real seconds
      points.push_back(pos());
    }
    return points;
  };
  std::vector<Vec3> full = path(1, 0.02f);
  // A step of 0.005 s at scale 0.25 takes 0.02 s of real time, the same as at full speed, so the
  // slow drive has four times as many steps per game second.
  std::vector<Vec3> slow = path(0.25f, 0.005f);
  ASSERT_EQ(full.size(), slow.size());
  float travelled = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    travelled = std::max(travelled, full[i].length());
    // The allowance grows with the distance from the origin, as small differences add up along the
    // way: 20 m out it is 0.03 * 20 + 0.3 = 0.9 m.
    EXPECT_LT(distance(full[i], slow[i]), 0.03f * full[i].length() + 0.3f) << "second " << i + 1;
  }
  // Two cars that both stood still would agree perfectly, so the drive must also have covered real
  // ground.
  EXPECT_GT(travelled, 20.0f);
}

// With no steering input a car holds its line: full throttle over 450 m,
// on flat ground and over two kickers like the levels' (convex wedges the
// chassis scrapes on the way up), ends within half a metre of the line it
// started on and still faces along it.
TEST_F(Driving, WithNoSteeringItDrivesStraight) {
  // One run: the label for failure messages, the car template to build and whether the kickers
  // stand in its way.
  struct Case {
    const char* what;
    const char* car;
    bool kickers;
  };
  for (const Case& c : {Case{"box car, flat", test::kCar, false}, Case{"road car, flat", test::kRoadCar, false},
                        Case{"road car, kickers", test::kRoadCar, true}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    engine = std::make_unique<Engine>();
    physics = std::make_unique<PhysicsSystem>(*engine);
    build(c.car);
    if (c.kickers)
      for (float z : {120.0f, 300.0f}) {
        auto* kicker = engine->createObject("Kicker")->addComponent<MeshCollider>();
        kicker->transform().setPosition({0, 0, z});
        kicker->convex = true;
        // A wedge 14 m wide and 14 m long that climbs from ground level at its near edge to 4 m at
        // its far edge, a slope of about 16 degrees, and then drops sheer.
        kicker->vertices = {{-7, 0, -7}, {7, 0, -7}, {-7, 0, 7}, {7, 0, 7}, {-7, 4, 7}, {7, 4, 7}};
      }
    seconds(1);
    ASSERT_EQ(vc->wheelsOnGround(), 4);
    vc->input.throttle = 1;
    float highest = 0;
    // The frame limit is 60 s of driving. A car that gets stuck leaves the loop there and fails
    // the distance check below.
    for (int i = 0; i < 60 * 60 && pos().z < 450; ++i) {
      engine->frame(1.0 / 60);
      highest = std::max(highest, pos().y);
    }
    ASSERT_GE(pos().z, 450.0f);
    // The wedges are 4 m high, so a car that had gone round them or been stopped by them would not
    // get above 5 m.
    if (c.kickers) EXPECT_GT(highest, 5.0f) << "it flew off the kickers";
    seconds(0.5);
    EXPECT_FALSE(vc->upsideDown());
    EXPECT_NEAR(pos().x, 0.0f, 0.5f);
    // The car's own forward axis in world space. A sideways part of 0.01 is a heading error of
    // roughly 0.6 degrees.
    Vec3 fwd = car->transform().rotation() * Vec3{0, 0, 1};
    EXPECT_NEAR(fwd.x, 0.0f, 0.01f) << "heading off the line by " << std::asin(fwd.x) / kDeg2Rad << " degrees";
  }
}

// The camera follows a plain object here, so an engine with the vehicle types registered is
// enough.
struct Following : ::testing::Test {
  Engine engine;
  void SetUp() override { registerVehicleTypes(); }
};

TEST_F(Following, StaysBehindAndAboveItsTargetAndEasesWhenItTurns) {
  Object* player = engine.createObject("Player");
  player->setTag("Player");
  Object* camObj = engine.createObject("VCC");
  auto* cam = camObj->addComponent<FollowCamera>();
  cam->targetTag = "Player";
  cam->followDistance = 6;
  cam->followHeight = 2;
  engine.runFrames(1);
  EXPECT_EQ(cam->target.get(), player) << "found by tag";
  Vec3 p = camObj->transform().position();
  // The target stands at the origin facing +z, so 6 m behind it is z = -6. The tight tolerance
  // shows that the first frame places the camera outright, without easing.
  EXPECT_NEAR(p.z, -6.0f, 1e-3f);
  EXPECT_NEAR(p.y, 2.0f, 1e-3f);
  Vec3 look = camObj->transform().forward();
  EXPECT_GT(look.z, 0.9f);

  // The target turns to face +x: the camera swings round behind it over time.
  player->transform().setRotation(Quat::euler(0, 90, 0));
  engine.runFrames(1);
  float early = camObj->transform().position().x;
  // Behind a target that faces +x is x = -6. After one frame the camera must have set off from x =
  // 0 but not yet arrived.
  EXPECT_GT(early, -6.0f);
  EXPECT_LT(early, -0.1f) << "damped, not at once";
  engine.runSeconds(4);
  p = camObj->transform().position();
  EXPECT_NEAR(p.x, -6.0f, 0.1f);
  EXPECT_NEAR(p.z, 0.0f, 0.1f);

  // Height and distance changed by game code take effect.
  cam->followHeight = 4;
  cam->followDistance = 10;
  engine.runSeconds(4);
  p = camObj->transform().position();
  EXPECT_NEAR(p.y, 4.0f, 0.05f);
  EXPECT_NEAR(p.x, -10.0f, 0.1f);
}

TEST_F(Following, WithoutATargetItStaysPut) {
  // An object with a commonly used tag is present on purpose: a camera that searched without being
  // given a tag could pick it up and move.
  engine.createObject("Car")->setTag("Player");
  Object* camObj = engine.createObject("VCC");
  camObj->transform().setPosition({1, 2, 3});
  auto* cam = camObj->addComponent<FollowCamera>();
  engine.runFrames(5);
  EXPECT_EQ(camObj->transform().position(), (Vec3{1, 2, 3})) << "no target tag: no search";
  cam->targetTag = "Nobody";
  engine.runFrames(5);
  EXPECT_EQ(camObj->transform().position(), (Vec3{1, 2, 3})) << "no object carries the tag";
}

}  // namespace
}  // namespace sl

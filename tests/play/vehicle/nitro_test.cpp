// The nitro gauge, the boost in both modes, the pickup and the button boost.
#include "vehicle_fixture.h"

namespace vehicle_test {
namespace {

class Nitro : public VehiclePlay {
 protected:
  // A car with the boost, the gauge shown once (its first frame has run).
  VehicleNitroo* boostCar(VehicleNitroo::Mode mode = VehicleNitroo::Mode::Acceleration) {
    // The order matters. The first step runs the components' start, NOsImages then shows the
    // gauge, and the second step runs the gauge's first frame, which sets
    // HealthBarScript::healthBar. Without that there is no nitro to burn.
    buildPlayScene();
    buildCar();
    auto* n = car->addComponent<VehicleNitroo>();
    n->mode = mode;
    n->nosParticles.reset(car->find("Nos"));
    n->MaxfieldofView = 70;
    n->MinFieldOfView = 60;
    // At 0.02 s a step, these rates widen the view by 1 degree and narrow it by 0.5 degrees per
    // step.
    n->NosincreaseSpeed = 50;
    n->NosDecreaseSpeed = 25;
    steps(1);
    game->NOsImages();
    steps(1);
    return n;
  }
};

TEST_F(Nitro, HeldKeyDrainsPointFourPerStepPushesAndWidensTheView) {
  VehicleNitroo* n = boostCar();
  ASSERT_TRUE(HealthBarScript::healthBar);
  ASSERT_EQ(n->Cam.get(), camera);
  body->pushes.clear();
  // 110 is the default value of VehicleNitroo's key field.
  port.held.insert(110);
  steps(10);
  // Ten steps at 0.4 each take the gauge from 100 to 96.
  EXPECT_NEAR(HealthBarScript::health, 96, 1e-3);
  ASSERT_EQ(body->pushes.size(), 10u);
  EXPECT_EQ(body->pushes[0].first, (Vec3{0, 0, 10}));
  EXPECT_EQ(body->pushes[0].second, play::PushMode::Acceleration);
  // Ten steps of 1 degree bring the view from 60 to 70, exactly the maximum.
  EXPECT_NEAR(camera->fov, 60 + 10 * 0.02f * 50, 1e-3);
  EXPECT_TRUE(particles["FlameL"]);
  EXPECT_TRUE(particles["FlameR"]);
  EXPECT_TRUE(particles["CamFlame"]);
  port.held.clear();
  steps(1);  // the gauge shows what the step before left
  EXPECT_NEAR(HealthBarScript::healthBar->fillAmount(), 0.96f, 1e-3);
}

TEST_F(Nitro, AtMaximumSpeedThereIsNoPushNoDrainAndTheViewNarrows) {
  VehicleNitroo* n = boostCar();
  camera->fov = 68;
  // The limit is inclusive: a body at exactly maxVelocity gets no push, even with the key held.
  body->speed = n->maxVelocity;
  port.held.insert(110);
  steps(4);
  EXPECT_FLOAT_EQ(HealthBarScript::health, 100);
  EXPECT_TRUE(body->pushes.empty());
  // Four steps of 0.5 degrees narrow the view from 68 to 66, so at top speed a held key acts on
  // the camera like a released one.
  EXPECT_NEAR(camera->fov, 68 - 4 * 0.02f * 25, 1e-3);
  EXPECT_FALSE(particles["FlameL"]);
}

TEST_F(Nitro, ReleasingStopsEffectsAtOnceAndNarrowsDownToTheMinimum) {
  boostCar();
  port.held.insert(110);
  steps(20);  // widened to the maximum (it may pass it by one step)
  EXPECT_GE(camera->fov, 70);
  EXPECT_LE(camera->fov, 71);
  port.held.clear();
  steps(1);
  EXPECT_FALSE(particles["FlameL"]);
  EXPECT_FALSE(particles["CamFlame"]);
  // Far more than the 20 or so steps needed to come down from 70. The view is compared before it
  // is moved, so it may end up to 0.5 degrees below 60.
  steps(200);
  EXPECT_LE(camera->fov, 60);
  EXPECT_GT(camera->fov, 60 - 0.02f * 25 - 1e-4) << "stops within one step of the minimum";
}

TEST_F(Nitro, EmptyGaugeHidesGaugeAndButtonAndRefillsForTheNextPickup) {
  boostCar();
  nosButton->setActive(true);
  HealthBarScript::health = 0.5f;
  port.held.insert(110);
  steps(3);  // 0.1, then -0.3 (shown empty), then the empty gauge is handled
  EXPECT_FALSE(nosBar->activeSelf());
  EXPECT_FALSE(nosButton->activeSelf());
  EXPECT_FLOAT_EQ(HealthBarScript::healthBar->fillAmount(), 1);
  // The refill goes back to 100. The bound of 99 leaves room for the still held key to burn two
  // steps' worth, 0.8.
  EXPECT_GT(HealthBarScript::health, 99);
}

TEST_F(Nitro, WithoutAGaugeEverShownThereIsNoNitroToBurn) {
  buildPlayScene();
  buildCar();
  car->addComponent<VehicleNitroo>();
  // The key is held, so the missing gauge is what prevents the boost, although the stored amount
  // is a full 100.
  port.held.insert(110);
  steps(5);
  EXPECT_FALSE(HealthBarScript::healthBar);
  EXPECT_TRUE(body->pushes.empty());
  EXPECT_FLOAT_EQ(HealthBarScript::health, 100);
}

TEST_F(Nitro, ImpulseModeKicksOncePerPressAndLeavesGaugeAndCameraAlone) {
  VehicleNitroo* n = boostCar(VehicleNitroo::Mode::Impulse);
  port.held.insert(110);
  // Both sets hold the key for the first step. After that only the held state remains, and five
  // more steps must add no second kick.
  port.pressed.insert(110);
  steps(1);
  port.pressed.clear();
  steps(5);
  ASSERT_EQ(body->pushes.size(), 1u);
  EXPECT_EQ(body->pushes[0].second, play::PushMode::VelocityChange);
  EXPECT_EQ(body->pushes[0].first, (Vec3{0, 0, n->value}));
  EXPECT_FLOAT_EQ(HealthBarScript::health, 100);
  EXPECT_FLOAT_EQ(camera->fov, 60);
  // 50 is the default maxVelocity, so a fresh press at this speed must leave the push count at 1.
  body->speed = 50;
  port.pressed.insert(110);
  steps(1);
  EXPECT_EQ(body->pushes.size(), 1u) << "no kick at maximum speed";
}

TEST_F(Nitro, PickupByANonPlayerLogsAndStaysPickupByThePlayerRefillsWithoutTheButton) {
  buildPlayScene();
  buildCar(false);
  steps(1);
  Object* pickup = engine.createObject("Pickup");
  auto* mesh = pickup->addComponent<FakeRenderer>();
  auto* trigger = pickup->addComponent<NOSTrigger>();
  sl::Ref<Object> alive(pickup);
  trigger->triggerEntered(*engine.createObject("Rock"));
  EXPECT_EQ(logged(".....Lll.........."), 1u);
  EXPECT_TRUE(effects.empty());
  // Well past the delay after which a collected pickup is removed, so surviving it shows that no
  // removal was scheduled.
  runFor(0.5);
  ASSERT_TRUE(alive);
  EXPECT_TRUE(mesh->meshOn);

  // Set below full so that the refill to 100 can be seen.
  HealthBarScript::health = 30;
  Object* wheel = engine.createObject("Wheel", car);  // a collider on a child of the tagged root
  trigger->triggerEntered(*wheel);
  EXPECT_EQ(count("NOs"), 1);
  EXPECT_FLOAT_EQ(HealthBarScript::health, 100);
  EXPECT_TRUE(nosBar->activeSelf());
  // Unlike this trigger, the vehicle's own ColliderTriggerHandler does show the button for a
  // pickup.
  EXPECT_FALSE(nosButton->activeSelf()) << "the level pickup does not show the button";
  EXPECT_FALSE(mesh->meshOn);
  runFor(0.25);
  EXPECT_FALSE(alive);
}

TEST_F(Nitro, ButtonBoostPushesBelowMaximumAndSetsTheChaseCameraView) {
  buildCar(false);
  auto* chase = engine.createObject("Chase")->addComponent<FakeChaseCamera>();
  auto* nh = engine.createObject("NosButton")->addComponent<NosHandler>();
  steps(1);
  ASSERT_EQ(nh->Player.get(), car);
  // At 35 the speed factor is 0.5. While the button is down the upper view is 70 + 15 = 85, so the
  // target is 55 + 30 * 0.5 = 70.
  car->getComponent<FakeVehicleController>()->kmh = 35;
  sl::TypeRegistry::global().call(*nh, "pointerDown");
  steps(3);
  ASSERT_EQ(body->pushes.size(), 3u);
  EXPECT_EQ(body->pushes[0].second, play::PushMode::Force);
  EXPECT_NEAR(chase->fov.target, 55 + (70 + 15 - 55) * 0.5f, 1e-3);
  // At 50 the button boost stops pushing too, so the count stays at 3 although the button is still
  // down.
  body->speed = 50;
  steps(1);
  EXPECT_EQ(body->pushes.size(), 3u);
  sl::TypeRegistry::global().call(*nh, "pointerUp");
  EXPECT_FALSE(nh->isNosAvailable);
  // The sign of the speed is dropped before clamping. With the button up the extra 15 is gone, so
  // the target is 55 + 15 * 1 = 70.
  car->getComponent<FakeVehicleController>()->kmh = -300;  // reversing fast: the factor clamps at 1
  sl::TypeRegistry::global().call(*nh, "pointerUp");
  EXPECT_NEAR(chase->fov.target, 70, 1e-4);
}

}  // namespace
}  // namespace vehicle_test

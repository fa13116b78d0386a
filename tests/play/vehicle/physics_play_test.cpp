// The vehicle-side behaviours over the real physics layer: trigger contacts,
// the air probe's ray cast and the nitro push on a rigid body.
#include "vehicle_fixture.h"

#include "platform/input/input_state.h"
#include "platform/physics/physics_system.h"

namespace vehicle_test {
namespace {

// Runs the behaviours against real contacts, ray casts and forces. The tests build their own car
// here, since the base fixture's car uses a fake body.
class PhysicsPlay : public VehiclePlay {
 protected:
  void SetUp() override {
    VehiclePlay::SetUp();
    // Replaces the fake port that the base SetUp relies on, so it has to come after that call.
    play::Platform::install(nullptr);  // the engine's own port
  }

  Object* solidBox(const std::string& name, Vec3 at, Vec3 size) {
    Object* o = engine.createObject(name);
    o->transform().setPosition(at);
    auto* c = o->addComponent<sl::BoxCollider>();
    c->size = size;
    c->changed();
    return o;
  }
  Object* triggerBox(const std::string& name, const std::string& tag, Vec3 at) {
    Object* o = solidBox(name, at, {2, 2, 2});
    o->setTag(tag);
    auto* c = o->getComponent<sl::BoxCollider>();
    // solidBox has already reported the collider once, so the switch to a trigger needs a
    // changed() of its own.
    c->trigger = true;
    c->changed();
    return o;
  }
  // A car body gliding along +z at `speed` without gravity.
  Object* glidingCar(Vec3 at, float speed) {
    Object* o = engine.createObject("Car");
    o->setTag("Player");
    o->transform().setPosition(at);
    auto* rb = o->addComponent<sl::RigidBody>();
    // Without gravity and drag the car keeps its speed and height, so its position follows from
    // the step count: at 10 m/s it moves 0.2 m a step.
    rb->useGravity = false;
    rb->drag = 0;
    o->addComponent<sl::BoxCollider>();
    rb->setVelocity({0, 0, speed});
    engine.createObject("CoinEffect", o);
    return o;
  }

  // As a member of the derived fixture this is built after the base's engine and destroyed before
  // it, so the engine outlives the physics that refers to it.
  sl::PhysicsSystem physics{engine};
};

TEST_F(PhysicsPlay, DrivingThroughACoinANitroAndAChuteZone) {
  buildPlayScene();
  Object* c = glidingCar({0, 1, 0}, 10);
  // The car is not made by buildCar, so the scene has to be told which object is the player.
  scene->playerObject.reset(c);
  auto* h = c->addComponent<ColliderTriggerHandler>();
  h->airValue = 3;
  // The zones are 2 deep and 10 apart, so the car meets them one at a time: the coin from z 4 to
  // 6, the nitro from 14 to 16 and the chute from 24 to 26.
  Object* coin = triggerBox("Coin", "Coin", {0, 1, 5});
  sl::Ref<Object> coinAlive(coin);
  triggerBox("Nitro", "NOs", {0, 1, 15});
  triggerBox("Chute", "Paachute", {0, 1, 25});
  solidBox("Ground", {0, -0.5f, 50}, {20, 1, 200});

  steps(1);
  EXPECT_FALSE(state->isPlayerInAir) << "the ground is 1.5 below, within the probe";
  steps(40);  // 0.8 s: 8 m, through the coin
  EXPECT_EQ(state->enemiesKilled, 1);
  EXPECT_FALSE(coinAlive);
  // After 101 steps the car is near z = 20, past the nitro pickup but short of the chute zone.
  steps(60);  // through the nitro pickup
  EXPECT_TRUE(nosBar->activeSelf());
  EXPECT_FLOAT_EQ(HealthBarScript::health, 100);
  while (engine.time().scale == 1 && engine.time().frameCount < 1000) steps(1);
  // The frame limits in the loop above and the one below turn a missed contact into a failed check
  // instead of an endless test.
  EXPECT_TRUE(h->isSlowmoActive);
  // Slow motion shortens the step with the scale: 0.25 * 0.02 = 0.005.
  EXPECT_FLOAT_EQ(engine.time().stepLength, 0.005f);
  const float zEntered = c->transform().position().z;
  while (engine.time().scale != 1 && engine.time().frameCount < 3000) steps(1);
  EXPECT_FALSE(h->isSlowmoActive);
  EXPECT_FLOAT_EQ(engine.time().stepLength, 0.02f);
  // The zone is 2 deep, so at least 1.5 of travel shows that time was restored by leaving it, not
  // straight after entering.
  EXPECT_GT(c->transform().position().z, zEntered + 1.5f) << "left the zone on the far side";
}

TEST_F(PhysicsPlay, AirProbeCastsDownAndIgnoresTheCarsOwnBody) {
  buildPlayScene();
  Object* c = glidingCar({0, 2, 0}, 0);
  c->addComponent<AirTime>();
  solidBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  steps(2);
  EXPECT_FALSE(state->isPlayerInAir);
  c->transform().setPosition({0, 5, 0});  // ground 5 below: past 3.8
  steps(2);
  // A cast that hit the car's own box would report ground at any height, so being airborne here
  // shows that the body is skipped.
  EXPECT_TRUE(state->isPlayerInAir);
}

TEST_F(PhysicsPlay, NitroPushSpeedsTheBodyUpUntilTheLimit) {
  buildPlayScene();
  Object* c = glidingCar({0, 1, 0}, 0);
  auto* n = c->addComponent<VehicleNitroo>();
  // A low limit is reached quickly: 10 m/s^2 adds 0.2 a step, so 3 m/s takes about 15 steps.
  n->maxVelocity = 3;
  steps(1);
  game->NOsImages();
  steps(1);
  ASSERT_TRUE(HealthBarScript::healthBar);
  // The input state is shared by the whole process. It is cleared here and again at the end, so a
  // held key cannot leak between tests.
  sl::Input::state().reset();
  sl::Input::state().touchPress(110);
  sl::Input::state().beginFrame();  // what the frame's input step does in the game
  steps(10);  // 10 m/s^2 for 0.2 s
  auto* rb = c->getComponent<sl::RigidBody>();
  EXPECT_NEAR(rb->velocity().z, 2.0f, 0.1f);
  steps(40);
  EXPECT_GE(rb->speed(), 3.0f);
  // The last push may start just under 3 and add 0.2, hence the margin above the limit. With no
  // drag the speed does not fall back afterwards.
  EXPECT_LT(rb->speed(), 3.3f) << "no push at or above the limit";
  sl::Input::state().reset();
}

}  // namespace
}  // namespace vehicle_test

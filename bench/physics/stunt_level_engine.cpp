// The workload as the game would build it: scene objects with collider and
// rigid-body components, coins as trigger objects, the car as a vehicle
// controller, and the air probe, the respawn rule and the coin count in a
// behaviour's physics step and trigger callbacks, all run by the frame loop.
#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_types.h"
#include "stunt_level_common.h"

namespace stunt {

using namespace sl;

namespace {

const Vec3 kStart{0, 1.3f, 0};

struct StuntProbe : Behaviour {
  Result* res = nullptr;
  RespawnRule rule;
  RigidBody* body = nullptr;
  VehicleController* car = nullptr;

  void onPhysicsStep() override {
    const Transform& t = transform();
    if (!raycast(t.position(), {0, -1, 0}, kProbeLength)) ++res->airborne;
    if (rule.check(body->speed(), t.up().y)) {
      ++res->respawns;
      car->placeAt(kStart, Quat::axisAngle({0, 1, 0}, static_cast<float>(res->respawns) * kRespawnTurn * kRad2Deg));
    }
    ++res->steps;
  }
  void onTriggerEnter(Collider& other) override {
    if (other.object().compareTag("Coin")) ++res->entries;
  }
  void onTriggerExit(Collider& other) override {
    if (other.object().compareTag("Coin")) ++res->exits;
  }
};

}  // namespace

Result runEngine(bool fixedLevel) {
  const Level L = makeLevel();
  Engine engine;
  PhysicsSystem physics(engine, {0, -9.8f, 0});
  registerVehicleTypes();

  engine.createObject("Ground")->addComponent<PlaneCollider>()->fixed = fixedLevel;
  for (const BoxSpec& b : L.boxes) {
    Object* o = engine.createObject("Box");
    o->transform().setPositionAndRotation(
        {b.x, b.y, b.z}, Quat::axisAngle({0, 1, 0}, b.yaw * kRad2Deg) * Quat::axisAngle({1, 0, 0}, b.pitch * kRad2Deg));
    auto* box = o->addComponent<BoxCollider>();
    box->size = {2 * b.hx, 2 * b.hy, 2 * b.hz};
    box->fixed = fixedLevel;
  }
  for (std::size_t i = 0; i < L.coins.size() / 3; ++i) {
    Object* o = engine.createObject("Coin");
    o->setTag("Coin");
    o->transform().setPosition({L.coins[3 * i], L.coins[3 * i + 1], L.coins[3 * i + 2]});
    auto* s = o->addComponent<SphereCollider>();
    s->radius = 1;
    s->trigger = true;
    s->fixed = fixedLevel;
  }

  Object* carObj = engine.createObject("Car");
  carObj->setTag("Player");
  carObj->transform().setPosition(kStart);
  auto* rb = carObj->addComponent<RigidBody>();
  rb->mass = 1200;
  rb->drag = 0.1f;
  rb->angularDrag = 0.1f;
  carObj->addComponent<BoxCollider>()->size = {2, 1, 4};
  Result res;
  auto* probe = carObj->addComponent<StuntProbe>();
  auto* car = carObj->addComponent<VehicleController>();
  car->engineForce = 1500;
  car->maxSpeed = 1e9f;
  car->maxSteerAngle = car->highSpeedSteerAngle = 0.03f * kRad2Deg;
  car->antiRoll = 0;
  car->rollingBrake = 0;
  car->input.throttle = 1;
  car->input.steer = 1;
  probe->res = &res;
  probe->body = rb;
  probe->car = car;

  double t0 = cpuNow();
  while (res.steps < kSteps) engine.frame(kStep);
  res.cpuSeconds = cpuNow() - t0;
  Vec3 p = carObj->transform().position();
  res.x = p.x;
  res.y = p.y;
  res.z = p.z;
  return res;
}

}  // namespace stunt

// The workload as the game would build it: scene objects with collider and
// rigid-body components, coins as trigger objects, the car as a vehicle
// controller, and the air probe, the respawn rule and the coin count in a
// behaviour's physics step and trigger callbacks, all run by the frame loop.
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_types.h"
#include "stunt_level.h"

namespace stunt {

using namespace sl;

namespace {

// The three pointers are borrowed from runEngine, which must set them before the first frame
// because the callbacks use them unchecked.
struct StuntProbe : Behaviour {
  Result* res = nullptr;
  RespawnRule rule;
  RigidBody* body = nullptr;
  VehicleController* car = nullptr;

  void onPhysicsStep() override {
    const Transform& t = transform();
    res->trace(t.position());
    if (!raycast(t.position(), {0, -1, 0}, kProbeLength)) ++res->airborne;
    // The rule keeps its own counters and expects one call per step; a second call would halve the
    // time a stuck car waits.
    if (rule.check(body->speed(), t.up().y)) {
      ++res->respawns;
      physics::Pose p = respawnPose(res->respawns);
      car->placeAt(p.position, p.rotation);
    }
    // This count is what ends the frame loop in runEngine.
    ++res->steps;
  }
  void onTriggerEnter(Collider& other) override {
    if (other.object().compareTag("Coin")) ++res->entries;
  }
  void onTriggerExit(Collider& other) override {
    if (other.object().compareTag("Coin")) ++res->exits;
  }
};

// The controller's fields from the workload's tuning.
void tune(VehicleController& c, const vehicle::CarTuning& t) {
  // One wheel stands for all: the controller takes half distances, so the signs of the connection
  // point are dropped. `wheels` must not be empty.
  const vehicle::WheelSpec& front = t.wheels.front();
  c.halfTrack = std::fabs(front.connection.x);
  c.wheelHeight = front.connection.y;
  c.halfBase = std::fabs(front.connection.z);
  c.wheelRadius = front.radius;
  c.suspensionRestLength = t.suspensionRestLength;
  c.suspensionStiffness = t.suspensionStiffness;
  c.compressionDamping = t.compressionDamping;
  c.relaxationDamping = t.relaxationDamping;
  c.suspensionTravel = t.suspensionTravel;
  c.frictionSlip = t.frictionSlip;
  c.maxSuspensionForce = t.maxSuspensionForce;
  c.rollInfluence = t.rollInfluence;
  c.antiRoll = t.antiRoll;
  c.engineForce = t.engineForce;
  c.reverseForce = t.reverseForce;
  c.brakeForce = t.brakeForce;
  c.handbrakeForce = t.handbrakeForce;
  c.rollingBrake = t.rollingBrake;
  c.gripRelaxation = t.gripRelaxation;
  c.maxSteerAngle = t.maxSteerAngle;
  c.highSpeedSteerAngle = t.highSpeedSteerAngle;
  c.highSpeed = t.highSpeed;
  c.maxSpeed = t.maxSpeed;
}

}  // namespace

Result runEngine(const Level& L, long steps, bool fixedLevel) {
  Engine engine;
  PhysicsSystem physics(engine, {0, -9.8f, 0});
  registerVehicleTypes();

  // Ground, boxes, coins and car are created in the same order as in runDirect; keep the two in
  // line when changing either.
  engine.createObject("Ground")->addComponent<PlaneCollider>()->fixed = fixedLevel;
  for (const BoxSpec& b : L.boxes) {
    Object* o = engine.createObject("Box");
    o->transform().setPositionAndRotation(b.position, b.rotation);
    auto* box = o->addComponent<BoxCollider>();
    // Colliders take full edge lengths, so half extents are doubled: the chassis's (1, 0.5, 2)
    // becomes (2, 1, 4).
    box->size = b.halfExtents * 2;
    box->fixed = fixedLevel;
  }
  for (Vec3 at : L.coins) {
    Object* o = engine.createObject("Coin");
    o->setTag("Coin");
    o->transform().setPosition(at);
    auto* s = o->addComponent<SphereCollider>();
    s->radius = kCoinRadius;
    s->trigger = true;
    s->fixed = fixedLevel;
  }

  Object* carObj = engine.createObject("Car");
  carObj->setTag("Player");
  carObj->transform().setPosition(kStart);
  auto* rb = carObj->addComponent<RigidBody>();
  rb->mass = kChassisMass;
  // The two drags carry the values that runDirect gives Bullet as linear and angular damping.
  rb->drag = kChassisDamping;
  rb->angularDrag = kChassisDamping;
  carObj->addComponent<BoxCollider>()->size = kChassisHalfExtents * 2;
  Result res;
  // The probe is added ahead of the controller, matching runDirect, where the probe and the
  // respawn rule come before the drive call.
  auto* probe = carObj->addComponent<StuntProbe>();
  auto* car = carObj->addComponent<VehicleController>();
  tune(*car, carTuning());
  // The input is set once and held for the whole run; nothing here changes it later.
  car->input.throttle = kDrive.throttle;
  car->input.steer = kDrive.steer;
  probe->res = &res;
  probe->body = rb;
  probe->car = car;

  // The clock starts after the scene is built, so creating objects is left out, but any work the
  // first frame does is counted. The loop counts physics steps, not frames, so the total is
  // comparable with runDirect.
  double t0 = cpuNow();
  while (res.steps < steps) engine.frame(kStep);
  res.cpuSeconds = cpuNow() - t0;
  res.position = carObj->transform().position();
  return res;
}

}  // namespace stunt

// The workload through the engine's physics world and car model, without
// scene objects: what the engine's layer over Bullet costs by itself.
#include <memory>
#include <unordered_set>

#include "platform/physics/physics_world.h"
#include "stunt_level.h"

namespace stunt {

using namespace sl;

// Times the same drive on the physics world alone. Each step records the position, probes the
// ground, respawns a stuck car, then drives, steps the world and compares trigger contacts with
// the step before. Only the loop lies between the two clock readings, so building the level isn't
// timed.
Result runLayer(const Level& L, long steps) {
  physics::PhysicsWorld world({0, -9.8f, 0});
  // The world receives raw pointers. Growing this vector moves the owners, not the shapes, so
  // those pointers stay valid.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  shapes.push_back(std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0));
  world.addStaticSolid(shapes.back().get(), {}, nullptr);
  for (const BoxSpec& b : L.boxes) {
    shapes.push_back(std::make_unique<btBoxShape>(physics::toBt(b.halfExtents)));
    world.addStaticSolid(shapes.back().get(), {b.position, b.storedRotation()}, nullptr);
  }
  btSphereShape coinShape(kCoinRadius);
  // Sized in full before the loop, because the world is handed the address of each element and a
  // later growth would move them.
  std::vector<physics::ObjectInfo> coinInfo(L.coins.size(), physics::ObjectInfo{nullptr, true});
  for (std::size_t i = 0; i < L.coins.size(); ++i) world.addTrigger(&coinShape, {L.coins[i], {}}, false, &coinInfo[i]);

  btBoxShape box(physics::toBt(kChassisHalfExtents));
  btCompoundShape chassisShape(true, 1);
  chassisShape.addChildShape(btTransform::getIdentity(), &box);
  btRigidBody* chassis = world.addBody(&chassisShape, kChassisMass, {kStart, {}}, false, nullptr);
  chassis->setDamping(kChassisDamping, kChassisDamping);
  vehicle::RaycastCar car(world, chassis, carTuning());

  std::vector<physics::TouchingPair> pairs;
  std::unordered_set<const btCollisionObject*> inside, now;
  RespawnRule rule;
  Result res;
  double t0 = cpuNow();
  for (long step = 0; step < steps; ++step) {
    const btTransform& xf = chassis->getWorldTransform();
    res.trace(physics::fromBt(xf.getOrigin()));
    physics::RayHit hit;
    if (!world.raycast(physics::fromBt(xf.getOrigin()), {0, -1, 0}, kProbeLength, hit)) ++res.airborne;
    // The y part of the body's up axis is 1 when upright, 0 on its side and negative when
    // overturned.
    if (rule.check(car.speedMs(), xf.getBasis().getColumn(1).y())) {
      ++res.respawns;
      car.teleport(respawnPose(res.respawns));
    }
    car.drive(kDrive, kStep);
    world.step(kStep);
    world.touchingTriggerPairs(pairs);
    now.clear();
    for (const auto& p : pairs) now.insert(p.a == chassis ? p.b : p.a);
    // Set differences give the events: with A and B inside before and B and C now, A counts as an
    // exit and C as an entry.
    for (auto* o : inside)
      if (!now.count(o)) ++res.exits;
    for (auto* o : now)
      if (!inside.count(o)) ++res.entries;
    std::swap(inside, now);
    ++res.steps;
  }
  res.cpuSeconds = cpuNow() - t0;
  res.position = physics::fromBt(chassis->getWorldTransform().getOrigin());
  return res;
}

}  // namespace stunt

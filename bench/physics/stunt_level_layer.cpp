// The workload through the engine's physics world and raycast car, without
// scene objects.
#include <memory>
#include <unordered_set>

#include "platform/physics/physics_world.h"
#include "platform/vehicle/raycast_car.h"
#include "stunt_level_common.h"

namespace stunt {

using namespace sl;

Result runLayer() {
  const Level L = makeLevel();
  physics::PhysicsWorld world({0, -9.8f, 0});
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  shapes.push_back(std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0));
  world.addStaticSolid(shapes.back().get(), {}, nullptr);
  for (const BoxSpec& b : L.boxes) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.hx, b.hy, b.hz)));
    Quat q = Quat::axisAngle({0, 1, 0}, b.yaw * kRad2Deg) * Quat::axisAngle({1, 0, 0}, b.pitch * kRad2Deg);
    world.addStaticSolid(shapes.back().get(), {{b.x, b.y, b.z}, q}, nullptr);
  }
  btSphereShape coinShape(1.0f);
  std::vector<physics::ObjectInfo> coinInfo(L.coins.size() / 3, physics::ObjectInfo{nullptr, true});
  for (std::size_t i = 0; i < coinInfo.size(); ++i)
    world.addTrigger(&coinShape, {{L.coins[3 * i], L.coins[3 * i + 1], L.coins[3 * i + 2]}, {}}, false,
                     &coinInfo[i]);

  btBoxShape chassisShape(btVector3(1, 0.5f, 2));
  btRigidBody* chassis = world.addBody(&chassisShape, 1200, {{0, 1.3f, 0}, {}}, false, nullptr);
  chassis->setDamping(0.1f, 0.1f);
  vehicle::CarTuning t = vehicle::CarTuning::fourWheels(0.9f, -0.3f, 1.4f, 0.4f);
  t.engineForce = 1500;
  t.maxSpeed = 1e9f;
  t.maxSteerAngle = t.highSpeedSteerAngle = 0.03f * kRad2Deg;
  t.antiRoll = 0;
  t.rollingBrake = 0;
  vehicle::RaycastCar car(world, chassis, t);

  std::vector<physics::TouchingPair> pairs;
  std::unordered_set<const btCollisionObject*> inside, now;
  RespawnRule rule;
  Result res;
  double t0 = cpuNow();
  for (int step = 0; step < kSteps; ++step) {
    const btTransform& xf = chassis->getWorldTransform();
    physics::RayHit hit;
    if (!world.raycast(physics::fromBt(xf.getOrigin()), {0, -1, 0}, kProbeLength, hit)) ++res.airborne;
    if (rule.check(car.speedMs(), xf.getBasis().getColumn(1).y())) {
      ++res.respawns;
      car.teleport({{0, 1.3f, 0}, Quat::axisAngle({0, 1, 0}, static_cast<float>(res.respawns) * kRespawnTurn * kRad2Deg)});
    }
    car.drive({1, 1, 0, false}, kStep);
    world.step(kStep);
    world.touchingTriggerPairs(pairs);
    now.clear();
    for (const auto& p : pairs) now.insert(p.a == chassis ? p.b : p.a);
    for (auto* o : inside)
      if (!now.count(o)) ++res.exits;
    for (auto* o : now)
      if (!inside.count(o)) ++res.entries;
    std::swap(inside, now);
    ++res.steps;
  }
  res.cpuSeconds = cpuNow() - t0;
  Vec3 p = physics::fromBt(chassis->getWorldTransform().getOrigin());
  res.x = p.x;
  res.y = p.y;
  res.z = p.z;
  return res;
}

}  // namespace stunt

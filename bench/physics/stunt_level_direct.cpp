// The workload written straight against Bullet: the yardstick for the
// engine's own run. The car is the engine's car model on a chassis of our
// own; everything else (the level, the air probe, the respawns, the coin
// count from the contact manifolds) is plain Bullet.
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics_world.h"
#include "stunt_level.h"

namespace stunt {

namespace group = sl::physics::group;
using sl::physics::toBt;

namespace {

// Closest solid hit, never the chassis.
struct SkipRay : btCollisionWorld::ClosestRayResultCallback {
  SkipRay(const btVector3& f, const btVector3& t, const btCollisionObject* skip)
      : ClosestRayResultCallback(f, t), skip_(skip) {
    // Bullet's base filter tests both ways: the target's group against this mask, and this group
    // against the target's mask. Casting as a dynamic body therefore still hits the static solids,
    // whose mask leaves out only the two static groups.
    m_collisionFilterGroup = group::kDynamic;
    m_collisionFilterMask = group::kSolid;
  }
  bool needsCollision(btBroadphaseProxy* p) const override {
    // Coins carry CF_NO_CONTACT_RESPONSE, so the last test drops them. The skipped chassis is
    // matched by address.
    return p->m_clientObject != skip_ && ClosestRayResultCallback::needsCollision(p) &&
           static_cast<const btCollisionObject*>(p->m_clientObject)->hasContactResponse();
  }
  const btCollisionObject* skip_;
};

}  // namespace

Result runDirect(const Level& L, long steps) {
  btDefaultCollisionConfiguration config;
  // Whole contact patches where convex shapes meet face to face, as the
  // engine's world has them.
  config.setConvexConvexMultipointIterations();
  config.setPlaneConvexMultipointIterations();
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.8f, 0));
  // Bullet now refreshes bounding boxes of active objects only. Sleeping level pieces keep the box
  // they got when added, so moving one later would need an explicit update.
  world.setForceUpdateAllAabbs(false);

  // Static solids never pair with each other, coins only with moving bodies.
  constexpr int kStaticMask = group::kAll & ~(group::kStatic | group::kStaticTrigger);
  constexpr int kCoinMask = group::kDynamic | group::kKinematic;

  // The world and the bodies hold plain pointers to these shapes. They are declared before the
  // objects so that they are destroyed after them.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  auto addStatic = [&](btCollisionShape* shape, const btTransform& xf) {
    // Zero mass makes the body static. There is no motion state, so its placement comes from the
    // start transform.
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, shape);
    ci.m_startWorldTransform = xf;
    auto b = std::make_unique<btRigidBody>(ci);
    world.addRigidBody(b.get(), group::kStatic, kStaticMask);
    b->setActivationState(ISLAND_SLEEPING);
    objects.push_back(std::move(b));
  };

  shapes.push_back(std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0));
  addStatic(shapes.back().get(), btTransform::getIdentity());
  for (const BoxSpec& b : L.boxes) {
    shapes.push_back(std::make_unique<btBoxShape>(toBt(b.halfExtents)));
    addStatic(shapes.back().get(), btTransform(toBt(b.storedRotation()), toBt(b.position)));
  }
  // All coins share this one shape, and the contact loop below recognises a coin by its address.
  auto coinShape = std::make_unique<btSphereShape>(kCoinRadius);
  for (std::size_t i = 0; i < L.coins.size(); ++i) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(coinShape.get());
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(L.coins[i])));
    o->setInterpolationWorldTransform(o->getWorldTransform());
    o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
    // The index into L.coins comes back from the contact loop as the id into `inside` and `now`.
    o->setUserIndex(static_cast<int>(i));
    world.addCollisionObject(o.get(), group::kStaticTrigger, kCoinMask);
    o->forceActivationState(ISLAND_SLEEPING);
    objects.push_back(std::move(o));
  }

  // The chassis: one box as the only child of a compound shape.
  btBoxShape box(toBt(kChassisHalfExtents));
  btCompoundShape chassisShape(true, 1);
  chassisShape.addChildShape(btTransform::getIdentity(), &box);
  btVector3 inertia;
  chassisShape.calculateLocalInertia(kChassisMass, inertia);
  btRigidBody::btRigidBodyConstructionInfo ci(kChassisMass, nullptr, &chassisShape, inertia);
  ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), toBt(kStart));
  ci.m_linearDamping = kChassisDamping;
  ci.m_angularDamping = kChassisDamping;
  btRigidBody chassis(ci);
  world.addRigidBody(&chassis, group::kDynamic, group::kAll);
  sl::vehicle::RaycastCar car(world, &chassis, carTuning());

  // `inside` lasts from step to step, while `now` marks only the current step. The two lists name
  // the set entries, so no step has to scan every coin.
  std::vector<char> inside(L.coins.size(), 0), now(inside.size(), 0);
  std::vector<int> touching, touchingNow;
  RespawnRule rule;
  Result res;
  double t0 = cpuNow();
  for (long step = 0; step < steps; ++step) {
    // The air probe and the respawn rule see the state after the last step.
    const btTransform& xf = chassis.getWorldTransform();
    res.trace(sl::physics::fromBt(xf.getOrigin()));
    // At the start height of 1.3 the ray ends at y = -2.5, so it crosses the ground plane and the
    // step is not airborne.
    btVector3 from = xf.getOrigin(), to = from - btVector3(0, kProbeLength, 0);
    SkipRay probe(from, to, &chassis);
    world.rayTest(from, to, probe);
    if (!probe.hasHit()) ++res.airborne;
    // Column 1 of the basis is the car's up axis: its y is 1 upright, 0 on its side and -1 upside
    // down.
    if (rule.check(chassis.getLinearVelocity().length(), xf.getBasis().getColumn(1).y())) {
      ++res.respawns;
      // The count is raised first, so the first respawn uses pose 1, not 0.
      car.teleport(respawnPose(res.respawns));
    }
    car.drive(kDrive, kStep);
    // With zero substeps Bullet advances exactly once by the given 0.02 s, with no time carried
    // over and no interpolation.
    world.stepSimulation(kStep, 0, kStep);

    touchingNow.clear();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      const btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
      const btCollisionObject* coin = nullptr;
      // The chassis can be either body of the pair, so both sides are checked.
      if (pm->getBody0() == &chassis) coin = pm->getBody1();
      else if (pm->getBody1() == &chassis) coin = pm->getBody0();
      if (!coin || coin->getCollisionShape() != coinShape.get()) continue;
      // A manifold can exist while the bounding boxes merely overlap, so a touch needs a point at
      // distance zero or less. One such point is enough.
      for (int p = 0; p < pm->getNumContacts(); ++p)
        if (pm->getContactPoint(p).getDistance() <= 0) {
          int id = coin->getUserIndex();
          if (!now[id]) now[id] = 1, touchingNow.push_back(id);
          break;
        }
    }
    // If the last step touched coins 4 and 7 and this one touches 7 and 9, coin 4 counts as an
    // exit, 9 as an entry and 7 as neither.
    for (int id : touching)
      if (!now[id]) ++res.exits, inside[id] = 0;
    for (int id : touchingNow)
      if (!inside[id]) ++res.entries, inside[id] = 1;
    // The marks are cleared only after the exit test has read them, and before the swap hands this
    // list on as the next step's `touching`.
    for (int id : touchingNow) now[id] = 0;
    std::swap(touching, touchingNow);
    ++res.steps;
  }
  res.cpuSeconds = cpuNow() - t0;
  res.position = sl::physics::fromBt(chassis.getWorldTransform().getOrigin());
  // Everything leaves the world while it is still alive, because the chassis and the objects are
  // destroyed before the world is.
  world.removeRigidBody(&chassis);
  for (auto& o : objects) world.removeCollisionObject(o.get());
  return res;
}

}  // namespace stunt

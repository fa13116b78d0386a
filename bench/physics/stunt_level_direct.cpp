// The workload written straight against Bullet: the yardstick for the
// engine's own run.
#include <algorithm>
#include <memory>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "stunt_level_common.h"

namespace stunt {

namespace {

constexpr int kSolidGroup = 1, kStaticGroup = 2, kCoinGroup = 16;

struct SkipRay : btCollisionWorld::ClosestRayResultCallback {
  SkipRay(const btVector3& f, const btVector3& t, const btCollisionObject* skip)
      : ClosestRayResultCallback(f, t), skip_(skip) {
    m_collisionFilterGroup = kSolidGroup;
    m_collisionFilterMask = kSolidGroup | kStaticGroup;
  }
  bool needsCollision(btBroadphaseProxy* p) const override {
    return p->m_clientObject != skip_ && ClosestRayResultCallback::needsCollision(p);
  }
  const btCollisionObject* skip_;
};

struct Raycaster : btVehicleRaycaster {
  btDynamicsWorld* world;
  const btCollisionObject* chassis;
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& res) override {
    SkipRay cb(from, to, chassis);
    world->rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
    if (!body || !body->hasContactResponse()) return nullptr;
    res.m_hitPointInWorld = cb.m_hitPointWorld;
    res.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    res.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
  }
};

}  // namespace

Result runDirect() {
  const Level L = makeLevel();
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.8f, 0));
  world.setForceUpdateAllAabbs(false);

  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  auto addStatic = [&](btCollisionShape* shape, const btTransform& xf) {
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, shape);
    ci.m_startWorldTransform = xf;
    auto b = std::make_unique<btRigidBody>(ci);
    world.addRigidBody(b.get(), kStaticGroup, ~(kStaticGroup | kCoinGroup));
    objects.push_back(std::move(b));
  };

  shapes.push_back(std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0));
  addStatic(shapes.back().get(), btTransform::getIdentity());
  for (const BoxSpec& b : L.boxes) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.hx, b.hy, b.hz)));
    btQuaternion q = btQuaternion(btVector3(0, 1, 0), b.yaw) * btQuaternion(btVector3(1, 0, 0), b.pitch);
    addStatic(shapes.back().get(), btTransform(q, btVector3(b.x, b.y, b.z)));
  }
  auto coinShape = std::make_unique<btSphereShape>(1.0f);
  for (std::size_t i = 0; i < L.coins.size() / 3; ++i) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(coinShape.get());
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                     btVector3(L.coins[3 * i], L.coins[3 * i + 1], L.coins[3 * i + 2])));
    o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
    o->setUserIndex(static_cast<int>(i));
    world.addCollisionObject(o.get(), kCoinGroup, kSolidGroup);
    o->forceActivationState(ISLAND_SLEEPING);
    objects.push_back(std::move(o));
  }

  btBoxShape chassisShape(btVector3(1, 0.5f, 2));
  btVector3 inertia;
  chassisShape.calculateLocalInertia(1200, inertia);
  btRigidBody::btRigidBodyConstructionInfo ci(1200, nullptr, &chassisShape, inertia);
  const btTransform start(btQuaternion::getIdentity(), btVector3(0, 1.3f, 0));
  ci.m_startWorldTransform = start;
  ci.m_linearDamping = 0.1f;
  ci.m_angularDamping = 0.1f;
  btRigidBody chassis(ci);
  chassis.setActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&chassis, kSolidGroup, -1);

  Raycaster raycaster;
  raycaster.world = &world;
  raycaster.chassis = &chassis;
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = 20;
  tuning.m_suspensionCompression = 4.4f;
  tuning.m_suspensionDamping = 2.3f;
  tuning.m_maxSuspensionTravelCm = 50;
  tuning.m_frictionSlip = 10.5f;
  tuning.m_maxSuspensionForce = 12000;
  btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
  vehicle.setCoordinateSystem(0, 1, 2);
  for (float z : {1.4f, -1.4f})
    for (float x : {-0.9f, 0.9f}) {
      btWheelInfo& w = vehicle.addWheel(btVector3(x, -0.3f, z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.6f,
                                        0.4f, tuning, z > 0);
      w.m_rollInfluence = 0.1f;
    }
  world.addAction(&vehicle);

  std::vector<char> inside(L.coins.size() / 3, 0), now(inside.size(), 0);
  std::vector<int> touching, touchingNow;
  RespawnRule rule;
  Result res;
  double t0 = cpuNow();
  for (int step = 0; step < kSteps; ++step) {
    // The air probe and the respawn rule see the state after the last step.
    const btTransform& xf = chassis.getWorldTransform();
    btVector3 from = xf.getOrigin(), to = from - btVector3(0, kProbeLength, 0);
    SkipRay probe(from, to, &chassis);
    world.rayTest(from, to, probe);
    if (!probe.hasHit()) ++res.airborne;
    if (rule.check(chassis.getLinearVelocity().length(), xf.getBasis().getColumn(1).y())) {
      ++res.respawns;
      btTransform t(btQuaternion(btVector3(0, 1, 0), static_cast<float>(res.respawns) * kRespawnTurn),
                    start.getOrigin());
      chassis.setWorldTransform(t);
      chassis.setInterpolationWorldTransform(t);
      chassis.setLinearVelocity({0, 0, 0});
      chassis.setAngularVelocity({0, 0, 0});
      chassis.setInterpolationLinearVelocity({0, 0, 0});
      chassis.setInterpolationAngularVelocity({0, 0, 0});
      chassis.clearForces();
      vehicle.resetSuspension();
      for (int i = 0; i < vehicle.getNumWheels(); ++i) vehicle.updateWheelTransform(i, false);
    }
    for (int i = 0; i < 4; ++i) {
      vehicle.applyEngineForce(i >= 2 ? 1500.0f : 0.0f, i);
      vehicle.setBrake(0, i);
      if (i < 2) vehicle.setSteeringValue(0.03f, i);
    }
    world.stepSimulation(kStep, 0, kStep);

    touchingNow.clear();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      const btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
      const btCollisionObject* coin = nullptr;
      if (pm->getBody0() == &chassis) coin = pm->getBody1();
      else if (pm->getBody1() == &chassis) coin = pm->getBody0();
      if (!coin || coin->getCollisionShape() != coinShape.get()) continue;
      for (int p = 0; p < pm->getNumContacts(); ++p)
        if (pm->getContactPoint(p).getDistance() <= 0) {
          int id = coin->getUserIndex();
          if (!now[id]) now[id] = 1, touchingNow.push_back(id);
          break;
        }
    }
    for (int id : touching)
      if (!now[id]) ++res.exits, inside[id] = 0;
    for (int id : touchingNow)
      if (!inside[id]) ++res.entries, inside[id] = 1;
    for (int id : touchingNow) now[id] = 0;
    std::swap(touching, touchingNow);
    ++res.steps;
  }
  res.cpuSeconds = cpuNow() - t0;
  const btVector3& p = chassis.getWorldTransform().getOrigin();
  res.x = p.x();
  res.y = p.y();
  res.z = p.z();
  world.removeAction(&vehicle);
  world.removeRigidBody(&chassis);
  for (auto& o : objects) world.removeCollisionObject(o.get());
  return res;
}

}  // namespace stunt

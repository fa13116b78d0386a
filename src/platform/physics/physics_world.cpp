/*
 * Wraps a Bullet discrete world: objects are added, stepped and queried, then deleted by remove or
 * the destructor. The group chosen on entry sits in the object's broad-phase proxy and steers
 * which pairs Bullet considers, what a ray may hit and which manifolds count as trigger contacts,
 * so changing it means taking the object out and adding it again. A step refreshes the boxes of
 * active objects only, so code that moves a sleeping one must refresh its box itself. Ray casts
 * use containsPoint to pass over objects around their origin.
 */
#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/physics/ray_casts.h"

namespace sl::physics {

namespace {

// Bullet makes a pair only when each side's group is in the other's mask, so one refusal is
// enough. Static and kinematic objects refuse each other and their own kind, since neither could
// push the other; a static trigger accepts only dynamic and kinematic bodies.
int maskOf(int grp) {
  switch (grp) {
    case group::kDynamic: return group::kAll;
    case group::kKinematic: return group::kAll & ~(group::kStatic | group::kKinematic);
    case group::kStatic: return group::kAll & ~(group::kStatic | group::kStaticTrigger);
    case group::kStaticTrigger: return group::kDynamic | group::kKinematic;
    case group::kMovingTrigger: return group::kSolid;
    default: return group::kAll;
  }
}

int groupOf(const btCollisionObject& o) {
  const btBroadphaseProxy* p = o.getBroadphaseHandle();
  return p ? p->m_collisionFilterGroup : 0;
}

// The point is taken into the shape's own frame, so the box, sphere and capsule cases test an
// unrotated shape at the origin. A point on the surface is inside for those three, but outside for
// planes and the general convex test.
bool convexContains(const btCollisionShape* shape, const btTransform& xf, const btVector3& world) {
  btVector3 local = xf.invXform(world);
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      return btFabs(local.x()) <= h.x() && btFabs(local.y()) <= h.y() && btFabs(local.z()) <= h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
      return local.length2() <= r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* c = static_cast<const btCapsuleShape*>(shape);
      int up = c->getUpAxis();
      btScalar half = c->getHalfHeight();
      btVector3 q = local;
      // Only the length beyond the straight part is kept, which leaves a sphere test. With half 1
      // and radius 0.5, a point 1.3 up the axis leaves 0.3, and 0.09 <= 0.25 is inside; at 1.6 it
      // leaves 0.6, and 0.36 is outside.
      q[up] = btMax(btScalar(0), btFabs(q[up]) - half);
      return q.length2() <= c->getRadius() * c->getRadius();
    }
    case STATIC_PLANE_PROXYTYPE: {
      auto* p = static_cast<const btStaticPlaneShape*>(shape);
      return p->getPlaneNormal().dot(local) < p->getPlaneConstant();
    }
    default:
      break;
  }
  if (shape->isConvex()) {
    btGjkEpaSolver2::sResults r;
    return btGjkEpaSolver2::SignedDistance(world, 0, static_cast<const btConvexShape*>(shape), xf, r) < 0;
  }
  return false;
}

// Closest hit that skips `ignore` and every object containing the origin.
struct SolidRayCallback : btCollisionWorld::ClosestRayResultCallback {
  SolidRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* ignore)
      : ClosestRayResultCallback(from, to), ignore_(ignore) {
    // Bullet's filter works both ways for rays too: the ray poses as a dynamic object so that the
    // masks of static and kinematic solids let it through.
    m_collisionFilterGroup = group::kDynamic;
    m_collisionFilterMask = group::kSolid;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != ignore_ && o->hasContactResponse();
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const btCollisionObject* o = r.m_collisionObject;
    // A compound or mesh can report many hits in one cast, so the answer is kept for the last
    // object seen. It holds for this ray's origin only; raycast makes a new callback each time.
    if (o != lastTested_) {
      lastTested_ = o;
      lastInside_ = containsPoint(*o, fromBt(m_rayFromWorld));
    }
    // Handing back the unchanged fraction does not shorten the ray, so whatever lies behind the
    // skipped object can still be hit.
    if (lastInside_) return m_closestHitFraction;
    int child = -1;
    // For a compound, Bullet passes the child's index in m_triangleIndex. For a plain mesh that
    // field is a triangle number, so the index stays -1.
    if (o->getCollisionShape()->isCompound() && r.m_localShapeInfo) child = r.m_localShapeInfo->m_triangleIndex;
    btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    childIndex = child;
    return f;
  }
  const btCollisionObject* ignore_;
  const btCollisionObject* lastTested_ = nullptr;
  bool lastInside_ = false;
  int childIndex = -1;
};

}  // namespace

bool containsPoint(const btCollisionObject& o, Vec3 point) {
  const btCollisionShape* s = o.getCollisionShape();
  btVector3 p = toBt(point);
  const btTransform& xf = o.getWorldTransform();
  if (s->isCompound()) {
    auto* c = static_cast<const btCompoundShape*>(s);
    for (int i = 0; i < c->getNumChildShapes(); ++i)
      if (convexContains(c->getChildShape(i), xf * c->getChildTransform(i), p)) return true;
    return false;
  }
  return convexContains(s, xf, p);
}

namespace {

// Bullet's pools of contact manifolds and collision algorithms are made (and
// every page of them written) when the world is: 4,096 of each by default,
// some megabytes, most of a headless start's physics set-up. A level touches
// far fewer at once; past the pool, Bullet takes more from the heap.
btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

}  // namespace

// Each part takes raw pointers to those built before it. The members are declared in this same
// order and so destroyed in reverse, the world going before everything it points to.
PhysicsWorld::PhysicsWorld(Vec3 gravity)
    : config_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
  world_->setGravity(toBt(gravity));
  // Convex shapes that meet face to face (a chassis box on a wedge ramp)
  // get their whole contact patch in the step they meet, not one corner
  // per step: a single corner's push is off-centre and sets a symmetric
  // body rolling and turning, so a car that scraped a ramp flew crooked
  // and landed off its line.
  config_->setConvexConvexMultipointIterations();
  config_->setPlaneConvexMultipointIterations();
  // Static objects keep the box computed when they were placed; only active
  // objects are refreshed every step.
  world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  // Objects go while the world still exists, as removal needs its broad phase and dispatcher.
  // Bullet fills a removed slot with the last element, so going from the end leaves the lower
  // indices undisturbed. Shapes are not deleted: they are the caller's.
  for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i) {
    btCollisionObject* o = world_->getCollisionObjectArray()[i];
    world_->removeCollisionObject(o);
    delete o;
  }
}

void PhysicsWorld::setGravity(Vec3 g) { world_->setGravity(toBt(g)); }
Vec3 PhysicsWorld::gravity() const { return fromBt(world_->getGravity()); }

btRigidBody* PhysicsWorld::addStaticSolid(btCollisionShape* shape, const Pose& pose, ObjectInfo* info) {
  btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, shape);
  ci.m_startWorldTransform = toBt(pose);
  auto* b = new btRigidBody(ci);
  b->setUserPointer(info);
  world_->addRigidBody(b, group::kStatic, maskOf(group::kStatic));
  b->setActivationState(ISLAND_SLEEPING);
  return b;
}

btCollisionObject* PhysicsWorld::addTrigger(btCollisionShape* shape, const Pose& pose, bool moving,
                                            ObjectInfo* info) {
  auto* o = new btCollisionObject();
  o->setCollisionShape(shape);
  o->setWorldTransform(toBt(pose));
  o->setInterpolationWorldTransform(o->getWorldTransform());
  o->setUserPointer(info);
  int grp = moving ? group::kMovingTrigger : group::kStaticTrigger;
  o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                       (moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
  world_->addCollisionObject(o, grp, maskOf(grp));
  // A moving trigger never sleeps, so each step refreshes its box at the pose its owner set; a
  // fixed one sleeps and keeps its box.
  o->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  return o;
}

btRigidBody* PhysicsWorld::addBody(btCollisionShape* shape, float mass, const Pose& pose, bool kinematic,
                                   ObjectInfo* info) {
  btVector3 inertia(0, 0, 0);
  float m = kinematic ? 0.0f : mass;
  if (m > 0) shape->calculateLocalInertia(m, inertia);
  btRigidBody::btRigidBodyConstructionInfo ci(m, nullptr, shape, inertia);
  ci.m_startWorldTransform = toBt(pose);
  auto* b = new btRigidBody(ci);
  b->setUserPointer(info);
  int grp = group::kDynamic;
  if (kinematic) {
    b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    grp = group::kKinematic;
  }
  world_->addRigidBody(b, grp, maskOf(grp));
  // This has to follow addRigidBody, which puts a body of mass 0 to sleep; asleep, a kinematic
  // body would move without its box.
  if (kinematic) b->forceActivationState(DISABLE_DEACTIVATION);
  return b;
}

void PhysicsWorld::setKinematic(btRigidBody* b, bool kinematic, float mass) {
  world_->removeRigidBody(b);
  btVector3 inertia(0, 0, 0);
  float m = kinematic ? 0.0f : mass;
  if (m > 0) b->getCollisionShape()->calculateLocalInertia(m, inertia);
  int flags = b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b->setCollisionFlags(flags);
  b->setMassProps(m, inertia);
  b->updateInertiaTensor();
  if (kinematic) {
    b->setLinearVelocity({0, 0, 0});
    b->setAngularVelocity({0, 0, 0});
  }
  int grp = kinematic ? group::kKinematic : group::kDynamic;
  world_->addRigidBody(b, grp, maskOf(grp));
  // The state is forced because setActivationState refuses to leave DISABLE_DEACTIVATION; without
  // that, a body turned dynamic could never fall asleep.
  b->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  b->activate(true);
}

void PhysicsWorld::setShape(btCollisionObject* o, btCollisionShape* shape, float mass) {
  // Group, mask and state are read first, since removal destroys the proxy and adding can change
  // the state.
  int grp = groupOf(*o);
  int mask = o->getBroadphaseHandle() ? o->getBroadphaseHandle()->m_collisionFilterMask : maskOf(grp);
  int state = o->getActivationState();
  if (auto* b = btRigidBody::upcast(o)) {
    world_->removeRigidBody(b);
    b->setCollisionShape(shape);
    if (!b->isStaticOrKinematicObject() && mass > 0) {
      btVector3 inertia(0, 0, 0);
      shape->calculateLocalInertia(mass, inertia);
      b->setMassProps(mass, inertia);
      b->updateInertiaTensor();
    }
    world_->addRigidBody(b, grp, mask);
  } else {
    world_->removeCollisionObject(o);
    o->setCollisionShape(shape);
    world_->addCollisionObject(o, grp, mask);
  }
  o->forceActivationState(state);
  world_->updateSingleAabb(o);
}

void PhysicsWorld::remove(btCollisionObject* o) {
  if (!o) return;
  world_->removeCollisionObject(o);
  delete o;
}

void PhysicsWorld::moveStatic(btCollisionObject* o, const Pose& pose) {
  o->setWorldTransform(toBt(pose));
  o->setInterpolationWorldTransform(o->getWorldTransform());
  world_->updateSingleAabb(o);
}

void PhysicsWorld::step(float dt) {
  if (dt <= 0) return;
  // With 0 substeps Bullet takes exactly one step of dt and carries no leftover time into the next
  // call.
  world_->stepSimulation(dt, 0, dt);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit,
                           const btCollisionObject* ignore) const {
  Vec3 dir = direction.normalized();
  if (dir.sqrLength() == 0 || !(maxDistance > 0)) return false;
  btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
  SolidRayCallback cb(from, to, ignore);
  rayTest(*world_, from, to, cb);
  if (!cb.hasHit()) return false;
  hit.point = fromBt(cb.m_hitPointWorld);
  hit.normal = fromBt(cb.m_hitNormalWorld.normalized());
  // The fraction is of the whole ray, whose length is maxDistance: 0.25 of 20 gives 5.
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.object = cb.m_collisionObject;
  hit.childIndex = cb.childIndex;
  return true;
}

void PhysicsWorld::touchingTriggerPairs(std::vector<TouchingPair>& out) const {
  out.clear();
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (!(groupOf(*a) & group::kTriggers) && !(groupOf(*b) & group::kTriggers)) continue;
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      // A manifold also holds points that are near but still apart, at a positive distance. One
      // point at 0 or below is enough, and the break gives each manifold at most one entry; two
      // objects with several manifolds between them are listed once for each.
      if (pt.getDistance() > 0) continue;
      out.push_back({a, a->getCollisionShape()->isCompound() ? pt.m_index0 : -1, b,
                     b->getCollisionShape()->isCompound() ? pt.m_index1 : -1});
      break;
    }
  }
}

}  // namespace sl::physics

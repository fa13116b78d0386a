#pragma once
// The simulation world on Bullet: static colliders, trigger volumes and rigid
// bodies as Bullet collision objects, one fixed step at a time, ray casts that
// hit solid colliders only, and the list of touching trigger pairs after a
// step. The scene components (RigidBody, Collider and friends) are built on
// this; it knows nothing of scene objects.
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/bullet.h"
#include "platform/physics/physics_types.h"

namespace sl::physics {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }
inline Pose fromBt(const btTransform& t) { return {fromBt(t.getOrigin()), fromBt(t.getRotation())}; }

struct RayHit {
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;
  const btCollisionObject* object = nullptr;
  int childIndex = -1;  // child of a compound shape, -1 otherwise
};


class PhysicsWorld {
 public:
  explicit PhysicsWorld(Vec3 gravity = {0, -9.81f, 0});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  btDiscreteDynamicsWorld& bullet() { return *world_; }
  void setGravity(Vec3 g);
  Vec3 gravity() const;

  // Objects are owned by the world until removed; shapes stay the caller's.
  // A static solid: a rigid body of mass 0 whose bounding box is computed once
  // (call moveStatic when it moves).
  btRigidBody* addStaticSolid(btCollisionShape* shape, const Pose& pose, ObjectInfo* info);
  // A trigger volume: no contact response. A moving one (on a body) has its
  // pose set each step by its owner.
  btCollisionObject* addTrigger(btCollisionShape* shape, const Pose& pose, bool moving, ObjectInfo* info);
  // A rigid body with mass > 0, or a kinematic one.
  btRigidBody* addBody(btCollisionShape* shape, float mass, const Pose& pose, bool kinematic,
                       ObjectInfo* info);
  // Switches a body between kinematic and dynamic (it is taken out of the
  // world and put back so its broad-phase group follows).
  void setKinematic(btRigidBody* body, bool kinematic, float mass);
  // Replaces the shape of a body (mass properties recomputed) or object.
  void setShape(btCollisionObject* o, btCollisionShape* shape, float mass);
  void remove(btCollisionObject* o);

  // Moves a static solid or trigger and refreshes its bounding box.
  void moveStatic(btCollisionObject* o, const Pose& pose);

  // One simulation step of `dt` seconds.
  void step(float dt);

  // The closest solid hit from `origin` along `direction` within `maxDistance`.
  // Objects that contain the origin are skipped (a ray never hits the body it
  // starts in), and so is `ignore`.
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit,
               const btCollisionObject* ignore = nullptr) const;

  // The pairs touching after the last step, at least one side a trigger.
  void touchingTriggerPairs(std::vector<TouchingPair>& out) const;

  int objectCount() const { return world_->getNumCollisionObjects(); }

 private:
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

// True when `point` (world space) is inside the shape of `o` (for a compound,
// inside any child). Triangle meshes have no inside.
bool containsPoint(const btCollisionObject& o, Vec3 point);

}  // namespace sl::physics

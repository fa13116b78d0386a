#pragma once
// The scene's physics: keeps the Bullet world in step with the scene's
// colliders and rigid bodies, simulates one step of the engine's step length
// inside the frame loop, and sends trigger entered / left after each step.
//
// Make one after the engine and drop it before the engine:
//   sl::Engine engine;  sl::PhysicsSystem physics(engine);
//
// Triggers: after every step the touching pairs (a trigger and another
// collider, not of the same body) are diffed with the pairs of the step
// before. Both sides' behaviours are told, and so are the behaviours of the
// body's object when the collider sits on a child of it; the other side's
// collider is passed. A collider that is disabled, deactivated or destroyed
// leaves its pairs at once.
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigid_body.h"

namespace sl {

struct RaycastHit {
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;
  Collider* collider = nullptr;
  RigidBody* rigidBody() const { return collider ? collider->attachedRigidBody() : nullptr; }
  Object* object() const { return collider ? &collider->object() : nullptr; }
};

class PhysicsSystem : public System {
 public:
  explicit PhysicsSystem(Engine& engine, Vec3 gravity = {0, -9.81f, 0});
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // The system of the current engine, or nullptr.
  static PhysicsSystem* current();

  void physicsStep(float stepLength) override;
  FrameCost frameCost() const override { return FrameCost::Physics; }
  void afterPhysicsStep() override;

  // Closest solid collider along a ray; never one of the body the ray starts in.
  bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance);

  // Brings the world in step with the scene now (done before every step and
  // every ray cast).
  void sync();

  physics::PhysicsWorld& world() { return *world_; }
  Engine& engine() { return engine_; }
  std::size_t touchingPairs() const { return pairs_.size(); }
  // Static colliders moved since the world last took their poses (empty
  // while nothing moves), and how many collider poses have been taken from
  // transforms in all: one per static collider whose transform reported a
  // move, and one per step in which game code moved a body; none for
  // colliders that stay, nor for bodies the simulation itself moves.
  std::size_t pendingMoves() const { return moved_.size(); }
  std::size_t poseChecks() const { return poseChecks_; }

  // Used by the components.
  void colliderOn(Collider& c);
  void colliderOff(Collider& c, bool callbacks);
  void bodyOn(RigidBody& b);
  void bodyOff(RigidBody& b, bool callbacks);
  void colliderMoved(Collider& c);

 private:
  struct Pair {
    Collider* a;
    Collider* b;
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
  };
  struct PairHash {
    std::size_t operator()(const Pair& p) const {
      return std::hash<const void*>()(p.a) * 31u ^ std::hash<const void*>()(p.b);
    }
  };

  void attach(Collider& c);
  void detach(Collider& c);
  void buildBody(RigidBody& b);
  void dropBody(RigidBody& b);
  void rebuildCompound(RigidBody& b);
  void applyBodySettings(RigidBody& b);
  void applyMoves();
  void pushTransforms();
  void pullTransforms();
  void leavePairs(Collider& c, bool callbacks);
  void send(Collider& self, Collider& other, bool enter);
  Collider* colliderOf(const btCollisionObject* o, int child) const;

  Engine& engine_;
  std::unique_ptr<physics::PhysicsWorld> world_;
  std::vector<Ref<Collider>> pendingColliders_;
  std::vector<Ref<RigidBody>> pendingBodies_;
  std::vector<RigidBody*> bodies_;
  // Static colliders and triggers whose transforms reported a move since the
  // world last took their poses: only these are refreshed, so a level that
  // stands still costs nothing here however many colliders it has.
  std::vector<Collider*> moved_;
  std::size_t poseChecks_ = 0;
  std::unordered_set<Collider*> colliders_;
  std::unordered_set<Pair, PairHash> pairs_;
  std::vector<physics::TouchingPair> touching_;
  std::vector<Pair> now_;
  bool dirtyCompounds_ = false;
  std::vector<RigidBody*> compoundsToRebuild_;
};

// Ray cast against the current engine's physics (false when there is none).
bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance);
inline bool raycast(Vec3 origin, Vec3 direction, float maxDistance) {
  RaycastHit h;
  return raycast(origin, direction, h, maxDistance);
}

// Registers the physics components in the type registry (done by every
// PhysicsSystem too; calling it again is harmless).
void registerPhysicsTypes();

}  // namespace sl

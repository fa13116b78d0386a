#pragma once
// A rigid body: the object (and the colliders under it) moved by the
// simulation. Its transform and the simulated body stay in step both ways: a
// move made by game code teleports the body at the next step; after each step
// the body's pose is written back to the transform.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"  // TransformWatcher
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

namespace sl {

template <class T> class TypeBuilder;
class Collider;
class PhysicsSystem;

enum class ForceMode {
  Force,           // newtons, over the next step
  Acceleration,    // metres per second squared, over the next step (mass ignored)
  Impulse,         // newton seconds, at once
  VelocityChange,  // metres per second, at once (mass ignored)
};

// Bits of RigidBody::constraints.
namespace freeze {
constexpr int kPositionX = 1, kPositionY = 2, kPositionZ = 4;
constexpr int kRotationX = 8, kRotationY = 16, kRotationZ = 32;
constexpr int kPosition = 7, kRotation = 56;
}  // namespace freeze

class RigidBody : public Component, private TransformWatcher {
 public:
  float mass = 1;
  float drag = 0;           // linear damping, 0..1
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = 0;      // freeze:: bits, world axes
  float friction = 0.5f;
  float bounciness = 0;

  RigidBody();
  ~RigidBody() override;
  void onEnable() override;
  void onDisable() override;

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second
  void setAngularVelocity(Vec3 w);
  float speed() const { return velocity().length(); }

  void addForce(Vec3 f, ForceMode mode = ForceMode::Force);
  // A force along the body's own axes.
  void addRelativeForce(Vec3 f, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 t, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(Vec3 t, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec3 f, Vec3 worldPoint, ForceMode mode = ForceMode::Force);

  void setKinematic(bool on) { isKinematic = on; }
  bool kinematic() const { return isKinematic; }

  // Moves the body and its transform at once (velocity kept).
  void teleport(Vec3 position, Quat rotation);
  // Kinematic bodies: where to be after the next step (sweeps, so it pushes
  // dynamic bodies). Dynamic bodies are teleported.
  void movePosition(Vec3 p);
  void moveRotation(Quat q);

  Vec3 position() const;
  Quat rotation() const;
  bool isSleeping() const;
  void wakeUp();

  // The simulated body, built on demand (nullptr when there is no physics).
  btRigidBody* bullet();

  static void describe(TypeBuilder<RigidBody>& t);

 private:
  friend class PhysicsSystem;
  friend class Collider;
  // A move of the transform (or an ancestor) by game code, reported by the
  // transform; the system clears it after its own writes.
  void transformMoved(Transform&) override { movedByGame_ = true; }
  struct Applied {
    float mass = -1, drag = -1, angularDrag = -1, friction = -1, bounciness = -1;
    bool useGravity = true, kinematic = false;
    int constraints = -1;
  };
  PhysicsSystem* system_ = nullptr;
  btRigidBody* body_ = nullptr;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btCollisionShape> placeholder_;
  std::vector<Collider*> solids_;    // by child index
  std::vector<Collider*> triggers_;  // triggers that follow this body
  physics::ObjectInfo info_;
  Applied applied_;
  bool movedByGame_ = false;
  bool hasTarget_ = false;
  physics::Pose target_;
};

}  // namespace sl

#pragma once
// Colliders: box, sphere, capsule, mesh (static triangles or a convex hull)
// and an infinite ground plane. A collider is solid or a trigger. It belongs
// to the nearest RigidBody on its object or an ancestor; without one it is
// static. Fields are read from data; after changing a field at run time call
// changed() so the shape is rebuilt.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"  // other.object().tag() in trigger callbacks
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

namespace sl {

template <class T> class TypeBuilder;
class RigidBody;
class PhysicsSystem;

class Collider : public Component, private TransformWatcher {
 public:
  Collider();
  bool trigger = false;
  Vec3 center{};  // offset in the object's own space
  // Level geometry that never moves: a static collider with this flag does
  // not follow its object (moving the object has no effect until changed()).
  // Without it a static collider follows every move its transform reports,
  // and one that stays still costs nothing per step either way.
  bool fixed = false;

  ~Collider() override;
  bool isTrigger() const { return trigger; }
  // The body this collider belongs to (nullptr for a static collider).
  RigidBody* attachedRigidBody() const { return body_; }
  // Rebuilds the shape after a field change.
  void changed();

  void onEnable() override;
  void onDisable() override;

  // Bullet shape for the collider at the given scale.
  virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) = 0;
  // A triangle mesh cannot move: it is static even under a rigid body.
  virtual bool staticOnly() const { return false; }

 private:
  friend class PhysicsSystem;
  friend class RigidBody;
  void transformMoved(Transform& watched) override;
  PhysicsSystem* system_ = nullptr;
  RigidBody* body_ = nullptr;             // when part of a body
  int childIndex_ = -1;                   // its child in the body's compound shape
  btCollisionObject* own_ = nullptr;      // a static solid or trigger object of its own
  std::unique_ptr<btCollisionShape> shape_;
  physics::ObjectInfo info_;
  physics::Pose localPose_;               // relative to the body
  bool attached_ = false;
  bool watching_ = false;  // a static collider that follows its transform
  bool moved_ = false;     // waiting in the system's list of moved colliders
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) override;
  static void describe(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) override;
  static void describe(TypeBuilder<SphereCollider>& t);
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;   // end to end, caps included
  int direction = 1;  // 0 x, 1 y, 2 z
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) override;
  static void describe(TypeBuilder<CapsuleCollider>& t);
};

// Triangles for slopes and terrain (static), or with `convex` the hull of the
// vertices (may move with a body).
class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;
  std::vector<int> triangles;  // three vertex indices a triangle
  bool convex = false;
  MeshCollider();
  ~MeshCollider() override;
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) override;
  bool staticOnly() const override { return !convex; }
  static void describe(TypeBuilder<MeshCollider>& t);

 private:
  std::vector<float> scaled_;
  std::vector<int> indices_;
  std::unique_ptr<btTriangleIndexVertexArray> mesh_;
};

// An infinite plane through the object's origin, facing the object's up.
class PlaneCollider : public Collider {
 public:
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) override;
  bool staticOnly() const override { return true; }
  static void describe(TypeBuilder<PlaneCollider>& t);
};

}  // namespace sl

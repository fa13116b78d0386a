/*
 * Turns collider settings into Bullet shapes and passes enable, disable and move events on to the
 * physics system. The system calls makeShape() with the absolute world scale when it attaches a
 * collider, and a null result means there is nothing usable to build. The base class holds the
 * shape and its link to the system, while the subclasses only supply geometry and field
 * descriptions.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/type_registry.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"

namespace sl {

namespace {
Vec3 absScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
float maxOf(Vec3 s) { return std::max({s.x, s.y, s.z}); }
}  // namespace

Collider::Collider() = default;
MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

Collider::~Collider() {
  // No callbacks here: the derived part is already destroyed, so behaviours must not be handed
  // this collider.
  if (system_) system_->colliderOff(*this, false);
}

void Collider::onEnable() {
  if (PhysicsSystem* s = PhysicsSystem::current()) s->colliderOn(*this);
  else if (static bool told = false; !told) {
    told = true;
    Log::error("Collider " + object().name() + ": no physics system in this engine");
  }
}

void Collider::onDisable() {
  if (system_) system_->colliderOff(*this, true);
}

void Collider::transformMoved(Transform&) {
  if (system_) system_->colliderMoved(*this);
}

void Collider::changed() {
  if (!system_) return;
  // colliderOff() clears system_, so the pointer is kept for the second call. The new shape is
  // built at the next sync, not here.
  PhysicsSystem* s = system_;
  s->colliderOff(*this, true);
  s->colliderOn(*this);
}

template <class T>
static void describeCollider(TypeBuilder<T>& t) {
  t.field("trigger", &Collider::trigger).field("center", &Collider::center).field("fixed", &Collider::fixed);
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 scale) {
  Vec3 h = sl::scale(absScale(size), scale) * 0.5f;
  // Written as a negated test so that NaN is refused along with zero. Size (2, 1, 4) at scale (1,
  // 1, 0.5) gives half extents (1, 0.5, 1).
  if (!(h.x > 0 && h.y > 0 && h.z > 0)) return nullptr;
  return std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
}
void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  describeCollider(t);
  t.field("size", &BoxCollider::size);
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 scale) {
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) becomes 1.5.
  float r = std::fabs(radius) * maxOf(scale);
  if (!(r > 0)) return nullptr;
  return std::make_unique<btSphereShape>(r);
}
void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
  describeCollider(t);
  t.field("radius", &SphereCollider::radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 scale) {
  int axis = std::clamp(direction, 0, 2);
  float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
  float across = axis == 0 ? std::max(scale.y, scale.z) : axis == 1 ? std::max(scale.x, scale.z)
                                                                    : std::max(scale.x, scale.y);
  float r = std::fabs(radius) * across;
  // Bullet wants the length between the cap centres, not end to end. Radius 0.5 and height 2 at
  // scale 1 leave 1; height 0.5 would go negative and is held at 0, a sphere.
  float cylinder = std::max(0.0f, std::fabs(height) * along - 2 * r);
  if (!(r > 0)) return nullptr;
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}
void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
  describeCollider(t);
  t.field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vec3 scale) {
  if (vertices.empty()) return nullptr;
  if (convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounding box update, which is done once after the last point.
    for (Vec3 v : vertices) hull->addPoint(physics::toBt(sl::scale(v, scale)), false);
    hull->recalcLocalAabb();
    return hull;
  }
  if (triangles.size() < 3) return nullptr;
  indices_.clear();
  // Leftover indices that do not fill a triangle are ignored: seven indices give two triangles.
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    int n = static_cast<int>(vertices.size());
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      Log::error("MeshCollider " + object().name() + ": triangle " + std::to_string(i / 3) +
                 " names a vertex that does not exist");
      return nullptr;
    }
    indices_.insert(indices_.end(), {a, b, c});
  }
  scaled_.clear();
  for (Vec3 v : vertices) {
    Vec3 s = sl::scale(v, scale);
    scaled_.insert(scaled_.end(), {s.x, s.y, s.z});
  }
  // Bullet keeps pointers into indices_ and scaled_ instead of copying them, so neither may change
  // while the shape is in use.
  mesh_ = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(indices_.size() / 3), indices_.data(), 3 * static_cast<int>(sizeof(int)),
      static_cast<int>(vertices.size()), scaled_.data(), 3 * static_cast<int>(sizeof(float)));
  return std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
}
void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
  describeCollider(t);
  t.field("vertices", &MeshCollider::vertices)
      .field("triangles", &MeshCollider::triangles)
      .field("convex", &MeshCollider::convex);
}

std::unique_ptr<btCollisionShape> PlaneCollider::makeShape(Vec3) {
  return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
}
void PlaneCollider::describe(TypeBuilder<PlaneCollider>& t) { describeCollider(t); }

}  // namespace sl

/*
 * Turns the colliders of an object tree or a whole scene into world-space navigation geometry.
 * Both addStaticColliders overloads start a depth-first walk, which asks isStaticObstacle about
 * each enabled collider and hands those that qualify to addColliderShape. That picks a helper by
 * the collider's concrete type, and the helpers end in NavGeometry::addBox or addTriangle. Output
 * is appended to the caller's geometry, which is not cleared first, so several roots can be
 * gathered into one build.
 */
#include "platform/nav/nav_from_colliders.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace sl {

namespace {

// The physics uses the size of a scale, never its sign; so does this.
Vec3 absScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

bool positive(Vec3 h) { return h.x > 0 && h.y > 0 && h.z > 0; }

// The body the physics would put this collider on: the first active one on
// its object or an ancestor.
const RigidBody* bodyOf(const Collider& c) {
  // The search starts at the collider's own object and passes over bodies that are not active, so
  // an ancestor's body can still decide.
  for (const Object* o = &c.object(); o; o = o->parent())
    for (RigidBody* b : o->getComponents<RigidBody>())
      if (b->isActiveAndEnabled()) return b;
  return nullptr;
}

// `localCenter` is an offset from the collider's centre, already scaled but not yet rotated. A box
// that is flat on one axis, or has a NaN size, is refused.
bool addBoxShape(const Collider& c, Vec3 localCenter, Vec3 half, NavGeometry& out) {
  if (!positive(half)) return false;
  const Transform& t = c.transform();
  Quat r = t.rotation();
  out.addBox(t.transformPoint(c.center) + r * localCenter, half, r);
  return true;
}

bool addMeshShape(const MeshCollider& m, NavGeometry& out) {
  const Transform& t = m.transform();
  const Vec3 s = absScale(t.lossyScale());
  const Quat r = t.rotation();
  const Vec3 at = t.transformPoint(m.center);
  if (m.vertices.empty()) return false;
  // A convex mesh that does have triangles goes on below and keeps its own faces.
  if (m.convex && m.triangles.empty()) {
    // A hull given by its points: the box around them.
    Vec3 lo = m.vertices.front(), hi = lo;
    for (Vec3 v : m.vertices) {
      lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
      hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    // Points from x = 1 to 3 under a scale of 2 give a centre offset of 4 and a half size of 2.
    return addBoxShape(m, scale((lo + hi) * 0.5f, s), scale(hi - lo, s) * 0.5f, out);
  }
  // Every index is checked before the first triangle goes out, so a refused mesh leaves the
  // geometry untouched.
  if (m.triangles.size() % 3 != 0) return false;
  const int n = static_cast<int>(m.vertices.size());
  for (int i : m.triangles)
    if (i < 0 || i >= n) return false;

  // The walkable side of a triangle is the one its winding faces. A surface
  // wound the other way round (a lone slope with no face turned up at all)
  // collides the same, so it is turned over rather than lost as ground.
  std::vector<Vec3> world;
  world.reserve(m.vertices.size());
  for (Vec3 v : m.vertices) world.push_back(at + r * scale(v, s));
  // The mesh is turned over as a whole or not at all. A closed mesh has faces both ways and stays
  // as it is; the small threshold keeps upright walls and slivers from voting.
  bool anyUp = false, anyDown = false;
  for (std::size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    Vec3 a = world[m.triangles[i]], b = world[m.triangles[i + 1]], c = world[m.triangles[i + 2]];
    float y = cross(b - a, c - a).y;
    anyUp = anyUp || y > 1e-6f;
    anyDown = anyDown || y < -1e-6f;
  }
  const bool flip = anyDown && !anyUp;
  for (std::size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    Vec3 a = world[m.triangles[i]], b = world[m.triangles[i + 1]], c = world[m.triangles[i + 2]];
    if (flip) std::swap(b, c);
    out.addTriangle(a, b, c);
  }
  // A mesh with vertices but no triangles gets this far, adds nothing and counts as skipped.
  return !m.triangles.empty();
}

// `half` is in world units: the object's rotation turns the square, but its scale does not resize
// it.
void addPlaneShape(const PlaneCollider& p, float half, NavGeometry& out) {
  const Transform& t = p.transform();
  const Quat r = t.rotation();
  const Vec3 o = t.transformPoint(p.center);
  const Vec3 x = r * Vec3{half, 0, 0};
  const Vec3 z = r * Vec3{0, 0, half};
  // Wound so the face turns towards the plane's up.
  out.addTriangle(o - x - z, o - x + z, o + x + z);
  out.addTriangle(o - x - z, o + x + z, o + x - z);
}

void walk(const Object& o, NavGeometry& out, const NavCollectOptions& options, NavCollectCount& count) {
  // Returning here drops the whole subtree, and its colliders appear in neither count.
  if (!o.activeInHierarchy() || o.markedForDestroy()) return;
  for (Collider* c : o.getComponents<Collider>()) {
    if (!c->enabled()) continue;
    // The order matters: a moving collider must fail the first test before its shape can be added.
    if (isStaticObstacle(*c) && addColliderShape(*c, out, options))
      ++count.colliders;
    else
      ++count.skipped;
  }
  for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i), out, options, count);
}

}  // namespace

bool isStaticObstacle(const Collider& c) {
  if (c.isTrigger()) return false;
  // Asked before looking for a body, so such a collider counts even under a dynamic one.
  if (c.staticOnly()) return true;
  const RigidBody* body = bodyOf(c);
  return !body || body->isKinematic;
}

bool addColliderShape(const Collider& c, NavGeometry& out, const NavCollectOptions& options) {
  const Vec3 s = absScale(c.transform().lossyScale());
  if (auto* box = dynamic_cast<const BoxCollider*>(&c))
    return addBoxShape(c, {}, scale(absScale(box->size), s) * 0.5f, out);
  if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) return addMeshShape(*mesh, out);
  if (auto* plane = dynamic_cast<const PlaneCollider*>(&c)) {
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(options.planeHalfSize > 0)) return false;
    addPlaneShape(*plane, options.planeHalfSize, out);
    return true;
  }
  if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    // The largest axis scale applies all round: radius 0.5 under scale (1, 2, 1) gives a cube of
    // half size 1.
    float h = std::fabs(sphere->radius) * std::max({s.x, s.y, s.z});
    return addBoxShape(c, {}, {h, h, h}, out);
  }
  if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    // 0, 1 and 2 stand for x, y and z; other values are clamped into that range.
    const int axis = std::clamp(capsule->direction, 0, 2);
    const float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float r = std::fabs(capsule->radius) * across;
    // Never shorter than the radius. Along y with radius 0.5, height 2 and scale (1, 3, 2),
    // `across` is 2, so r is 1, the half length is 3 and the box is (1, 3, 1).
    const float halfLength = std::max(std::fabs(capsule->height) * along * 0.5f, r);
    Vec3 h{r, r, r};
    (axis == 0 ? h.x : axis == 1 ? h.y : h.z) = halfLength;
    return addBoxShape(c, {}, h, out);
  }
  return false;
}

NavCollectCount addStaticColliders(const Object& root, NavGeometry& out, const NavCollectOptions& options) {
  NavCollectCount count;
  walk(root, out, options, count);
  return count;
}

NavCollectCount addStaticColliders(const Scene& scene, NavGeometry& out, const NavCollectOptions& options) {
  NavCollectCount count;
  for (const auto& root : scene.roots()) walk(*root, out, options, count);
  return count;
}

}  // namespace sl

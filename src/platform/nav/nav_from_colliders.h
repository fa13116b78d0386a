#pragma once
// Collects the level geometry that enemies walk on and around: the solid
// colliders that never move, in world space, as a NavGeometry for
// NavMesh::build.
//
// Taken: solid colliders with no rigid body (or whose nearest active body,
// on the object or an ancestor, is kinematic), and triangle meshes and
// planes always (they never move). Left out: triggers (pickups, zones),
// colliders of dynamic bodies, disabled colliders and
// inactive objects.
//
// Shapes: a box with its object's world pose and lossy scale and its own
// centre and size; a triangle mesh as its triangles; a plane (infinite to
// the physics) as a square of `planeHalfSize` around its origin; spheres,
// capsules and hull meshes as the boxes around them, so they still block.
#include <cstddef>

#include "platform/nav/nav_geometry.h"

namespace sl {

class Collider;
class Object;
class Scene;

struct NavCollectOptions {
  float planeHalfSize = 300.0f;  // world units; the ground plane is a square this far each way
};

struct NavCollectCount {
  std::size_t colliders = 0;  // colliders added to the geometry
  std::size_t skipped = 0;    // looked at but left out (triggers, moving bodies, unusable sizes)
  NavCollectCount& operator+=(const NavCollectCount& o) {
    colliders += o.colliders;
    skipped += o.skipped;
    return *this;
  }
};

// Whether the collider belongs in the level's navigation geometry.
bool isStaticObstacle(const Collider& c);

// Adds one collider's shape in world space. False (nothing added) when its
// sizes make no shape.
bool addColliderShape(const Collider& c, NavGeometry& out, const NavCollectOptions& options = {});

// Walks `root` and its descendants (active ones only).
NavCollectCount addStaticColliders(const Object& root, NavGeometry& out, const NavCollectOptions& options = {});
// Walks every root of a scene.
NavCollectCount addStaticColliders(const Scene& scene, NavGeometry& out, const NavCollectOptions& options = {});

}  // namespace sl

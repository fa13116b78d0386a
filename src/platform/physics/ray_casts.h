#pragma once
// Ray tests through a Bullet world that find what btCollisionWorld::rayTest
// finds, hit for hit: the same objects tried in the same order, each by the
// same narrow-phase cast, so the result callback sees the same fractions,
// normals and objects. They cost less in two ways:
//   - a convex shape is cast against a bare point, where Bullet casts a
//     sphere of radius 0 whose support point (a normalisation) it computes at
//     every iteration of the cast; the cast itself is Bullet's;
//   - many short rays in one place between two steps (the wheels of a car)
//     share one walk of the broad phase: the leaves whose boxes meet a region
//     are gathered once, and each ray tries those of them that its line meets,
//     by the test the broad phase's own walk makes.
// Other shapes (meshes, compounds, planes) go to Bullet's own test of one
// object; a world whose broad phase is not a dynamic tree goes to rayTest.
#include <vector>

#include "platform/physics/bullet.h"

struct btDbvtNode;
class btDbvtBroadphase;

namespace sl::physics {

// What world.rayTest(from, to, callback) does.
void rayTest(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback);

class NearbyRays {
 public:
  explicit NearbyRays(const btCollisionWorld& world);

  // Gathers the broad-phase leaves that meet the box [min, max]. Valid until
  // anything in the world moves (the next step): clear() before that.
  void gather(const btVector3& min, const btVector3& max);
  void clear() { gathered_ = false; }
  bool gathered() const { return gathered_; }

  // What world.rayTest(from, to, callback) does: from the gathered leaves when
  // the ray lies inside the gathered box, else by a walk of the broad phase.
  void rayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& callback) const;

 private:
  const btCollisionWorld& world_;
  btDbvtBroadphase* tree_;  // null: the broad phase is of another kind
  std::vector<const btDbvtNode*> leaves_;
  btVector3 min_{0, 0, 0}, max_{0, 0, 0};  // the box a ray must lie in to use the leaves
  bool gathered_ = false;
};

}  // namespace sl::physics

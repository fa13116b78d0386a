#pragma once
// The navigation mesh of the level that is being played. The level builder
// collects the triangles of the level's static colliders into a NavGeometry
// and calls NavWorld::build once the level stands; enemies query it.
// Process-wide: a new build replaces the old mesh (tests build their own).
#include <optional>

#include "platform/nav/nav_mesh.h"

namespace sl {

class NavWorld {
 public:
  // Builds the level's mesh. On failure writes an error line to the log and
  // keeps the earlier mesh.
  static bool build(const NavGeometry& geometry, const NavMeshSettings& settings = {});
  static void clear();
  static NavMesh& mesh();

  // The nearest point of the mesh within `maxDistance`, over all areas.
  static std::optional<NavHit> nearestPoint(Vec3 point, float maxDistance) {
    return mesh().nearestPoint(point, maxDistance);
  }
  static NavPath findPath(Vec3 from, Vec3 to, float snapDistance = 4.0f) {
    return mesh().findPath(from, to, snapDistance);
  }
};

}  // namespace sl

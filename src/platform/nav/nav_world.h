#pragma once
// The navigation mesh of the level that is being played. The level builder
// collects the triangles of the level's static colliders into a NavGeometry
// and calls NavWorld::build once the level stands; enemies query it.
// Process-wide: a new build replaces the old mesh (tests build their own).
#include <functional>
#include <optional>

#include "platform/nav/nav_mesh.h"

namespace sl {

class NavWorld {
 public:
  // Builds the level's mesh. On failure writes an error line to the log and
  // keeps the earlier mesh.
  static bool build(const NavGeometry& geometry, const NavMeshSettings& settings = {});
  // Drops the mesh and any scheduled build.
  static void clear();
  // The level's mesh, after running a scheduled build if there is one.
  static NavMesh& mesh();

  // A build that is due later (the level's builder waits a frame or two for
  // the level to stand). A query made before then runs it at once, so a
  // spawner asking before its first frame still finds the level's mesh.
  // A newer schedule replaces an older one. Returns a ticket for cancel().
  static int schedule(std::function<void()> build);
  static void cancel(int ticket);
  static bool scheduled();

  // The nearest point of the mesh within `maxDistance`, over all areas.
  static std::optional<NavHit> nearestPoint(Vec3 point, float maxDistance) {
    return mesh().nearestPoint(point, maxDistance);
  }
  static NavPath findPath(Vec3 from, Vec3 to, float snapDistance = 4.0f) {
    return mesh().findPath(from, to, snapDistance);
  }
};

}  // namespace sl

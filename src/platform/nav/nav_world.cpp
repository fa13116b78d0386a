#include "platform/nav/nav_world.h"

#include "platform/core/log.h"

namespace sl {

NavMesh& NavWorld::mesh() {
  static NavMesh m;
  return m;
}

bool NavWorld::build(const NavGeometry& geometry, const NavMeshSettings& settings) {
  if (mesh().build(geometry, settings)) {
    Log::info("Navigation mesh built: " + std::to_string(mesh().polygonCount()) + " polygons in " +
              std::to_string(mesh().tileCount()) + " tiles");
    return true;
  }
  Log::error("Navigation mesh not built: " + mesh().error());
  return false;
}

void NavWorld::clear() { mesh().clear(); }

}  // namespace sl

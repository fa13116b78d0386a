/*
 * Keeps one mesh and at most one postponed build for the whole process. mesh() runs the postponed
 * build before handing out the mesh, so queries made through it see the result.
 */
#include "platform/nav/nav_world.h"

#include "platform/core/log.h"

namespace sl {

namespace {

NavMesh& storage() {
  static NavMesh m;
  return m;
}

struct Scheduled {
  std::function<void()> build;
  int ticket = 0;
  int lastTicket = 0;
};

Scheduled& scheduledBuild() {
  static Scheduled s;
  return s;
}

}  // namespace

NavMesh& NavWorld::mesh() {
  Scheduled& s = scheduledBuild();
  if (s.build) {
    // Taken out first: the build itself reads the mesh.
    auto build = std::move(s.build);
    // A moved-from std::function has an unspecified value, so it is emptied by hand; otherwise the
    // mesh() call inside the build could run it again.
    s.build = nullptr;
    s.ticket = 0;
    build();
  }
  return storage();
}

int NavWorld::schedule(std::function<void()> build) {
  Scheduled& s = scheduledBuild();
  s.build = std::move(build);
  s.ticket = s.build ? ++s.lastTicket : 0;
  return s.ticket;
}

void NavWorld::cancel(int ticket) {
  Scheduled& s = scheduledBuild();
  // Tickets count up from 1, so 0 means none, and the ticket of a replaced schedule cannot cancel
  // the newer one.
  if (ticket != 0 && s.ticket == ticket) {
    s.build = nullptr;
    s.ticket = 0;
  }
}

bool NavWorld::scheduled() { return scheduledBuild().build != nullptr; }

bool NavWorld::build(const NavGeometry& geometry, const NavMeshSettings& settings) {
  // Goes to storage() directly, so a scheduled build stays pending and still runs at the next
  // mesh() call.
  NavMesh& m = storage();
  if (m.build(geometry, settings)) {
    Log::info("Navigation mesh built: " + std::to_string(m.polygonCount()) + " polygons in " +
              std::to_string(m.tileCount()) + " tiles");
    return true;
  }
  Log::error("Navigation mesh not built: " + m.error());
  return false;
}

void NavWorld::clear() {
  schedule(nullptr);
  storage().clear();
}

}  // namespace sl

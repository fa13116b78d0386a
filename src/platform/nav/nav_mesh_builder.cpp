/*
 * Gathers static colliders into a NavGeometry and turns them into the process-wide mesh held by
 * NavWorld. Enabling the component schedules a build that the next mesh query runs; if no query
 * comes, the frame callbacks count delayFrames and start it. Both routes end in build(), which
 * first withdraws the scheduled one, and built_ stops further automatic builds after a success.
 */
#include "platform/nav/nav_mesh_builder.h"

#include <chrono>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/nav/nav_from_colliders.h"
#include "platform/nav/nav_world.h"

namespace sl {

NavMeshSettings NavMeshBuilder::settings() const {
  NavMeshSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentMaxClimb = agentMaxClimb;
  s.agentMaxSlope = agentMaxSlope;
  s.cellSize = cellSize;
  s.cellHeight = cellHeight;
  return s;
}

bool NavMeshBuilder::build() {
  // Has to happen before NavWorld::mesh() is called below: mesh() runs a pending build, so a
  // ticket still on the schedule would start a second build() inside this one.
  unschedule();
  // Cleared before the outcome is known, so a failed build is not repeated on every following
  // frame.
  due_ = false;
  const auto start = std::chrono::steady_clock::now();

  NavGeometry geometry;
  NavCollectOptions options;
  options.planeHalfSize = planeHalfSize;
  NavCollectCount count;
  // A component without a scene falls back to its own object, even with wholeScene on.
  if (wholeScene && object().scene())
    count = addStaticColliders(*object().scene(), geometry, options);
  else
    count = addStaticColliders(object(), geometry, options);
  const std::string where = object().path();
  if (geometry.empty()) {
    Log::error("Navigation mesh of " + where + " not built: no static colliders found (" +
               std::to_string(count.skipped) + " left out); the previous mesh is kept");
    return false;
  }

  NavMesh& mesh = NavWorld::mesh();
  const bool ok = mesh.build(geometry, settings());
  // Covers collecting the colliders as well as building the mesh.
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!ok) {
    Log::error("Navigation mesh of " + where + " not built: " + mesh.error() + "; the previous mesh is kept");
    return false;
  }
  // Set on success only, so enabling the component again after a failure schedules another try.
  built_ = true;
  triangles_ = geometry.triangleCount();
  milliseconds_ = ms;
  char took[32];
  std::snprintf(took, sizeof took, "%.1f", ms);
  Log::info("Navigation mesh of " + where + " built from " + std::to_string(triangles_) + " triangles of " +
            std::to_string(count.colliders) + " colliders in " + took + " ms: " +
            std::to_string(mesh.polygonCount()) + " polygons in " + std::to_string(mesh.tileCount()) + " tiles");
  return true;
}

void NavMeshBuilder::unschedule() {
  NavWorld::cancel(ticket_);
  ticket_ = 0;
}

void NavMeshBuilder::onEnable() {
  if (!buildOnStart || built_) return;
  // The callback may run much later, so it goes through a Ref and builds only if get() still
  // yields the component.
  Ref<NavMeshBuilder> self(this);
  ticket_ = NavWorld::schedule([self] {
    if (NavMeshBuilder* b = self.get()) {
      b->ticket_ = 0;  // already taken off the schedule
      b->build();
    }
  });
}

void NavMeshBuilder::onDisable() { unschedule(); }

void NavMeshBuilder::onFirstFrame() {
  if (!buildOnStart || built_) return;
  due_ = true;
  firstFrame_ = gameTime().frameCount;
  if (delayFrames <= 0) build();
}

void NavMeshBuilder::onFrame() {
  if (!due_ || built_) return;
  // With a first frame of 10 and delayFrames 1, frame 10 gives 0 and waits, frame 11 gives 1 and
  // builds. Negative delays never reach the unsigned cast, because onFirstFrame() has already
  // built and due_ is false.
  if (gameTime().frameCount - firstFrame_ >= static_cast<std::uint64_t>(delayFrames)) build();
}

void NavMeshBuilder::describe(TypeBuilder<NavMeshBuilder>& t) {
  using B = NavMeshBuilder;
  t.field("buildOnStart", &B::buildOnStart)
      .field("delayFrames", &B::delayFrames)
      .field("wholeScene", &B::wholeScene)
      .field("planeHalfSize", &B::planeHalfSize)
      .field("agentRadius", &B::agentRadius)
      .field("agentHeight", &B::agentHeight)
      .field("agentMaxClimb", &B::agentMaxClimb)
      .field("agentMaxSlope", &B::agentMaxSlope)
      .field("cellSize", &B::cellSize)
      .field("cellHeight", &B::cellHeight)
      .op("Build", &B::Build);
}

}  // namespace sl

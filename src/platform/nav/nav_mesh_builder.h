#pragma once
// Builds the level's navigation mesh (NavWorld) from the static colliders
// of the scene once the level stands. A level template (or the play scene)
// carries one:
//   { "type": "NavMeshBuilder", "delayFrames": 1, "planeHalfSize": 300, "agentRadius": 0.5 }
// It waits `delayFrames` frames after its first so that objects the level
// copies in while starting are there too; a navigation query made while it
// waits runs the build at once. A failed build writes an error line and
// leaves the earlier mesh in place.
#include <cstddef>
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/nav/nav_mesh.h"

namespace sl {

class NavMeshBuilder : public Behaviour {
 public:
  bool buildOnStart = true;
  int delayFrames = 1;          // frames to wait after its first frame (0: build in its first frame)
  bool wholeScene = true;       // every root of its scene; off: its own object and what is under it
  float planeHalfSize = 300.0f; // a ground plane counts as a square this far each way

  // The agents the mesh is for (defaults of NavMeshSettings).
  float agentRadius = NavMeshSettings{}.agentRadius;
  float agentHeight = NavMeshSettings{}.agentHeight;
  float agentMaxClimb = NavMeshSettings{}.agentMaxClimb;
  float agentMaxSlope = NavMeshSettings{}.agentMaxSlope;
  float cellSize = NavMeshSettings{}.cellSize;
  float cellHeight = NavMeshSettings{}.cellHeight;

  // Collects the colliders and builds now. False (error logged, earlier
  // mesh kept) when nothing usable was found or the build failed.
  bool build();
  bool built() const { return built_; }
  std::size_t lastTriangleCount() const { return triangles_; }
  double lastBuildMilliseconds() const { return milliseconds_; }
  NavMeshSettings settings() const;

  void Build() { build(); }

  void onEnable() override;
  void onDisable() override;
  void onFirstFrame() override;
  void onFrame() override;
  static void describe(TypeBuilder<NavMeshBuilder>& t);

 private:
  void unschedule();
  int ticket_ = 0;
  bool due_ = false;               // its first frame has passed; builds `delayFrames` later
  std::uint64_t firstFrame_ = 0;
  bool built_ = false;
  std::size_t triangles_ = 0;
  double milliseconds_ = 0;
};

}  // namespace sl

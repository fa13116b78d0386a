#pragma once
// A navigation mesh: the walkable surface of a level, built with Recast from
// a triangle soup and queried with Detour (nearest point, paths).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/nav/nav_geometry.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace sl {

// How the surface is sampled and what kind of agent walks on it. Lengths in
// world units, angles in degrees.
struct NavMeshSettings {
  float cellSize = 0.5f;           // horizontal sample size (coarse: levels are large, agents simple)
  float cellHeight = 0.2f;         // vertical sample size
  float agentHeight = 2.0f;        // clearance an agent needs
  float agentRadius = 0.5f;        // kept away from walls and edges
  float agentMaxClimb = 0.9f;      // highest step an agent walks up
  float agentMaxSlope = 45.0f;     // steepest walkable slope
  float regionMinSize = 8.0f;      // islands smaller than this (cells, side) are dropped
  float regionMergeSize = 20.0f;   // regions smaller than this (cells, side) are merged
  float edgeMaxLength = 12.0f;     // longest polygon edge along a border
  float edgeMaxError = 1.3f;       // how far a border may stray from the sampled outline
  int vertsPerPoly = 6;            // 3..6
  float detailSampleDistance = 6.0f;  // in cells; surface detail for heights
  float detailSampleMaxError = 1.0f;  // in cell heights
  int tileSize = 128;              // cells along each side of one tile
};

struct NavHit {
  Vec3 position;      // nearest point on the mesh
  float distance = 0; // from the asked point
};

struct NavPath {
  enum class Status { None, Partial, Complete };
  Status status = Status::None;  // Partial: the end is not reachable, the path goes as near as it can
  std::vector<Vec3> corners;     // from the start (on the mesh) to the end
  bool found() const { return status != Status::None; }
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Builds the mesh, replacing any earlier one. False with a reason in
  // error() when the input or the settings are unusable; the earlier mesh
  // is then kept. A level with no walkable ground builds an empty mesh.
  bool build(const NavGeometry& geometry, const NavMeshSettings& settings = {});
  void clear();

  bool ready() const { return mesh_ != nullptr; }
  int polygonCount() const;
  int tileCount() const;
  const std::string& error() const { return error_; }
  const NavMeshSettings& settings() const { return settings_; }

  // The nearest point of the mesh within `maxDistance` of `point`, over all
  // areas; nothing when there is none.
  std::optional<NavHit> nearestPoint(Vec3 point, float maxDistance) const;
  // A path over the mesh. Both ends are first moved to the mesh, searching
  // `snapDistance` around them; Status::None when either has no mesh near.
  NavPath findPath(Vec3 from, Vec3 to, float snapDistance = 4.0f) const;

 private:
  struct Query;
  std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh_;
  std::unique_ptr<Query> query_;
  NavMeshSettings settings_;
  std::string error_;
};

}  // namespace sl

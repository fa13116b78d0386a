#pragma once
// The input of a navigation-mesh build: a soup of world-space triangles.
// The level builder collects them from the static colliders of a level
// (boxes, slopes, terrain meshes) and hands them to NavMesh::build.
#include <cstddef>
#include <vector>

#include "platform/core/math.h"

namespace sl {

// A box that is solid all through. Its faces alone leave the ground inside
// it looking open (the ground under a building has head room up to the
// roof), so the build also closes what lies inside it.
struct NavSolidBox {
  Vec3 center;
  Vec3 halfSize;
  Quat rotation;
};

class NavGeometry {
 public:
  // Appends one triangle, corners in world space. A face counts as ground
  // when cross(b - a, c - a) points up (within the walkable slope); the
  // other winding is its underside.
  void addTriangle(Vec3 a, Vec3 b, Vec3 c);
  // Appends a mesh: `indices` are triples into `vertices`, placed in the
  // world by position, rotation and scale (applied scale, rotate, move).
  // False (and nothing added) when an index is out of range or the index
  // count is not a multiple of three.
  bool addMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
               Vec3 position = {}, Quat rotation = {}, Vec3 scale = Vec3::one());
  // Appends the twelve triangles of a box of the given centre, half size
  // and rotation, and the box as a solid.
  void addBox(Vec3 center, Vec3 halfSize, Quat rotation = {});

  const std::vector<float>& vertexData() const { return verts_; }  // x, y, z per vertex
  const std::vector<int>& indices() const { return tris_; }
  std::size_t vertexCount() const { return verts_.size() / 3; }
  std::size_t triangleCount() const { return tris_.size() / 3; }
  const std::vector<NavSolidBox>& solids() const { return solids_; }
  bool empty() const { return tris_.empty(); }
  void clear();

 private:
  int addVertex(Vec3 v);
  std::vector<float> verts_;
  std::vector<int> tris_;
  std::vector<NavSolidBox> solids_;
};

}  // namespace sl

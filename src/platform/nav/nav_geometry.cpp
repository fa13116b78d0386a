/*
 * Gathers triangles in two flat arrays, three floats per vertex and three indices per triangle,
 * which the mesh build passes straight to Recast. Vertices are not merged, and boxes are also kept
 * as solids so the build can close the ground inside them.
 */
#include "platform/nav/nav_geometry.h"

namespace sl {

int NavGeometry::addVertex(Vec3 v) {
  int index = static_cast<int>(verts_.size() / 3);
  verts_.push_back(v.x);
  verts_.push_back(v.y);
  verts_.push_back(v.z);
  return index;
}

void NavGeometry::addTriangle(Vec3 a, Vec3 b, Vec3 c) {
  int ia = addVertex(a), ib = addVertex(b), ic = addVertex(c);
  tris_.insert(tris_.end(), {ia, ib, ic});
}

bool NavGeometry::addMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                          Vec3 position, Quat rotation, Vec3 scaleBy) {
  if (indices.size() % 3 != 0) return false;
  for (int i : indices)
    if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) return false;
  // Indices shift past the vertices already stored: with 8 there, index 2 becomes 10.
  int base = static_cast<int>(verts_.size() / 3);
  for (Vec3 v : vertices) addVertex(position + rotation * scale(v, scaleBy));
  for (int i : indices) tris_.push_back(base + i);
  return true;
}

void NavGeometry::addBox(Vec3 center, Vec3 h, Quat rotation) {
  static const std::vector<Vec3> corners = {
      {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1},
      {-1, 1, -1},  {1, 1, -1},  {1, 1, 1},  {-1, 1, 1}};
  // Counter-clockwise seen from outside, so the top faces up.
  static const std::vector<int> faces = {
      4, 6, 5, 4, 7, 6,  // top
      0, 1, 2, 0, 2, 3,  // bottom
      0, 4, 5, 0, 5, 1,  // -z
      3, 2, 6, 3, 6, 7,  // +z
      0, 3, 7, 0, 7, 4,  // -x
      1, 5, 6, 1, 6, 2}; // +x
  // The corners lie at plus and minus one, so the half size serves as the scale.
  addMesh(corners, faces, center, rotation, h);
  solids_.push_back({center, h, rotation.normalized()});
}

void NavGeometry::clear() {
  verts_.clear();
  tris_.clear();
  solids_.clear();
}

}  // namespace sl

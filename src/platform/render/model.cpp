/*
 * Sums up a model by walking its parts anew at each call: one box around them, and the vertex and
 * triangle totals.
 */
#include "platform/render/model.h"

#include <algorithm>

namespace sl {

Bounds ModelData::bounds() const {
  bool first = true;
  Bounds out;
  for (const auto& p : parts) {
    // A part without vertices has no extent and must not touch the box. If no part has vertices, a
    // default Bounds comes back.
    if (p.mesh.vertices.empty()) continue;
    Bounds b = p.mesh.bounds();
    if (first) {
      out = b;
      first = false;
      continue;
    }
    out.min = {std::min(out.min.x, b.min.x), std::min(out.min.y, b.min.y), std::min(out.min.z, b.min.z)};
    out.max = {std::max(out.max.x, b.max.x), std::max(out.max.y, b.max.y), std::max(out.max.z, b.max.z)};
  }
  return out;
}

std::size_t ModelData::vertexCount() const {
  std::size_t n = 0;
  for (const auto& p : parts) n += p.mesh.vertices.size();
  return n;
}

std::size_t ModelData::triangleCount() const {
  std::size_t n = 0;
  for (const auto& p : parts) n += p.mesh.triangleCount();
  return n;
}

}  // namespace sl

/*
 * Lays strips of flat quads on the ground and turns them into a mesh whose alpha fades with age.
 * mark() joins each new point to the last edge of its strip, and the resulting segments of all
 * strips share one queue, oldest first. age() and mark() both trim that queue from the front, and
 * buildMesh() reads what is left.
 */
#include "platform/render/ground_marks.h"

#include <algorithm>
#include <cmath>

namespace sl {

void GroundMarks::mark(int strip, Vec3 point, Vec3 normal, Vec3 across, float strength) {
  strength = clamp01(strength);
  if (normal.sqrLength() < 1e-8f) normal = Vec3::up();
  normal = normal.normalized();
  // Takes out the part of `across` that runs along the normal, so the strip lies flat on a slope.
  // If nothing is left there is no sideways direction, and the point is dropped.
  across = across - normal * dot(across, normal);
  if (across.sqrLength() < 1e-8f) return;
  across = across.normalized();
  const Vec3 base = point + normal * lift;
  const Edge edge{base - across * (width * 0.5f), base + across * (width * 0.5f)};
  auto it = strips_.find(strip);
  if (it == strips_.end()) {
    // A first point only stores an edge; a segment needs two.
    strips_[strip] = {edge, point};
    return;
  }
  Strip& s = it->second;
  if ((point - s.point).sqrLength() < spacing * spacing) return;
  // A long jump between two points (a respawn, a teleport) starts afresh.
  if ((point - s.point).sqrLength() > 25.0f) {
    s = {edge, point};
    return;
  }
  // Zero strength leaves a gap, yet the strip moves on, so the next visible segment starts here
  // and does not bridge the gap.
  if (strength > 0) segments_.push_back({s.last, edge, normal, strength, 0});
  s = {edge, point};
  // With maxSegments 800 and density 0.5, 400 segments may stay.
  const auto cap = static_cast<std::size_t>(std::max(0.0f, std::round(maxSegments * density_)));
  while (segments_.size() > cap) segments_.pop_front();
  ++version_;
}

void GroundMarks::liftStrip(int strip) { strips_.erase(strip); }

void GroundMarks::clearMarks() {
  segments_.clear();
  strips_.clear();
  ++version_;
}

void GroundMarks::age(float dt, float density) {
  density_ = clamp01(density);
  if (segments_.empty() || dt <= 0) return;
  for (Segment& s : segments_) s.age += dt;
  const float fade = std::max(0.01f, fadeSeconds);
  // Segments are laid in order, so the faded ones are at the front.
  while (!segments_.empty() && segments_.front().age >= fade) segments_.pop_front();
  const auto cap = static_cast<std::size_t>(std::max(0.0f, std::round(maxSegments * density_)));
  while (segments_.size() > cap) segments_.pop_front();
  ++version_;
}

void GroundMarks::buildMesh(MeshData& out) const {
  out.vertices.clear();
  out.indices.clear();
  out.vertices.reserve(segments_.size() * 4);
  out.indices.reserve(segments_.size() * 6);
  const float fade = std::max(0.01f, fadeSeconds);
  for (const Segment& s : segments_) {
    // Full strength for the first half of its life, then fading out.
    const float t = s.age / fade;
    // With a fade of 10 seconds, a segment aged 5 still has its full strength, and one aged 7.5
    // has half.
    const float alpha = s.strength * std::clamp(2.0f * (1.0f - t), 0.0f, 1.0f);
    Vertex v[4];
    v[0].position = s.from.left;
    v[1].position = s.from.right;
    v[2].position = s.to.right;
    v[3].position = s.to.left;
    v[0].uv = {0, 0};
    v[1].uv = {1, 0};
    v[2].uv = {1, 1};
    v[3].uv = {0, 1};
    for (Vertex& x : v) {
      x.normal = s.normal;
      x.color = {1, 1, 1, alpha};
    }
    out.addQuad(v[0], v[1], v[2], v[3], s.normal);
  }
}

void GroundMarks::describe(TypeBuilder<GroundMarks>& t) {
  t.field("width", &GroundMarks::width)
      .field("fadeSeconds", &GroundMarks::fadeSeconds)
      .field("maxSegments", &GroundMarks::maxSegments)
      .field("lift", &GroundMarks::lift)
      .field("spacing", &GroundMarks::spacing)
      .field("color", &GroundMarks::color)
      .op("Clear", &GroundMarks::clearMarks);
}

}  // namespace sl

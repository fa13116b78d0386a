#include "platform/render/animation_clip.h"

#include <algorithm>

#include "platform/core/object.h"

namespace sl {

namespace {
// Channel group and axis from "position.x" and the like; -1 when unknown.
std::pair<int, int> parseChannel(const std::string& c) {
  auto dot = c.find('.');
  if (dot == std::string::npos || dot + 2 != c.size()) return {-1, -1};
  std::string g = c.substr(0, dot);
  int group = g == "position" ? 0 : g == "euler" ? 1 : g == "scale" ? 2 : -1;
  char a = c[dot + 1];
  int axis = a == 'x' ? 0 : a == 'y' ? 1 : a == 'z' ? 2 : -1;
  if (group < 0 || axis < 0) return {-1, -1};
  return {group, axis};
}
float& axisOf(Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
}  // namespace

bool AnimationClip::validChannel(const std::string& channel) { return parseChannel(channel).first >= 0; }

float AnimationClip::duration() const {
  if (length > 0) return length;
  float d = 0;
  for (const auto& [name, curve] : curves) d = std::max(d, curve.endTime());
  return d;
}

void AnimationClip::apply(Transform& t, float time) const {
  Vec3 pos = t.localPosition(), euler = t.localEulerAngles(), scl = t.localScale();
  bool moved = false, turned = false, scaled = false;
  for (const auto& [name, curve] : curves) {
    auto [group, axis] = parseChannel(name);
    if (group < 0 || curve.empty()) continue;
    float v = curve.evaluate(time);
    if (group == 0) { axisOf(pos, axis) = v; moved = true; }
    if (group == 1) { axisOf(euler, axis) = v; turned = true; }
    if (group == 2) { axisOf(scl, axis) = v; scaled = true; }
  }
  if (moved) t.setLocalPosition(pos);
  if (turned) t.setLocalEulerAngles(euler);
  if (scaled) t.setLocalScale(scl);
}

}  // namespace sl

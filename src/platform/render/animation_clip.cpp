#include "platform/render/animation_clip.h"

#include <algorithm>
#include <string_view>

#include "platform/core/object.h"

namespace sl {

namespace {
// Channel group and axis from "position.x" and the like; -1 when unknown.
// (Run for every channel of a playing clip every frame: no copies.)
std::pair<int, int> parseChannel(std::string_view c) {
  if (c.size() < 3 || c[c.size() - 2] != '.') return {-1, -1};
  const std::string_view g = c.substr(0, c.size() - 2);
  int group = g == "position" ? 0 : g == "euler" ? 1 : g == "scale" ? 2 : -1;
  char a = c.back();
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
  Vec3 pos = t.localPosition(), scl = t.localScale();
  // The angles are read back out of the rotation (dear) only for a clip
  // that turns; the axes it sets are kept aside until then.
  Vec3 turns;
  bool turnsAxis[3] = {false, false, false};
  bool moved = false, turned = false, scaled = false;
  for (const auto& [name, curve] : curves) {
    auto [group, axis] = parseChannel(name);
    if (group < 0 || curve.empty()) continue;
    float v = curve.evaluate(time);
    if (group == 0) { axisOf(pos, axis) = v; moved = true; }
    if (group == 1) { axisOf(turns, axis) = v; turnsAxis[axis] = turned = true; }
    if (group == 2) { axisOf(scl, axis) = v; scaled = true; }
  }
  if (moved) t.setLocalPosition(pos);
  if (turned) {
    Vec3 euler = t.localEulerAngles();
    for (int axis = 0; axis < 3; ++axis)
      if (turnsAxis[axis]) axisOf(euler, axis) = axisOf(turns, axis);
    t.setLocalEulerAngles(euler);
  }
  if (scaled) t.setLocalScale(scl);
}

}  // namespace sl

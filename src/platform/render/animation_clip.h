#pragma once
// Keyframe animation of a transform: a clip holds curves for channels of
// the local pose ("position.x", "euler.y", "scale.z", ...). Channels a clip
// does not name are left as they are.
#include <string>
#include <utility>
#include <vector>

#include "platform/render/keyframe_curve.h"

namespace sl {

class Transform;

struct AnimationClip {
  std::string name;
  std::string trigger;  // the named trigger that starts this clip ("" = its name)
  bool loop = false;
  float length = 0;     // 0: the last key of its curves
  std::vector<std::pair<std::string, KeyframeCurve>> curves;

  float duration() const;
  // False (nothing applied) for a channel name that is not known.
  static bool validChannel(const std::string& channel);
  // Sets the named channels of the transform's local pose to the curves at `time`.
  void apply(Transform& t, float time) const;
};

}  // namespace sl

#pragma once
// Plays keyframe clips on its object's local pose. A named trigger starts
// the clip it names (by the clip's trigger or its name) from its start; a
// trigger that names no clip stays set until it is reset. While the
// animator is disabled the pose holds and nothing advances.
#include <set>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/render/animation_clip.h"
#include "platform/render/render_codecs.h"

namespace sl {

class Animator : public Behaviour {
 public:
  std::vector<AnimationClip> clips;
  std::string startClip;  // played from the first frame ("" = none)
  float speed = 1;

  void onFirstFrame() override;
  void onFrame() override;

  void SetTrigger(std::string name);
  void ResetTrigger(std::string name);
  void Play(std::string clip);
  bool isTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
  // Name of the clip playing ("" when none) and its clock.
  const std::string& playing() const { return playing_; }
  float clipTime() const { return time_; }
  // Advances by dt seconds (the frame step does this with the scaled frame time).
  void advance(float dt);

  static void describe(TypeBuilder<Animator>& t);

 private:
  const AnimationClip* find(const std::string& name) const;
  std::set<std::string> triggers_;
  std::string playing_;
  float time_ = 0;
};

}  // namespace sl

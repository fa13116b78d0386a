#pragma once
// Plays keyframe clips on its object's local pose. A named trigger starts
// the clip it names (by the clip's trigger or its name) from its start; a
// trigger that names no clip stays set until it is reset. While the
// animator is disabled the pose holds and nothing advances.
//
// A rig may name its four limbs, each a chain of three joint objects (upper,
// middle, end: hip, knee, foot or shoulder, elbow, hand). Goals set for a limb
// in the inverse-kinematics pass (a position and a rotation, each with a
// weight 0..1) are reached in the solve step after it; they hold for that one
// frame, so whoever drives them sets them in every pass. A limb without goals
// keeps the pose its joints had when the rig first solved.
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/type_registry.h"
#include "platform/render/animation_clip.h"
#include "platform/render/render_codecs.h"

namespace sl {

enum class IkGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

class Animator : public Behaviour {
 public:
  std::vector<AnimationClip> clips;
  std::string startClip;  // played from the first frame ("" = none)
  float speed = 1;
  // The rig's limbs: three joint objects each, or empty.
  std::vector<Ref<Object>> leftLeg, rightLeg, leftArm, rightArm;

  void onFirstFrame() override;
  void onFrame() override;
  void onIkSolve() override;

  void setIkPosition(IkGoal g, Vec3 worldPosition) { goals_[index(g)].position = worldPosition; }
  void setIkRotation(IkGoal g, Quat worldRotation) { goals_[index(g)].rotation = worldRotation; }
  void setIkPositionWeight(IkGoal g, float w) { goals_[index(g)].positionWeight = clamp01(w); }
  void setIkRotationWeight(IkGoal g, float w) { goals_[index(g)].rotationWeight = clamp01(w); }
  // The end joint of a limb (nullptr when the rig does not name it).
  Object* limbEnd(IkGoal g) const;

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
  static std::size_t index(IkGoal g) { return static_cast<std::size_t>(g); }
  const std::vector<Ref<Object>>& chain(IkGoal g) const;

  struct Goal {
    Vec3 position;
    Quat rotation;
    float positionWeight = 0, rotationWeight = 0;
  };
  std::array<Goal, 4> goals_{};
  // The joints' own rotations when the rig first solved: every solve starts
  // from them, so goals do not add up from frame to frame.
  std::map<const Object*, Quat> restPose_;
  std::set<std::string> triggers_;
  std::string playing_;
  float time_ = 0;
};

}  // namespace sl

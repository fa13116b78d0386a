/*
 * Plays keyframe clips on the object's own transform and turns three-joint limbs toward goals.
 * Play picks a clip and shows its first pose, then onFrame hands the frame's time to advance,
 * which moves time_ and applies the clip again. An empty playing_ means that no clip runs. Limb
 * solving is separate: onIkSolve uses up the weights in goals_.
 */
#include "platform/render/animator.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/limb_ik.h"

namespace sl {

// Triggers win over names: a clip "Jump" with trigger "hop" is found by "hop" in the first pass,
// and by "Jump" only in the second.
const AnimationClip* Animator::find(const std::string& name) const {
  for (const auto& c : clips)
    if ((!c.trigger.empty() && c.trigger == name) || (c.trigger.empty() && c.name == name)) return &c;
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

void Animator::onFirstFrame() {
  // A clip started before the first frame is kept.
  if (!startClip.empty() && playing_.empty()) Play(startClip);
}

void Animator::onFrame() { advance(gameTime().delta()); }

void Animator::Play(std::string name) {
  const AnimationClip* c = find(name);
  if (!c) {
    Log::error("Animator on " + object().name() + " has no clip " + name);
    return;
  }
  // Holds the clip's name even when a trigger found it, because advance looks it up by name.
  playing_ = c->name;
  time_ = 0;
  c->apply(transform(), 0);
}

void Animator::SetTrigger(std::string name) {
  if (find(name)) {
    triggers_.erase(name);
    Play(name);
    return;
  }
  triggers_.insert(std::move(name));
}

void Animator::ResetTrigger(std::string name) { triggers_.erase(name); }

void Animator::advance(float dt) {
  if (playing_.empty()) return;
  const AnimationClip* c = nullptr;
  for (const auto& x : clips)
    if (x.name == playing_) c = &x;
  if (!c) {
    playing_.clear();
    return;
  }
  time_ += dt * speed;
  float d = c->duration();
  // Without a length there is one pose to show; stopping here also keeps a zero out of fmod.
  if (d <= 0) {
    c->apply(transform(), 0);
    playing_.clear();
    return;
  }
  // With a duration of 2, time 2.5 wraps to 0.5 in a loop; otherwise the pose at 2 stays.
  if (time_ >= d) {
    if (c->loop) {
      time_ = std::fmod(time_, d);
    } else {
      c->apply(transform(), d);
      playing_.clear();
      return;
    }
  }
  c->apply(transform(), time_);
}

const std::vector<Ref<Object>>& Animator::chain(IkGoal g) const {
  switch (g) {
    case IkGoal::LeftFoot: return leftLeg;
    case IkGoal::RightFoot: return rightLeg;
    case IkGoal::LeftHand: return leftArm;
    case IkGoal::RightHand: break;
  }
  return rightArm;
}

Object* Animator::limbEnd(IkGoal g) const {
  const auto& c = chain(g);
  return c.size() == 3 ? c[2].get() : nullptr;
}

void Animator::onIkSolve() {
  for (IkGoal g : {IkGoal::LeftFoot, IkGoal::RightFoot, IkGoal::LeftHand, IkGoal::RightHand}) {
    Goal& goal = goals_[index(g)];
    const auto& c = chain(g);
    Object* joints[3] = {c.size() == 3 ? c[0].get() : nullptr, c.size() == 3 ? c[1].get() : nullptr,
                         c.size() == 3 ? c[2].get() : nullptr};
    if (joints[0] && joints[1] && joints[2]) {
      for (Object* j : joints) {
        // The first solve records each joint's rotation and later ones start from it, so bends
        // don't add up.
        auto [it, fresh] = restPose_.try_emplace(j, j->transform().localRotation());
        if (!fresh) j->transform().setLocalRotation(it->second);
      }
      Transform& upper = joints[0]->transform();
      Transform& end = joints[2]->transform();
      if (goal.positionWeight > 0) {
        // Weight 0.25 moves the target a quarter of the way to the goal.
        Vec3 target = lerp(end.position(), goal.position, goal.positionWeight);
        reachWithLimb(upper, joints[1]->transform(), end, target, upper.right());
      }
      if (goal.rotationWeight > 0) end.setRotation(slerp(end.rotation(), goal.rotation, goal.rotationWeight));
    }
    // Weights last for one solve, so a goal must be set again before the next.
    goal.positionWeight = goal.rotationWeight = 0;
  }
}

void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("clips", &Animator::clips)
      .field("leftLeg", &Animator::leftLeg)
      .field("rightLeg", &Animator::rightLeg)
      .field("leftArm", &Animator::leftArm)
      .field("rightArm", &Animator::rightArm)
      .field("startClip", &Animator::startClip)
      .field("speed", &Animator::speed)
      .op("SetTrigger", &Animator::SetTrigger)
      .op("ResetTrigger", &Animator::ResetTrigger)
      .op("Play", &Animator::Play);
}

}  // namespace sl

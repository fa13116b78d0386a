#include "platform/render/animator.h"

#include <cmath>

#include "platform/core/engine.h"

namespace sl {

const AnimationClip* Animator::find(const std::string& name) const {
  for (const auto& c : clips)
    if ((!c.trigger.empty() && c.trigger == name) || (c.trigger.empty() && c.name == name)) return &c;
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

void Animator::onFirstFrame() {
  if (!startClip.empty() && playing_.empty()) Play(startClip);
}

void Animator::onFrame() { advance(gameTime().delta()); }

void Animator::Play(std::string name) {
  const AnimationClip* c = find(name);
  if (!c) {
    Log::error("Animator on " + object().name() + " has no clip " + name);
    return;
  }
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
  if (d <= 0) {
    c->apply(transform(), 0);
    playing_.clear();
    return;
  }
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

void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("clips", &Animator::clips)
      .field("startClip", &Animator::startClip)
      .field("speed", &Animator::speed)
      .op("SetTrigger", &Animator::SetTrigger)
      .op("ResetTrigger", &Animator::ResetTrigger)
      .op("Play", &Animator::Play);
}

}  // namespace sl

#pragma once
// A particle effect on its object: emits from the object's position along
// its forward, drawn as billboards. Play, stop and is-playing; it starts by
// itself when `playOnStart` is set.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/render/particles.h"

namespace sl {

class ParticleEffect : public Component {
 public:
  bool playOnStart = false;
  float duration = 1;
  bool looping = true;
  float rate = 20;
  int burst = 0;
  float lifetime = 1;
  float speed = 3;
  float spread = 25;
  Vec3 gravity{0, 0, 0};
  float startSize = 0.5f;
  float endSize = 1.5f;
  Color startColor{1, 0.8f, 0.3f, 1};
  Color endColor{1, 0.2f, 0.0f, 0};
  bool additive = true;
  int maxParticles = 500;
  float stretch = 0;          // streaks: drawn along velocity × this many seconds
  float inheritVelocity = 0;  // share of the emitter's velocity new particles keep
  float ringRadius = 0;       // start on a ring this wide around the forward axis (0: at the emitter)

  void onEnable() override;
  void play();
  void stop();
  void clear() { sim_.stop(true); }
  // Emits `count` particles now (thinned by the quality level's particle
  // density), playing or not: a burst at an event.
  void emit(int count);
  // Changes the rate of a playing effect (particles per second).
  void setRate(float perSecond);
  bool isPlaying() const { return sim_.isPlaying(); }
  // Advances the particles (called by the render system each frame).
  void simulate(float dt, float density);
  const ParticleSim& sim() const { return sim_; }

  static void describe(TypeBuilder<ParticleEffect>& t);

 private:
  void applySettings();
  ParticleSim sim_;
  bool started_ = false;
};

}  // namespace sl

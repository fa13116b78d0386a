#pragma once
// A particle emitter simulated on the CPU and drawn as camera-facing
// billboards: play, stop (emission ends, live particles fade out) and
// is-playing (emitting or particles still alive).
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace sl {

struct ParticleSettings {
  float duration = 1;        // seconds of one emission cycle
  bool looping = true;       // start a new cycle at the end of one
  float rate = 20;           // particles per second while emitting
  int burst = 0;             // particles emitted at once when play starts
  float lifetime = 1;        // seconds
  float speed = 3;           // start speed along the emitter's forward (+z)
  float spread = 25;         // half angle of the emission cone, degrees
  Vec3 gravity{0, 0, 0};     // acceleration, world units / s^2
  float startSize = 0.5f;
  float endSize = 1.5f;
  Color startColor{1, 0.8f, 0.3f, 1};
  Color endColor{1, 0.2f, 0.0f, 0};
  BlendMode blend = BlendMode::Additive;
  int maxParticles = 500;
  // Streaks: each particle is drawn stretched along its motion by its
  // velocity × this many seconds (0: round dots).
  float stretch = 0;
  // Particles start with this share of the emitter's own velocity (dust
  // thrown off a moving wheel keeps some of the wheel's speed).
  float inheritVelocity = 0;
  // Particles start on a ring of this radius around the emitter's forward
  // axis instead of at the emitter itself (streaks that rush past the edges
  // of the view and leave its middle clear); 0: at the emitter.
  float ringRadius = 0;
};

struct Particle {
  Vec3 position, velocity;
  float age = 0, lifetime = 1;
};

class ParticleSim {
 public:
  explicit ParticleSim(ParticleSettings s = {}, std::uint32_t seed = 1) : settings_(s), rng_(seed ? seed : 1) {}

  // Starts emitting from the start of a cycle; a no-op while emitting.
  void play();
  // Ends emission; live particles run out their lifetimes. `clear` removes them at once.
  void stop(bool clear = false);
  bool isEmitting() const { return emitting_; }
  bool isPlaying() const { return emitting_ || !particles_.empty(); }

  // Advances by dt seconds; new particles start at `origin` heading along `rotation`'s forward.
  // `density` (0..1, from the quality level) thins out the emission.
  void step(float dt, Vec3 origin, Quat rotation, float density = 1);
  // Emits `count` × density particles at once, at `origin` heading along
  // `rotation`'s forward, whether or not the emitter plays (bursts at events).
  void emitNow(int count, Vec3 origin, Quat rotation, float density = 1);
  void appendBillboards(std::vector<Billboard>& out) const;
  std::size_t count() const { return particles_.size(); }
  ParticleSettings& settings() { return settings_; }
  const ParticleSettings& settings() const { return settings_; }

 private:
  float random01();
  void emit(Vec3 origin, Quat rotation);
  Vec3 emitterVelocity_{};
  Vec3 lastOrigin_{};
  bool hasLastOrigin_ = false;
  ParticleSettings settings_;
  std::vector<Particle> particles_;
  bool emitting_ = false;
  bool burstDue_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  std::uint32_t rng_;
};

}  // namespace sl

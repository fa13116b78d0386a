/*
 * Moves particles on the CPU and turns them into billboards. A step first ages, moves and removes
 * the live particles, then adds new ones from the burst and the rate, so a new particle first
 * moves in the following step. The random numbers come from one seeded sequence, so adding or
 * reordering a draw changes the particles that follow.
 */
#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>

namespace sl {

float ParticleSim::random01() {
  // xorshift32: small, fast and the same on every machine.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The upper 24 bits fit a float exactly, so the result reaches 0 but stays below 1. The state
  // must not be zero, or it would stay zero; the constructor sees to that.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSim::play() {
  if (emitting_) return;
  emitting_ = true;
  burstDue_ = settings_.burst > 0;
  cycleTime_ = 0;
  emitDebt_ = 0;
}

void ParticleSim::stop(bool clear) {
  emitting_ = false;
  burstDue_ = false;
  if (clear) particles_.clear();
}

void ParticleSim::emit(Vec3 origin, Quat rotation) {
  // At the limit the particle is dropped, not put off: callers count it as emitted.
  if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
  // A direction inside the cone around +z.
  float cosMax = std::cos(std::clamp(settings_.spread, 0.0f, 180.0f) * kDeg2Rad);
  // Drawing the cosine evenly spreads directions evenly over the cone instead of crowding its
  // axis. A spread of 180 gives the whole sphere, 0 only +z.
  float cz = 1 - random01() * (1 - cosMax);
  float sz = std::sqrt(std::max(0.0f, 1 - cz * cz));
  float phi = random01() * 2 * kPi;
  Vec3 dir{sz * std::cos(phi), sz * std::sin(phi), cz};
  Particle p;
  p.position = origin;
  if (settings_.ringRadius > 0) {
    const float around = random01() * 2 * kPi;
    p.position += rotation * Vec3{std::cos(around), std::sin(around), 0} * settings_.ringRadius;
  }
  p.velocity = rotation * dir * settings_.speed + emitterVelocity_ * settings_.inheritVelocity;
  // Lifetimes vary from 80 to 120 percent, so 1 s becomes 0.8 to 1.2 s. The floor keeps the later
  // division by lifetime away from zero.
  p.lifetime = std::max(0.01f, settings_.lifetime * (0.8f + 0.4f * random01()));
  particles_.push_back(p);
}

void ParticleSim::emitNow(int count, Vec3 origin, Quat rotation, float density) {
  int n = static_cast<int>(std::lround(std::max(0, count) * clamp01(density)));
  for (int i = 0; i < n; ++i) emit(origin, rotation);
}

void ParticleSim::step(float dt, Vec3 origin, Quat rotation, float density) {
  if (dt < 0) dt = 0;
  // The emitter's own velocity, for particles that inherit some of it.
  emitterVelocity_ = hasLastOrigin_ && dt > 0 ? (origin - lastOrigin_) / dt : Vec3{};
  // Recorded even while not emitting, so a later start measures just the last step's motion.
  lastOrigin_ = origin;
  hasLastOrigin_ = true;
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += settings_.gravity * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!emitting_) return;
  density = clamp01(density);
  if (burstDue_) {
    int n = static_cast<int>(std::lround(settings_.burst * density));
    for (int i = 0; i < n; ++i) emit(origin, rotation);
    burstDue_ = false;
  }
  float emitTime = dt;
  cycleTime_ += dt;
  if (cycleTime_ >= settings_.duration) {
    if (settings_.looping) {
      // Keeps the overshoot: with a duration of 1, a time of 1.05 becomes 0.05. The burst flagged
      // next goes off in the following step.
      cycleTime_ = std::fmod(cycleTime_, std::max(settings_.duration, 1e-3f));
      if (settings_.burst > 0) burstDue_ = true;
    } else {
      // Only the part of the step inside the cycle emits: from 0.95 with a step of 0.1 and a
      // duration of 1, that is 0.05 s.
      emitTime = std::max(0.0f, dt - (cycleTime_ - settings_.duration));
      emitting_ = false;
    }
  }
  // Fractions carry over between steps: rate 20 at 60 steps a second adds a third each time, about
  // one particle every three steps.
  emitDebt_ += settings_.rate * density * emitTime;
  while (emitDebt_ >= 1) {
    emit(origin, rotation);
    emitDebt_ -= 1;
  }
}

void ParticleSim::appendBillboards(std::vector<Billboard>& out) const {
  for (const auto& p : particles_) {
    float t = clamp01(p.age / p.lifetime);
    const Color& a = settings_.startColor;
    const Color& b = settings_.endColor;
    Billboard bb;
    bb.position = p.position;
    bb.size = lerpf(settings_.startSize, settings_.endSize, t);
    bb.color = {lerpf(a.r, b.r, t), lerpf(a.g, b.g, t), lerpf(a.b, b.b, t), lerpf(a.a, b.a, t)};
    bb.rotation = p.lifetime * 997.0f;  // a fixed turn per particle so dots do not line up
    if (settings_.stretch > 0) bb.stretch = p.velocity * settings_.stretch;
    out.push_back(bb);
  }
}

}  // namespace sl

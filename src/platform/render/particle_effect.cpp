/*
 * Ties a particle simulation to an object: its fields become the simulation's settings, and the
 * object's position and rotation say where and which way particles start. The fields are copied
 * over only by play and emit, so changing one on a running effect shows after the next such call;
 * setRate writes both places at once.
 */
#include "platform/render/particle_effect.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/render/quality.h"

namespace sl {

void ParticleEffect::applySettings() {
  ParticleSettings& s = sim_.settings();
  s.duration = duration;
  s.looping = looping;
  s.rate = rate;
  s.burst = burst;
  s.lifetime = lifetime;
  s.speed = speed;
  s.spread = spread;
  s.gravity = gravity;
  s.startSize = startSize;
  s.endSize = endSize;
  s.startColor = startColor;
  s.endColor = endColor;
  s.blend = additive ? BlendMode::Additive : BlendMode::Alpha;
  s.maxParticles = maxParticles;
  s.stretch = stretch;
  s.inheritVelocity = inheritVelocity;
  s.ringRadius = ringRadius;
}

void ParticleEffect::onEnable() {
  // started_ is not reset here, so enabling the object again does not restart the effect.
  if (playOnStart && !started_) {
    started_ = true;
    play();
  }
}

void ParticleEffect::play() {
  // Settings go in first because the simulation looks at the burst count when it starts. If it is
  // already emitting, the new settings still take hold but the cycle runs on.
  applySettings();
  sim_.play();
}

void ParticleEffect::stop() { sim_.stop(); }

void ParticleEffect::emit(int count) {
  applySettings();
  sim_.emitNow(count, transform().position(), transform().rotation(), QualityLevels::global().level().particleDensity);
}

void ParticleEffect::setRate(float perSecond) {
  // A negative rate would push the simulation's emission debt below zero. The field is updated
  // too, or the next play would bring the old rate back.
  rate = std::max(0.0f, perSecond);
  sim_.settings().rate = rate;
}

// The position is passed even while nothing is emitted, since the simulation works out the
// emitter's velocity from it.
void ParticleEffect::simulate(float dt, float density) {
  // The rotation only aims new particles: not read while none are made.
  sim_.step(dt, transform().position(), sim_.isEmitting() ? transform().rotation() : Quat{}, density);
}

void ParticleEffect::describe(TypeBuilder<ParticleEffect>& t) {
  t.field("playOnStart", &ParticleEffect::playOnStart)
      .field("duration", &ParticleEffect::duration)
      .field("looping", &ParticleEffect::looping)
      .field("rate", &ParticleEffect::rate)
      .field("burst", &ParticleEffect::burst)
      .field("lifetime", &ParticleEffect::lifetime)
      .field("speed", &ParticleEffect::speed)
      .field("spread", &ParticleEffect::spread)
      .field("gravity", &ParticleEffect::gravity)
      .field("startSize", &ParticleEffect::startSize)
      .field("endSize", &ParticleEffect::endSize)
      .field("startColor", &ParticleEffect::startColor)
      .field("endColor", &ParticleEffect::endColor)
      .field("additive", &ParticleEffect::additive)
      .field("maxParticles", &ParticleEffect::maxParticles)
      .field("stretch", &ParticleEffect::stretch)
      .field("inheritVelocity", &ParticleEffect::inheritVelocity)
      .field("ringRadius", &ParticleEffect::ringRadius)
      .op("Play", &ParticleEffect::play)
      .op("Stop", &ParticleEffect::stop)
      .op("Emit", &ParticleEffect::emit);
}

}  // namespace sl

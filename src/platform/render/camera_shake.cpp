/*
 * Keeps a strength that shake() raises and onFrame() wears down, and turns it into an offset and a
 * turn on the cameras of the same object, which Camera::view() adds to the drawn view. Zeros are
 * written when the strength runs out or the component is disabled, since the cameras hold the last
 * values they were given.
 */
#include "platform/render/camera_shake.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"

namespace sl {

namespace {
// A smooth wobble in -1..1 from a few sines of unrelated rates.
float wobble(float t, float seed) {
  // The weights add up to 1, which bounds the result; the seed shifts the phases so that axes
  // sharing one clock move differently.
  return 0.5f * std::sin(t * 1.00f + seed) + 0.3f * std::sin(t * 2.31f + seed * 1.7f) +
         0.2f * std::sin(t * 4.13f + seed * 2.9f);
}
}  // namespace

void CameraShake::shake(float amount, float seconds) {
  // Written as a negation so that NaN is turned away too.
  if (!(amount > 0)) return;
  strength = std::min(1.0f, strength + amount);
  // The whole strength now runs out over the longer of what is left and `seconds`.
  const float rate = strength / std::max(0.05f, seconds);
  // Strength above `amount` means some was left from before, and the slower rate is kept. From
  // rest, shake(0.5, 0.4) sets 0.5 / 0.4 = 1.25 per second.
  decayPerSecond_ = strength > amount ? std::min(decayPerSecond_, rate) : rate;
}

void CameraShake::write(Vec3 offset, Vec3 turn) {
  for (Camera* c : object().getComponents<Camera>()) {
    c->shakeOffset = offset;
    c->shakeTurn = turn;
  }
}

void CameraShake::onFrame() {
  if (strength <= 0) return;
  const float dt = Engine::current().time().frameDelta;
  clock_ += dt * frequency;
  strength = std::max(0.0f, strength - decayPerSecond_ * dt);
  const float k = strength * strength;
  // Puts the view back once; later frames leave at the top.
  if (k <= 0) {
    write({}, {});
    return;
  }
  // At strength 0.5, k is 0.25, so the default 0.35 m offset shrinks to at most 0.0875 m.
  write(Vec3{wobble(clock_, 0.3f), wobble(clock_, 1.9f), 0} * (maxOffset * k),
        Vec3{wobble(clock_, 4.1f), wobble(clock_, 5.3f), wobble(clock_, 2.2f)} * (maxTurn * k));
}

void CameraShake::onDisable() {
  strength = 0;
  write({}, {});
}

void CameraShake::describe(TypeBuilder<CameraShake>& t) {
  t.field("maxOffset", &CameraShake::maxOffset)
      .field("maxTurn", &CameraShake::maxTurn)
      .field("frequency", &CameraShake::frequency)
      .field("strength", &CameraShake::strength)
      .op("Shake", &CameraShake::Shake);
}

}  // namespace sl

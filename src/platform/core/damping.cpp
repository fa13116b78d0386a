#include "platform/core/damping.h"

#include <algorithm>

namespace sl {

namespace {

constexpr float kShortestSmoothTime = 1e-4f;

// Decay of the spring over one step: the exact exp(-omega dt) replaced by a
// rational approximation that stays accurate over the step sizes a frame
// loop uses and never goes negative.
float decay(float x) { return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x); }

}  // namespace

float dampTowards(float current, float goal, float& velocity, float smoothTime, float dt) {
  if (!(dt > 0)) return current;
  const float omega = 2.0f / std::max(kShortestSmoothTime, smoothTime);
  const float e = decay(omega * dt);
  const float change = current - goal;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = goal + (change + temp) * e;
  // Passing a resting goal would swing back: stop on it instead.
  if ((goal - current > 0) == (out > goal) && goal != current) {
    out = goal;
    velocity = 0;
  }
  return out;
}

Vec3 dampTowards(Vec3 current, Vec3 goal, Vec3& velocity, float smoothTime, float dt) {
  if (!(dt > 0)) return current;
  const float omega = 2.0f / std::max(kShortestSmoothTime, smoothTime);
  const float e = decay(omega * dt);
  const Vec3 change = current - goal;
  const Vec3 temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * e;
  Vec3 out = goal + (change + temp) * e;
  // Passing a resting goal would swing back: stop on it instead.
  if (dot(goal - current, out - goal) > 0) {
    out = goal;
    velocity = Vec3::zero();
  }
  return out;
}

}  // namespace sl

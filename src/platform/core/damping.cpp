#include "platform/core/damping.h"

#include <algorithm>

namespace sl {

namespace {

constexpr float kShortestSmoothTime = 1e-4f;

// Decay of the spring over one step: the exact exp(-omega dt) replaced by a
// rational approximation that stays accurate over the step sizes a frame
// loop uses and never goes negative.
float decay(float x) { return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x); }

float along(float a, float b) { return a * b; }
float along(Vec3 a, Vec3 b) { return dot(a, b); }

template <class T>
T step(T current, T goal, T& velocity, float smoothTime, float dt) {
  if (!(dt > 0)) return current;
  const float omega = 2.0f / std::max(kShortestSmoothTime, smoothTime);
  const float e = decay(omega * dt);
  const T change = current - goal;
  const T temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * e;
  T out = goal + (change + temp) * e;
  // Passing a resting goal would swing back: stop on it instead.
  if (along(goal - current, out - goal) > 0) {
    out = goal;
    velocity = T{};
  }
  return out;
}

}  // namespace

float dampTowards(float current, float goal, float& velocity, float smoothTime, float dt) {
  return step(current, goal, velocity, smoothTime, dt);
}

Vec3 dampTowards(Vec3 current, Vec3 goal, Vec3& velocity, float smoothTime, float dt) {
  return step(current, goal, velocity, smoothTime, dt);
}

}  // namespace sl

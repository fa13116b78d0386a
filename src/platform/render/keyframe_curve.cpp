/*
 * Evaluates a smooth curve through keys with a value and slopes, holding the end values outside
 * their range. Both constructors and addKey() keep the keys sorted by time, which the binary
 * search in evaluate() relies on.
 */
#include "platform/render/keyframe_curve.h"

#include <algorithm>

namespace sl {

KeyframeCurve::KeyframeCurve(std::initializer_list<Keyframe> keys) : KeyframeCurve(std::vector<Keyframe>(keys)) {}

KeyframeCurve::KeyframeCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void KeyframeCurve::addKey(Keyframe k) {
  // Finds the place after any keys of the same time, so equal keys stay in the order they were
  // added.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                             [](float t, const Keyframe& e) { return t < e.time; });
  keys_.insert(at, k);
}

float KeyframeCurve::evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Keyframe& e) { return x < e.time; });
  const Keyframe& b = *hi;
  const Keyframe& a = *(hi - 1);
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Cubic Hermite blend; dt turns slopes per unit of time into slopes over the interval. Halfway
  // between values 0 and 10 with flat slopes it gives 5.
  return h00 * a.value + h10 * dt * a.outSlope + h01 * b.value + h11 * dt * b.inSlope;
}

}  // namespace sl

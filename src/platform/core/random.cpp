/*
 * Turns the output of one seeded generator into integers, floats and points, so results depend on
 * the seed and on the order of calls.
 */
#include "platform/core/random.h"

namespace sl {

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(gen_);
}

float Random::range(float min, float max) {
  if (max < min) std::swap(min, max);
  // Closed range: draw on [0, 1] with both ends reachable.
  double u = static_cast<double>(gen_() >> 11) / static_cast<double>((1ull << 53) - 1);
  return static_cast<float>(min + (max - min) * u);
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    float x = range(-1.0f, 1.0f), y = range(-1.0f, 1.0f);
    // A point outside the circle is redrawn, so one call may consume several pairs.
    if (x * x + y * y <= 1.0f) return {x, y};
  }
}

}  // namespace sl

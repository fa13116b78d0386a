#pragma once
// The game's one seeded random source, so headless runs repeat for a seed.
#include <cstdint>
#include <random>

#include "platform/core/math.h"

namespace sl {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void seed(std::uint64_t s) { gen_.seed(s); }
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // Real in [min, max].
  float range(float min, float max);
  float value() { return range(0.0f, 1.0f); }
  // A point inside the unit circle, uniform over its area.
  Vec2 insideUnitCircle();

 private:
  std::mt19937_64 gen_;
};

}  // namespace sl

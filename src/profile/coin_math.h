#pragma once
// Coin arithmetic. The balance and every amount are stored as 32-bit signed
// integers; sums, products and differences are computed wide and held at the
// 32-bit limits, so a rich player who wins once more keeps the largest
// balance instead of wrapping round to a debt.
#include <climits>
#include <cmath>

namespace sl::coin_math {

inline constexpr long long kMax = INT_MAX;
inline constexpr long long kMin = INT_MIN;

// A wide amount held at the 32-bit limits.
constexpr int clamp(long long v) { return static_cast<int>(v > kMax ? kMax : (v < kMin ? kMin : v)); }

// A real amount (the reward counter works in floats) truncated towards zero
// and held at the limits; not-a-number counts as 0.
inline int clampReal(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(kMax)) return INT_MAX;
  if (v <= static_cast<double>(kMin)) return INT_MIN;
  return static_cast<int>(std::trunc(v));
}

constexpr int add(long long a, long long b) {
  long long r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT_MAX : INT_MIN;
  return clamp(r);
}

constexpr int subtract(long long a, long long b) {
  long long r = 0;
  if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? INT_MAX : INT_MIN;
  return clamp(r);
}

constexpr int multiply(long long a, long long b) {
  long long r = 0;
  if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? INT_MIN : INT_MAX;
  return clamp(r);
}

}  // namespace sl::coin_math

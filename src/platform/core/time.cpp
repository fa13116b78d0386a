/*
 * Measures frame time as the seconds between readings of a steady clock, counting the first tick
 * from the clock's construction.
 */
#include "platform/core/time.h"

#include <chrono>

namespace sl {

static std::int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

RealClock::RealClock() : last_(nowNs()) {}

double RealClock::tick() {
  std::int64_t n = nowNs();
  double dt = static_cast<double>(n - last_) * 1e-9;
  last_ = n;
  return dt;
}

}  // namespace sl

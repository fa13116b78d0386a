/*
 * Holds the rules that effects and sounds share. skidAmount rates one wheel from the current frame
 * alone and takes the strongest of three causes: side slip, braking and lost grip.
 * LandingWatch::step keeps state between frames, so each user needs its own watch and must feed it
 * every frame once.
 */
#include "effects/car_reading.h"

#include <algorithm>
#include <cmath>

namespace effects {

int CarReading::wheelsDown() const {
  return static_cast<int>(std::count_if(wheels.begin(), wheels.end(), [](const WheelReading& w) { return w.contact; }));
}

float skidAmount(const WheelReading& w, const CarReading& car, const SkidRule& rule) {
  if (!w.contact) return 0;
  float amount = 0;
  const float slip = std::fabs(w.sideSlip);
  if (slip > rule.slipSpeed)
    amount = std::clamp((slip - rule.slipSpeed) / std::max(0.01f, rule.fullSlipSpeed - rule.slipSpeed), 0.25f, 1.0f);
  const bool braking = car.brake >= rule.brakeInput || w.brake >= rule.handbrakeForce;
  // A braked wheel rolling at 12 m/s gives 0.8, and anything up to 7.5 m/s gives the minimum of
  // 0.5.
  if (braking && std::fabs(w.rollSpeed) > rule.brakeRollSpeed)
    amount = std::max(amount, std::clamp(std::fabs(w.rollSpeed) / 15.0f, 0.5f, 1.0f));
  // A tyre asked for more than it can grip slides, however the car moves.
  if (w.grip < 0.97f && (slip > 0.5f || std::fabs(w.rollSpeed) > 1.0f))
    amount = std::max(amount, std::clamp((1 - w.grip) * 3, 0.3f, 1.0f));
  return amount;
}

std::optional<float> LandingWatch::step(const CarReading& car, float dt) {
  const bool down = car.wheelsDown() > 0;
  if (!down) {
    if (!airborne_) {
      // The first frame off the ground clears the last flight's time and speed.
      airborne_ = true;
      air_ = 0;
      fall_ = 0;
    }
    air_ += std::max(0.0f, dt);
    fall_ = std::max(fall_, -car.velocity.y);
    return std::nullopt;
  }
  if (!airborne_) return std::nullopt;
  // Cleared before the air time is checked, so a hop too short to report still ends the flight.
  airborne_ = false;
  // The touch-down frame's own speed may already be stopped by the suspension.
  const float fall = std::max(fall_, -car.velocity.y);
  if (air_ < minAirSeconds) return std::nullopt;
  return std::max(0.0f, fall);
}

}  // namespace effects

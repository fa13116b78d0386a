#pragma once
// What the effects and sounds read of the player's car each frame, and the
// small rules they share: how much a wheel is skidding, and when the car
// comes down from the air and how hard. Plain values, so the rules are
// tested without an engine.
#include <optional>
#include <vector>

#include "platform/core/math.h"

namespace effects {

struct WheelReading {
  bool contact = false;
  sl::Vec3 point{}, normal{0, 1, 0}, side{1, 0, 0};
  float sideSlip = 0;   // m/s across the tyre
  float rollSpeed = 0;  // m/s along it
  float brake = 0;      // newtons held
  float grip = 1;       // share of the grip circle it could use (below 1: sliding)
};

struct CarReading {
  float speedKmh = 0;
  float throttle = 0;  // what drove the car: -1..1
  float brake = 0;     // 0..1
  bool handbrake = false;
  sl::Vec3 velocity{};  // m/s
  sl::Vec3 forward{0, 0, 1};
  bool nitro = false;    // the nitro flame burns
  bool wrecked = false;  // blown up
  std::vector<WheelReading> wheels;

  int wheelsDown() const;
};

// When a wheel leaves marks and smoke.
struct SkidRule {
  float slipSpeed = 1.4f;       // m/s sideways before a wheel starts to slide
  float fullSlipSpeed = 4.0f;   // m/s sideways for a full skid
  float brakeInput = 0.6f;      // a brake this hard...
  float handbrakeForce = 4000;  // ...or a held brake this strong (the handbrake)...
  float brakeRollSpeed = 4.0f;  // ...at this rolling speed (m/s) skids
};

// How much wheel `w` skids, 0 (rolling) .. 1 (a full slide).
float skidAmount(const WheelReading& w, const CarReading& car, const SkidRule& rule = {});

// Watches the wheels for a touch-down after a time in the air.
class LandingWatch {
 public:
  float minAirSeconds = 0.25f;  // shorter hops are not landings

  // Feeds one frame; returns the downward speed (m/s) at the touch-down in
  // the frame where the car comes down after at least minAirSeconds.
  std::optional<float> step(const CarReading& car, float dt);
  float airSeconds() const { return air_; }
  bool airborne() const { return airborne_; }

 private:
  bool airborne_ = false;
  float air_ = 0;
  float fall_ = 0;  // fastest downward speed in this flight
};

}  // namespace effects

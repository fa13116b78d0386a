#pragma once
#include "platform/core/math.h"

namespace sl::vehicle {

// One wheel's touch on the ground after the last step: where, and how the
// tyre moves over it (sideways slip and rolling speed, world units per
// second), with the brake it held and the share of the grip circle it could
// use (1: it held; below 1: it slid, the asked grip was cut to that share).
struct WheelContact {
  bool inContact = false;
  Vec3 point{}, normal{0, 1, 0};
  Vec3 side{1, 0, 0};     // the tyre's sideways axis along the ground
  float sideSlip = 0;     // m/s across the tyre
  float rollSpeed = 0;    // m/s along the tyre
  float brake = 0;        // newtons
  float grip = 1;         // 0..1
  float compression = 0;  // metres the suspension is pressed in from its rest length
};

}  // namespace sl::vehicle

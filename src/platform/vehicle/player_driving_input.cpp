/*
 * Polls the devices afresh on each call and keeps nothing between calls, so read() overwrites the
 * steer, throttle, brake and handbrake it is given.
 */
#include "platform/vehicle/player_driving_input.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input_state.h"
#include "platform/vehicle/driving_controls.h"

namespace sl {

namespace {
// +1, -1 or 0 from two keys for each direction.
float keyPair(const InputState& s, int plus1, int plus2, int minus1, int minus2) {
  float v = 0;
  // Two keys for one direction count once, and opposite directions cancel: Right, D and Left
  // together give 0.
  if (s.touchKey(plus1) || s.touchKey(plus2)) v += 1;
  if (s.touchKey(minus1) || s.touchKey(minus2)) v -= 1;
  return v;
}
float stronger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }
}  // namespace

void PlayerDrivingInput::read(DrivingInput& in) {
  const InputState& s = state_ ? *state_ : Input::state();
  const float keySteer = keyPair(s, keys::RightArrow, keys::D, keys::LeftArrow, keys::letter('a'));
  const float keyThrottle = keyPair(s, keys::UpArrow, keys::W, keys::DownArrow, keys::S);
  in.steer = stronger(keySteer, s.axis("Horizontal"));
  in.throttle = stronger(keyThrottle, s.axis("Vertical"));
  in.brake = s.touchKey(brakeKey) ? 1.0f : 0.0f;
  in.handbrake = false;
  if (controls) {
    DrivingInput onScreen;
    controls->addTo(onScreen);
    in.steer += onScreen.steer;
    in.throttle += onScreen.throttle;
  }
  // Full throttle on the keys plus the gas button makes 2, brought back to 1 here; with the
  // on-screen brake instead, the two make 0.
  in.steer = std::clamp(in.steer, -1.0f, 1.0f);
  in.throttle = std::clamp(in.throttle, -1.0f, 1.0f);
}

}  // namespace sl

#pragma once
// The player's hands on the car: the arrow keys and W A S D (read through the
// touch-input layer, so on-screen buttons that hold those keys count too),
// the space bar to brake, the named axes "Horizontal" and "Vertical" that a
// gamepad or a scripted run feeds, and the scene's on-screen driving
// controls. A VehicleController drives from it whenever no other input source
// was set (an autopilot sets its own).
#include "platform/input/key_codes.h"
#include "platform/vehicle/vehicle_controller.h"

namespace sl {

class InputState;

class PlayerDrivingInput : public DrivingInputSource {
 public:
  // Reads `state`, or the process's input state when it is null.
  explicit PlayerDrivingInput(const InputState* state = nullptr) : state_(state) {}

  int brakeKey = keys::Space;
  // The on-screen gas, brake, left and right; none when null.
  const vehicle::DrivingControls* controls = nullptr;

  // Fills throttle, steer, brake and handbrake. Keys and an axis on the same
  // control do not add up: the stronger of the two wins, so a key and a
  // gamepad stick both give full lock but never more. The on-screen buttons
  // add to that, clamped to -1..1. flipBack is left as it was.
  void read(DrivingInput& in) override;

 private:
  const InputState* state_;
};

}  // namespace sl

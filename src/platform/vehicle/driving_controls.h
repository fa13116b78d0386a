#pragma once
// The model of the on-screen driving controls: gas, brake, left and right,
// each pressed or not. The UI draws the buttons and binds their pointer-down
// and pointer-up to the operations below; the vehicle controller reads the
// states every step.
#include "platform/core/component.h"

namespace sl {
template <class T> class TypeBuilder;
struct DrivingInput;
}  // namespace sl

namespace sl::vehicle {

class DrivingControls : public Behaviour {
 public:
  bool gas = false;
  bool brake = false;
  bool left = false;
  bool right = false;

  void GasDown() { gas = true; }
  void GasUp() { gas = false; }
  void BrakeDown() { brake = true; }
  void BrakeUp() { brake = false; }
  void LeftDown() { left = true; }
  void LeftUp() { left = false; }
  void RightDown() { right = true; }
  void RightUp() { right = false; }
  void ReleaseAll() { gas = brake = left = right = false; }

  // Adds the pressed buttons to the driver's input: gas forward, brake
  // backwards (it brakes while rolling forward), left and right steer.
  void addTo(DrivingInput& in) const;
  bool anyPressed() const { return gas || brake || left || right; }

  // Hidden controls let go of every button.
  void onDisable() override { ReleaseAll(); }

  static void describe(TypeBuilder<DrivingControls>& t);
};

}  // namespace sl::vehicle

/*
 * Turns the four button flags into throttle and steer amounts and registers flags and press
 * operations by name.
 */
#include "platform/vehicle/driving_controls.h"

#include "platform/core/type_registry.h"
#include "platform/vehicle/vehicle_controller.h"

namespace sl::vehicle {

// Adds to the fields instead of setting them, so the caller starts from known values and clamps
// the sum. Gas and brake held together cancel to 0, as do left and right.
void DrivingControls::addTo(DrivingInput& in) const {
  in.throttle += (gas ? 1.0f : 0.0f) - (brake ? 1.0f : 0.0f);
  in.steer += (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
}

void DrivingControls::describe(TypeBuilder<DrivingControls>& t) {
  t.field("gas", &DrivingControls::gas)
      .field("brake", &DrivingControls::brake)
      .field("left", &DrivingControls::left)
      .field("right", &DrivingControls::right)
      .op("GasDown", &DrivingControls::GasDown)
      .op("GasUp", &DrivingControls::GasUp)
      .op("BrakeDown", &DrivingControls::BrakeDown)
      .op("BrakeUp", &DrivingControls::BrakeUp)
      .op("LeftDown", &DrivingControls::LeftDown)
      .op("LeftUp", &DrivingControls::LeftUp)
      .op("RightDown", &DrivingControls::RightDown)
      .op("RightUp", &DrivingControls::RightUp)
      .op("ReleaseAll", &DrivingControls::ReleaseAll);
}

}  // namespace sl::vehicle

#pragma once
// Registers the vehicle components (VehicleController, DrivingControls,
// FollowCamera) in the type registry; calling it again is harmless.
namespace sl {
void registerVehicleTypes();
}

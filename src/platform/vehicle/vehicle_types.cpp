/*
 * Adds the four vehicle component types to the global type registry, each under the name given
 * here. The physics types are registered first, so they are in place before the components that
 * build on them.
 */
#include "platform/vehicle/vehicle_types.h"

#include "platform/core/type_registry.h"
#include "platform/physics/physics_system.h"
#include "platform/vehicle/chase_camera_view.h"
#include "platform/vehicle/driving_controls.h"
#include "platform/vehicle/follow_camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace sl {

void registerVehicleTypes() {
  registerPhysicsTypes();
  auto& r = TypeRegistry::global();
  r.add<VehicleController>("VehicleController");
  r.add<vehicle::DrivingControls>("DrivingControls");
  r.add<FollowCamera>("FollowCamera");
  r.add<ChaseCameraView>("ChaseCameraView");
}

}  // namespace sl

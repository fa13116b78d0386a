/*
 * Mirrors a vehicle's field of view into the Camera on the same object, and does nothing until
 * both exist.
 */
#include "platform/vehicle/chase_camera_view.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/render/camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace sl {

namespace {
// Changes smaller than this (degrees) since the last write count as at rest.
constexpr float kAtRest = 0.01f;
}  // namespace

void ChaseCameraView::onAfterFrame() {
  if (!vehicle && !targetTag.empty()) {
    if (Object* carrier = Engine::current().findWithTag(targetTag))
      vehicle.reset(carrier->getComponent<VehicleController>());
  }
  VehicleController* v = vehicle.get();
  Camera* cam = object().getComponent<Camera>();
  if (!v || !cam) return;
  // Compares with the last value written, not the last one seen, so slow easing adds up: steps of
  // 0.004 degrees pass the 0.01 limit on the third frame.
  if (written_ && std::fabs(v->fov - last_) < kAtRest) return;
  cam->fieldOfView = v->fov;
  last_ = v->fov;
  written_ = true;
}

void ChaseCameraView::describe(TypeBuilder<ChaseCameraView>& t) {
  t.field("vehicle", &ChaseCameraView::vehicle).field("targetTag", &ChaseCameraView::targetTag);
}

}  // namespace sl

#pragma once
// Shows a vehicle's chase-camera field of view on a render camera: put it on
// the object that carries the Camera. After each frame, when the vehicle's
// eased `fov` has moved since it last wrote it (and once when switched on),
// it writes that value into the camera. While the chase view is at rest the
// camera's own field of view is left alone, so other code that widens the
// camera directly (a speed boost widening the view) keeps its changes.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sl {

template <class T> class TypeBuilder;
class VehicleController;

class ChaseCameraView : public Behaviour {
 public:
  // The vehicle whose chase view is shown; empty: the VehicleController of
  // the first object tagged `targetTag`, looked up until one is found.
  Ref<VehicleController> vehicle;
  std::string targetTag;  // empty: no search

  void onEnable() override { written_ = false; }
  void onAfterFrame() override;
  static void describe(TypeBuilder<ChaseCameraView>& t);

 private:
  bool written_ = false;
  float last_ = 0;
};

}  // namespace sl

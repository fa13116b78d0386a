#pragma once
// An orbit camera around the object tagged "Player": it turns by itself by
// `rotatespeed` degrees every frame, or, once `AutoRotate` is off and the
// scene's controls allow dragging (SetCanDrag), follows the pointer's
// movement. The pitch stays between `yMinLimit` and `yMaxLimit`.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

class CameraClass : public sl::Behaviour {
 public:
  sl::Ref<sl::Object> target;  // the orbit centre, found by tag before the first frame
  float distance = 10;
  float xSpeed = 250;
  float ySpeed = 120;
  float yMinLimit = -20;
  float yMaxLimit = 80;
  float rotatespeed = 5;  // degrees of yaw per frame while turning by itself
  float x = 0;            // yaw
  float y = 0;            // pitch
  bool AutoRotate = true;
  bool canpush = false;

  void SetCanDrag(bool state) { canpush = state; }
  // Brings an angle below -360 or above 360 back by one turn, then clamps it
  // to [min, max].
  static float ClampAngle(float angle, float min, float max);

  void onFirstFrame() override;
  void onAfterFrame() override;
  static void describe(sl::TypeBuilder<CameraClass>& t);
};

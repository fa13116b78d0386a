#pragma once
// A showroom turntable: a finger or mouse drag turns the pivot
// `targetcamera` about its own vertical axis (5 screen pixels per degree),
// the displayed model `MonsterObj` eases towards the pivot's rotation, and
// the pivot spins by `speed` degrees per second while nobody touches the
// screen. The frame on which the pointer goes down does not turn.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

class CameraRotateWithFinger : public sl::Behaviour {
 public:
  sl::Ref<sl::Object> MonsterObj;
  sl::Ref<sl::Object> targetcamera;
  float speed = 0;
  sl::Vec3 prevPos;

  void onFrame() override;
  static void describe(sl::TypeBuilder<CameraRotateWithFinger>& t);
};

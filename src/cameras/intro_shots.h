#pragma once
// The level's opening shots. An object carrying both behaviours travels
// through trigger zones tagged "CamAnim" to the object tagged "Boss":
// - lookAtPlayer switches the three cut-scene cameras in turn, one zone each,
//   and the third zone hands over to the vehicle follow camera (VCC of the
//   play scene's registry); the sequence runs once and never goes back;
// - LoookAtCar hides the vehicle-control canvas until its object reaches
//   "Boss", then switches its own object off and shows the canvas.
// Without the play registries the steps that need them do nothing.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

class lookAtPlayer : public sl::Behaviour {
 public:
  sl::Ref<sl::Object> cam_1, cam_2, cam_3;
  int count = 0;  // "CamAnim" contacts so far

  void onFirstFrame() override;
  void onTriggerEnter(sl::Collider& other) override;
  // One "CamAnim" contact (the trigger callback's work).
  void camAnimContact();
  static void describe(sl::TypeBuilder<lookAtPlayer>& t);
};

class LoookAtCar : public sl::Behaviour {
 public:
  void onFirstFrame() override;
  void onTriggerEnter(sl::Collider& other) override;
  // Reaching "Boss" (the trigger callback's work).
  void bossContact();
  static void describe(sl::TypeBuilder<LoookAtCar>& t);
};

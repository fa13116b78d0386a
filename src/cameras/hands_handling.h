#pragma once
// Pins a rider's feet and hands to four target transforms (foot pegs and
// handlebar grips) in the animator's inverse-kinematics pass. The same two
// weights serve all four limbs.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/render/animator.h"

class HandsHandling : public sl::Behaviour {
 public:
  float leftFootPositionWeight = 1;
  float leftFootRotationWeight = 1;
  sl::Ref<sl::Object> leftFootObj, rightFootobj, lefthandPos, rightHandPos;
  sl::Ref<sl::Animator> animator;

  void onFirstFrame() override;
  void onIkPass() override;
  static void describe(sl::TypeBuilder<HandsHandling>& t);
};

#pragma once
// Two cameras that follow the object tagged "Player":
// - CameraFollow keeps a fixed world offset from it, easing there with a
//   critically damped approach, and looks at it;
// - CameraFollowObject stays a set distance behind (along the approach
//   direction, or a fixed one) and a set height above it, and faces it.
// Without a "Player" object both leave the camera where it is.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

class CameraFollow : public sl::Behaviour {
 public:
  sl::Ref<sl::Object> Target;        // found by tag before the first frame
  sl::Ref<sl::Object> camTransform;  // the object whose position is written
  sl::Vec3 Offset;
  float SmoothTime = 0.3f;
  sl::Vec3 velocity;

  void onFirstFrame() override;
  void onAfterFrame() override;
  static void describe(sl::TypeBuilder<CameraFollow>& t);
};

class CameraFollowObject : public sl::Behaviour {
 public:
  sl::Ref<sl::Object> TargetObject;  // found by tag before the first frame
  float followDistance = 5;
  float followHeight = 2;
  bool smoothedFollow = false;
  float smoothSpeed = 5;  // share of the gap closed per second
  bool useFixedLookDirection = false;
  sl::Vec3 fixedLookDirection{1, 1, 1};

  void onFirstFrame() override;
  void onFrame() override;
  static void describe(sl::TypeBuilder<CameraFollowObject>& t);
};

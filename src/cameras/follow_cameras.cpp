#include "cameras/follow_cameras.h"

#include "platform/core/damping.h"
#include "platform/core/engine.h"

// ---- CameraFollow -------------------------------------------------------------

void CameraFollow::onFirstFrame() { Target.reset(sl::engine().findWithTag("Player")); }

void CameraFollow::onAfterFrame() {
  sl::Object* t = Target.get();
  if (!t) return;
  const sl::Vec3 goal = t->transform().position() + Offset;
  const sl::Vec3 next =
      sl::dampTowards(transform().position(), goal, velocity, SmoothTime, sl::gameTime().frameDelta);
  if (sl::Object* cam = camTransform.get()) cam->transform().setPosition(next);
  const sl::Vec3 look = t->transform().position() - transform().position();
  // Sitting on the target there is no direction to look in: keep the last one.
  if (look.sqrLength() > 1e-10f) transform().lookAt(t->transform().position());
}

void CameraFollow::describe(sl::TypeBuilder<CameraFollow>& t) {
  t.field("Target", &CameraFollow::Target)
      .field("camTransform", &CameraFollow::camTransform)
      .field("Offset", &CameraFollow::Offset)
      .field("SmoothTime", &CameraFollow::SmoothTime)
      .field("velocity", &CameraFollow::velocity);
}

// ---- CameraFollowObject ------------------------------------------------------

void CameraFollowObject::onFirstFrame() { TargetObject.reset(sl::engine().findWithTag("Player")); }

void CameraFollowObject::onFrame() {
  sl::Object* t = TargetObject.get();
  if (!t) return;
  const sl::Vec3 target = t->transform().position();
  const sl::Vec3 own = transform().position();
  sl::Vec3 d = useFixedLookDirection ? fixedLookDirection : target - own;
  // On the target itself d is zero; its normal is then zero too (not NaN),
  // and the camera simply rises above the target.
  const sl::Vec3 back = target - d.normalized() * followDistance;
  const sl::Vec3 goal{back.x, target.y + followHeight, back.z};
  sl::Vec3 next = goal;
  if (smoothedFollow) {
    // A long frame closes the whole gap at most: it never overshoots.
    const float k = sl::clamp01(sl::gameTime().frameDelta * smoothSpeed);
    next = own + (goal - own) * k;
  }
  transform().setPosition(next);
  const sl::Vec3 facing = target - next;
  if (facing.sqrLength() > 1e-10f) transform().setRotation(sl::Quat::lookRotation(facing.normalized()));
}

void CameraFollowObject::describe(sl::TypeBuilder<CameraFollowObject>& t) {
  t.field("TargetObject", &CameraFollowObject::TargetObject)
      .field("followDistance", &CameraFollowObject::followDistance)
      .field("followHeight", &CameraFollowObject::followHeight)
      .field("smoothedFollow", &CameraFollowObject::smoothedFollow)
      .field("smoothSpeed", &CameraFollowObject::smoothSpeed)
      .field("useFixedLookDirection", &CameraFollowObject::useFixedLookDirection)
      .field("fixedLookDirection", &CameraFollowObject::fixedLookDirection);
}

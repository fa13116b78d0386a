/*
 * Keeps yaw and pitch as plain angles and rebuilds the camera's pose from them after each frame,
 * so the pose does not accumulate rounding from earlier ones.
 */
#include "cameras/camera_class.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "cameras/platform_port.h"

float CameraClass::ClampAngle(float angle, float min, float max) {
  // Corrects by a single turn: 365 becomes 5, while 800 becomes 440 and is left to the clamp.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::clamp(angle, min, max);
}

void CameraClass::onFirstFrame() {
  const sl::Vec3 e = transform().eulerAngles();
  // The names follow pointer movement, not axes: horizontal drag changes yaw, the rotation about
  // the Y axis, hence the swap.
  x = e.y;
  y = e.x;
  target.reset(sl::engine().findWithTag("Player"));
}

void CameraClass::onAfterFrame() {
  if (sl::Object* t = target.get()) {
    // The exact opposite of the condition for turning below, so a frame with a target either
    // follows the pointer or adds rotatespeed.
    if (!AutoRotate && canpush) {
      x += cameras::platform().axis("Mouse X") * xSpeed * 0.02f;
      y -= cameras::platform().axis("Mouse Y") * ySpeed * 0.02f;
    }
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    const sl::Quat rotation = sl::Quat::euler(y, x, 0);
    // Steps back from the target along the rotated Z axis. With both angles 0 and distance 10, the
    // camera sits at the target plus (0, 0, -10).
    const sl::Vec3 position = t->transform().position() + rotation * sl::Vec3{0, 0, -distance};
    transform().setRotation(rotation);
    transform().setPosition(position);
  }
  // The turn shows in the next frame's pose.
  if (!canpush || AutoRotate) x += rotatespeed;
}

void CameraClass::describe(sl::TypeBuilder<CameraClass>& t) {
  t.field("target", &CameraClass::target)
      .field("distance", &CameraClass::distance)
      .field("xSpeed", &CameraClass::xSpeed)
      .field("ySpeed", &CameraClass::ySpeed)
      .field("yMinLimit", &CameraClass::yMinLimit)
      .field("yMaxLimit", &CameraClass::yMaxLimit)
      .field("rotatespeed", &CameraClass::rotatespeed)
      .field("x", &CameraClass::x)
      .field("y", &CameraClass::y)
      .field("AutoRotate", &CameraClass::AutoRotate)
      .field("canpush", &CameraClass::canpush)
      .op("SetCanDrag", &CameraClass::SetCanDrag);
}

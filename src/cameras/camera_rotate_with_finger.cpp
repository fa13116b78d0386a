/*
 * Turns a pivot from pointer drags, or steadily when idle, and lets a model ease after it.
 */
#include "cameras/camera_rotate_with_finger.h"

#include "platform/core/engine.h"
#include "cameras/platform_port.h"

namespace {
constexpr float kPixelsPerDegree = 5;
constexpr float kEaseRate = 10;  // share of the turn the model closes per second
}  // namespace

void CameraRotateWithFinger::onFrame() {
  const float dt = sl::gameTime().frameDelta;
  sl::Object* model = MonsterObj.get();
  sl::Object* pivot = targetcamera.get();
  // Runs before the pivot turns, so the model follows last frame's rotation. At 60 frames per
  // second it closes about a sixth of the gap each frame.
  if (model && pivot)
    model->transform().setRotation(
        sl::slerp(model->transform().rotation(), pivot->transform().rotation(), dt * kEaseRate));

  cameras::Platform& port = cameras::platform();
  const sl::Vec2 p = port.pointerPosition();
  if (port.pointerPressedThisFrame(0)) {
    // Only records the start; otherwise the distance from the previous touch would count as a
    // drag.
    prevPos = {p.x, p.y, 0};
  } else if (port.pointerHeld(0)) {
    if (pivot) pivot->transform().rotate({0, (p.x - prevPos.x) / kPixelsPerDegree, 0});
    // Moving the reference on makes each frame apply just its own movement: 20 pixels turn the
    // pivot by 4 degrees.
    prevPos = {p.x, p.y, 0};
  } else if (pivot) {
    pivot->transform().rotate({0, speed * dt, 0});
  }
}

void CameraRotateWithFinger::describe(sl::TypeBuilder<CameraRotateWithFinger>& t) {
  t.field("MonsterObj", &CameraRotateWithFinger::MonsterObj)
      .field("targetcamera", &CameraRotateWithFinger::targetcamera)
      .field("speed", &CameraRotateWithFinger::speed)
      .field("prevPos", &CameraRotateWithFinger::prevPos);
}

#include "cameras/camera_rotate_with_finger.h"

#include "platform/core/engine.h"
#include "platform/input/input_state.h"

namespace {
constexpr float kPixelsPerDegree = 5;
constexpr float kEaseRate = 10;  // share of the turn the model closes per second
}  // namespace

void CameraRotateWithFinger::onFrame() {
  const float dt = sl::gameTime().frameDelta;
  sl::Object* model = MonsterObj.get();
  sl::Object* pivot = targetcamera.get();
  if (model && pivot)
    model->transform().setRotation(
        sl::slerp(model->transform().rotation(), pivot->transform().rotation(), dt * kEaseRate));

  const sl::PointerPosition p = sl::Input::pointer();
  if (sl::Input::buttonPressed(0)) {
    prevPos = {p.x, p.y, 0};
  } else if (sl::Input::button(0)) {
    if (pivot) pivot->transform().rotate({0, (p.x - prevPos.x) / kPixelsPerDegree, 0});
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

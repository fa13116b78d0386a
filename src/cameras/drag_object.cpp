/*
 * Carries one physics body with the pointer, as a small state machine around isTaken. Picking up
 * stores the depth and grab offset, later frames move the body from these, and releasing the
 * button ends the hold. Left Alt is needed to pick up and to turn, but not to go on carrying.
 */
#include "cameras/drag_object.h"

#include "cameras/platform_port.h"
#include "platform/core/engine.h"
#include "platform/input/key_codes.h"

namespace {
constexpr int kRightButton = 1;
constexpr float kTurnRate = 100;  // degrees per second at full axis
}  // namespace

using cameras::platform;

sl::Component* Nl_DragObject::camera() { return Cam ? static_cast<sl::Component*>(Cam.get()) : platform().mainCamera(); }

void Nl_DragObject::onFirstFrame() { rigidboy.reset(object().getComponent<sl::RigidBody>()); }

bool Nl_DragObject::pointerOver(sl::Component& cam) const {
  const sl::Object* o = platform().objectUnderPointer(cam, platform().pointerPosition());
  // Hits on child objects count too, so a collider on a part picks up the whole.
  return o && (o == &object() || o->isDescendantOf(&object()));
}

void Nl_DragObject::onFrame() {
  sl::RigidBody* body = rigidboy.get();
  sl::Component* cam = camera();
  if (!body || !cam) return;
  cameras::Platform& port = platform();

  if (!isTaken && port.keyHeld(sl::keys::LeftAlt) && port.pointerPressedThisFrame(kRightButton) && pointerOver(*cam)) {
    isTaken = true;
    distanceZ = distance(cam->transform().position(), transform().position());
    // Keeps the grabbed point under the pointer. With the body at x = 2 and the pointer at x =
    // 1.5, the offset is 0.5; moving the pointer to x = 4 puts the body at 4.5, with no jump on
    // pick-up.
    offset = port.bodyPosition(*body) - port.pointerToWorld(*cam, port.pointerPosition(), distanceZ);
    port.holdBody(*body, true);
  }
  if (!isTaken) return;

  if (port.pointerHeld(kRightButton)) {
    port.moveBody(*body, port.pointerToWorld(*cam, port.pointerPosition(), distanceZ) + offset);
  } else {
    port.holdBody(*body, false);
    isTaken = false;
  }
  if (port.keyHeld(sl::keys::LeftAlt)) {
    const float dt = sl::gameTime().frameDelta;
    const float h = port.axis("Horizontal"), v = port.axis("Vertical");
    // Scaled by frame time, so the rate does not depend on the frame rate.
    if (h != 0) transform().rotate({0, kTurnRate * dt * h, 0});
    if (v != 0) transform().rotate({kTurnRate * dt * v, 0, 0});
  }
}

void Nl_DragObject::describe(sl::TypeBuilder<Nl_DragObject>& t) {
  t.field("rigidboy", &Nl_DragObject::rigidboy)
      .field("distanceZ", &Nl_DragObject::distanceZ)
      .field("isTaken", &Nl_DragObject::isTaken)
      .field("offset", &Nl_DragObject::offset);
}

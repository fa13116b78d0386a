#include "cameras/drag_object.h"

#include "platform/core/engine.h"
#include "platform/input/input_state.h"
#include "platform/input/key_codes.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_system.h"

namespace {
constexpr int kRightButton = 1;
constexpr float kTurnRate = 100;  // degrees per second at full axis
constexpr float kPickReach = 1000;

// The pointer in screen pixels from the top-left corner (the pointer itself
// counts from the bottom-left).
sl::Vec2 pointerOnScreen() {
  const sl::PointerPosition p = sl::Input::pointer();
  const float h = sl::RenderSystem::current() ? static_cast<float>(sl::RenderSystem::current()->height()) : 720.0f;
  return {p.x, h - p.y};
}
}  // namespace

sl::Camera* Nl_DragObject::camera() { return Cam ? Cam.get() : sl::Camera::main(); }

void Nl_DragObject::onFirstFrame() { rigidboy.reset(object().getComponent<sl::RigidBody>()); }

sl::Vec3 Nl_DragObject::pointerWorld(const sl::Camera& cam) const {
  const sl::Vec2 s = pointerOnScreen();
  return cam.screenToWorld({s.x, s.y, distanceZ});
}

bool Nl_DragObject::pointerOver(const sl::Camera& cam) const {
  const sl::Vec2 s = pointerOnScreen();
  const sl::Vec3 origin = cam.transform().position();
  const sl::Vec3 through = cam.screenToWorld({s.x, s.y, 1});
  sl::RaycastHit hit;
  if (!sl::raycast(origin, (through - origin).normalized(), hit, kPickReach)) return false;
  const sl::Object* o = hit.object();
  return o && (o == &object() || o->isDescendantOf(&object()));
}

void Nl_DragObject::onFrame() {
  sl::RigidBody* body = rigidboy.get();
  sl::Camera* cam = camera();
  if (!body || !cam) return;

  if (!isTaken && sl::Input::key(sl::keys::LeftAlt) && sl::Input::buttonPressed(kRightButton) && pointerOver(*cam)) {
    isTaken = true;
    distanceZ = distance(cam->transform().position(), transform().position());
    offset = body->position() - pointerWorld(*cam);
    body->setVelocity({0, 0, 0});
    body->useGravity = false;
    body->constraints = sl::freeze::kRotation;
  }
  if (!isTaken) return;

  if (sl::Input::button(kRightButton)) {
    body->movePosition(pointerWorld(*cam) + offset);
  } else {
    body->useGravity = true;
    body->constraints = 0;
    isTaken = false;
  }
  if (sl::Input::key(sl::keys::LeftAlt)) {
    const float dt = sl::gameTime().frameDelta;
    const float h = sl::Input::axis("Horizontal"), v = sl::Input::axis("Vertical");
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

/*
 * Implements the cameras::Platform port on the engine's input, rendering, animation and physics,
 * so the camera classes need not call those systems themselves. Components arrive as the general
 * sl::Component type, and methods that need a particular kind cast first and do nothing, or return
 * an empty value, when the cast fails.
 */
#include "cameras/engine_platform.h"

#include "platform/input/input_state.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"

// Supplies the engine's implementation for this port. The local static is built on the first call,
// and later calls return the same object.
template <>
cameras::Platform& flow::Port<cameras::Platform>::enginePort() {
  static cameras::EnginePlatform port;
  return port;
}

namespace cameras {

namespace {

// Greatest distance, in world units, at which objectUnderPointer finds something.
constexpr float kPickReach = 1000;

// Falls back to 720 without a render system, so screenPoint still has a height to flip against: a
// pointer y of 100 then becomes 620 from the top.
float screenHeight() {
  sl::RenderSystem* rs = sl::RenderSystem::current();
  return rs ? static_cast<float>(rs->height()) : 720.0f;
}

// Camera screen points count from the top-left corner; the pointer from the bottom-left.
sl::Vec3 screenPoint(sl::Vec2 pointer, float depth) { return {pointer.x, screenHeight() - pointer.y, depth}; }

// RightHand leaves the switch for the final return, which also serves as the result for a value
// outside the enum.
sl::IkGoal goalOf(Limb l) {
  switch (l) {
    case Limb::LeftFoot: return sl::IkGoal::LeftFoot;
    case Limb::RightFoot: return sl::IkGoal::RightFoot;
    case Limb::LeftHand: return sl::IkGoal::LeftHand;
    case Limb::RightHand: break;
  }
  return sl::IkGoal::RightHand;
}

}  // namespace

float EnginePlatform::axis(std::string_view name) { return sl::Input::axis(name); }
bool EnginePlatform::keyHeld(int keyCode) { return sl::Input::key(keyCode); }
bool EnginePlatform::keyPressedThisFrame(int keyCode) { return sl::Input::touchKeyPressed(keyCode); }
bool EnginePlatform::pointerHeld(int button) { return sl::Input::button(button); }
bool EnginePlatform::pointerPressedThisFrame(int button) { return sl::Input::buttonPressed(button); }
sl::Vec2 EnginePlatform::pointerPosition() {
  const sl::PointerPosition p = sl::Input::pointer();
  return {p.x, p.y};
}

// Returns false when there is no render system or no frame being drawn, so the caller can tell
// that nothing reached the screen.
bool EnginePlatform::drawOverScreen(const sl::Texture& texture) {
  sl::RenderSystem* rs = sl::RenderSystem::current();
  if (!rs || !rs->drawingThisFrame()) return false;
  rs->drawScreenTexture(&texture, 0, 0, static_cast<float>(rs->width()), static_cast<float>(rs->height()));
  return true;
}

void EnginePlatform::drawMarker(sl::Vec3 centre, float radius, sl::Color color) {
  if (sl::RenderSystem* rs = sl::RenderSystem::current()) rs->drawMarkerSphere(centre, radius, color);
}

sl::Component* EnginePlatform::animatorOf(sl::Object& o) { return o.getComponent<sl::Animator>(); }

void EnginePlatform::setAnimatorEnabled(sl::Component& animator, bool on) { animator.setEnabled(on); }

bool EnginePlatform::animatorEnabled(sl::Component& animator) { return animator.isActiveAndEnabled(); }

void EnginePlatform::setAnimatorTrigger(sl::Component& animator, const std::string& name) {
  if (auto* a = sl::componentAs<sl::Animator>(&animator)) a->SetTrigger(name);
}

// Weights and targets are written together for one goal, so a call leaves no value from an earlier
// one on that limb.
void EnginePlatform::setLimbGoal(sl::Component& animator, Limb limb, sl::Vec3 position, sl::Quat rotation,
                                 float positionWeight, float rotationWeight) {
  auto* a = sl::componentAs<sl::Animator>(&animator);
  if (!a) return;
  const sl::IkGoal g = goalOf(limb);
  a->setIkPositionWeight(g, positionWeight);
  a->setIkRotationWeight(g, rotationWeight);
  a->setIkPosition(g, position);
  a->setIkRotation(g, rotation);
}

void EnginePlatform::setTextureOffset(sl::Object& o, sl::Vec2 offset) {
  if (auto* r = o.getComponent<sl::MeshRenderer>()) r->setTextureOffset(offset);
}

sl::Component* EnginePlatform::mainCamera() { return sl::Camera::main(); }

// `depth` is the distance handed to the camera along with the flipped screen point. A component
// that is not a camera gives the zero vector, which looks the same as a real point at the origin.
sl::Vec3 EnginePlatform::pointerToWorld(sl::Component& camera, sl::Vec2 pointer, float depth) {
  auto* cam = sl::componentAs<sl::Camera>(&camera);
  return cam ? cam->screenToWorld(screenPoint(pointer, depth)) : sl::Vec3{};
}

sl::Object* EnginePlatform::objectUnderPointer(sl::Component& camera, sl::Vec2 pointer) {
  auto* cam = sl::componentAs<sl::Camera>(&camera);
  if (!cam) return nullptr;
  const sl::Vec3 origin = cam->transform().position();
  // Any point along the pointer's line would do, as only the direction from the camera is used;
  // depth 1 keeps it apart from the origin.
  const sl::Vec3 through = cam->screenToWorld(screenPoint(pointer, 1));
  sl::RaycastHit hit;
  // The direction is normalized so that kPickReach measures world distance. A miss returns null,
  // which callers have to test.
  if (!sl::raycast(origin, (through - origin).normalized(), hit, kPickReach)) return nullptr;
  return hit.object();
}

sl::Component* EnginePlatform::rigidBodyOf(sl::Object& o) { return o.getComponent<sl::RigidBody>(); }

sl::Vec3 EnginePlatform::bodyPosition(sl::Component& body) {
  auto* b = sl::componentAs<sl::RigidBody>(&body);
  return b ? b->position() : sl::Vec3{};
}

void EnginePlatform::holdBody(sl::Component& body, bool held) {
  auto* b = sl::componentAs<sl::RigidBody>(&body);
  if (!b) return;
  // Stops the motion the body had when taken; with gravity off it would otherwise drift on.
  // Releasing does not touch the velocity.
  if (held) b->setVelocity({0, 0, 0});
  b->useGravity = !held;
  // Freezing rotation keeps collisions from spinning the body while it is carried. Turning it on
  // purpose goes through its transform instead.
  b->constraints = held ? sl::freeze::kRotation : 0;
}

void EnginePlatform::moveBody(sl::Component& body, sl::Vec3 position) {
  if (auto* b = sl::componentAs<sl::RigidBody>(&body)) b->movePosition(position);
}

}  // namespace cameras

/*
 * Carries out the game's platform requests by finding the engine component on an object, or the
 * engine-wide service, and forwarding the call. Components travel through the port as plain
 * sl::Component references: a lookup such as rigidBodyOf or findVehicleController hands one out,
 * and a later call casts it back to its real type. Callers therefore look up first, test for null,
 * and pass the result only to the methods meant for that kind. The class keeps no state of its
 * own.
 */
#include "play/engine_platform.h"

#include "platform/audio/sound_player.h"
#include "platform/core/engine.h"
#include "platform/input/input_state.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_world.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/quality.h"
#include "platform/render/render_system.h"
#include "platform/render/text3d.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/follow_camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace play {

namespace {
// The cast is unchecked, so a component of another type gives undefined behaviour. Pass a body
// only from rigidBodyOf, a camera only from cameraOf, and so on.
template <class T>
T& as(sl::Component& c) {
  return static_cast<T&>(c);
}
}  // namespace

// World down is negative y, whatever way the caller's object is turned.
bool EnginePlatform::raycastDown(sl::Vec3 origin, float maxLength) {
  return sl::raycast(origin, {0, -1, 0}, maxLength);
}

// Looks at this object only, not its parents; callers that start from a child collider climb the
// hierarchy themselves, as EnemyChaser does.
sl::Component* EnginePlatform::rigidBodyOf(sl::Object& o) { return o.getComponent<sl::RigidBody>(); }
float EnginePlatform::bodySpeed(sl::Component& body) { return as<sl::RigidBody>(body).speed(); }

void EnginePlatform::addRelativeForce(sl::Component& body, sl::Vec3 force, PushMode mode) {
  // A PushMode not matched below is applied as a plain force, so a newly added mode needs its own
  // line here.
  sl::ForceMode m = sl::ForceMode::Force;
  if (mode == PushMode::Acceleration) m = sl::ForceMode::Acceleration;
  if (mode == PushMode::VelocityChange) m = sl::ForceMode::VelocityChange;
  as<sl::RigidBody>(body).addRelativeForce(force, m);
}

void EnginePlatform::setKinematic(sl::Object& o, bool kinematic) {
  if (auto* body = o.getComponent<sl::RigidBody>()) body->setKinematic(kinematic);
}

void EnginePlatform::setParticles(sl::Object& o, bool play) {
  if (auto* fx = o.getComponent<sl::ParticleEffect>()) play ? fx->play() : fx->stop();
}
void EnginePlatform::setMeshRendererEnabled(sl::Object& o, bool on) {
  if (auto* r = o.getComponent<sl::MeshRenderer>()) r->setEnabled(on);
}
std::optional<sl::Color> EnginePlatform::materialColor(sl::Object& o) {
  if (auto* r = o.getComponent<sl::MeshRenderer>()) return r->materialColor();
  // An empty result tells the caller there is no renderer, which no colour value could do.
  return std::nullopt;
}
void EnginePlatform::setMaterialColor(sl::Object& o, sl::Color c) {
  if (auto* r = o.getComponent<sl::MeshRenderer>()) r->setMaterialColor(c);
}
void EnginePlatform::setAnimatorEnabled(sl::Object& o, bool on) {
  if (auto* a = o.getComponent<sl::Animator>()) a->setEnabled(on);
}
sl::Component* EnginePlatform::cameraOf(sl::Object& o) { return o.getComponent<sl::Camera>(); }
void EnginePlatform::setCameraOn(sl::Object& o, bool on) {
  if (auto* cam = o.getComponent<sl::Camera>()) cam->setEnabled(on);
}
float EnginePlatform::fieldOfView(sl::Component& camera) { return as<sl::Camera>(camera).fieldOfView; }
void EnginePlatform::setFieldOfView(sl::Component& camera, float degrees) {
  as<sl::Camera>(camera).fieldOfView = degrees;
}
void EnginePlatform::setQualityLevel(int level) { sl::QualityLevels::global().set(level); }
// Turns a world point into fractions of the screen, so callers need not know the resolution: pixel
// (640, 180) on a 1280 by 720 screen becomes (0.5, 0.25). The z from worldToScreen is passed on
// unscaled. Empty when there is no main camera.
std::optional<sl::Vec3> EnginePlatform::mainCameraScreenPoint(sl::Vec3 world) {
  sl::Camera* cam = sl::Camera::main();
  if (!cam) return std::nullopt;
  const sl::Vec3 p = cam->worldToScreen(world);
  sl::RenderSystem* rs = sl::RenderSystem::current();
  // Without a render system the size falls back to 1280 by 720, which also keeps the division
  // below defined.
  const float w = rs ? static_cast<float>(rs->width()) : 1280.0f, h = rs ? static_cast<float>(rs->height()) : 720.0f;
  return sl::Vec3{p.x / w, p.y / h, p.z};
}
void EnginePlatform::setWorldTextOpacity(sl::Object& o, float opacity) {
  if (auto* t = o.getComponent<sl::Text3D>()) {
    t->color.a = opacity;
    // Fully faded text is switched off, and any opacity above 0 switches it on again, so this call
    // overrides an enabled state set elsewhere.
    t->setEnabled(opacity > 0);
  }
}

// Takes the first one the engine finds, so a scene is expected to hold a single follow camera.
sl::Component* EnginePlatform::findFollowCamera() { return sl::engine().findFirst<sl::FollowCamera>(); }
void EnginePlatform::setFollowHeight(sl::Component& c, float height) { as<sl::FollowCamera>(c).followHeight = height; }
void EnginePlatform::setFollowDistance(sl::Component& c, float distance) {
  as<sl::FollowCamera>(c).followDistance = distance;
}
sl::Component* EnginePlatform::findVehicleController() { return sl::engine().findFirst<sl::VehicleController>(); }
sl::Component* EnginePlatform::vehicleControllerOf(sl::Object& o) { return o.getComponent<sl::VehicleController>(); }
float EnginePlatform::vehicleSpeedKmh(sl::Component& c) { return as<sl::VehicleController>(c).speed(); }
// Returns the vehicle controller itself, so chaseFov and setChaseTargetFov must cast to that type,
// not to a camera.
sl::Component* EnginePlatform::findChaseCamera() { return findVehicleController(); }
ChaseFov EnginePlatform::chaseFov(sl::Component& c) {
  auto& v = as<sl::VehicleController>(c);
  return {v.minimumFov, v.maximumFov, v.targetFov};
}
void EnginePlatform::setChaseTargetFov(sl::Component& c, float degrees) {
  as<sl::VehicleController>(c).targetFov = degrees;
}

void EnginePlatform::playEffect(const std::string& name) {
  // Sounds are dropped silently while no sound player exists, so callers need no check.
  if (auto* p = sl::SoundPlayer::Instance()) p->playEffect(name);
}
void EnginePlatform::playMusic(const std::string& name) {
  if (auto* p = sl::SoundPlayer::Instance()) p->playMusic(name);
}

// These two ask the touch-input layer, while the device versions below ask for the key itself.
// Keep the pairs apart, since callers choose between them.
bool EnginePlatform::keyHeld(int keyCode) { return sl::Input::touchKey(keyCode); }
bool EnginePlatform::keyPressedThisFrame(int keyCode) { return sl::Input::touchKeyPressed(keyCode); }
bool EnginePlatform::deviceKeyPressedThisFrame(int keyCode) { return sl::Input::keyPressed(keyCode); }
bool EnginePlatform::deviceKeyReleasedThisFrame(int keyCode) { return sl::Input::keyReleased(keyCode); }
sl::InputDevice EnginePlatform::lastInputDevice() { return sl::Input::state().lastDevice(); }
unsigned EnginePlatform::inputDeviceNotes() { return sl::Input::state().deviceNotes(); }

namespace {
// Whether the window point (y down) is on a control on or under `o`.
bool controlAt(const sl::Object& o, sl::Vec2 windowPoint) {
  // A control needs both a Selectable and a rectangle. Whether the object is active is not tested
  // here, which matters to callers asking about hidden buttons.
  if (o.getComponent<sl::ui::Selectable>())
    if (auto* r = o.getComponent<sl::ui::UiRect>(); r && r->screenRect().contains(windowPoint)) return true;
  // Children are searched even when the parent's own rectangle misses the point, since a child may
  // lie outside it.
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (controlAt(*o.child(i), windowPoint)) return true;
  return false;
}
}  // namespace

// True only in the frame the main mouse button goes down, not while it is held.
bool EnginePlatform::pointerPressedOn(sl::Object& o) {
  if (!sl::Input::buttonPressed(0)) return false;
  const sl::ui::UiSystem* ui = sl::ui::UiSystem::active();
  // The same 720 fallback height as above is used when no UI system is active.
  const float height = ui ? ui->screenSize().y : 720.0f;
  const sl::PointerPosition p = sl::Input::pointer();  // pixels, y up
  // The pointer counts y upwards and the UI rectangles downwards, so y is flipped: at height 720 a
  // pointer y of 700 becomes 20, near the top.
  return controlAt(o, {p.x, height - p.y});
}
std::string EnginePlatform::gamepadButtonName(int keyCode) { return sl::Input::state().gamepadButtonName(keyCode); }

// Empty when the mesh has no point within maxDistance; the caller picks the fallback, as AIGroup
// does by keeping its original point.
std::optional<sl::Vec3> EnginePlatform::navNearestPoint(sl::Vec3 p, float maxDistance) {
  if (auto hit = sl::NavWorld::nearestPoint(p, maxDistance)) return hit->position;
  return std::nullopt;
}
void EnginePlatform::setNavDestination(sl::Object& agent, sl::Vec3 target) {
  if (auto* a = agent.getComponent<sl::NavAgent>()) a->setDestination(target);
}
void EnginePlatform::stopNavAgent(sl::Object& agent) {
  if (auto* a = agent.getComponent<sl::NavAgent>()) a->Stop();
}

}  // namespace play

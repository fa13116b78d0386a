#pragma once
// What level play asks of the platform, gathered in one port: physics bodies
// and ray casts, renderers, particle effects, the animator and cameras, the
// graphics quality level, the vehicle controller and follow camera, the sound
// player, the touch-input layer and the level's navigation mesh. The play
// behaviours hold platform components (rigid body, cameras, the vehicle
// controller) as plain component handles and ask the port to act on them, so
// the rules here do not depend on how physics, rendering, audio, input and
// navigation are built. (The respawn pose and the selected environment go
// straight to the preference store.)
//
// The port in use is EnginePlatform (engine_platform.h) over the engine's own
// pieces unless another is installed (tests install a recording one), the
// way every game subsystem reaches the engine (flow/port.h). The base class
// does nothing and finds nothing: every step that needs a missing platform
// piece then simply does not happen, and its ray cast reports ground (so
// nothing counts as airborne without physics).
#include <optional>
#include <string>

#include "flow/port.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/input/input_state.h"

namespace sl {
class Collider;
}

namespace play {

// How a push along a body's own axes is applied.
enum class PushMode {
  Force,           // continuous force over the step, depends on mass
  Acceleration,    // continuous acceleration over the step, mass ignored
  VelocityChange,  // instant change of velocity, mass ignored
};

// Field-of-view settings of the vehicle controller's chase camera.
struct ChaseFov {
  float minimum = 60;
  float maximum = 60;
  float target = 60;
};

class Platform : public flow::Port<Platform> {
 public:
  // ---- physics --------------------------------------------------------
  // The scene object of the other side of a trigger contact.
  virtual sl::Object* colliderObject(sl::Collider& other);
  // True when a ray from `origin` straight down (world down) hits a solid
  // collider within `maxLength`. The body the ray starts in is never hit.
  virtual bool raycastDown(sl::Vec3 origin, float maxLength) { return true; }
  virtual sl::Component* rigidBodyOf(sl::Object& o) { return nullptr; }
  virtual float bodySpeed(sl::Component& body) { return 0; }  // world units per second
  virtual void addRelativeForce(sl::Component& body, sl::Vec3 force, PushMode mode) {}
  // The kinematic flag of the rigid body on an object.
  virtual void setKinematic(sl::Object& o, bool kinematic) {}

  // ---- rendering ------------------------------------------------------
  // Play (true) or stop (false) the particle effect on an object.
  virtual void setParticles(sl::Object& o, bool play) {}
  virtual void setMeshRendererEnabled(sl::Object& o, bool on) {}
  // The own material colour of the object's renderer (none without one).
  virtual std::optional<sl::Color> materialColor(sl::Object& o) { return std::nullopt; }
  virtual void setMaterialColor(sl::Object& o, sl::Color c) {}
  virtual void setAnimatorEnabled(sl::Object& o, bool on) {}
  virtual sl::Component* cameraOf(sl::Object& o) { return nullptr; }
  // Switch the camera on an object on or off.
  virtual void setCameraOn(sl::Object& o, bool on) {}
  virtual float fieldOfView(sl::Component& camera) { return 60; }
  virtual void setFieldOfView(sl::Component& camera, float degrees) {}
  // The engine's graphics quality level by index.
  virtual void setQualityLevel(int level) {}
  // Where a world point shows on the screen through the main camera: x, y
  // as fractions of the screen from its top-left corner, z the distance in
  // front of the camera (negative behind it). None without a main camera.
  virtual std::optional<sl::Vec3> mainCameraScreenPoint(sl::Vec3 world) { return std::nullopt; }
  // The opacity (0..1) of the 3D text on an object.
  virtual void setWorldTextOpacity(sl::Object& o, float opacity) {}

  // ---- vehicle package ------------------------------------------------
  virtual sl::Component* findFollowCamera() { return nullptr; }
  virtual void setFollowHeight(sl::Component& followCamera, float height) {}
  virtual void setFollowDistance(sl::Component& followCamera, float distance) {}
  virtual sl::Component* findVehicleController() { return nullptr; }
  virtual sl::Component* vehicleControllerOf(sl::Object& o) { return nullptr; }
  virtual float vehicleSpeedKmh(sl::Component& controller) { return 0; }
  virtual sl::Component* findChaseCamera() { return nullptr; }
  virtual ChaseFov chaseFov(sl::Component& chaseCamera) { return {}; }
  virtual void setChaseTargetFov(sl::Component& chaseCamera, float degrees) {}

  // ---- audio, input, navigation ---------------------------------------------
  // The sound player: a named effect once; named music, looping.
  virtual void playEffect(const std::string& name) {}
  virtual void playMusic(const std::string& name) {}
  // Keys of the touch-input layer (the on-screen buttons press them).
  virtual bool keyHeld(int keyCode) { return false; }
  virtual bool keyPressedThisFrame(int keyCode) { return false; }
  // Keys of the keyboard and the gamepad only (not the on-screen buttons).
  virtual bool deviceKeyPressedThisFrame(int keyCode) { return false; }
  virtual bool deviceKeyReleasedThisFrame(int keyCode) { return false; }
  // The kind of device the player used last, and a count that changes with
  // every key press, gamepad input or touch.
  virtual sl::InputDevice lastInputDevice() { return sl::InputDevice::Unknown; }
  virtual unsigned inputDeviceNotes() { return 0; }
  // The mouse's first button went down this frame over a button (a control
  // of the UI) on or under `o`, shown or not.
  virtual bool pointerPressedOn(sl::Object& o) { return false; }
  // The gamepad button that presses a key ("A"), empty when none does.
  virtual std::string gamepadButtonName(int keyCode) { return {}; }
  // The nearest point of the navigation mesh within `maxDistance`.
  virtual std::optional<sl::Vec3> navNearestPoint(sl::Vec3 p, float maxDistance) { return std::nullopt; }
  // Sends a navigation agent on the object towards `target`.
  virtual void setNavDestination(sl::Object& agent, sl::Vec3 target) {}
  virtual void stopNavAgent(sl::Object& agent) {}
};

// Short form.
inline Platform& platform() { return Platform::get(); }

}  // namespace play

// The engine's port (platform_port.cpp).
template <>
play::Platform& flow::Port<play::Platform>::enginePort();

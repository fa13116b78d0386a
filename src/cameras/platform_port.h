#pragma once
// What the cameras, fades and props ask of the platform, in one port: the
// pointer, keys and named axes; drawing over the screen and placement
// markers in the drawing pass; the animators, texture scrolling and limb
// goals of the props; and, for the desktop drag tool, the cameras' screen
// points, the ray under the pointer and moving a rigid body. The port in use
// is EnginePlatform (engine_platform.h) over the engine's own pieces unless
// another is installed, the way every game subsystem reaches the engine
// (flow/port.h). Components are held as plain component handles; the base
// class does nothing and finds nothing.
#include <string>
#include <string_view>

#include "flow/port.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sl {
class Texture;
}

namespace cameras {

// A limb of a rider rig.
enum class Limb { LeftFoot, RightFoot, LeftHand, RightHand };

class Platform : public flow::Port<Platform> {
 public:
  // ---- input ----------------------------------------------------------
  // A named axis ("Mouse X", "Horizontal", ...).
  virtual float axis(std::string_view name) { return 0; }
  virtual bool keyHeld(int keyCode) { return false; }
  // Pressed this frame, on the keyboard or the touch-input layer.
  virtual bool keyPressedThisFrame(int keyCode) { return false; }
  virtual bool pointerHeld(int button) { return false; }
  virtual bool pointerPressedThisFrame(int button) { return false; }
  // In screen pixels from the bottom-left corner, y up.
  virtual sl::Vec2 pointerPosition() { return {}; }

  // ---- the drawing pass -------------------------------------------------
  // Stretches the texture over the whole screen; false when nothing is drawn
  // this frame (no rendering, or a headless frame nobody looks at).
  virtual bool drawOverScreen(const sl::Texture& texture) { return false; }
  // A placement marker, shown only by cameras with their debug view on.
  virtual void drawMarker(sl::Vec3 centre, float radius, sl::Color color) {}

  // ---- animators and renderers ----------------------------------------
  virtual sl::Component* animatorOf(sl::Object& o) { return nullptr; }
  virtual void setAnimatorEnabled(sl::Component& animator, bool on) {}
  virtual bool animatorEnabled(sl::Component& animator) { return false; }
  virtual void setAnimatorTrigger(sl::Component& animator, const std::string& name) {}
  // A goal for one limb of the animator's rig, for this frame's solve.
  virtual void setLimbGoal(sl::Component& animator, Limb limb, sl::Vec3 position, sl::Quat rotation,
                           float positionWeight, float rotationWeight) {}
  // The main texture offset of the object's own renderer.
  virtual void setTextureOffset(sl::Object& o, sl::Vec2 offset) {}

  // ---- cameras and bodies (the drag tool) ---------------------------------
  // The enabled camera of the object tagged "MainCamera".
  virtual sl::Component* mainCamera() { return nullptr; }
  // The world point at `depth` along the camera's view through a pointer
  // position (pixels from the bottom-left).
  virtual sl::Vec3 pointerToWorld(sl::Component& camera, sl::Vec2 pointer, float depth) { return {}; }
  // The object whose collider the ray from the camera through the pointer hits first.
  virtual sl::Object* objectUnderPointer(sl::Component& camera, sl::Vec2 pointer) { return nullptr; }
  virtual sl::Component* rigidBodyOf(sl::Object& o) { return nullptr; }
  virtual sl::Vec3 bodyPosition(sl::Component& body) { return {}; }
  // Held: still, weightless, its rotation frozen; let go: gravity and freedom back.
  virtual void holdBody(sl::Component& body, bool held) {}
  virtual void moveBody(sl::Component& body, sl::Vec3 position) {}
};

// Short form.
inline Platform& platform() { return Platform::get(); }

}  // namespace cameras

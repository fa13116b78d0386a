#pragma once
// The cameras port over the engine's own pieces: the input state, the render
// system's drawing pass, the animator, mesh renderer, camera and rigid body
// components and the physics ray cast. Each step on an object acts on the
// component of that object and does nothing when the object has none. It is
// the port in use unless another is installed.
#include "cameras/platform_port.h"

namespace cameras {

class EnginePlatform : public Platform {
 public:
  float axis(std::string_view name) override;
  bool keyHeld(int keyCode) override;
  bool keyPressedThisFrame(int keyCode) override;
  bool pointerHeld(int button) override;
  bool pointerPressedThisFrame(int button) override;
  sl::Vec2 pointerPosition() override;

  bool drawOverScreen(const sl::Texture& texture) override;
  void drawMarker(sl::Vec3 centre, float radius, sl::Color color) override;

  sl::Component* animatorOf(sl::Object& o) override;
  void setAnimatorEnabled(sl::Component& animator, bool on) override;
  bool animatorEnabled(sl::Component& animator) override;
  void setAnimatorTrigger(sl::Component& animator, const std::string& name) override;
  void setLimbGoal(sl::Component& animator, Limb limb, sl::Vec3 position, sl::Quat rotation, float positionWeight,
                   float rotationWeight) override;
  void setTextureOffset(sl::Object& o, sl::Vec2 offset) override;

  sl::Component* mainCamera() override;
  sl::Vec3 pointerToWorld(sl::Component& camera, sl::Vec2 pointer, float depth) override;
  sl::Object* objectUnderPointer(sl::Component& camera, sl::Vec2 pointer) override;
  sl::Component* rigidBodyOf(sl::Object& o) override;
  sl::Vec3 bodyPosition(sl::Component& body) override;
  void holdBody(sl::Component& body, bool held) override;
  void moveBody(sl::Component& body, sl::Vec3 position) override;
};

}  // namespace cameras

#pragma once
// The level-play port over the engine's own platform pieces: physics bodies
// and ray casts, mesh renderers, particle effects, the animator and cameras,
// the graphics quality levels, the vehicle controller (whose chase-camera view
// it also keeps) and follow camera, the sound player, the touch-input layer
// and the level's navigation mesh. Each step on an object acts on the
// component of that object and does nothing when the object has none. It is
// the port in use unless another is installed.
#include "play/platform_port.h"

namespace play {

class EnginePlatform : public Platform {
 public:
  bool raycastDown(sl::Vec3 origin, float maxLength) override;
  sl::Component* rigidBodyOf(sl::Object& o) override;
  float bodySpeed(sl::Component& body) override;
  void addRelativeForce(sl::Component& body, sl::Vec3 force, PushMode mode) override;
  void setKinematic(sl::Object& o, bool kinematic) override;

  void setParticles(sl::Object& o, bool play) override;
  void setMeshRendererEnabled(sl::Object& o, bool on) override;
  std::optional<sl::Color> materialColor(sl::Object& o) override;
  void setMaterialColor(sl::Object& o, sl::Color c) override;
  void setAnimatorEnabled(sl::Object& o, bool on) override;
  sl::Component* cameraOf(sl::Object& o) override;
  void setCameraOn(sl::Object& o, bool on) override;
  float fieldOfView(sl::Component& camera) override;
  void setFieldOfView(sl::Component& camera, float degrees) override;
  void setQualityLevel(int level) override;
  std::optional<sl::Vec3> mainCameraScreenPoint(sl::Vec3 world) override;
  void setWorldTextOpacity(sl::Object& o, float opacity) override;

  sl::Component* findFollowCamera() override;
  void setFollowHeight(sl::Component& followCamera, float height) override;
  void setFollowDistance(sl::Component& followCamera, float distance) override;
  sl::Component* findVehicleController() override;
  sl::Component* vehicleControllerOf(sl::Object& o) override;
  float vehicleSpeedKmh(sl::Component& controller) override;
  // The chase camera's view lives on the vehicle controller.
  sl::Component* findChaseCamera() override;
  ChaseFov chaseFov(sl::Component& chaseCamera) override;
  void setChaseTargetFov(sl::Component& chaseCamera, float degrees) override;

  void playEffect(const std::string& name) override;
  void playMusic(const std::string& name) override;
  bool keyHeld(int keyCode) override;
  bool keyPressedThisFrame(int keyCode) override;
  bool deviceKeyPressedThisFrame(int keyCode) override;
  bool deviceKeyReleasedThisFrame(int keyCode) override;
  sl::InputDevice lastInputDevice() override;
  unsigned inputDeviceNotes() override;
  bool pointerPressedOn(sl::Object& o) override;
  std::string gamepadButtonName(int keyCode) override;
  std::optional<sl::Vec3> navNearestPoint(sl::Vec3 p, float maxDistance) override;
  void setNavDestination(sl::Object& agent, sl::Vec3 target) override;
  void stopNavAgent(sl::Object& agent) override;
};

}  // namespace play

#pragma once
// The player's car: a raycast car on the RigidBody of its object. With no
// input source set it drives from the player's keys, axes and on-screen
// driving controls (PlayerDrivingInput) added to whatever game code writes
// into `input`, but only while the scene's driving controls are shown (a
// scene that hides them takes the player's hands off the car); a source
// that is set (the autopilot) fills `input` alone.
// It reports its speed in km/h and keeps the chase camera's field of view,
// which eases towards a target that game code sets between a minimum and a
// maximum; a ChaseCameraView on a camera shows it.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/math.h"
#include "platform/vehicle/wheel_contact.h"

class btRigidBody;

namespace sl {

template <class T> class TypeBuilder;
class RigidBody;

namespace vehicle {
class DrivingControls;
class RaycastCar;
struct CarTuning;
}

// What the driver asks for: written each step by the input source (when one
// is set) or by whoever drives.
struct DrivingInput {
  float throttle = 0;  // -1 .. 1
  float steer = 0;     // -1 left .. 1 right
  float brake = 0;     // 0 .. 1
  bool handbrake = false;
  bool flipBack = false;  // put the car back on its wheels (taken once)
};

// Something other than the player that drives: it fills the driver's input
// every physics step. It should leave `flipBack` set when it finds it set
// (the flip key is read each frame), or clear it on purpose.
class DrivingInputSource {
 public:
  virtual ~DrivingInputSource() = default;
  virtual void read(DrivingInput& in) = 0;
};

class VehicleController : public Behaviour {
 public:
  // Layout: four wheels at (±halfTrack, wheelHeight, ±halfBase) of the chassis.
  float halfTrack = 0.9f;
  float wheelHeight = -0.3f;
  float halfBase = 1.4f;
  float wheelRadius = 0.4f;
  // Suspension and grip.
  float suspensionRestLength = 0.6f;
  float suspensionStiffness = 20;
  float compressionDamping = 4.4f;
  float relaxationDamping = 2.3f;
  float suspensionTravel = 0.5f;
  float frictionSlip = 10.5f;
  float maxSuspensionForce = 12000;
  float rollInfluence = 0.1f;
  float antiRoll = 8000;
  // Engine, brakes and steering.
  float engineForce = 3000;
  float reverseForce = 900;
  float brakeForce = 3000;      // newtons per wheel
  float handbrakeForce = 6000;
  float rollingBrake = 100;
  float gripRelaxation = 0.09f;  // seconds
  float maxSteerAngle = 30;
  float highSpeedSteerAngle = 8;
  float highSpeed = 120;
  float maxSpeed = 130;  // km/h
  bool canControl = true;
  // Chase camera field of view (degrees).
  float minimumFov = 55;
  float maximumFov = 75;
  float targetFov = 60;
  float fovEasing = 3;  // share of the gap closed per second
  float fov = 60;       // current value, eased each frame
  // Key (by key code, through the touch-input layer) that puts a flipped car
  // back on its wheels: R.
  int flipBackKey = 114;

  DrivingInput input;
  Ref<vehicle::DrivingControls> controls;  // found in the scene when not set

  VehicleController();
  ~VehicleController() override;

  // Speed of the chassis in km/h (3.6 × its speed in m/s).
  float speed() const;
  float forwardSpeedKmh() const;
  bool upsideDown() const;
  int wheelsOnGround() const;
  // The wheels' contacts after the last physics step (none before the car is built).
  int wheelCount() const;
  vehicle::WheelContact wheelContact(int i) const;
  // What drove the car in the last physics step (the player's or the input
  // source's, after the controls' rules); zero while it cannot be controlled.
  const DrivingInput& appliedInput() const { return applied_; }
  // Puts the car upright where it is, facing its heading.
  void FlipBack();
  // Puts it at a pose with no velocity and the suspension at rest.
  void placeAt(Vec3 position, Quat rotation);
  vehicle::RaycastCar* car() { return car_.get(); }

  // One source for every controller; null (the start) means the player.
  static void setInputSource(DrivingInputSource* s);
  static DrivingInputSource* inputSource();

  void onFirstFrame() override;
  void onPhysicsStep() override;
  void onFrame() override;
  void onDisable() override;

  static void describe(TypeBuilder<VehicleController>& t);

 private:
  bool ensureCar();
  vehicle::CarTuning tuning() const;
  std::unique_ptr<vehicle::RaycastCar> car_;
  const btRigidBody* builtFor_ = nullptr;
  Ref<RigidBody> body_;
  bool warned_ = false;
  DrivingInput applied_;
};

}  // namespace sl

#pragma once
// A raycast car on a chassis rigid body: wheels that cast rays down for
// their suspension, engine force on the driving wheels, brakes, speed-
// sensitive steering, a handbrake on the rear wheels and anti-roll bars.
// The scene's VehicleController drives one of these; the benchmark uses it
// bare.
#include <memory>
#include <vector>

#include "platform/physics/physics_world.h"
#include "platform/vehicle/wheel_contact.h"

class btDynamicsWorld;
class btRaycastVehicle;
class btVehicleRaycaster;

namespace sl::physics {
class NearbyRays;
}

namespace sl::vehicle {

struct WheelSpec {
  Vec3 connection{};     // in the chassis' own space
  float radius = 0.4f;
  bool steers = false;
  bool drives = false;
  bool handbrake = false;  // the handbrake locks this wheel
};

struct CarTuning {
  std::vector<WheelSpec> wheels;
  float suspensionRestLength = 0.6f;
  float suspensionStiffness = 20;    // per kg of chassis
  float compressionDamping = 4.4f;
  float relaxationDamping = 2.3f;
  float suspensionTravel = 0.5f;     // metres
  float frictionSlip = 10.5f;
  float maxSuspensionForce = 12000;  // newtons
  float rollInfluence = 0.1f;
  float engineForce = 3000;          // newtons per driving wheel
  float reverseForce = 900;          // newtons per driving wheel
  float brakeForce = 3000;           // newtons per wheel
  float rollingBrake = 100;          // newtons per wheel while coasting
  float handbrakeForce = 6000;       // newtons per handbrake wheel
  float gripRelaxation = 0.09f;      // seconds for sideways slip to fall to 1/e
  float maxSteerAngle = 30;          // degrees at rest
  float highSpeedSteerAngle = 8;     // degrees at highSpeed and above
  float highSpeed = 120;             // km/h
  float maxSpeed = 130;              // km/h; no engine force above it
  float antiRoll = 8000;             // newtons per metre of compression difference

  // Four wheels at (±halfTrack, height, ±halfBase): front steers, rear drives.
  static CarTuning fourWheels(float halfTrack, float height, float halfBase, float radius);
};

// What the driver asks for this step.
struct DriveInput {
  float throttle = 0;  // -1 (reverse / brake) .. 1 (forward)
  float steer = 0;     // -1 left .. 1 right
  float brake = 0;     // 0 .. 1
  bool handbrake = false;
};

class RaycastCar {
 public:
  RaycastCar(physics::PhysicsWorld& world, btRigidBody* chassis, const CarTuning& tuning);
  // The same car in a Bullet world of the caller's own (its wheel rays use
  // the broad-phase groups of physics::group).
  RaycastCar(btDynamicsWorld& world, btRigidBody* chassis, const CarTuning& tuning);
  ~RaycastCar();
  RaycastCar(const RaycastCar&) = delete;
  RaycastCar& operator=(const RaycastCar&) = delete;

  // Sets engine force, brakes and steering, casts the wheel rays and applies
  // suspension, grip and anti-roll for the coming simulation step of `dt`.
  // Call once before every step. (The car is not an action of the world, so
  // a chassis that goes away can never be reached from inside a step.)
  void drive(const DriveInput& in, float dt);

  float speedMs() const;        // length of the chassis velocity
  float speedKmh() const { return speedMs() * 3.6f; }
  float forwardSpeedMs() const;  // along the chassis forward axis; negative backwards
  int wheelsOnGround() const;
  bool upsideDown(float upLimit = 0.3f) const;
  float steerAngle() const { return steerAngle_; }  // radians, last applied
  int wheelCount() const;
  // The wheel's contact after the last step (no contact for an index out of range).
  WheelContact wheelContact(int i) const;

  // Puts the car upright where it is (lifted by `lift` metres), facing its
  // current heading, with no velocity.
  void putBackOnWheels(float lift = 1.0f);
  // Puts the chassis at a pose with no velocity and the suspension at rest.
  void teleport(const physics::Pose& pose);
  void resetSuspension();

  const CarTuning& tuning() const { return tuning_; }
  btRaycastVehicle& bullet() { return *vehicle_; }
  btRigidBody& chassis() { return *chassis_; }

 private:
  btDynamicsWorld& world_;
  btRigidBody* chassis_;
  CarTuning tuning_;
  // The wheel rays of a step share one walk of the broad phase: the leaves
  // within `reach_` of the chassis.
  std::unique_ptr<physics::NearbyRays> nearby_;
  float reach_ = 0;
  std::unique_ptr<btVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  float steerAngle_ = 0;
};

}  // namespace sl::vehicle

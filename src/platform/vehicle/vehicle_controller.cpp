/*
 * Ties a RaycastCar to a scene object: builds it on the object's RigidBody, feeds it the driver's
 * input and eases the chase view. onFrame() notices the flip key and leaves a flag in `input`;
 * onPhysicsStep() takes that flag, settles who is driving and calls drive() once per step.
 * Stepping, flipping and placing go through ensureCar() first, because the chassis can change or
 * vanish; the plain queries do not, and answer with zeros or an empty contact while there is no
 * car.
 */
#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/input/input_state.h"
#include "platform/physics/physics_system.h"
#include "platform/vehicle/driving_controls.h"
#include "platform/vehicle/player_driving_input.h"
#include "platform/vehicle/raycast_car.h"

namespace sl {

namespace {
// One source for all controllers, and not owned: whoever sets it has to set null before destroying
// it.
DrivingInputSource* g_source = nullptr;
}

void VehicleController::setInputSource(DrivingInputSource* s) { g_source = s; }
DrivingInputSource* VehicleController::inputSource() { return g_source; }

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

// The car copies this result when it is built, so later changes to the fields wait for the next
// build, for example after switching the component off and on.
vehicle::CarTuning VehicleController::tuning() const {
  vehicle::CarTuning t = vehicle::CarTuning::fourWheels(halfTrack, wheelHeight, halfBase, wheelRadius);
  t.suspensionRestLength = suspensionRestLength;
  t.suspensionStiffness = suspensionStiffness;
  t.compressionDamping = compressionDamping;
  t.relaxationDamping = relaxationDamping;
  t.suspensionTravel = suspensionTravel;
  t.frictionSlip = frictionSlip;
  t.maxSuspensionForce = maxSuspensionForce;
  t.rollInfluence = rollInfluence;
  t.antiRoll = antiRoll;
  t.engineForce = engineForce;
  t.reverseForce = reverseForce;
  t.brakeForce = brakeForce;
  t.handbrakeForce = handbrakeForce;
  t.rollingBrake = rollingBrake;
  // Grip divides by this time, so zero or a negative value is replaced by the default.
  t.gripRelaxation = gripRelaxation > 0 ? gripRelaxation : 0.09f;
  t.maxSteerAngle = maxSteerAngle;
  t.highSpeedSteerAngle = highSpeedSteerAngle;
  t.highSpeed = highSpeed;
  t.maxSpeed = maxSpeed;
  return t;
}

// Returns whether there is a car to work with, building one if needed. Without a body or physics
// system it drops the old car and logs the first failure only, since the physics step asks again
// each time.
bool VehicleController::ensureCar() {
  if (!body_) body_.reset(object().getComponent<RigidBody>());
  PhysicsSystem* physics = PhysicsSystem::current();
  btRigidBody* chassis = body_ && physics ? body_->bullet() : nullptr;
  if (!chassis) {
    car_.reset();
    builtFor_ = nullptr;
    if (!warned_) Log::error("VehicleController " + object().name() + ": needs a RigidBody and a physics system");
    warned_ = true;
    return false;
  }
  // A different Bullet body means the old car points at a chassis that may be gone, so it is
  // replaced.
  if (chassis != builtFor_ || !car_) {
    car_ = std::make_unique<vehicle::RaycastCar>(physics->world(), chassis, tuning());
    builtFor_ = chassis;
  }
  return true;
}

void VehicleController::onFirstFrame() {
  // Found hidden too: a scene may hide its controls before the car's first frame.
  if (!controls) controls.reset(Engine::current().findFirst<vehicle::DrivingControls>(true));
  ensureCar();
}

// Without control `drive` stays at zero, so the car coasts under its rolling brake, and a pending
// flip waits until control returns.
void VehicleController::onPhysicsStep() {
  if (!ensureCar()) return;
  vehicle::DriveInput drive;
  if (canControl) {
    if (g_source) {
      // The source writes straight into `input`, so a field it does not set keeps its value from
      // the step before.
      g_source->read(input);
      drive = {input.throttle, input.steer, input.brake, input.handbrake};
    } else if (controls && !controls->isActiveAndEnabled()) {
      // The scene hides its driving controls while the player has no hands
      // on the car (the countdown, a panel over the road): the keys and
      // axes wait with them. Game code's own input still drives.
      drive = {input.throttle, input.steer, input.brake, input.handbrake};
    } else {
      // The player's keys, axes and on-screen buttons, on top of whatever
      // game code wrote into `input`.
      PlayerDrivingInput player;
      if (controls) player.controls = controls.get();
      // Read into a separate value so that `input` keeps only what game code wrote and the
      // player's share is not carried into the next step.
      DrivingInput p;
      player.read(p);
      // Game code's 0.5 plus a full key makes 1.5, held at 1. Brakes take the stronger of the two
      // instead.
      drive.throttle = std::clamp(input.throttle + p.throttle, -1.0f, 1.0f);
      drive.steer = std::clamp(input.steer + p.steer, -1.0f, 1.0f);
      drive.brake = std::max(input.brake, p.brake);
      drive.handbrake = input.handbrake || p.handbrake;
    }
    // Flipping comes before drive(), so the wheel rays start from the righted pose. The flag is
    // cleared even when FlipBack() refuses, so a press on an upright car is not saved up.
    if (input.flipBack) {
      input.flipBack = false;
      FlipBack();
    }
  }
  applied_ = {drive.throttle, drive.steer, drive.brake, drive.handbrake, false};
  // The wheels, suspension and tyres are the physics of the car: counted so.
  Engine& engine = Engine::current();
  // Remembers the category that was being counted, to be restored after the drive.
  const FrameCost was = engine.countCostIn(FrameCost::Physics);
  car_->drive(drive, engine.time().stepLength);
  engine.countCostIn(was);
}

void VehicleController::onFrame() {
  // The flip key is read once a frame, where "went down" holds, and taken at
  // the next physics step.
  if (canControl && Input::touchKeyPressed(flipBackKey)) input.flipBack = true;
  float dt = Engine::current().time().frameDelta;
  // The target may go 15 degrees above the larger limit: limits of 60 and 75 allow 60 to 90. min
  // and max keep the range valid if the two are swapped.
  float target = std::clamp(targetFov, std::min(minimumFov, maximumFov), std::max(minimumFov, maximumFov) + 15);
  fov += (target - fov) * std::clamp(dt * fovEasing, 0.0f, 1.0f);
}

// Drops the car but not the body; the next ensureCar() builds a new one from the current fields.
void VehicleController::onDisable() {
  car_.reset();
  builtFor_ = nullptr;
}

// Length of the whole velocity, so falling and sliding count; forwardSpeedKmh() is signed and sees
// only the forward part.
float VehicleController::speed() const { return car_ ? car_->speedKmh() : 0.0f; }
float VehicleController::forwardSpeedKmh() const { return car_ ? car_->forwardSpeedMs() * 3.6f : 0.0f; }
bool VehicleController::upsideDown() const { return car_ && car_->upsideDown(0.5f); }
int VehicleController::wheelsOnGround() const { return car_ ? car_->wheelsOnGround() : 0; }
int VehicleController::wheelCount() const { return car_ ? car_->wheelCount() : 0; }
vehicle::WheelContact VehicleController::wheelContact(int i) const {
  return car_ ? car_->wheelContact(i) : vehicle::WheelContact{};
}

// The limit 0.5 means tilted by more than 60 degrees, a lower bar than the car's own default of
// 0.3.
void VehicleController::FlipBack() {
  // Only a car that is on its side or roof and nearly still is righted.
  if (!ensureCar() || !car_->upsideDown(0.5f) || car_->speedKmh() > 15) return;
  car_->putBackOnWheels();
  // The car moved the chassis directly in Bullet, so the RigidBody component is given the
  // resulting pose as well.
  const btTransform& xf = car_->chassis().getWorldTransform();
  body_->teleport(physics::fromBt(xf.getOrigin()), physics::fromBt(xf.getRotation()));
}

// Without a car only the object's transform is moved. With one, the car's teleport() comes after
// the body's, to clear the velocity and reset the suspension at the new place.
void VehicleController::placeAt(Vec3 position, Quat rotation) {
  if (!ensureCar()) {
    transform().setPositionAndRotation(position, rotation);
    return;
  }
  body_->teleport(position, rotation);
  car_->teleport({position, rotation});
}

// Shape, suspension and force fields count from the next car build; canControl, the view fields,
// flipBackKey and controls are read as the game runs.
void VehicleController::describe(TypeBuilder<VehicleController>& t) {
  t.field("halfTrack", &VehicleController::halfTrack)
      .field("wheelHeight", &VehicleController::wheelHeight)
      .field("halfBase", &VehicleController::halfBase)
      .field("wheelRadius", &VehicleController::wheelRadius)
      .field("suspensionRestLength", &VehicleController::suspensionRestLength)
      .field("suspensionStiffness", &VehicleController::suspensionStiffness)
      .field("compressionDamping", &VehicleController::compressionDamping)
      .field("relaxationDamping", &VehicleController::relaxationDamping)
      .field("suspensionTravel", &VehicleController::suspensionTravel)
      .field("frictionSlip", &VehicleController::frictionSlip)
      .field("maxSuspensionForce", &VehicleController::maxSuspensionForce)
      .field("rollInfluence", &VehicleController::rollInfluence)
      .field("antiRoll", &VehicleController::antiRoll)
      .field("engineForce", &VehicleController::engineForce)
      .field("reverseForce", &VehicleController::reverseForce)
      .field("brakeForce", &VehicleController::brakeForce)
      .field("handbrakeForce", &VehicleController::handbrakeForce)
      .field("rollingBrake", &VehicleController::rollingBrake)
      .field("gripRelaxation", &VehicleController::gripRelaxation)
      .field("maxSteerAngle", &VehicleController::maxSteerAngle)
      .field("highSpeedSteerAngle", &VehicleController::highSpeedSteerAngle)
      .field("highSpeed", &VehicleController::highSpeed)
      .field("maxSpeed", &VehicleController::maxSpeed)
      .field("canControl", &VehicleController::canControl)
      .field("minimumFov", &VehicleController::minimumFov)
      .field("maximumFov", &VehicleController::maximumFov)
      .field("targetFov", &VehicleController::targetFov)
      .field("fovEasing", &VehicleController::fovEasing)
      .field("fov", &VehicleController::fov)
      .field("flipBackKey", &VehicleController::flipBackKey)
      .field("controls", &VehicleController::controls)
      .op("FlipBack", &VehicleController::FlipBack);
}

}  // namespace sl

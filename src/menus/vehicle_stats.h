#pragma once
// The showroom's three bars for a vehicle (speed, acceleration, handling,
// each 0..1), computed from the handling values of its template: the
// chassis mass and the car controller's engine, top speed, tyre grip and
// steering. The ranges below span the game's vehicles from a slow, heavy
// truck to a light bike, so the bars tell them apart.
#include <optional>
#include <string>

#include "platform/core/type_registry.h"

namespace menus {

struct VehicleHandling {
  float mass = 0;                 // kg
  float engineForce = 0;          // newtons per driving wheel
  float maxSpeed = 0;             // km/h
  float frictionSlip = 0;         // tyre grip
  float gripRelaxation = 0;       // seconds for a slide to settle
  float highSpeedSteerAngle = 0;  // degrees of steering at speed
};

struct VehicleBars {
  float speed = 0, acceleration = 0, handling = 0;
  float overall() const { return (speed + acceleration + handling) / 3; }
};

// The car controller drives the two rear wheels of its four.
inline constexpr int kDrivenWheels = 2;

// Speed from the top speed; acceleration from the engine's push per kg;
// handling from the steering left at speed, the tyre grip and how quickly a
// slide settles. Values outside the ranges fill a bar or leave it empty.
VehicleBars barsFor(const VehicleHandling& h);

// The handling values of a vehicle template (one object in the content
// format): its RigidBody's mass and its VehicleController's fields. A field
// the template leaves out takes the component's initial value, read from the
// type registry. Empty, with the reason in `error`, when the template has no
// RigidBody or no VehicleController.
std::optional<VehicleHandling> handlingOf(const sl::Json& vehicleTemplate, std::string* error = nullptr);

}  // namespace menus

#pragma once
// A 1200 kg box car with a VehicleController on a ground plane, in an engine
// with physics. TearDown() drops both, so a case may build a fresh engine
// (and car) within itself.
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/content.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/vehicle/vehicle_controller.h"

namespace sl::test {

inline const char* kCar = R"({
  "name": "Car", "tag": "Player",
  "transform": {"position": [0, 1.3, 0]},
  "components": [
    {"type": "RigidBody", "mass": 1200, "drag": 0.1, "angularDrag": 0.1},
    {"type": "BoxCollider", "size": [2, 1, 4]},
    {"type": "VehicleController", "engineForce": 3000, "maxSpeed": 130}
  ]})";

// A car laid out as the shipped ones are: no linear drag, its box lower than
// its centre and the wheels under the box's ends.
inline const char* kRoadCar = R"({
  "name": "Car", "tag": "Player",
  "transform": {"position": [0, 0.8, 0]},
  "components": [
    {"type": "RigidBody", "mass": 1200, "drag": 0.0, "angularDrag": 0.4, "friction": 0.6},
    {"type": "BoxCollider", "size": [1.8, 0.9, 4.2], "center": [0, 0.1, 0]},
    {"type": "VehicleController", "halfTrack": 0.85, "wheelHeight": 0.14, "halfBase": 1.3, "wheelRadius": 0.36,
     "engineForce": 3200, "maxSpeed": 126, "maxSteerAngle": 32, "highSpeedSteerAngle": 9}
  ]})";

struct CarOnGround : ::testing::Test {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::unique_ptr<PhysicsSystem> physics = std::make_unique<PhysicsSystem>(*engine);
  Object* car = nullptr;
  VehicleController* vc = nullptr;

  void TearDown() override {
    physics.reset();
    engine.reset();
  }
  // The ground and the car from its template (vehicle types registered).
  void build(const char* json = kCar) {
    engine->content().put("vehicles/car", Json::parse(json));
    engine->createObject("Ground")->addComponent<PlaneCollider>();
    car = engine->instantiate(TemplateRef{"vehicles/car"});
    ASSERT_NE(car, nullptr);
    vc = car->getComponent<VehicleController>();
    ASSERT_NE(vc, nullptr);
  }
  void seconds(double s) { engine->runSeconds(s, 1.0 / 60); }
  Vec3 pos() const { return car->transform().position(); }
};

}  // namespace sl::test

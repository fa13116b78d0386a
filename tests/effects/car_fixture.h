/*
 * Builds a small world for each test and offers helpers to step it and read it. SetUp registers
 * the component types, stores the car's template as content, creates the ground and the camera,
 * then instantiates the car and looks up its components. The tests write controls to vc, let time
 * pass through seconds() and read the results through particles(), marks() and maxSkid(). TearDown
 * ends the physics before the engine it was built on.
 */
#pragma once
// A car with its effects and sounds on a ground plane, and a main camera
// that shakes, in an engine with physics (no rendering: particles, marks
// and the shake are read from their components).
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "effects/car_effects.h"
#include "effects/car_sounds.h"
#include "effects/effects_types.h"
#include "platform/core/content.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/camera_shake.h"
#include "platform/render/ground_marks.h"
#include "platform/render/particle_effect.h"
#include "platform/render/render_types.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_types.h"

namespace effects::test {

// The effect references are paths from the root, so they hold only while the object is named Car.
// The emitters have rate 0, so the particles the tests count are those asked for by code.
inline const char* kCar = R"({
  "name": "Car", "tag": "Player",
  "transform": {"position": [0, 1.3, 0]},
  "components": [
    {"type": "RigidBody", "mass": 1200, "drag": 0.05, "angularDrag": 0.4},
    {"type": "BoxCollider", "size": [1.8, 0.9, 4.2]},
    {"type": "VehicleController", "halfTrack": 0.85, "halfBase": 1.3, "wheelRadius": 0.36, "engineForce": 3200,
     "maxSpeed": 126, "maxSteerAngle": 32, "highSpeedSteerAngle": 9},
    {"type": "CarEffects", "dust": {"ref": "Car/Fx/Dust"}, "smoke": {"ref": "Car/Fx/Smoke"},
     "landingPuff": {"ref": "Car/Fx/Puff"}, "sparks": {"ref": "Car/Fx/Sparks"}, "marks": {"ref": "Car/Fx/Marks"}},
    {"type": "CarSounds"}
  ],
  "children": [{"name": "Fx", "children": [
    {"name": "Dust", "components": [{"type": "ParticleEffect", "rate": 0, "lifetime": 1, "maxParticles": 2000}]},
    {"name": "Smoke", "components": [{"type": "ParticleEffect", "rate": 0, "lifetime": 1.5, "maxParticles": 2000}]},
    {"name": "Puff", "components": [{"type": "ParticleEffect", "rate": 0, "lifetime": 1, "maxParticles": 2000}]},
    {"name": "Sparks", "components": [{"type": "ParticleEffect", "rate": 0, "lifetime": 0.5, "maxParticles": 2000}]},
    {"name": "Marks", "components": [{"type": "GroundMarks", "maxSegments": 5000, "fadeSeconds": 30}]}
  ]}]})";

struct CarOnGround : ::testing::Test {
  // The engine must be declared before the physics, whose initialiser dereferences it.
  std::unique_ptr<sl::Engine> engine = std::make_unique<sl::Engine>();
  std::unique_ptr<sl::PhysicsSystem> physics = std::make_unique<sl::PhysicsSystem>(*engine);
  // These pointers are lookups into objects of the engine, filled by SetUp and invalid once
  // TearDown has reset it.
  sl::Object* car = nullptr;
  sl::VehicleController* vc = nullptr;
  CarEffects* fx = nullptr;
  CarSounds* sounds = nullptr;
  sl::CameraShake* shake = nullptr;
  sl::Camera* camera = nullptr;

  void SetUp() override {
    // The template names its components by type, so the types are registered before it is
    // instantiated.
    sl::registerVehicleTypes();
    sl::registerRenderTypes();
    registerEffectsTypes();
    engine->content().put("fixture/car", sl::Json::parse(kCar));
    engine->createObject("Ground")->addComponent<sl::PlaneCollider>();
    sl::Object* cam = engine->createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 4, -10});
    camera = cam->addComponent<sl::Camera>();
    shake = cam->addComponent<sl::CameraShake>();
    car = engine->instantiate(sl::TemplateRef{"fixture/car"});
    // A fatal failure here makes the test framework skip the test body, which uses these pointers
    // unchecked.
    ASSERT_NE(car, nullptr);
    vc = car->getComponent<sl::VehicleController>();
    fx = car->getComponent<CarEffects>();
    sounds = car->getComponent<CarSounds>();
    ASSERT_TRUE(vc && fx && sounds);
  }
  void TearDown() override {
    physics.reset();
    engine.reset();
  }
  void seconds(double s) { engine->runSeconds(s, 1.0 / 60); }
  // The name must be one of the particle children under Fx, since the result of the lookup is
  // dereferenced without a check.
  sl::ParticleEffect& emitter(const char* name) {
    return *car->find(std::string("Fx/") + name)->getComponent<sl::ParticleEffect>();
  }
  std::size_t particles(const char* name) { return emitter(name).sim().count(); }
  std::size_t marks() { return car->find("Fx/Marks")->getComponent<sl::GroundMarks>()->segmentCount(); }
  float maxSkid() const {
    // Starting from 0 makes "no wheel skids" read as exactly 0.
    float m = 0;
    for (float s : fx->skids) m = std::max(m, s);
    return m;
  }
  // Full throttle in a straight line until `kmh`.
  void speedUpTo(float kmh) {
    vc->input = {};
    vc->input.throttle = 1;
    // Checks the speed after each frame and gives up after 1200 frames, or 20 s, without failing
    // the test. The throttle stays open on return, so callers that want to coast or brake must
    // change the input.
    for (int i = 0; i < 60 * 20 && vc->speed() < kmh; ++i) seconds(1.0 / 60);
  }
};

}  // namespace effects::test

#pragma once
// A small scene built in code for the camera, fade and prop behaviours:
// an engine with input (and physics when a test asks for it), the camera
// types registered, and helpers to make objects and step frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cameras/cameras_types.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_types.h"
#include "platform/ui/ui_types.h"
#include "support/expect_math.h"

namespace cameras::test {

class CamerasScene : public ::testing::Test {
 protected:
  void SetUp() override {
    sl::registerRenderTypes();
    sl::registerPhysicsTypes();
    sl::ui::registerUiTypes();
    registerCamerasTypes();
    sl::Input::state().reset();
    sl::Log::clear();
    engine.addSystem(&input);
  }
  void TearDown() override {
    engine.removeSystem(&input);
    sl::Input::state().reset();
  }

  sl::Object* make(const std::string& name, sl::Vec3 position = {}, const std::string& tag = "") {
    sl::Object* o = engine.createObject(name);
    o->transform().setPosition(position);
    if (!tag.empty()) o->setTag(tag);
    return o;
  }
  void frames(int n, double step = 1.0 / 60.0) { engine.runFrames(n, step); }

  sl::Engine engine;
  sl::InputSystem input;
};

}  // namespace cameras::test

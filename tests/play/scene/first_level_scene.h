#pragma once
// The shipped play scene on the first Destruction level with the first
// vehicle, as the executable runs it: physics, input and the UI system with
// its pointer path, and the driving controls found.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/ui/ui_system.h"
#include "profile/player_prefs_handler.h"
#include "support/real_content_run.h"

namespace play::test {

class FirstLevelScene : public sl::test::RealContentTest {
 protected:
  void SetUp() override {
    RealContentTest::SetUp();
    if (HasFatalFailure()) return;
    sl::PlayerPrefsHandler::SelectedEnvironment = 0;
    sl::PlayerPrefsHandler::SelectedLevelWRTEnv = 0;
    sl::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv = 1;
    sl::PlayerPrefsHandler::PlayerSelected = 0;
    engine.addSystem(&input);
    engine.addSystem(&ui);
    ASSERT_TRUE(engine.loadSceneNow("GamePlay"));
    controls = engine.find("DrivingCanvas/Controls");
    ASSERT_NE(controls, nullptr);
  }
  void TearDown() override {
    engine.removeSystem(&ui);
    engine.removeSystem(&input);
    sl::Input::state().reset();
    RealContentTest::TearDown();
  }

  sl::Engine engine;
  sl::PhysicsSystem physics{engine};
  sl::InputSystem input;
  sl::ui::UiSystem ui{engine};
  sl::Object* controls = nullptr;
};

}  // namespace play::test

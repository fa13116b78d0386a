#pragma once
// The game's engine with the shipped content: every type the content names
// registered, physics and input as the executable runs them, and a fixture
// base with a fresh on-disk profile, no held input and an empty log.
#include <gtest/gtest.h>

#include <functional>

#include "game/register_types.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "play/autopilot.h"
#include "play/registries.h"
#include "support/temp_profile.h"

namespace sl::test {

// One run of the game: an engine with physics and input, as the executable has.
struct GameWorld {
  sl::Engine engine;
  sl::PhysicsSystem physics{engine};
  sl::InputSystem input;
  GameWorld() { engine.addSystem(&input); }
  ~GameWorld() { engine.removeSystem(&input); }
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;
};

// Registers the content's types, opens a fresh profile, releases held input
// and clears the log; TearDown() closes the profile.
class RealContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every type the shipped scenes and templates name, as the executable registers them.
    game::registerGameTypes();
    ASSERT_TRUE(profile.open("sl-real-content-"));
    sl::Input::state().reset();
    sl::Log::clear();
  }
  void TearDown() override { profile.close(); }

  TempProfile profile;
};

// Calls `fn` on `o` and on everything under it, depth first.
inline void walk(const sl::Object& o, const std::function<void(const sl::Object&)>& fn) {
  fn(o);
  for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i), fn);
}

// Runs single 60 Hz frames until `o` is shown, for at most `seconds`;
// whether it is shown.
inline bool runUntilShown(sl::Engine& engine, const sl::Object& o, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60) && !o.activeInHierarchy(); ++i) engine.runFrames(1);
  return o.activeInHierarchy();
}

}  // namespace sl::test

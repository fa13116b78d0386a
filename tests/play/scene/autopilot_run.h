#pragma once
// A level of the shipped content played headless by the autopilot, with real
// physics and input, until the reward is paid or the level is failed.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "play/autopilot.h"
#include "play/registries.h"
#include "profile/player_prefs_handler.h"
#include "support/real_content_run.h"

namespace play::test {

struct Outcome {
  bool won = false, failed = false;
  double seconds = 0;
  int coins = 0;
  int kills = 0;
};

class GamePlayRun : public sl::test::RealContentTest {
 protected:
  void TearDown() override {
    stop();
    RealContentTest::TearDown();
  }

  // Selects the level and vehicle, loads "GamePlay" with physics and input
  // and hands the vehicle to the autopilot.
  void start(int environment, int level, int vehicle) {
    sl::PlayerPrefsHandler::SelectedEnvironment = environment;
    sl::PlayerPrefsHandler::SelectedLevelWRTEnv = level;
    sl::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv = level + 1;
    sl::PlayerPrefsHandler::PlayerSelected = vehicle;
    coinsBefore_ = sl::PlayerPrefsHandler::Coins;
    physics_ = std::make_unique<sl::PhysicsSystem>(engine);
    engine.addSystem(&input_);
    inputAdded_ = true;
    EXPECT_TRUE(engine.loadSceneNow("GamePlay"));
    Autopilot::attach();
    start_ = engine.time().gameTime;
  }

  // Runs 30 frames at a time until the win panel is up with the reward paid,
  // the fail panel is up, or `limit` seconds of game time have passed since
  // start(); then takes input and physics away.
  Outcome runUntilOutcome(double limit) {
    Outcome out;
    auto* ui = UiObjectsContainer::Instance();
    EXPECT_NE(ui, nullptr);
    while (engine.time().gameTime - start_ < limit) {
      engine.runFrames(30);
      if (!ui) break;
      if (ui->levelFailPanel && ui->levelFailPanel->activeInHierarchy()) {
        out.failed = true;
        break;
      }
      if (ui->levelWinPanel && ui->levelWinPanel->activeInHierarchy() &&
          sl::PlayerPrefsHandler::Coins != coinsBefore_) {
        out.won = true;
        break;
      }
    }
    out.seconds = engine.time().gameTime - start_;
    out.coins = sl::PlayerPrefsHandler::Coins - coinsBefore_;
    if (auto* state = GameStateHandler::Instance()) out.kills = state->enemiesKilled;
    stop();
    return out;
  }

  Outcome play(int environment, int level, int vehicle, double limit) {
    start(environment, level, vehicle);
    return runUntilOutcome(limit);
  }

  sl::Engine engine;

 private:
  void stop() {
    if (inputAdded_) engine.removeSystem(&input_);
    inputAdded_ = false;
    physics_.reset();
  }

  std::unique_ptr<sl::PhysicsSystem> physics_;
  sl::InputSystem input_;
  bool inputAdded_ = false;
  double start_ = 0;
  int coinsBefore_ = 0;
};

}  // namespace play::test

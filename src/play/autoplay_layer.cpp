#include "play/autoplay_layer.h"

#include <cstdlib>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "flow/scene_names.h"
#include "platform/core/log.h"
#include "platform/ui/graphic.h"
#include "play/autopilot.h"
#include "play/game_controller.h"
#include "play/registries.h"
#include "profile/player_prefs_handler.h"

namespace play {

namespace {
AutoplayLayer* g_layer = nullptr;
}

AutoplayLayer::AutoplayLayer(sl::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
  engine_.addSystem(this);
  g_layer = this;
}

AutoplayLayer::~AutoplayLayer() {
  engine_.removeSystem(this);
  if (g_layer == this) g_layer = nullptr;
}

AutoplayLayer* autoplayLayer() { return g_layer; }

void AutoplayLayer::sceneChanged() {
  inPlay_ = false;
  // The menus walk themselves through to a level (MenuAutoplay); the
  // autopilot takes over in the play scene.
  if (engine_.sceneName() != flow::kPlayScene) return;
  Autopilot::attach();
  inPlay_ = true;
  outcome_.clear();
  coinsAtStart_ = sl::PlayerPrefsHandler::Coins;
  startTime_ = engine_.time().gameTime;
}

void AutoplayLayer::endFrame() {
  if (!inPlay_ || !outcome_.empty()) return;
  auto* ui = UiObjectsContainer::Instance();
  if (!ui) return;
  const int paid = sl::PlayerPrefsHandler::Coins - coinsAtStart_;
  if (ui->levelWinPanel && ui->levelWinPanel->activeInHierarchy() && paid != 0) outcome_ = "won";
  else if (ui->levelFailPanel && ui->levelFailPanel->activeInHierarchy()) outcome_ = "failed";
  if (outcome_.empty()) return;

  auto* state = GameStateHandler::Instance();
  auto* gc = GameController::Instance();
  nlohmann::json line = {{"outcome", outcome_},
                         {"environment", static_cast<int>(sl::PlayerPrefsHandler::SelectedEnvironment)},
                         {"level", static_cast<int>(sl::PlayerPrefsHandler::SelectedLevelWRTEnv)},
                         {"coins", outcome_ == "won" ? paid : 0},
                         {"kills", state ? state->enemiesKilled : 0},
                         {"air_time", gc ? gc->levelTimer : 0.0f},
                         {"game_seconds", engine_.time().gameTime - startTime_}};
  out_ << line.dump() << std::endl;
  sl::Log::info("Autoplay: level " + outcome_);
  engine_.quit();
}

std::unique_ptr<sl::RunLayer> startAutoplayLayer(sl::Engine& engine, const sl::RunOptions& options,
                                                 std::string& error) {
  error.clear();
  if (!options.autoplay) return nullptr;
  return std::make_unique<AutoplayLayer>(engine, std::cout);
}

}  // namespace play

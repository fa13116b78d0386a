/*
 * Watches the play scene at the end of each frame and reports the finished level as one JSON line
 * before asking the engine to quit. sceneChanged attaches the autopilot and notes the coins and
 * game time that endFrame later subtracts. outcome_ doubles as the finished flag: once it is set,
 * endFrame returns at once, so the line is written once per load of the play scene.
 */
#include "play/autoplay_layer.h"

#include <cstdlib>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "flow/scene_names.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/graphic.h"
#include "play/autopilot.h"
#include "play/game_controller.h"
#include "play/level_win_handler.h"
#include "play/registries.h"
#include "profile/player_prefs_handler.h"

namespace play {

namespace {
AutoplayLayer* g_layer = nullptr;
}

AutoplayLayer::AutoplayLayer(sl::Engine& engine, std::ostream& out)
    : engine_(engine), out_(out), failedWritesAtStart_(sl::Prefs::failedWrites()) {
  engine_.addSystem(this);
  g_layer = this;
}

AutoplayLayer::~AutoplayLayer() {
  engine_.removeSystem(this);
  // Cleared only if it still points here, so a layer created later stays reachable through
  // autoplayLayer().
  if (g_layer == this) g_layer = nullptr;
}

AutoplayLayer* autoplayLayer() { return g_layer; }

void AutoplayLayer::sceneChanged() {
  // Cleared before the scene check, so endFrame stays idle in the menus.
  inPlay_ = false;
  // The menus walk themselves through to a level (MenuAutoplay); the
  // autopilot takes over in the play scene.
  if (engine_.sceneName() != flow::kPlayScene) return;
  Autopilot::attach();
  // Drops the previous level's line; endFrame looks the new one up when it first needs it.
  tour_.reset(nullptr);
  inPlay_ = true;
  outcome_.clear();
  coinsAtStart_ = sl::PlayerPrefsHandler::Coins;
  startTime_ = engine_.time().gameTime;
}

void AutoplayLayer::endFrame() {
  if (!inPlay_ || !outcome_.empty()) return;
  auto* ui = UiObjectsContainer::Instance();
  if (!ui) return;
  // Won once the level-complete panel has counted its reward (stored at the win).
  if (sl::Object* win = ui->levelWinPanel.get(); win && win->activeInHierarchy()) {
    auto* counter = win->getComponent<LevelWinHandler>();
    // Until the panel has counted, outcome_ stays empty and the next frame tries again. A panel
    // without a handler counts as won at once.
    if (!counter || counter->counted) outcome_ = "won";
  } else if (ui->levelFailPanel && ui->levelFailPanel->activeInHierarchy()) {
    outcome_ = "failed";
  } else {
    if (!tour_) tour_.reset(engine_.findFirst<AutopilotPath>());
    if (tour_ && tour_->tourSeconds > 0 && engine_.time().gameTime - startTime_ >= tour_->tourSeconds)
      outcome_ = "free_ride";
  }
  if (outcome_.empty()) return;
  // The coins are read from the store, so only once there is an outcome.
  const long long paid = static_cast<long long>(sl::PlayerPrefsHandler::Coins) - coinsAtStart_;
  // Progress that could not be stored makes the run an error, whatever the level did.
  std::string level = outcome_;
  const std::size_t failedWrites = sl::Prefs::failedWrites() - failedWritesAtStart_;
  // Replacing the outcome also makes exitCode() return 1; the level's own result survives in level
  // and goes out as level_outcome.
  if (failedWrites > 0) outcome_ = "error";

  auto* state = GameStateHandler::Instance();
  auto* gc = GameController::Instance();
  // Coins are reported for a plain win only, so a win turned into an error shows 0.
  nlohmann::json line = {{"outcome", outcome_},
                         {"environment", static_cast<int>(sl::PlayerPrefsHandler::SelectedEnvironment)},
                         {"level", static_cast<int>(sl::PlayerPrefsHandler::SelectedLevelWRTEnv)},
                         {"coins", outcome_ == "won" ? paid : 0},
                         {"kills", state ? state->enemiesKilled : 0},
                         {"air_time", gc ? gc->levelTimer : 0.0f},
                         {"game_seconds", engine_.time().gameTime - startTime_}};
  if (outcome_ == "error") {
    line["level_outcome"] = level;
    line["error"] = "progress could not be saved (" + std::to_string(failedWrites) + " failed writes)";
  }
  // std::endl flushes, so the line is out before the engine is asked to quit.
  out_ << line.dump() << std::endl;
  sl::Log::info("Autoplay: level " + outcome_);
  engine_.quit();
}

std::unique_ptr<sl::RunLayer> startAutoplayLayer(sl::Engine& engine, const sl::RunOptions& options,
                                                 std::string& error) {
  // Without autoplay the result is null with an empty error, which tells it apart from a failed
  // start.
  error.clear();
  if (!options.autoplay) return nullptr;
  return std::make_unique<AutoplayLayer>(engine, std::cout);
}

}  // namespace play

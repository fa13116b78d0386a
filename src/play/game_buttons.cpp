// The play-screen buttons of GameController and its respawn step.
#include <algorithm>

#include "flow/scene_loader.h"
#include "flow/scene_names.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "play/collider_trigger_handler.h"
#include "play/game_controller.h"
#include "play/platform_port.h"
#include "play/progress.h"
#include "play/registries.h"

// Puts the player back into play after a crash. The vehicle is moved first; only then does its
// body become dynamic again and time return to normal speed.
void GameController::RespawnPlayerPosition() {
  // The vehicle's trigger handler moves the vehicle to the stored respawn pose.
  if (ColliderTriggerHandler* handler = ColliderTriggerHandler::Instance()) handler->PlayerNewPosision();
  if (UiObjectsContainer* ui = UiObjectsContainer::Instance()) {
    play::setShown(ui->respawnPanel.get(), false);
    play::setShown(ui->levelFailPanel.get(), false);
    play::setShown(ui->drivingCanvas.get(), true);
  }
  if (sl::Object* o = play::playerObject()) play::platform().setKinematic(*o, false);
  sl::gameTime().scale = 1.0f;
}

void GameController::PauseButtonPressed() {
  // Nearly stopped, but not zero: ten real seconds pass as 0.001 seconds of game time. Resume,
  // restart and main menu each set the scale back to 1.
  sl::gameTime().scale = 0.0001f;
  if (UiObjectsContainer* ui = UiObjectsContainer::Instance()) {
    play::setShown(ui->pausePanel.get(), true);
    play::setShown(ui->drivingCanvas.get(), false);
  }
}

void GameController::ResumeButtonPressed() {
  sl::gameTime().scale = 1.0f;
  if (UiObjectsContainer* ui = UiObjectsContainer::Instance()) {
    play::setShown(ui->pausePanel.get(), false);
    play::setShown(ui->drivingCanvas.get(), true);
  }
}

void GameController::reloadActiveScene() {
  // Restart can be pressed while paused, so the normal speed is restored before anything else,
  // even if the reload then fails.
  sl::gameTime().scale = 1.0f;
  UiObjectsContainer* ui = UiObjectsContainer::Instance();
  sl::Object* panel = ui ? ui->loadingPanel.get() : nullptr;
  if (!panel) {
    sl::Log::error("GameController: no loading panel; the scene is not reloaded");
    return;
  }
  // The panel is shown before its loader is used, so the loading screen covers the reload.
  panel->setActive(true);
  SceneLoader* loader = panel->getComponent<SceneLoader>();
  if (!loader) {
    sl::Log::error("GameController: the loading panel has no SceneLoader; the scene is not reloaded");
    return;
  }
  // Loading the scene that is already running rebuilds it with the level now stored in the
  // progress.
  loader->sceneName_s = sl::engine().sceneName();
  loader->LoadScene();
}

void GameController::RestartButtonPressed() { reloadActiveScene(); }

void GameController::NextButtonPressed() {
  using namespace play::progress;
  setSelectedLevel(selectedLevel() + 1);
  SceneObjectsContainer* scene = SceneObjectsContainer::Instance();
  TemplatesContainer* templates = scene ? scene->templatesContainer.get() : nullptr;
  if (const std::vector<sl::TemplateRef>* levels = templates ? templates->levelsOf(selectedEnvironment()) : nullptr) {
    // Past the end the last level is played again: with 10 levels the last index is 9, so a
    // selection of 10 goes back to 9. An empty list gives 0, not -1.
    const int last = std::max(0, static_cast<int>(levels->size()) - 1);
    if (selectedLevel() > last) setSelectedLevel(last);
  }
  reloadActiveScene();
}

void GameController::MainMenuButtonPressed() {
  sl::gameTime().scale = 1.0f;
  if (UiObjectsContainer* ui = UiObjectsContainer::Instance()) play::setShown(ui->loadingPanel.get(), true);
  sl::engine().loadScene(flow::kMenuScene);
}

void GameController::RateUsClose() {
  if (UiObjectsContainer* ui = UiObjectsContainer::Instance()) play::setShown(ui->rateusPanel.get(), false);
}

void GameController::LevelSkip() {
  // Recorded first, while the skipped level is still the selected one.
  play::progress::levelSkipped();
  NextButtonPressed();
}

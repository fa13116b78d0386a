#include "play/level_controller.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "play/game_controller.h"
#include "play/platform_port.h"
#include "play/progress.h"
#include "play/registries.h"
#include "play/time_scale.h"

namespace {

// Entry `index` of a template list, or an empty reference with a log line.
sl::TemplateRef entry(const std::vector<sl::TemplateRef>& list, int index, const char* what) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
    sl::Log::error(std::string(what) + " " + std::to_string(index) + " is not in the template list");
    return {};
  }
  return list[static_cast<std::size_t>(index)];
}

}  // namespace

void LevelController::onCreate() {
  playerSelected = play::progress::playerSelected();
  SceneObjectsContainer* scene = SceneObjectsContainer::Instance();
  if (scene && scene->templatesContainer) {
    sl::TemplateRef vehicle = entry(scene->templatesContainer->playerTemplates, playerSelected, "vehicle");
    sl::Vec3 at = playerPositionToInstantiate ? playerPositionToInstantiate->transform().position() : sl::Vec3{};
    if (vehicle) scene->playerObject.reset(sl::engine().instantiate(vehicle, at, sl::Quat::identity()));
  }
  invoke("KinematicFalse", 4.0f);
  if (!scene) return;
  const sl::TemplateRef& city =
      play::progress::selectedEnvironment() == 0 ? scene->destructionCity : scene->megaRampCity;
  for (auto& marker : CitiesToInstantiate)
    if (sl::Object* m = marker.get())
      sl::engine().instantiate(city, m->transform().position(), m->transform().rotation());
}

void LevelController::KinematicFalse() { play::platform().playEffect("LetsGo"); }

bool LevelController::CheckIfLevelWin() {
  GameStateHandler* g = GameStateHandler::Instance();
  if (!g || g->isGameFailed || g->isGameWin) return false;
  g->isGameWin = true;
  return true;
}

bool LevelController::CheckIfLevelFailed() {
  GameStateHandler* g = GameStateHandler::Instance();
  if (!g || g->isGameWin || g->isGameFailed) return false;
  g->isGameFailed = true;
  return true;
}

void LevelController::LevelWin() {
  // Every win ends the level's air clock, whichever starter called it: the
  // finish volume and the explosion do not pass the guarded check, and a car
  // held still in the air after the finish would otherwise keep counting.
  // Normal time comes back too: a car held inside a slow-motion zone never
  // leaves it, and the panels and their counter must not run at a quarter
  // of their pace.
  if (GameStateHandler* g = GameStateHandler::Instance()) {
    g->isGameWin = true;
    g->isPlayerInAir = false;
  }
  play::restoreNormalTime();
  if (wonReward_) {
    // A second win (the finish volume entered again) pays nothing more; the
    // unlock rule applies as ever, and cannot unlock twice.
    play::progress::storeLevelWin(0);
  } else {
    GameStateHandler* state = GameStateHandler::Instance();
    GameController* game = GameController::Instance();
    const sl::ui::Text* air = game ? game->TimeInAir.get() : nullptr;
    wonReward_ = play::levelRewardFor(state ? state->enemiesKilled : 0, enemyKillReward, levelCompleteReward,
                                      air ? &air->text : nullptr);
    play::progress::storeLevelWin(wonReward_->total);
    sl::records::Run run;
    run.time = game && game->raceStartTime >= 0 ? static_cast<float>(game->raceTime()) : -1.0f;
    run.air = game ? game->levelTimer : 0.0f;
    run.coins = game ? game->coinsCollected : 0;
    wonRecords_ = sl::records::storeWin(play::progress::selectedEnvironment(), play::progress::selectedLevel(), run,
                                        {starTime, starCoins});
  }
  startRoutine(winRoutine());
}

void LevelController::LevelFail() { startRoutine(failRoutine()); }

void LevelController::PlayerDeathCallBack() {
  if (CheckIfLevelFailed()) startRoutine(failRoutine());
}

void LevelController::EnemiesDeathCallBack() {
  if (CheckIfLevelWin()) LevelWin();
}

void LevelController::PlayerKinematicFalse() {
  if (sl::Object* o = play::playerObject()) play::platform().setKinematic(*o, false);
}

sl::Routine LevelController::winRoutine() {
  co_await sl::waitSeconds(sl::gameTime().frameDelta);
  UiObjectsContainer* ui = UiObjectsContainer::Instance();
  if (play::progress::selectedLevel() == 3 && ui) play::setShown(ui->rateusPanel.get(), true);
  if (ui) play::setShown(ui->drivingCanvas.get(), false);
  co_await sl::waitSeconds(1.0f);
  ui = UiObjectsContainer::Instance();
  if (ui) play::setShown(ui->levelWinPanel.get(), true);
  if (sl::Object* o = play::playerObject()) play::platform().setKinematic(*o, true);
}

sl::Routine LevelController::failRoutine() {
  respawnCount += 1;
  sl::Log::info("position Count " + std::to_string(respawnCount));
  GameController* game = GameController::Instance();
  if (respawnCount <= 2) {
    if (game) game->heartImage -= 1;
    if (sl::Object* o = play::playerObject()) play::platform().setKinematic(*o, true);
    if (game) game->RespawnPlayerPosition();
    invoke("PlayerKinematicFalse", 1.5f);
    // The level goes on: a wreck answered by a respawn must not keep the
    // level marked failed, or it could never be won nor failed again.
    if (GameStateHandler* g = GameStateHandler::Instance()) g->isGameFailed = false;
    co_return;
  }
  // The third failure takes the last heart: the offer and the failed panel
  // after it say the hearts are gone, and no heart stays drawn beside them.
  if (game && game->heartImage > 0) game->heartImage = 0;
  UiObjectsContainer* ui = UiObjectsContainer::Instance();
  if (ui) play::setShown(ui->respawnPanel.get(), true);
  // A revive bought on the offer (a rewarded video) gives the hearts back and
  // hands the controls back while this routine waits: the level then goes
  // on, so the routine neither takes the controls away again nor fails it.
  const int heartsOnOffer = game ? game->heartImage : 0;
  auto revived = [heartsOnOffer] {
    GameController* g = GameController::Instance();
    return g && g->heartImage > heartsOnOffer;
  };
  co_await sl::waitSeconds(sl::gameTime().frameDelta);
  respawnCount = 0;
  if (revived()) co_return;
  ui = UiObjectsContainer::Instance();
  if (ui) play::setShown(ui->drivingCanvas.get(), false);
  co_await sl::waitSeconds(1.0f);
  if (revived()) co_return;
  ui = UiObjectsContainer::Instance();
  // While the respawn offer shows, the failed panel stays hidden: the play
  // controller shows it when the offer's countdown runs out. (Showing it
  // here would put it on the screen for this frame, under the offer.)
  sl::Object* offer = ui ? ui->respawnPanel.get() : nullptr;
  if (ui && !(offer && offer->activeInHierarchy())) play::setShown(ui->levelFailPanel.get(), true);
  if (sl::Object* o = play::playerObject()) play::platform().setKinematic(*o, true);
}

void LevelController::describe(sl::TypeBuilder<LevelController>& t) {
  using L = LevelController;
  t.field("playerPositionToInstantiate", &L::playerPositionToInstantiate)
      .field("CitiesToInstantiate", &L::CitiesToInstantiate)
      .field("playerSelected", &L::playerSelected)
      .field("levelCompleteReward", &L::levelCompleteReward)
      .field("respawnCount", &L::respawnCount)
      .field("enemyKillReward", &L::enemyKillReward)
      .field("starTime", &L::starTime)
      .field("starCoins", &L::starCoins)
      .op("LevelWin", &L::LevelWin)
      .op("LevelFail", &L::LevelFail)
      .op("PlayerDeathCallBack", &L::PlayerDeathCallBack)
      .op("EnemiesDeathCallBack", &L::EnemiesDeathCallBack)
      .op("PlayerKinematicFalse", &L::PlayerKinematicFalse)
      .op("KinematicFalse", &L::KinematicFalse);
}

#include "play/level_win_handler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "play/game_controller.h"
#include "play/level_controller.h"
#include "play/number_text.h"
#include "play/progress.h"
#include "play/registries.h"

namespace {

void show(const sl::Ref<sl::ui::Text>& label, double value) {
  if (sl::ui::Text* t = label.get()) t->setText(play::wholeText(value));
}

// One pause of the counter: twice the frame time read when the wait begins.
sl::RoutineWait counterPause() { return sl::waitSeconds(2.0f * sl::gameTime().frameDelta); }

}  // namespace

void LevelWinHandler::onEnable() {
  SceneObjectsContainer* scene = SceneObjectsContainer::Instance();
  if (LevelController* lc = scene ? scene->currentLevelController_Script() : nullptr) {
    oneEnemiesKillReward = lc->enemyKillReward;
    levelCompleteReward = lc->levelCompleteReward;
  }
  if (GameController* game = GameController::Instance()) airTimeCollect = game->TimeInAir;
  for (auto* label : {&killsRewardText, &levelCompleteRewardText, &totalRewardText, &twoXRewardText, &AirTimeText})
    if (sl::ui::Text* t = label->get()) t->setText("0");
  startRoutine(countRewards());
}

void LevelWinHandler::showButtons(bool on) {
  for (auto& b : buttonsToDisable) play::setShown(b.get(), on);
}

sl::Routine LevelWinHandler::countRewards() {
  co_await sl::endOfFrame();
  showButtons(false);

  GameStateHandler* state = GameStateHandler::Instance();
  const int n = state ? state->enemiesKilled : 0;
  enemiesKillCount = n;
  for (int i = 0; i < enemiesKillCount; ++i) co_await counterPause();

  // Pickups and kills.
  enemiesKillReward = static_cast<float>(n * oneEnemiesKillReward);
  for (float x = 0; x < enemiesKillReward; x += enemiesKillReward / 5) {
    show(killsRewardText, x);
    co_await counterPause();
  }
  show(killsRewardText, enemiesKillReward);

  // Level completion, in whole fifths. A reward below 5 has no whole fifth;
  // it counts up by one instead of never finishing.
  const int fifth = std::max(1, levelCompleteReward / 5);
  for (int x = 0; x < levelCompleteReward; x += fifth) {
    show(levelCompleteRewardText, x);
    co_await counterPause();
  }
  show(levelCompleteRewardText, levelCompleteReward);

  totalReward = enemiesKillReward + static_cast<float>(levelCompleteReward);

  // Air time: 50 coins a second in the air, truncated.
  double airSeconds = 0;
  if (sl::ui::Text* t = airTimeCollect.get()) {
    if (!play::parseReal(t->text, airSeconds)) {
      sl::Log::error("LevelWinHandler: air time '" + t->text + "' is not a number; it pays nothing");
      airSeconds = 0;
    }
  }
  floatAirTimeCollect = static_cast<float>(airSeconds / 0.2 * 10);
  intAirTimeCollect = std::trunc(floatAirTimeCollect);
  for (float x = 0; x < intAirTimeCollect; x += intAirTimeCollect / 5) {
    show(AirTimeText, x);
    co_await counterPause();
  }
  show(AirTimeText, intAirTimeCollect);

  // The total counts up to the kills and level rewards, then takes the air time.
  for (float x = 0; x < totalReward; x += totalReward / 5) {
    show(totalRewardText, x);
    co_await counterPause();
  }
  showButtons(true);
  totalReward += intAirTimeCollect;
  show(totalRewardText, totalReward);
  play::progress::setCoins(play::progress::coins() + static_cast<int>(std::trunc(totalReward)));
  if (sl::ui::Text* t = twoXRewardText.get()) t->setText(play::floatText(totalReward * 2));
}

void LevelWinHandler::describe(sl::TypeBuilder<LevelWinHandler>& t) {
  using L = LevelWinHandler;
  t.field("oneEnemiesKillReward", &L::oneEnemiesKillReward)
      .field("levelCompleteReward", &L::levelCompleteReward)
      .field("airTimeCollect", &L::airTimeCollect)
      .field("floatAirTimeCollect", &L::floatAirTimeCollect)
      .field("intAirTimeCollect", &L::intAirTimeCollect)
      .field("AirTimeText", &L::AirTimeText)
      .field("killsRewardText", &L::killsRewardText)
      .field("levelCompleteRewardText", &L::levelCompleteRewardText)
      .field("totalRewardText", &L::totalRewardText)
      .field("twoXRewardText", &L::twoXRewardText)
      .field("buttonsToDisable", &L::buttonsToDisable);
}

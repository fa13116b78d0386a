#include "play/level_win_handler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "play/game_controller.h"
#include "play/level_controller.h"
#include "play/number_text.h"
#include "play/progress.h"
#include "play/registries.h"
#include "profile/coin_math.h"

namespace {

void show(const sl::Ref<sl::ui::Text>& label, double value) {
  if (sl::ui::Text* t = label.get()) t->setText(play::wholeText(value));
}

// One pause of the counter: two frames. (Twice the frame time read when the
// wait began is the same at a steady frame rate, but a window's frames are
// not steady: a wait begun in a long frame - a hitch, the panel's own first
// frame, a frame clamped at a third of a second - lasted that long again over
// the short frames after it, and the rows stood still meanwhile.)
sl::RoutineWait counterPause() {
  const std::uint64_t until = sl::gameTime().frameCount + 2;
  return sl::waitUntil([until] { return sl::gameTime().frameCount >= until; });
}

}  // namespace

void LevelWinHandler::onEnable() {
  SceneObjectsContainer* scene = SceneObjectsContainer::Instance();
  LevelController* lc = scene ? scene->currentLevelController_Script() : nullptr;
  if (lc) {
    oneEnemiesKillReward = lc->enemyKillReward;
    levelCompleteReward = lc->levelCompleteReward;
  }
  if (GameController* game = GameController::Instance()) airTimeCollect = game->TimeInAir;
  for (auto* label : {&killsRewardText, &levelCompleteRewardText, &totalRewardText, &twoXRewardText, &AirTimeText})
    if (sl::ui::Text* t = label->get()) t->setText("0");
  counted = false;
  if (const play::LevelReward* won = lc ? lc->wonReward() : nullptr) {
    reward_ = *won;
  } else {
    // Shown without a recorded win: the reward is fixed and stored now,
    // before the count starts.
    GameStateHandler* state = GameStateHandler::Instance();
    const sl::ui::Text* air = airTimeCollect.get();
    reward_ = play::levelRewardFor(state ? state->enemiesKilled : 0, oneEnemiesKillReward, levelCompleteReward,
                                   air ? &air->text : nullptr);
    play::progress::storeCoins(reward_.total);
  }
  startRoutine(countRewards());
}

void LevelWinHandler::showButtons(bool on) {
  for (auto& b : buttonsToDisable) play::setShown(b.get(), on);
}

sl::Routine LevelWinHandler::countRewards() {
  co_await sl::endOfFrame();
  showButtons(false);

  enemiesKillCount = reward_.pickups;
  for (int i = 0; i < enemiesKillCount; ++i) co_await counterPause();

  // Pickups and kills.
  enemiesKillReward = static_cast<float>(reward_.pickupsReward);
  for (float x = 0; x < enemiesKillReward; x += enemiesKillReward / 5) {
    show(killsRewardText, x);
    co_await counterPause();
  }
  show(killsRewardText, enemiesKillReward);

  // Level completion, in whole fifths. A reward below 5 has no whole fifth;
  // it counts up by one instead of never finishing. (Wide, so the last step
  // below a reward near the 32-bit limit cannot overflow.)
  const long long level = reward_.level;
  const long long fifth = std::max(1LL, level / 5);
  for (long long x = 0; x < level; x += fifth) {
    show(levelCompleteRewardText, static_cast<double>(x));
    co_await counterPause();
  }
  show(levelCompleteRewardText, static_cast<double>(level));

  totalReward = static_cast<float>(sl::coin_math::add(reward_.pickupsReward, reward_.level));

  // Air time: 50 coins a second in the air, truncated.
  floatAirTimeCollect = reward_.airFloat;
  intAirTimeCollect = static_cast<float>(reward_.air);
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
  // The line shows what was stored, exactly.
  show(totalRewardText, reward_.total);
  if (sl::ui::Text* t = twoXRewardText.get()) t->setText(play::floatText(static_cast<float>(reward_.total) * 2));
  counted = true;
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

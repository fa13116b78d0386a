#pragma once
// The reward counter of the level-complete panel: each time the panel is
// shown it counts up the pickups-and-kills, level and air-time rewards and
// the total. The coins were stored at the win (LevelController::LevelWin),
// so quitting while it counts loses nothing; a panel shown without a win
// stores its reward when it opens.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"
#include "play/level_reward.h"

class LevelWinHandler : public sl::Behaviour {
 public:
  int oneEnemiesKillReward = 0;
  int levelCompleteReward = 0;
  sl::Ref<sl::ui::Text> airTimeCollect;
  float floatAirTimeCollect = 0;
  float intAirTimeCollect = 0;
  sl::Ref<sl::ui::Text> AirTimeText;
  sl::Ref<sl::ui::Text> killsRewardText;
  sl::Ref<sl::ui::Text> levelCompleteRewardText;
  sl::Ref<sl::ui::Text> totalRewardText;
  sl::Ref<sl::ui::Text> twoXRewardText;
  std::vector<sl::Ref<sl::Object>> buttonsToDisable;

  // Working values of the counting routine.
  int enemiesKillCount = 0;
  float enemiesKillReward = 0;
  float totalReward = 0;
  // False while the routine counts; true once the total is shown.
  bool counted = false;

  void onEnable() override;
  static void describe(sl::TypeBuilder<LevelWinHandler>& t);

 private:
  sl::Routine countRewards();
  void showButtons(bool on);
  play::LevelReward reward_;
};

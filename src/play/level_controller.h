#pragma once
// The controller on every level template's root: it places the player's
// vehicle and the city scenery, and owns the level's two outcomes.
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "play/level_reward.h"
#include "profile/level_records.h"

class LevelController : public sl::Behaviour {
 public:
  sl::Ref<sl::Object> playerPositionToInstantiate;
  std::vector<sl::Ref<sl::Object>> CitiesToInstantiate;
  int playerSelected = 0;
  int levelCompleteReward = 1000;
  int respawnCount = 0;
  int enemyKillReward = 20;
  // The level's star targets: a win in at most `starTime` seconds earns a
  // star, `starCoins` coins picked up another (0: met by every run).
  float starTime = 0;
  int starCoins = 0;

  // Guarded checks: false once the level is won or failed; otherwise they
  // set their flag and return true.
  bool CheckIfLevelWin();
  bool CheckIfLevelFailed();
  // Records the progress of a win and starts the win routine. The first win
  // of the level fixes its reward and stores it with the unlock in one
  // transaction; the level-complete panel only counts it up.
  void LevelWin();
  // The reward fixed at the first win, or null before it.
  const play::LevelReward* wonReward() const { return wonReward_ ? &*wonReward_ : nullptr; }
  // What the first win did to the level's records and stars, or null before it.
  const sl::records::Result* wonRecords() const { return wonRecords_ ? &*wonRecords_ : nullptr; }
  // Starts the fail routine.
  void LevelFail();
  void PlayerDeathCallBack();
  void EnemiesDeathCallBack();
  void PlayerKinematicFalse();
  // Delayed call 4 s after creation: the level's start sound.
  void KinematicFalse();

  void onCreate() override;
  static void describe(sl::TypeBuilder<LevelController>& t);

 private:
  sl::Routine winRoutine();
  std::optional<play::LevelReward> wonReward_;
  std::optional<sl::records::Result> wonRecords_;
  sl::Routine failRoutine();
};

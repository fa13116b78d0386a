/*
 * A win runs the skip rule first and is counted only if that rule unlocked a level.
 */
#include "profile/progress_rules.h"

#include "profile/player_prefs_handler.h"

namespace sl::progress {

bool levelSkipped(int skippedLevel) {
  // Levels count from 0: with 3 unlocked, only level 2 passes, making it 4.
  if (PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv != skippedLevel + 1) return false;
  PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv += 1;
  return true;
}

bool levelWon(int wonLevel) {
  if (!levelSkipped(wonLevel)) return false;
  PlayerPrefsHandler::TotalLevelsPlayed += 1;
  return true;
}

}  // namespace sl::progress

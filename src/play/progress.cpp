/*
 * Gives level play access to the profile: plain reads and writes pass straight to the named
 * values, while wins, skips and coin payments run inside storeTogether, so the changes of one
 * event form one labelled unit.
 */
#include "play/progress.h"

#include "flow/stored_settings.h"
#include "profile/grants.h"
#include "profile/player_prefs_handler.h"
#include "profile/progress_rules.h"

namespace play::progress {

using sl::PlayerPrefsHandler;

int playerSelected() { return PlayerPrefsHandler::PlayerSelected; }
int selectedEnvironment() { return PlayerPrefsHandler::SelectedEnvironment; }
int selectedLevel() { return PlayerPrefsHandler::SelectedLevelWRTEnv; }
void setSelectedLevel(int v) { PlayerPrefsHandler::SelectedLevelWRTEnv = v; }
int unlockedLevels() { return PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv; }
int totalLevelsPlayed() { return PlayerPrefsHandler::TotalLevelsPlayed; }
bool levelSkipped() {
  bool unlocked = false;
  // The lambda's own result goes to storeTogether, so the unlock answer is carried out through the
  // captured variable.
  sl::grants::storeTogether("level skip", [&] {
    unlocked = sl::progress::levelSkipped(selectedLevel());
    return true;
  });
  return unlocked;
}
bool storeLevelWin(int coins) {
  return sl::grants::storeTogether("level win", [coins] {
    sl::progress::levelWon(selectedLevel());
    // A win worth no coins still records the level and only leaves out the coin step.
    if (coins != 0) sl::grants::addCoins(coins);
    return true;
  });
}
bool storeCoins(int coins) {
  return sl::grants::storeTogether("level reward", [coins] {
    sl::grants::addCoins(coins);
    return true;
  });
}
int qualitySetting() { return flow::settings::currentQuality(); }

}  // namespace play::progress

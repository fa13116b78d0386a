#pragma once
// The profile values level play reads and writes: the profile's named values
// (PlayerPrefsHandler) and its unlock rules, under the profile's key table.
// Per-environment values use the selected environment, read at every access.
// Every read and write goes to the store at once; nothing is cached.
namespace play::progress {

int playerSelected();
int selectedEnvironment();
int selectedLevel();
void setSelectedLevel(int v);
int unlockedLevels();
int totalLevelsPlayed();
// A skipped selected level: when it is the newest unlocked level, the next
// one is unlocked (not counted in TotalLevelsPlayed). Returns whether it was.
bool levelSkipped();
// A win of the selected level (the next level unlocked and counted when it is
// the newest one) and its coins, stored in one transaction: either both or
// neither. Returns whether they were stored.
bool storeLevelWin(int coins);
// Coins paid on their own (a reward panel shown without a recorded win).
bool storeCoins(int coins);
// The stored graphics quality choice (0 low, 1 medium, 2 high).
int qualitySetting();

}  // namespace play::progress

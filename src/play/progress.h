#pragma once
// The profile values level play reads and writes, over the preference store.
// Per-environment values use the selected environment, read at every access.
// Every read and write goes to the store at once; nothing is cached.
namespace play::progress {

int coins();
void setCoins(int v);
int playerSelected();
int selectedEnvironment();
int selectedLevel();
void setSelectedLevel(int v);
int unlockedLevels();
void setUnlockedLevels(int v);
int totalLevelsPlayed();
void setTotalLevelsPlayed(int v);
// The graphics quality choice of the settings panel (0 low, 1 medium, 2 high).
int qualitySetting();

}  // namespace play::progress

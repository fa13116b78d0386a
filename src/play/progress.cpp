#include "play/progress.h"

#include <string>

#include "platform/prefs/pref_store.h"

namespace play::progress {
namespace {
std::string perEnvironment(const char* base) { return base + std::to_string(selectedEnvironment()); }
}  // namespace

int coins() { return sl::Prefs::getInt("Coins", 0); }
void setCoins(int v) { sl::Prefs::setInt("Coins", v); }
int playerSelected() { return sl::Prefs::getInt("CurrentVehicle", 0); }
int selectedEnvironment() { return sl::Prefs::getInt("SelectedEnvironment", 0); }
int selectedLevel() { return sl::Prefs::getInt(perEnvironment("SelectedLevelWRTEnv"), 0); }
void setSelectedLevel(int v) { sl::Prefs::setInt(perEnvironment("SelectedLevelWRTEnv"), v); }
int unlockedLevels() { return sl::Prefs::getInt(perEnvironment("UnlockLevelWRTEnv"), 1); }
void setUnlockedLevels(int v) { sl::Prefs::setInt(perEnvironment("UnlockLevelWRTEnv"), v); }
int totalLevelsPlayed() { return sl::Prefs::getInt("TotalLevelsPlayed", 0); }
void setTotalLevelsPlayed(int v) { sl::Prefs::setInt("TotalLevelsPlayed", v); }
int qualitySetting() { return sl::Prefs::getInt("CurrentQualitySettings", 2); }

}  // namespace play::progress

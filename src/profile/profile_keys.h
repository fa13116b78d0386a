#pragma once
// The one table of the preference keys the game uses, with their defaults.
// Every accessor spells its key through this table. Per-environment and
// per-index keys are the base key followed directly by the number in
// decimal, with no separator ("UnlockLevelWRTEnv" + 2 = "UnlockLevelWRTEnv2").
#include <string>
#include <string_view>

namespace sl::profile_keys {

// Shared profile values (32-bit integers).
inline constexpr const char* Coins = "Coins";                              // default 0
inline constexpr const char* CurrentVehicle = "CurrentVehicle";            // default 0
inline constexpr const char* SelectedEnvironment = "SelectedEnvironment";  // default 0, 0..4
inline constexpr const char* SelectedLevelWRTEnv = "SelectedLevelWRTEnv";  // + environment, default 0
inline constexpr const char* UnlockLevelWRTEnv = "UnlockLevelWRTEnv";      // + environment, default 1
inline constexpr const char* TotalLevelsPlayed = "TotalLevelsPlayed";      // default 0

inline constexpr int kCoinsDefault = 0;
inline constexpr int kCurrentVehicleDefault = 0;
inline constexpr int kSelectedEnvironmentDefault = 0;
inline constexpr int kSelectedLevelDefault = 0;
inline constexpr int kUnlockedLevelsDefault = 1;
inline constexpr int kTotalLevelsPlayedDefault = 0;

// Keys that single screens and features own.
inline constexpr const char* VehiclePurchaseIndex = "VehiclePurchaseIndex";  // + vehicle, int, 0; 1 = bought
inline constexpr const char* GetWatchVideo = "GetWatchVideo";                // + offer, int, 0
inline constexpr const char* CurrentVolume = "CurrentVolume";                // real, 1
inline constexpr const char* CurrentQualitySettings = "CurrentQualitySettings";  // int, 2
inline constexpr const char* PosX = "posX";  // real, 0: respawn position
inline constexpr const char* PosY = "posY";
inline constexpr const char* PosZ = "posZ";
inline constexpr const char* RotX = "rotX";  // real, 0: respawn Euler angles, degrees
inline constexpr const char* RotY = "rotY";
inline constexpr const char* RotZ = "rotZ";
// Read by the sound player when it starts (defaults from its "GameSettings"
// record, 0.7 and 1); no screen writes them.
inline constexpr const char* MusicVolume = "MusicVolume";  // real, 0.7
inline constexpr const char* SFXVolume = "SFXVolume";      // real, 1

// A level's own records, one key each, per environment and level
// (levelNumbered: "BestTime" + 2 + "_" + 7 = "BestTime2_7"). Absent until the
// level is first won.
inline constexpr const char* BestTime = "BestTime";  // real, seconds from "Go" to the win
inline constexpr const char* BestAir = "BestAir";    // real, seconds in the air in one run
inline constexpr const char* Stars = "Stars";        // int, 0..3, the most won in one run

// The player's controls: a rebound key per driving action ("Key" + the
// action's name, a key code; absent: the action's own key) and whether the
// on-screen driving buttons show (0 with touch input only, 1 always, 2 never).
inline constexpr const char* KeyBinding = "Key";  // + action name, int
inline constexpr const char* TouchControls = "TouchControls";  // int, 0

inline constexpr int kVehiclePurchaseDefault = 0;
inline constexpr int kWatchVideoDefault = 0;
inline constexpr float kCurrentVolumeDefault = 1.0f;
inline constexpr int kQualityDefault = 2;
inline constexpr float kPoseDefault = 0.0f;

// base + n in decimal, no separator.
inline std::string numbered(std::string_view base, int n) { return std::string(base) + std::to_string(n); }
// base + environment + "_" + level, both in decimal.
inline std::string levelNumbered(std::string_view base, int environment, int level) {
  return numbered(base, environment) + "_" + std::to_string(level);
}

}  // namespace sl::profile_keys

#pragma once
// PlayerPrefsHandler: typed access to the shared progression and selection
// values. All members are class-wide; the rest of the game reads and writes
// through these named values and never spells the keys itself.
#include <string>

#include "profile/named_pref.h"
#include "profile/profile_keys.h"

namespace sl {

class PlayerPrefsHandler {
 public:
  PlayerPrefsHandler() = delete;

  // Key texts.
  static inline const std::string PP_coins = profile_keys::Coins;
  static inline const std::string PP_playerSelected = profile_keys::CurrentVehicle;
  static inline const std::string PP_selectedEnvironment = profile_keys::SelectedEnvironment;
  static inline const std::string PP_selectedLevelWRTEnv = profile_keys::SelectedLevelWRTEnv;
  static inline const std::string PP_unlockedLevelWRTEnv = profile_keys::UnlockLevelWRTEnv;
  static inline const std::string PP_totalLevelsPlayed = profile_keys::TotalLevelsPlayed;

  // Named values (read: convert to int; write: assign an int).
  static inline const IntPref Coins{profile_keys::Coins, profile_keys::kCoinsDefault};
  static inline const IntPref PlayerSelected{profile_keys::CurrentVehicle, profile_keys::kCurrentVehicleDefault};
  static inline const IntPref SelectedEnvironment{profile_keys::SelectedEnvironment,
                                                  profile_keys::kSelectedEnvironmentDefault};
  static inline const PerEnvironmentIntPref SelectedLevelWRTEnv{profile_keys::SelectedLevelWRTEnv,
                                                                profile_keys::kSelectedLevelDefault};
  static inline const PerEnvironmentIntPref SelectedUnlockedLevelWRTEnv{profile_keys::UnlockLevelWRTEnv,
                                                                        profile_keys::kUnlockedLevelsDefault};
  static inline const IntPref TotalLevelsPlayed{profile_keys::TotalLevelsPlayed,
                                                profile_keys::kTotalLevelsPlayedDefault};
};

}  // namespace sl

#pragma once
// The coins a won level pays: pickups and kills, level completion and air
// time. Fixed and stored at the win; the level-complete panel counts it up.
#include <string>

namespace play {

struct LevelReward {
  int pickups = 0;        // n: coins collected plus enemy deaths
  int perPickup = 0;      // coins per count of n (the level's enemyKillReward)
  int pickupsReward = 0;  // K = n × perPickup
  int level = 0;          // L: the level's levelCompleteReward
  float airFloat = 0;     // air seconds / 0.2 × 10, narrowed to single precision
  int air = 0;            // A: airFloat truncated
  int total = 0;          // K + L + A
};

// Every product and sum is computed wide and held at the 32-bit limits. A
// negative per-pickup or level reward (scene data) or air time is refused
// with an error line and pays 0; an air-time text that is not a number pays
// nothing for air time. `airText` may be null (no air-time label).
LevelReward levelRewardFor(int pickups, int perPickup, int levelReward, const std::string* airText);

}  // namespace play

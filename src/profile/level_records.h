#pragma once
// Records and stars of each level, kept under keys of their own (profile
// keys BestTime, BestAir, Stars + environment + "_" + level), beside the
// game's own progress. A won run earns one star for finishing, one for
// beating the level's time target and one for reaching its coin target; the
// records keep the best time, the best air time and the most stars of any run.
#include <optional>

namespace sl::records {

struct Record {
  std::optional<float> bestTime;  // seconds; none before the first win
  std::optional<float> bestAir;   // seconds
  int stars = 0;                  // 0..3
};

// One won run.
struct Run {
  float time = 0;  // seconds from "Go" to the win
  float air = 0;   // the run's air time, seconds
  int coins = 0;   // coins picked up
};

// A level's targets; a target of 0 or less is met by every run.
struct Targets {
  float time = 0;  // at most this many seconds
  int coins = 0;   // at least this many coins
};

// What a won run did to the records.
struct Result {
  Run run;
  Record before, after;
  int stars = 0;         // of this run
  bool newTime = false;  // beat a stored best time
  bool newAir = false;   // beat a stored best air time
  bool stored = false;   // written to the store
};

// The stored record of a level (nothing stored: an empty record).
Record read(int environment, int level);
// 1 for finishing, +1 for the time target, +1 for the coin target.
int starsFor(const Run& run, const Targets& targets);
// Keeps a won run: each record is written only when the run beats it, all
// in one transaction. A run with a negative or non-finite time or air time
// keeps no time or air record (it still earns its stars).
Result storeWin(int environment, int level, const Run& run, const Targets& targets);
// The stars of levels 0..levels-1 of an environment, summed.
int totalStars(int environment, int levels);

}  // namespace sl::records

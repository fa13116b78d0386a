#pragma once
// The unlock rules over the profile values, for the level outcome and the
// level skip to share.
namespace sl::progress {

// A win of level `wonLevel` in the selected environment: when it is the
// newest unlocked level, unlocks the next one and counts it in
// TotalLevelsPlayed. Returns whether a level was unlocked.
bool levelWon(int wonLevel);

// A skipped level: the same unlock test, without counting it.
bool levelSkipped(int skippedLevel);

}  // namespace sl::progress

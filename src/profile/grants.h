#pragma once
// Grants: everything a reward or a purchase changes in the profile (coins,
// unlocks, counters) is stored in one transaction, so a quit, a crash or a
// full disk leaves either the profile before the grant or the whole grant,
// never half of it.
//
//   bool stored = sl::grants::storeTogether("level reward", [] {
//     sl::progress::levelWon(level);
//     sl::grants::addCoins(total);
//     return true;
//   });
//
// Inside `changes` the profile's named values are read and written as
// anywhere else; reads see the changes made so far. Returning false gives
// every change up. A grant inside another grant is part of the outer one.
#include <functional>
#include <string_view>

namespace sl::grants {

// Runs `changes` as one transaction of the profile's store. Returns whether
// they were stored; when not (refused, or the store could not write), the
// profile is as it was and the failure is logged under `what`.
bool storeTogether(std::string_view what, const std::function<bool()>& changes);

// Adds `coins` (negative: takes them) to the balance, computed wide and held
// at the 32-bit limits. Returns the new balance.
int addCoins(long long coins);

// Refuses a negative amount that comes from scene data (a price or a reward):
// logs an error line naming `what` and returns false.
bool amountIsValid(long long amount, std::string_view what);

}  // namespace sl::grants

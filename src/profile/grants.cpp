/*
 * Groups profile changes into store transactions and screens and adds coin amounts.
 */
#include "profile/grants.h"

#include <string>

#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "profile/coin_math.h"
#include "profile/player_prefs_handler.h"

namespace sl::grants {

bool storeTogether(std::string_view what, const std::function<bool()>& changes) {
  // Must be asked before the transaction opens. A failing nested grant logs nothing here, leaving
  // the report to the outermost call.
  const bool outer = !Prefs::store().inTransaction();
  const bool stored = Prefs::transaction(changes);
  if (!stored && outer) Log::error(std::string(what) + ": not stored; the profile is as it was");
  return stored;
}

int addCoins(long long coins) {
  // A balance of 2147483600 plus 100 stays at 2147483647.
  const int balance = coin_math::add(PlayerPrefsHandler::Coins, coins);
  PlayerPrefsHandler::Coins = balance;
  return balance;
}

bool amountIsValid(long long amount, std::string_view what) {
  if (amount >= 0) return true;
  Log::error(std::string(what) + " " + std::to_string(amount) + " is negative; refused");
  return false;
}

}  // namespace sl::grants

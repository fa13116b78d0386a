#include "play/level_reward.h"

#include <cmath>

#include "platform/core/log.h"
#include "play/number_text.h"
#include "profile/coin_math.h"
#include "profile/grants.h"

namespace play {

namespace cm = sl::coin_math;

LevelReward levelRewardFor(int pickups, int perPickup, int levelReward, const std::string* airText) {
  LevelReward r;
  r.pickups = pickups < 0 ? 0 : pickups;
  r.perPickup = sl::grants::amountIsValid(perPickup, "LevelController: enemyKillReward") ? perPickup : 0;
  r.level = sl::grants::amountIsValid(levelReward, "LevelController: levelCompleteReward") ? levelReward : 0;
  r.pickupsReward = cm::multiply(r.pickups, r.perPickup);

  double airSeconds = 0;
  if (airText && !parseReal(*airText, airSeconds)) {
    sl::Log::error("LevelWinHandler: air time '" + *airText + "' is not a number; it pays nothing");
    airSeconds = 0;
  }
  if (!(airSeconds >= 0)) {  // negative, or not a number
    sl::Log::error("LevelWinHandler: air time '" + (airText ? *airText : std::string()) +
                   "' is negative; it pays nothing");
    airSeconds = 0;
  }
  // 50 coins a second in the air: in double precision, narrowed to single
  // precision, then truncated (held at the limit for absurd air times).
  double airCoins = airSeconds / 0.2 * 10;
  if (airCoins > static_cast<double>(cm::kMax)) airCoins = static_cast<double>(cm::kMax);
  r.airFloat = static_cast<float>(airCoins);
  r.air = cm::clampReal(r.airFloat);
  r.total = cm::add(cm::add(r.pickupsReward, r.level), r.air);
  return r;
}

}  // namespace play

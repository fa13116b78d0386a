#pragma once
// Data_Container: a second accessor for the coin balance, the coin addition
// with its log line, and the reward id of the rewarded video about to be
// shown. It lives on a scene object that it keeps across scene loads; a later
// duplicate (the menu scene loaded again) removes its own object.
#include "platform/core/claim.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "profile/named_pref.h"

namespace sl {

class Data_Container : public Behaviour {
 public:
  // The same balance as PlayerPrefsHandler::Coins.
  static inline const IntPref Coins{profile_keys::Coins, profile_keys::kCoinsDefault};
  // Not persisted; the caller sets it just before asking for a rewarded video.
  static inline int currentRewardedAdId = 0;

  // Adds `coins` to the balance (held at the 32-bit limit), then logs e.g.
  // "1000 Coins Added". A negative amount is refused with an error line.
  // Returns whether the coins were stored.
  static bool CoinsAddition(int coins);

  // The reward dispatch: pays what currentRewardedAdId selects once a
  // rewarded video has granted its reward. It reaches into play and the
  // menus, so it is defined with the ads (src/ads/reward_dispatch.cpp).
  static void RewardedAdWatched();

  static inline Claimed<Data_Container> instance;
  static Data_Container* Instance() { return instance.get(); }

  void onCreate() override;
  static void describe(TypeBuilder<Data_Container>& t);
};

}  // namespace sl

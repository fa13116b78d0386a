#pragma once
// ResultInterstitial: the one full-screen offer of a result panel. Each time
// its panel is shown it picks either the ad interstitial or the promotion
// interstitial, never both: the ad when showAdsFlag is set, an interstitial
// is loaded and it is the ad's turn; otherwise the promotion when
// showCustomNativeAdsFlag allows it. The turn passes to the other one after
// each showing and is shared by every result panel of the run (kept in
// memory only). When only one of the two can show, it shows every time.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

class ResultInterstitial : public sl::Behaviour {
 public:
  enum class Shown { Nothing, Ad, Promotion };

  // What the flags and the state of both sides allow right now.
  struct Options {
    bool showAdsFlag = false;     // the remote configuration allows ads
    bool adLoaded = false;        // the ad layer is ready with an interstitial
    bool promotionsAllowed = false;  // showCustomNativeAdsFlag (set when no manager)
    bool promotionThere = false;  // a promotion manager is in the scenes
  };

  // The choice for one panel shown; passes the turn on after a showing.
  static Shown choose(const Options& o, bool& adsTurn);

  // Whose turn it is, class-wide for the run; the ad goes first.
  static inline bool adsTurn = true;

  void onEnable() override;
  static void describe(sl::TypeBuilder<ResultInterstitial>& t) {}
};

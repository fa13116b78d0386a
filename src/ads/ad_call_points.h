#pragma once
// The call points that panels and buttons carry: they ask the ad manager
// for an interstitial (when the ad layer is ready and showAdsFlag is set) or
// store a reward id and ask for a rewarded video (when the layer is ready).
// DestroyAdsLoadPannel removes its own panel shortly after it is shown.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

// Operations for buttons.
class AdCaller : public sl::Behaviour {
 public:
  void ShowStaticAd();
  void ShowRewardedAd();
  void ShowRewardedAdWithNo(int rewardedAdId);
  static void describe(sl::TypeBuilder<AdCaller>& t);
};

// Asks for an interstitial each time it is enabled.
class ShowInterstitialAd : public sl::Behaviour {
 public:
  void onEnable() override;
  static void describe(sl::TypeBuilder<ShowInterstitialAd>& t) {}
};

// Asks for a rewarded video with its reward id each time it is enabled.
class ShowRewardedAd : public sl::Behaviour {
 public:
  int rewardedAdId = 0;
  void onEnable() override;
  static void describe(sl::TypeBuilder<ShowRewardedAd>& t);
};

// Removes its own object 0.3 s after it is enabled.
class DestroyAdsLoadPannel : public sl::Behaviour {
 public:
  static constexpr float kDelay = 0.3f;
  void onEnable() override;
  static void describe(sl::TypeBuilder<DestroyAdsLoadPannel>& t) {}
};

namespace adcalls {
// The interstitial call: the layer is ready and showAdsFlag is set.
void askForInterstitial();
// The rewarded call: the layer is ready; stores the id first.
void askForRewarded(int rewardedAdId);
}  // namespace adcalls

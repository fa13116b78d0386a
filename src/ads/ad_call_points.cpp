/*
 * Turns button operations and panel activations into requests to the ad manager. The components
 * mostly forward to two shared functions, which test the static ready flag before fetching the
 * manager; a call that comes too early, or finds no manager, does nothing. The reward id travels
 * through a static field of the data container, not as an argument.
 */
#include "ads/ad_call_points.h"

#include "ads/zarvo_ads_manager.h"
#include "platform/core/engine.h"
#include "profile/data_container.h"

namespace adcalls {

void askForInterstitial() {
  if (!Zarvo_AdsManager::isAdsInitialized) return;
  Zarvo_AdsManager* m = Zarvo_AdsManager::Instance();
  if (m && m->showAdsFlag) m->ShowInterstitialAd();
}

void askForRewarded(int rewardedAdId) {
  if (!Zarvo_AdsManager::isAdsInitialized) return;
  Zarvo_AdsManager* m = Zarvo_AdsManager::Instance();
  if (!m) return;
  // Stored only once both checks have passed, so a refused call leaves the earlier id in place.
  sl::Data_Container::currentRewardedAdId = rewardedAdId;
  m->ShowRewardedAd();
}

}  // namespace adcalls

void AdCaller::ShowStaticAd() { adcalls::askForInterstitial(); }

void AdCaller::ShowRewardedAd() {
  // The reward id stays what it was.
  if (!Zarvo_AdsManager::isAdsInitialized) return;
  if (Zarvo_AdsManager* m = Zarvo_AdsManager::Instance()) m->ShowRewardedAd();
}

void AdCaller::ShowRewardedAdWithNo(int rewardedAdId) { adcalls::askForRewarded(rewardedAdId); }

void AdCaller::describe(sl::TypeBuilder<AdCaller>& t) {
  t.op("ShowStaticAd", &AdCaller::ShowStaticAd)
      .op("ShowRewardedAd", &AdCaller::ShowRewardedAd)
      .op("ShowRewardedAdWithNo", &AdCaller::ShowRewardedAdWithNo);
}

void ShowInterstitialAd::onEnable() { adcalls::askForInterstitial(); }

void ShowRewardedAd::onEnable() { adcalls::askForRewarded(rewardedAdId); }

void ShowRewardedAd::describe(sl::TypeBuilder<ShowRewardedAd>& t) { t.field("rewardedAdId", &ShowRewardedAd::rewardedAdId); }

// Destroys the whole object that carries the component, not just the component.
void DestroyAdsLoadPannel::onEnable() { sl::engine().destroy(&object(), kDelay); }

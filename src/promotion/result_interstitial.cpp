#include "promotion/result_interstitial.h"

#include "ads/zarvo_ads_manager.h"
#include "promotion/promo_manager.h"

ResultInterstitial::Shown ResultInterstitial::choose(const Options& o, bool& turn) {
  const bool adPossible = o.showAdsFlag && o.adLoaded;
  const bool promoPossible = o.promotionsAllowed && o.promotionThere;
  // The turn only matters when both could show.
  if (adPossible && (turn || !promoPossible)) {
    turn = false;
    return Shown::Ad;
  }
  if (promoPossible) {
    turn = true;
    return Shown::Promotion;
  }
  return Shown::Nothing;
}

void ResultInterstitial::onEnable() {
  Zarvo_AdsManager* ads = Zarvo_AdsManager::Instance();
  PromoManager* promo = PromoManager::Instance();
  Options o;
  o.showAdsFlag = ads && ads->showAdsFlag;
  o.adLoaded = Zarvo_AdsManager::isAdsInitialized && ads && ads->interstitialAd && ads->interstitialAd->isLoaded();
  // Without an ad manager nothing has turned promotions off.
  o.promotionsAllowed = !ads || ads->showCustomNativeAdsFlag;
  o.promotionThere = promo != nullptr;
  switch (choose(o, adsTurn)) {
    case Shown::Ad:
      ads->ShowInterstitialAd();
      return;
    case Shown::Promotion:
      promo->showPromo();
      break;
    case Shown::Nothing:
      break;
  }
  // No interstitial ready: ask the manager for one (it loads unless a load
  // is under way), so the ad can take a later turn.
  if (Zarvo_AdsManager::isAdsInitialized && o.showAdsFlag && !o.adLoaded) ads->ShowInterstitialAd();
}

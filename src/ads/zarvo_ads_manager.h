#pragma once
// Zarvo_AdsManager: the game's one long-lived ad manager. It keeps its scene
// object across scene loads, initialises the ad layer, builds every request
// the same way, loads the banner, the interstitial and both rewarded slots
// once the layer is ready, shows an interstitial or a rewarded ad when a
// call point asks, reloads what was used, and hands a granted reward to the
// reward dispatch (Data_Container::RewardedAdWatched). It also holds the
// two display flags the remote ad configuration sets.
#include <memory>
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/core/claim.h"
#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/type_registry.h"

class Zarvo_AdsManager : public sl::Behaviour {
 public:
  // The game's numbering: Bottom is 0 and Top is 1 (the ad layer numbers
  // Top first); the mapping goes by name.
  enum class BannerPosition { Bottom = 0, Top = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
  enum class BannerSize { Banner = 0, SmartBanner = 1, MediumRectangle = 2, IABBanner = 3, Leaderboard = 4 };

  // The registered manager; with none registered, the first one in the
  // loaded scenes is registered and returned.
  static Zarvo_AdsManager* Instance() { return instance.get(); }
  static inline sl::Claimed<Zarvo_AdsManager> instance;

  std::shared_ptr<sl::ads::BannerView> bannerView;
  std::shared_ptr<sl::ads::InterstitialAd> interstitialAd;
  std::shared_ptr<sl::ads::RewardedAd> mainMenuRewardedAd;
  std::shared_ptr<sl::ads::RewardedAd> gamePlayRewardedAd;

  sl::Event OnMainMenuRewardedAdFailedToLoadEvent;
  sl::Event OnGamePlayRewardedAdFailedToLoadEvent;
  sl::Event OnInterstitialAdFailedToLoadEvent;
  sl::Event OnMainMenuUserEarnedRewardEvent;
  sl::Event OnGamePlayUserEarnedRewardEvent;
  sl::Event OnInterstitialAdClosedEvent;
  sl::Event OnInterstitialAdLoadedEvent;

  // The layer has finished initialising; the call points test it.
  static inline bool isAdsInitialized = false;
  // Public: the remote ad configuration writes them.
  bool showAdsFlag = true;
  bool showCustomNativeAdsFlag = true;
  bool isInterstitialInProgress = false;

  std::string _appId;
  std::string _bannerID;
  std::string _interstitialID;
  std::string _rewarded_id;
  // The native ad unit the native panel reads.
  std::string nativeAdsID = kDefaultNativeAdsID;
  static inline const char* const kDefaultNativeAdsID = "house-native-4d2e";
  BannerSize _bannerSize = BannerSize::SmartBanner;
  BannerPosition _bannerPosition = BannerPosition::Bottom;
  sl::ads::AdSize adSize = sl::ads::AdSize::smartBanner();
  int adPosition = 0;  // the ad layer's position number
  bool mediationGDPRFlag = false;

  // The sample targeting keyword of every request.
  static inline const char* const kKeyword = "car stunts";

  bool IsInternetAvailable();
  void SetInterstitialInProgressToFalse();
  void SetInterstitialInProgressToTrue();
  void RewardedAdListenerCheckCall();
  void HandleInitCompleteAction(const sl::ads::InitStatus& status);
  sl::ads::AdRequest CreateAdRequest();
  void RequestBannerAd();
  void DestroyBannerAd();
  void RequestAndLoadInterstitialAd();
  void ShowInterstitialAd();
  void DestroyInterstitialAd();
  void RequestAndLoadRewardedAd();
  void RequestAndLoadMainMenuRewardedAd();
  void RequestAndLoadGamePlayRewardedAd();
  std::shared_ptr<sl::ads::RewardedAd> CreateAndLoadRewardedAd(const std::string& adUnitId);
  void ShowRewardedAd();
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleRewardedAdClosed();
  void HandleUserEarnedReward(const sl::ads::Reward& reward);

  // The two mappings (a value outside the enumeration keeps the current one).
  static bool adPositionFor(int bannerPosition, int& out);
  static bool adSizeFor(int bannerSize, sl::ads::AdSize& out);

  void onCreate() override;
  void onFirstFrame() override;
  void onDestroy() override;
  static void describe(sl::TypeBuilder<Zarvo_AdsManager>& t);

 private:
  void initComplete();
  // Replaces and loads a rewarded slot with its slot-specific events.
  void loadSlot(std::shared_ptr<sl::ads::RewardedAd> Zarvo_AdsManager::*slot, sl::Event Zarvo_AdsManager::*failed,
                sl::Event Zarvo_AdsManager::*earned);
  // Wires the slot-specific events of a rewarded slot.
  void wireSlot(sl::ads::RewardedAd& ad, sl::Event Zarvo_AdsManager::*failed, sl::Event Zarvo_AdsManager::*earned);
};

#pragma once
// Zarvo_AdsManager_Dep: the older ad manager, which keeps its ads in
// class-wide fields. It loads a banner, an interstitial and two rewarded ads
// 3 s after its first frame, tries again while the ad layer is not ready or
// the network is down (at most 16 runs), and reports granted rewards to the
// same reward dispatch as the current manager. Nothing in the game calls it.
//
// AdsCallingManagerZarvoDep asks the connectivity checker for a result that
// it ignores; CheckInternetConnectivity makes a connection ping with a
// timeout of its own.
#include <functional>
#include <memory>
#include <string>

#include "ads/zarvo_ads_manager.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/app/ping.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

class Zarvo_AdsManager_Dep : public sl::Behaviour {
 public:
  using BannerPosition = Zarvo_AdsManager::BannerPosition;
  using BannerSize = Zarvo_AdsManager::BannerSize;

  static inline sl::Ref<Zarvo_AdsManager_Dep> instance;
  static inline std::shared_ptr<sl::ads::BannerView> bannerView;
  static inline std::shared_ptr<sl::ads::InterstitialAd> interstitial;
  static inline std::shared_ptr<sl::ads::RewardedAd> mainMenuRewardedAd;
  static inline std::shared_ptr<sl::ads::RewardedAd> gamePlayRewardedAd;
  static inline std::string bannerID, interstitialID, rewarded_id, appId;
  static inline BannerSize bannerSize = BannerSize::SmartBanner;
  static inline BannerPosition bannerPosition = BannerPosition::Bottom;
  static inline sl::ads::AdSize adSize = sl::ads::AdSize::smartBanner();
  static inline int adPosition = 0;
  static inline bool isAdsInitialized = false;
  static inline bool isInterstitialAdRequestInProgress = false;

  std::string _appId, _bannerID, _interstitialID, _rewarded_id;
  BannerSize _bannerSize = BannerSize::SmartBanner;
  BannerPosition _bannerPosition = BannerPosition::Bottom;
  int coroutineCount = 0;
  int coroutineTimeToWait = 5;
  bool mediationGDPRFlag = false;

  static constexpr int kMaxRuns = 16;
  static constexpr float kStartDelay = 3.0f;

  static bool IsInternetAvailable();
  static void InitializeRewardedAds();
  static std::shared_ptr<sl::ads::RewardedAd> CreateAndLoadRewardedAd(const std::string& adUnitId);
  static void LoadRewarded();
  static void ShowRewardedAd();
  static void ShowMainMenuRewardedAd();
  static void ShowGamePlayRewardedAd();
  static void RequestBanner();
  static void RequestInterstitial();
  static void RequestInterstitialNetwork();
  static bool IsInterstitialReady();
  static void ShowInterstitial();
  static void DestroyInterstitial();
  static void HideBanner();
  static void DestroyBanner();
  void CallForReloadBannerAd();

  static void HandleInterstitialLoaded();
  static void HandleInterstitialFailedToLoad(const std::string& message);
  static void HandleInterstitialOpened();
  static void HandleInterstitialClosed();
  static void HandleInterstitialLeftApplication();
  static void HandleRewardedAdLoaded();
  static void HandleRewardedAdClosed();
  static void HandleUserEarnedReward(const sl::ads::Reward& reward);

  // Back to the state of a fresh run (tests).
  static void resetClassWide();

  void onCreate() override;
  void onFirstFrame() override;
  void onDestroy() override;
  static void describe(sl::TypeBuilder<Zarvo_AdsManager_Dep>& t);

 private:
  sl::Routine startUp();
  sl::Routine reloadBanner();
};

// The connectivity checker: a connection ping to a configured address.
class CheckInternetConnectivity : public sl::Behaviour {
 public:
  using Callback = std::function<void(bool reachable, int pingMs)>;
  static inline sl::Ref<CheckInternetConnectivity> _instance;
  static CheckInternetConnectivity* Instance() { return _instance.get(); }

  float timeOut = 1.0f;  // seconds of real time
  float tempTime = 0;
  bool busy = false;
  std::string address = "127.0.0.1";
  int port = 443;
  static constexpr int kGoodPingMs = 320;

  void CheckInternetConnection(Callback callback);
  void CheckPing(const std::string& pingAddress, Callback callback);

  // How a ping starts (tests replace it); the default is a TCP ping.
  static inline std::function<std::unique_ptr<sl::Ping>(const std::string& address, int port, double timeout)>
      startPing;

  void onCreate() override;
  void onDisable() override;
  static void describe(sl::TypeBuilder<CheckInternetConnectivity>& t);

 private:
  sl::Routine pingRoutine(std::string pingAddress, Callback callback);
};

class AdsCallingManagerZarvoDep : public sl::Behaviour {
 public:
  sl::Ref<sl::Object> AdloadP;
  void WaitToAdLoad();
  void InternetResponce(bool reachable, int ping) {}
  static void describe(sl::TypeBuilder<AdsCallingManagerZarvoDep>& t);
};

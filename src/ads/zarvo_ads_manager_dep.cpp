/*
 * Loads and shows a banner, an interstitial and two rewarded ads through state shared by the whole
 * class, and checks the network with a timed ping. onCreate copies the scene's settings into the
 * static fields and starts the ad layer, whose callback sets isAdsInitialized; startUp polls that
 * flag before it requests ads. Ad events then drive the upkeep: a closed interstitial is destroyed
 * and requested again, and a closed rewarded ad leads to LoadRewarded. The ping checker works
 * apart from this, as a routine that looks at its ping once a frame and hands the result to a
 * callback.
 */
#include "ads/zarvo_ads_manager_dep.h"

#include "ads/reward_dispatch.h"
#include "platform/ads/ad_service.h"
#include "platform/app/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "profile/data_container.h"

namespace ads = sl::ads;
using Dep = Zarvo_AdsManager_Dep;

namespace {

// Runs `fn`, logging any exception as an error.
template <class F>
void guarded(F&& fn) {
  // An exception ends `fn` at the point of the throw, so whatever it had assigned by then stays.
  // Types not derived from std::exception pass through to the caller.
  try {
    fn();
  } catch (const std::exception& e) {
    sl::Log::error(e.what());
  }
}

}  // namespace

// Lets the ads go without calling destroy() on them. Per-object fields such as coroutineCount are
// not touched.
void Dep::resetClassWide() {
  instance.reset();
  bannerView.reset();
  interstitial.reset();
  mainMenuRewardedAd.reset();
  gamePlayRewardedAd.reset();
  bannerID.clear();
  interstitialID.clear();
  rewarded_id.clear();
  appId.clear();
  bannerSize = BannerSize::SmartBanner;
  bannerPosition = BannerPosition::Bottom;
  adSize = ads::AdSize::smartBanner();
  adPosition = 0;
  isAdsInitialized = false;
  isInterstitialAdRequestInProgress = false;
}

void Dep::onCreate() {
  // One older manager for the run: a later one (its scene loaded again)
  // removes its own object instead of piling up another manager that lives
  // on across loads with its own banner and ads.
  if (Dep* registered = instance.get(); registered && registered != this) {
    sl::engine().destroyImmediate(&object());
    // Leaving here keeps the registered manager's settings from being overwritten by the copies
    // below.
    return;
  }
  // The static methods have no object to read from, so they work from these copies; a later change
  // to an underscore field does not reach them.
  bannerID = _bannerID;
  interstitialID = _interstitialID;
  rewarded_id = _rewarded_id;
  appId = _appId;
  bannerSize = _bannerSize;
  bannerPosition = _bannerPosition;
  instance.reset(this);
  sl::engine().keepAcrossLoads(&object());
  // Reads the static copies, so it has to come after them. RequestBanner uses the resulting
  // position and size.
  Zarvo_AdsManager::adPositionFor(static_cast<int>(bannerPosition), adPosition);
  Zarvo_AdsManager::adSizeFor(static_cast<int>(bannerSize), adSize);
  // The callback captures nothing and writes a static flag, so it does not depend on this object
  // still existing when it runs.
  guarded([] { ads::AdService::initialize([](const ads::InitStatus&) { isAdsInitialized = true; }); });
}

void Dep::onDestroy() {
  // A duplicate removed in onCreate also ends up here; the test keeps it from clearing the
  // reference to the registered manager.
  if (instance.get() == this) instance.reset();
}

void Dep::onFirstFrame() { startRoutine(startUp()); }

// Repeats until the ads have been requested with the network up, or until kMaxRuns passes are
// used. With the default values a failed pass takes 3 + 5 = 8 s, so 16 passes give up after about
// 128 s.
sl::Routine Dep::startUp() {
  for (;;) {
    co_await sl::waitSeconds(kStartDelay);
    if (!mediationGDPRFlag) {
      mediationGDPRFlag = true;
      ads::AdService::setMediationConsent(true);
    }
    sl::Log::error(std::string("Ads Initialization Post Process : ") + (isAdsInitialized ? "True" : "False"));
    if (isAdsInitialized) {
      if (IsInternetAvailable()) {
        RequestBanner();
        RequestInterstitialNetwork();
      }
      // Reachability is asked anew before each step, since it may change in between. If it is lost
      // by the last test, the loop goes round again and repeats the requests.
      if (IsInternetAvailable()) InitializeRewardedAds();
      if (IsInternetAvailable()) co_return;
    }
    co_await sl::waitSeconds(static_cast<float>(coroutineTimeToWait));
    coroutineCount += 1;
    if (coroutineCount >= kMaxRuns) co_return;  // gives up for good
  }
}

bool Dep::IsInternetAvailable() { return sl::App::internetReachable(); }

void Dep::InitializeRewardedAds() {
  // Both slots use the same ad unit. If creating the second ad throws, the first one is already
  // stored and stays usable.
  guarded([] {
    mainMenuRewardedAd = CreateAndLoadRewardedAd(rewarded_id);
    gamePlayRewardedAd = CreateAndLoadRewardedAd(rewarded_id);
  });
}

// Handlers are attached before loadAd so that no event of the load can be missed. Exceptions are
// left to the guarded callers.
std::shared_ptr<ads::RewardedAd> Dep::CreateAndLoadRewardedAd(const std::string& adUnitId) {
  auto ad = ads::RewardedAd::create(adUnitId);
  ad->onAdLoaded += [] { HandleRewardedAdLoaded(); };
  ad->onUserEarnedReward += [](const ads::Reward& r) { HandleUserEarnedReward(r); };
  ad->onAdClosed += [] { HandleRewardedAdClosed(); };
  ad->loadAd(ads::AdRequest{});
  return ad;
}

// Refills at most one slot per call, the main menu one first. With neither ad loaded, only
// mainMenuRewardedAd is replaced, and gamePlayRewardedAd has its turn on a call that finds the
// first one loaded.
void Dep::LoadRewarded() {
  guarded([] {
    if (!mainMenuRewardedAd || !mainMenuRewardedAd->isLoaded()) mainMenuRewardedAd = CreateAndLoadRewardedAd(rewarded_id);
    else if (!gamePlayRewardedAd || !gamePlayRewardedAd->isLoaded())
      gamePlayRewardedAd = CreateAndLoadRewardedAd(rewarded_id);
  });
}

// Takes whichever ad is loaded, the main menu one first. With neither loaded it shows nothing and
// starts a load, so a later call can succeed.
void Dep::ShowRewardedAd() {
  if (!mainMenuRewardedAd || !gamePlayRewardedAd) InitializeRewardedAds();
  if (mainMenuRewardedAd && mainMenuRewardedAd->isLoaded()) mainMenuRewardedAd->show();
  else if (gamePlayRewardedAd && gamePlayRewardedAd->isLoaded()) gamePlayRewardedAd->show();
  else LoadRewarded();
}

void Dep::ShowMainMenuRewardedAd() {
  if (mainMenuRewardedAd && mainMenuRewardedAd->isLoaded()) mainMenuRewardedAd->show();
  else sl::Log::info("Rewarded is not ready yet");
}

void Dep::ShowGamePlayRewardedAd() {
  if (gamePlayRewardedAd && gamePlayRewardedAd->isLoaded()) gamePlayRewardedAd->show();
  else sl::Log::info("Rewarded is not ready yet");
}

void Dep::RequestBanner() {
  guarded([] {
    // The view before is left as it is.
    bannerView = ads::BannerView::create(bannerID, adSize, static_cast<ads::AdPosition>(adPosition));
    bannerView->loadAd(ads::AdRequest{});
  });
}

void Dep::RequestInterstitial() {
  guarded([] {
    interstitial = ads::InterstitialAd::create(interstitialID);
    interstitial->onAdLoaded += [] { HandleInterstitialLoaded(); };
    interstitial->onAdFailedToLoad += [](const std::string& m) { HandleInterstitialFailedToLoad(m); };
    interstitial->onAdOpening += [] { HandleInterstitialOpened(); };
    interstitial->onAdClosed += [] { HandleInterstitialClosed(); };
    interstitial->onAdLeftApplication += [] { HandleInterstitialLeftApplication(); };
    interstitial->loadAd(ads::AdRequest{});
    // Comes last, so an exception above leaves the flag as it was and does not mark a request that
    // never started.
    isInterstitialAdRequestInProgress = true;
  });
}

void Dep::RequestInterstitialNetwork() { RequestInterstitial(); }

// Asking has a side effect: with no loaded ad and no request under way, it starts one. The flag
// stays set after a successful load and is cleared by the failed, closed and left-application
// handlers.
bool Dep::IsInterstitialReady() {
  bool ready = false;
  guarded([&ready] {
    if (interstitial && interstitial->isLoaded()) {
      ready = true;
      return;
    }
    if (!isInterstitialAdRequestInProgress) RequestInterstitialNetwork();
  });
  return ready;
}

void Dep::ShowInterstitial() {
  guarded([] {
    // A true answer implies that `interstitial` is set, so it needs no null test here.
    if (IsInterstitialReady()) interstitial->show();
  });
}

void Dep::DestroyInterstitial() {
  guarded([] {
    // The destroyed ad is let go, so nothing asks a destroyed ad whether it is loaded.
    if (interstitial) interstitial->destroy();
    interstitial.reset();
  });
}

void Dep::HideBanner() {
  guarded([] {
    if (bannerView) bannerView->hide();
  });
}

void Dep::DestroyBanner() {
  guarded([] {
    if (bannerView) bannerView->destroy();
  });
}

void Dep::CallForReloadBannerAd() { startRoutine(reloadBanner()); }

sl::Routine Dep::reloadBanner() {
  // Initialization and network are tested after the wait, so the state at that moment decides, not
  // the one at the call.
  co_await sl::waitRealSeconds(5.0f);
  sl::Log::error("CallForReloadBannerAd");
  if (isAdsInitialized && IsInternetAvailable()) RequestBanner();
}

void Dep::HandleInterstitialLoaded() { sl::Log::info("HandleInterstitialLoaded event received."); }

// Does not request again by itself, which would loop while loads keep failing. Clearing the flag
// lets the next IsInterstitialReady do so.
void Dep::HandleInterstitialFailedToLoad(const std::string& message) {
  DestroyInterstitial();
  isInterstitialAdRequestInProgress = false;
  sl::Log::error("HandleInterstitialFailedToLoad event received with message: " + message);
}

void Dep::HandleInterstitialOpened() { sl::Log::info("HandleInterstitialOpened event received"); }

void Dep::HandleInterstitialClosed() {
  DestroyInterstitial();
  // Must be cleared before the new request, which sets it again; the other way round, the running
  // request would look finished and a second could start beside it.
  isInterstitialAdRequestInProgress = false;
  RequestInterstitialNetwork();
  sl::Log::info("HandleInterstitialClosed event received");
}

void Dep::HandleInterstitialLeftApplication() {
  DestroyInterstitial();
  isInterstitialAdRequestInProgress = false;
  sl::Log::info("HandleInterstitialLeftApplication event received");
}

void Dep::HandleRewardedAdLoaded() { sl::Log::info("HandleRewardedAdLoaded event received"); }

// Both rewarded ads share this handler. It need not know which one closed, because LoadRewarded
// picks the slot by its loaded state.
void Dep::HandleRewardedAdClosed() {
  sl::Log::info("HandleRewardedAdClosed event received");
  LoadRewarded();
}

void Dep::HandleUserEarnedReward(const ads::Reward& reward) {
  sl::Data_Container::RewardedAdWatched();
  sl::Log::info("HandleRewardedAdRewarded event received for " + rewards::amountText(reward.amount) + " " + reward.type);
}

// The static operations are wrapped in lambdas that ignore the object they are given;
// CallForReloadBannerAd is a member and is registered directly.
void Dep::describe(sl::TypeBuilder<Dep>& t) {
  t.field("_appId", &Dep::_appId)
      .field("_bannerID", &Dep::_bannerID)
      .field("_interstitialID", &Dep::_interstitialID)
      .field("_rewarded_id", &Dep::_rewarded_id)
      .field("_bannerSize", &Dep::_bannerSize)
      .field("_bannerPosition", &Dep::_bannerPosition)
      .field("coroutineCount", &Dep::coroutineCount)
      .field("coroutineTimeToWait", &Dep::coroutineTimeToWait)
      .field("mediationGDPRFlag", &Dep::mediationGDPRFlag)
      .op("CallForReloadBannerAd", &Dep::CallForReloadBannerAd)
      .op("ShowInterstitial", sl::ParamKind::None, [](Dep&, const sl::Arg&) { ShowInterstitial(); })
      .op("ShowRewardedAd", sl::ParamKind::None, [](Dep&, const sl::Arg&) { ShowRewardedAd(); })
      .op("HideBanner", sl::ParamKind::None, [](Dep&, const sl::Arg&) { HideBanner(); })
      .op("DestroyBanner", sl::ParamKind::None, [](Dep&, const sl::Arg&) { DestroyBanner(); });
}

// ---- the connectivity checker -----------------------------------------------------

void CheckInternetConnectivity::onCreate() {
  // The first checker keeps the place; a later one does not replace it while the reference is set.
  if (!_instance) _instance.reset(this);
}

void CheckInternetConnectivity::onDisable() {
  // Its routine stops with it: the check is over, so the next one may start.
  busy = false;
  // A stopped routine never reaches its own reset. Time left over, say 0.6 s of a 1 s limit, would
  // cut the next wait to 0.4 s.
  tempTime = 0;
}

// A call made while a check is running is dropped, and its callback is never called.
void CheckInternetConnectivity::CheckInternetConnection(Callback callback) {
  if (busy) return;
  busy = true;
  startRoutine(pingRoutine(address, std::move(callback)));
}

void CheckInternetConnectivity::CheckPing(const std::string& pingAddress, Callback callback) {
  startRoutine(pingRoutine(pingAddress, std::move(callback)));
}

// Both parameters are taken by value because the routine outlives the call that starts it; a
// reference to the caller's string could dangle after the first wait.
sl::Routine CheckInternetConnectivity::pingRoutine(std::string pingAddress, Callback callback) {
  auto start = startPing ? startPing : [](const std::string& a, int p, double t) { return sl::Ping::start(a, p, t); };
  std::unique_ptr<sl::Ping> ping = start(pingAddress, port, timeOut);
  // The wait counts real time, so a game paused at time scale 0 still ends it.
  while (ping && !ping->done() && tempTime < timeOut) {
    tempTime += sl::gameTime().unscaledDelta;
    co_await sl::endOfFrame();
  }
  // Covers a ping that never started, one still open at the limit, and one that finished without
  // an answer.
  const bool timedOut = !ping || !ping->done() || !ping->answered();
  // Released before the callback runs, so the callback may start the next check itself.
  busy = false;
  tempTime = 0;
  const int ms = ping ? ping->timeMs() : 0;
  // An answer must also be quick: 319 ms reports true, 320 ms reports false. The time is passed on
  // in both cases.
  if (callback) callback(timedOut ? false : ms < kGoodPingMs, ms);
}

void CheckInternetConnectivity::describe(sl::TypeBuilder<CheckInternetConnectivity>& t) {
  using C = CheckInternetConnectivity;
  t.field("timeOut", &C::timeOut)
      .field("tempTime", &C::tempTime)
      .field("busy", &C::busy)
      .field("address", &C::address)
      .field("port", &C::port);
}

void AdsCallingManagerZarvoDep::WaitToAdLoad() {
  if (!Zarvo_AdsManager_Dep::IsInternetAvailable()) return;
  if (CheckInternetConnectivity* c = CheckInternetConnectivity::Instance()) {
    // The ping ends some frames later, when this object may be gone, so the callback holds a Ref
    // and tests it instead of capturing `this`.
    sl::Ref<AdsCallingManagerZarvoDep> self(this);
    c->CheckInternetConnection([self](bool reachable, int ping) {
      if (AdsCallingManagerZarvoDep* m = self.get()) m->InternetResponce(reachable, ping);
    });
  }
}

void AdsCallingManagerZarvoDep::describe(sl::TypeBuilder<AdsCallingManagerZarvoDep>& t) {
  t.field("AdloadP", &AdsCallingManagerZarvoDep::AdloadP).op("WaitToAdLoad", &AdsCallingManagerZarvoDep::WaitToAdLoad);
}

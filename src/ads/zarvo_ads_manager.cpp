/*
 * Loads, shows and replaces the banner, interstitial and rewarded ads through one object that
 * survives scene changes. onCreate settles which object that is, onFirstFrame starts the ad layer,
 * and initComplete sends the first requests in a later frame. Ad callbacks pass through onManager
 * to the handlers or to the public events, some of whose listeners start the next load. The two
 * rewarded slots share one ad unit and one loading path and differ in the events they raise. An
 * earned reward goes to Data_Container::RewardedAdWatched, which picks the payout by its own id.
 */
#include "ads/zarvo_ads_manager.h"

#include "ads/reward_dispatch.h"
#include "platform/ads/ad_service.h"
#include "platform/app/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "profile/data_container.h"

namespace ads = sl::ads;

namespace {

// A handler of an ad event that reaches the manager only while it lives.
template <class F>
auto onManager(Zarvo_AdsManager* m, F f) {
  // The argument pack lets one wrapper serve events that carry nothing, an error text or a reward;
  // f receives the manager first.
  return [self = sl::Ref<Zarvo_AdsManager>(m), f](auto&&... args) {
    if (Zarvo_AdsManager* mm = self.get()) f(*mm, args...);
  };
}

}  // namespace

// The two enumerations number their values differently, so a plain cast would put a Bottom banner
// (0) at the top. out stays untouched when false is returned.
bool Zarvo_AdsManager::adPositionFor(int p, int& out) {
  using P = ads::AdPosition;
  switch (static_cast<BannerPosition>(p)) {
    case BannerPosition::Bottom: out = static_cast<int>(P::Bottom); return true;
    case BannerPosition::Top: out = static_cast<int>(P::Top); return true;
    case BannerPosition::TopLeft: out = static_cast<int>(P::TopLeft); return true;
    case BannerPosition::TopRight: out = static_cast<int>(P::TopRight); return true;
    case BannerPosition::BottomLeft: out = static_cast<int>(P::BottomLeft); return true;
    case BannerPosition::BottomRight: out = static_cast<int>(P::BottomRight); return true;
    case BannerPosition::Center: out = static_cast<int>(P::Center); return true;
  }
  return false;
}

bool Zarvo_AdsManager::adSizeFor(int s, ads::AdSize& out) {
  switch (static_cast<BannerSize>(s)) {
    case BannerSize::Banner: out = ads::AdSize::banner(); return true;
    case BannerSize::SmartBanner: out = ads::AdSize::smartBanner(); return true;
    case BannerSize::MediumRectangle: out = ads::AdSize::mediumRectangle(); return true;
    case BannerSize::IABBanner: out = ads::AdSize::iabBanner(); return true;
    case BannerSize::Leaderboard: out = ads::AdSize::leaderboard(); return true;
  }
  return false;
}

void Zarvo_AdsManager::onCreate() {
  // peek reads the slot without registering anything, unlike Instance(). The slot may already hold
  // this object if Instance() was called earlier; then neither branch runs and the setup below
  // still happens.
  Zarvo_AdsManager* registered = instance.peek();
  if (!registered) {
    instance.claim(this);
  } else if (registered != this) {
    // One manager for the whole run: a later one (the menu loaded again)
    // removes its own object at once and never reaches its first frame.
    sl::engine().destroyImmediate(&object());
    // The object has been destroyed by now, so no member may be touched after that call.
    return;
  }
  sl::engine().keepAcrossLoads(&object());
  // Both results are ignored on purpose of the defaults: an out-of-range scene value leaves
  // adPosition and adSize as they are. RequestBannerAd reads the two later.
  adPositionFor(static_cast<int>(_bannerPosition), adPosition);
  adSizeFor(static_cast<int>(_bannerSize), adSize);
}

void Zarvo_AdsManager::onDestroy() {
  // A surplus manager destroyed in onCreate also comes through here and must not release the
  // registered one.
  if (instance.peek() == this) instance.clear();
}

void Zarvo_AdsManager::onFirstFrame() {
  ads::AdService::setPauseOnBackground(true);
  ads::RequestConfiguration config;
  config.childDirected = ads::ChildDirected::Unspecified;
  config.testDeviceIds = {"SIMULATOR", _appId};
  // Set before initialize, so the configuration is in place ahead of the first request.
  ads::AdService::setRequestConfiguration(config);
  ads::AdService::initialize(onManager(this, [](Zarvo_AdsManager& m, const ads::InitStatus& status) {
    m.HandleInitCompleteAction(status);
  }));
  // These listeners are in time for the first loads, because initComplete runs in a later frame.
  // They may capture a plain this, since the events are members and end with the manager.
  OnMainMenuUserEarnedRewardEvent.addListener([this] { RewardedAdListenerCheckCall(); });
  OnGamePlayUserEarnedRewardEvent.addListener([this] { RewardedAdListenerCheckCall(); });
  OnInterstitialAdClosedEvent.addListener([this] { RequestAndLoadInterstitialAd(); });
  // Loaded and failed both end the load, so both clear the flag; otherwise ShowInterstitialAd
  // would keep waiting after a failure.
  OnInterstitialAdLoadedEvent.addListener([this] { SetInterstitialInProgressToFalse(); });
  OnInterstitialAdFailedToLoadEvent.addListener([this] { SetInterstitialInProgressToFalse(); });
}

bool Zarvo_AdsManager::IsInternetAvailable() { return sl::App::internetReachable(); }

void Zarvo_AdsManager::SetInterstitialInProgressToFalse() { isInterstitialInProgress = false; }
void Zarvo_AdsManager::SetInterstitialInProgressToTrue() { isInterstitialInProgress = true; }

// Refills a slot that is empty or whose ad is not loaded; a slot with an ad ready keeps it.
void Zarvo_AdsManager::RewardedAdListenerCheckCall() {
  if (!mainMenuRewardedAd || !mainMenuRewardedAd->isLoaded()) RequestAndLoadMainMenuRewardedAd();
  if (!gamePlayRewardedAd || !gamePlayRewardedAd->isLoaded()) RequestAndLoadGamePlayRewardedAd();
}

void Zarvo_AdsManager::HandleInitCompleteAction(const ads::InitStatus&) {
  // The init-complete step runs on the main loop in a later frame.
  ads::AdService::runOnMainThread([self = sl::Ref<Zarvo_AdsManager>(this)] {
    // The manager can be destroyed between queueing and running, so the reference is looked up
    // again here.
    if (Zarvo_AdsManager* m = self.get()) m->initComplete();
  });
}

void Zarvo_AdsManager::initComplete() {
  isAdsInitialized = true;
  // Runs at most once per manager, and ahead of the requests below. The flag is also a described
  // field, so a stored true skips the call.
  if (!mediationGDPRFlag) {
    mediationGDPRFlag = true;
    ads::AdService::setMediationConsent(true);
  }
  RequestBannerAd();
  RequestAndLoadInterstitialAd();
  RequestAndLoadRewardedAd();
}

ads::AdRequest Zarvo_AdsManager::CreateAdRequest() {
  return ads::AdRequestBuilder()
      .addTestDevice("SIMULATOR")
      .addTestDevice("0123456789ABCDEF0123456789ABCDEF")
      .addKeyword(kKeyword)
      .tagForChildDirectedTreatment(false)
      .addExtra("color_bg", "9B30FF")
      .build();
}

// The old view is destroyed explicitly, since replacing the pointer would merely drop this
// reference to it. adPosition already holds the ad layer's number, which is why it can be cast
// directly, unlike _bannerPosition.
void Zarvo_AdsManager::RequestBannerAd() {
  if (bannerView) bannerView->destroy();
  bannerView = ads::BannerView::create(_bannerID, adSize, static_cast<ads::AdPosition>(adPosition));
  bannerView->loadAd(CreateAdRequest());
}

void Zarvo_AdsManager::DestroyBannerAd() {
  if (bannerView) bannerView->destroy();
}

// Marks the load as under way until the loaded or failed event clears the flag. The handlers are
// attached before loadAd so that no result can arrive unheard.
void Zarvo_AdsManager::RequestAndLoadInterstitialAd() {
  isInterstitialInProgress = true;
  if (interstitialAd) interstitialAd->destroy();
  interstitialAd = ads::InterstitialAd::create(_interstitialID);
  interstitialAd->onAdLoaded += onManager(this, [](Zarvo_AdsManager& m) { m.OnInterstitialAdLoadedEvent.invoke(); });
  interstitialAd->onAdFailedToLoad +=
      onManager(this, [](Zarvo_AdsManager& m, const std::string&) { m.OnInterstitialAdFailedToLoadEvent.invoke(); });
  interstitialAd->onAdClosed += onManager(this, [](Zarvo_AdsManager& m) { m.OnInterstitialAdClosedEvent.invoke(); });
  interstitialAd->loadAd(CreateAdRequest());
}

// Shows an ad only if one is ready. During a load the call does nothing; otherwise it starts a
// load, and the ad is there for a later call.
void Zarvo_AdsManager::ShowInterstitialAd() {
  if (interstitialAd && interstitialAd->isLoaded()) {
    interstitialAd->show();
    return;
  }
  if (interstitialAd && isInterstitialInProgress) return;  // the load under way is left alone
  RequestAndLoadInterstitialAd();
}

void Zarvo_AdsManager::DestroyInterstitialAd() {
  if (interstitialAd) interstitialAd->destroy();
}

// Attaches the handlers common to both slots; wireSlot adds the ones that differ.
std::shared_ptr<ads::RewardedAd> Zarvo_AdsManager::CreateAndLoadRewardedAd(const std::string& adUnitId) {
  auto ad = ads::RewardedAd::create(adUnitId);
  ad->onAdLoaded += onManager(this, [](Zarvo_AdsManager& m) { m.HandleRewardedAdLoaded(); });
  ad->onUserEarnedReward +=
      onManager(this, [](Zarvo_AdsManager& m, const ads::Reward& r) { m.HandleUserEarnedReward(r); });
  ad->onAdClosed += onManager(this, [](Zarvo_AdsManager& m) { m.HandleRewardedAdClosed(); });
  ad->onAdFailedToLoad +=
      onManager(this, [](Zarvo_AdsManager& m, const std::string& msg) { m.HandleRewardedAdFailedToLoad(msg); });
  ad->loadAd(CreateAdRequest());
  return ad;
}

// The events are passed as member pointers and resolved on the live manager when the ad reports,
// so no reference into a destroyed manager is kept.
void Zarvo_AdsManager::wireSlot(ads::RewardedAd& ad, sl::Event Zarvo_AdsManager::*failed,
                                sl::Event Zarvo_AdsManager::*earned) {
  ad.onAdFailedToLoad += onManager(this, [failed](Zarvo_AdsManager& m, const std::string&) { (m.*failed).invoke(); });
  ad.onUserEarnedReward += onManager(this, [earned](Zarvo_AdsManager& m, const ads::Reward&) { (m.*earned).invoke(); });
}

// Member pointers let one routine fill either slot. If creating the ad throws, the assignment is
// never reached and the slot keeps its previous ad; the error is logged and goes no further.
void Zarvo_AdsManager::loadSlot(std::shared_ptr<ads::RewardedAd> Zarvo_AdsManager::*slot,
                                sl::Event Zarvo_AdsManager::*failed, sl::Event Zarvo_AdsManager::*earned) {
  try {
    this->*slot = CreateAndLoadRewardedAd(_rewarded_id);
    wireSlot(*(this->*slot), failed, earned);
  } catch (const std::exception& e) {
    sl::Log::error(e.what());
  }
}

void Zarvo_AdsManager::RequestAndLoadMainMenuRewardedAd() {
  loadSlot(&Zarvo_AdsManager::mainMenuRewardedAd, &Zarvo_AdsManager::OnMainMenuRewardedAdFailedToLoadEvent,
           &Zarvo_AdsManager::OnMainMenuUserEarnedRewardEvent);
}

void Zarvo_AdsManager::RequestAndLoadGamePlayRewardedAd() {
  loadSlot(&Zarvo_AdsManager::gamePlayRewardedAd, &Zarvo_AdsManager::OnGamePlayRewardedAdFailedToLoadEvent,
           &Zarvo_AdsManager::OnGamePlayUserEarnedRewardEvent);
}

// loadSlot catches its own exceptions, so a failed menu slot does not keep the game slot from
// loading.
void Zarvo_AdsManager::RequestAndLoadRewardedAd() {
  try {
    RequestAndLoadMainMenuRewardedAd();
    RequestAndLoadGamePlayRewardedAd();
  } catch (const std::exception& e) {
    sl::Log::error(e.what());
  }
}

// Either slot can serve any caller: the menu slot is tried first, then the game slot. The payout
// is the same, as it depends on currentRewardedAdId and not on the slot. With neither loaded, both
// are requested anew and this call shows nothing.
void Zarvo_AdsManager::ShowRewardedAd() {
  if (!mainMenuRewardedAd) RequestAndLoadMainMenuRewardedAd();
  if (!gamePlayRewardedAd) RequestAndLoadGamePlayRewardedAd();
  if (mainMenuRewardedAd && mainMenuRewardedAd->isLoaded()) {
    mainMenuRewardedAd->show();
    return;
  }
  if (gamePlayRewardedAd && gamePlayRewardedAd->isLoaded()) {
    gamePlayRewardedAd->show();
    return;
  }
  RequestAndLoadRewardedAd();
}

void Zarvo_AdsManager::HandleRewardedAdLoaded() { sl::Log::info("HandleRewardedAdLoaded event received"); }

void Zarvo_AdsManager::HandleRewardedAdFailedToLoad(const std::string& message) {
  sl::Log::info("HandleRewardedAdFailedToLoad event received with message: " + message);
}

// Requests nothing: after a video closed without a reward, the next load comes from a later
// ShowRewardedAd that finds no ad loaded.
void Zarvo_AdsManager::HandleRewardedAdClosed() { sl::Log::info("HandleRewardedAdClosed event received"); }

// The network's amount and type are only logged. A reward of 10 reported while the id is
// ThousandCoins still pays 1000 coins.
void Zarvo_AdsManager::HandleUserEarnedReward(const ads::Reward& reward) {
  sl::Data_Container::RewardedAdWatched();
  sl::Log::info("HandleRewardedAdRewarded event received for " + rewards::amountText(reward.amount) + " " + reward.type);
}

// Binds strings to fields and operations, so renaming a string breaks data that uses it. adSize is
// left out because onCreate derives it from _bannerSize; adPosition is listed, but a valid
// _bannerPosition overwrites it there.
void Zarvo_AdsManager::describe(sl::TypeBuilder<Zarvo_AdsManager>& t) {
  using M = Zarvo_AdsManager;
  t.field("OnMainMenuRewardedAdFailedToLoadEvent", &M::OnMainMenuRewardedAdFailedToLoadEvent)
      .field("OnGamePlayRewardedAdFailedToLoadEvent", &M::OnGamePlayRewardedAdFailedToLoadEvent)
      .field("OnInterstitialAdFailedToLoadEvent", &M::OnInterstitialAdFailedToLoadEvent)
      .field("OnMainMenuUserEarnedRewardEvent", &M::OnMainMenuUserEarnedRewardEvent)
      .field("OnGamePlayUserEarnedRewardEvent", &M::OnGamePlayUserEarnedRewardEvent)
      .field("OnInterstitialAdClosedEvent", &M::OnInterstitialAdClosedEvent)
      .field("OnInterstitialAdLoadedEvent", &M::OnInterstitialAdLoadedEvent)
      .field("showAdsFlag", &M::showAdsFlag)
      .field("showCustomNativeAdsFlag", &M::showCustomNativeAdsFlag)
      .field("isInterstitialInProgress", &M::isInterstitialInProgress)
      .field("_appId", &M::_appId)
      .field("_bannerID", &M::_bannerID)
      .field("_interstitialID", &M::_interstitialID)
      .field("_rewarded_id", &M::_rewarded_id)
      .field("nativeAdsID", &M::nativeAdsID)
      .field("_bannerSize", &M::_bannerSize)
      .field("_bannerPosition", &M::_bannerPosition)
      .field("adPosition", &M::adPosition)
      .field("mediationGDPRFlag", &M::mediationGDPRFlag)
      .op("SetInterstitialInProgressToFalse", &M::SetInterstitialInProgressToFalse)
      .op("SetInterstitialInProgressToTrue", &M::SetInterstitialInProgressToTrue)
      .op("RewardedAdListenerCheckCall", &M::RewardedAdListenerCheckCall)
      .op("RequestBannerAd", &M::RequestBannerAd)
      .op("DestroyBannerAd", &M::DestroyBannerAd)
      .op("RequestAndLoadInterstitialAd", &M::RequestAndLoadInterstitialAd)
      .op("ShowInterstitialAd", &M::ShowInterstitialAd)
      .op("DestroyInterstitialAd", &M::DestroyInterstitialAd)
      .op("RequestAndLoadRewardedAd", &M::RequestAndLoadRewardedAd)
      .op("RequestAndLoadMainMenuRewardedAd", &M::RequestAndLoadMainMenuRewardedAd)
      .op("RequestAndLoadGamePlayRewardedAd", &M::RequestAndLoadGamePlayRewardedAd)
      .op("ShowRewardedAd", &M::ShowRewardedAd);
  // The class-wide flag, readable by name like a field.
  t.info().fields.push_back({"isAdsInitialized",
                             [](sl::Tracked*, const sl::Json& j, sl::LoadContext& ctx) {
                               // isAdsInitialized is static and has no pointer to member for
                               // field() to take, so this reader and writer are spelled out and
                               // ignore the object passed in.
                               if (!j.is_boolean()) ctx.fail("expected true or false");
                               isAdsInitialized = j.get<bool>();
                             },
                             [](const sl::Tracked*) { return sl::Json(isAdsInitialized); }});
  // Whether each slot holds a loaded ad (read only).
  auto loaded = [&t](const char* name, std::shared_ptr<sl::ads::RewardedAd> M::*slot) {
    // name and slot are captured by value because the stored functions outlive this call; t is
    // used only while describing.
    t.info().fields.push_back({name,
                               [name](sl::Tracked*, const sl::Json&, sl::LoadContext& ctx) {
                                 ctx.fail(std::string(name) + " is read only");
                               },
                               [slot](const sl::Tracked* s) {
                                 const auto& ad = static_cast<const M*>(s)->*slot;
                                 // An empty slot reads as false, the same as one whose ad is not
                                 // loaded.
                                 return sl::Json(ad && ad->isLoaded());
                               }});
  };
  loaded("mainMenuRewardedAdLoaded", &M::mainMenuRewardedAd);
  loaded("gamePlayRewardedAdLoaded", &M::gamePlayRewardedAd);
}

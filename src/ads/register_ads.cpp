/*
 * Enters the behaviours of the ad code, and the menus' video store, in the global type registry,
 * each under a string equal to its class name.
 */
#include "ads/ad_call_points.h"
#include "ads/ad_panel_helpers.h"
#include "ads/ads_types.h"
#include "ads/native_ads_controller.h"
#include "ads/show_ads_flag_server_download.h"
#include "ads/zarvo_ads_manager.h"
#include "ads/zarvo_ads_manager_dep.h"
#include "menus/watch_video_store.h"
#include "platform/core/type_registry.h"

namespace adsgame {

// A lookup by one of these names needs this call to have run first. A new behaviour of this group
// gets its own line here.
void registerAdsTypes() {
  auto& r = sl::TypeRegistry::global();
  r.add<Zarvo_AdsManager>("Zarvo_AdsManager");
  r.add<AdCaller>("AdCaller");
  r.add<ShowInterstitialAd>("ShowInterstitialAd");
  r.add<ShowRewardedAd>("ShowRewardedAd");
  r.add<DestroyAdsLoadPannel>("DestroyAdsLoadPannel");
  r.add<ShowAdsFlag_ServerDownload>("ShowAdsFlag_ServerDownload");
  r.add<SoundManagerAdsCaller>("SoundManagerAdsCaller");
  r.add<WatchVideoStore>("WatchVideoStore");
  r.add<Native_AdsController>("Native_AdsController");
  r.add<AdsController>("AdsController");
  r.add<Zarvo_AdsManager_Dep>("Zarvo_AdsManager_Dep");
  r.add<CheckInternetConnectivity>("CheckInternetConnectivity");
  r.add<AdsCallingManagerZarvoDep>("AdsCallingManagerZarvoDep");
}

}  // namespace adsgame

/*
 * Passes initialisation and main-loop steps to the ad system that is current at the moment of the
 * call, and resets the layer's static settings.
 */
#include "platform/ads/ad_service.h"

#include "platform/ads/ads_system.h"
#include "platform/core/log.h"

namespace sl::ads {

void AdService::initialize(std::function<void(const InitStatus&)> onComplete) {
  // Set before the lookup, so it reads true even in a run without ads.
  initializeStarted_ = true;
  AdsSystem* sys = AdsSystem::current();
  if (!sys) {
    Log::info("ads: no ad network in this run; initialisation never completes");
    return;
  }
  sys->network().initialize(std::move(onComplete));
}

void AdService::initialize(const std::string&, std::function<void(const InitStatus&)> onComplete) {
  initialize(std::move(onComplete));
}

void AdService::runOnMainThread(std::function<void()> step) {
  // Without an ad system the step is dropped, not kept for later.
  if (AdsSystem* sys = AdsSystem::current()) sys->events().post(std::move(step));
}

void AdService::reset() {
  initializeStarted_ = false;
  pauseOnBackground_ = false;
  configuration_ = {};
  consent_.reset();
}

}  // namespace sl::ads

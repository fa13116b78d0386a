/*
 * Drives a full-screen ad through its states, from loading to closed or destroyed. loadAd() sends
 * the request and applyAnswer() settles it as Loaded or None; show() then needs Loaded and moves
 * to Showing. The screen reports back through the screen... methods, which post their events to
 * the event queue instead of raising them on the spot. Each queued step checks for destruction
 * again when it runs.
 */
#include "platform/ads/full_screen_ad.h"

#include "platform/ads/ad_screens.h"
#include "platform/ads/ads_system.h"
#include "platform/core/log.h"

namespace sl::ads {

void FullScreenAd::loadAd(const AdRequest&) {
  if (state_ == State::Destroyed) return;
  if (state_ == State::Showing) {
    Log::error(std::string("ads: a ") + formatName(format_) + " ad cannot load while it is shown");
    return;
  }
  AdsSystem* sys = AdsSystem::current();
  state_ = State::Loading;
  creative_.reset();
  picture_.reset();
  const std::uint64_t serial = ++serial_;
  if (!sys) {
    Log::info("ads: no ad network in this run; the load is never answered");
    return;
  }
  // A weak pointer, so a pending load does not keep the ad alive.
  std::weak_ptr<FullScreenAd> self = weak_from_this();
  sys->network().load(format_, unit_, "", [self, serial](const LoadAnswer& a) {
    if (auto ad = self.lock()) ad->applyAnswer(serial, a);
  });
}

void FullScreenAd::applyAnswer(std::uint64_t serial, const LoadAnswer& a) {
  if (state_ != State::Loading || serial != serial_) return;  // destroyed, or a newer load runs
  if (!a.filled) {
    // Reset before the event is raised, so a handler may call loadAd() again at once and its
    // Loading state is not overwritten.
    state_ = State::None;
    onAdFailedToLoad.raise(a.error);
    return;
  }
  state_ = State::Loaded;
  creative_ = a.creative;
  if (AdsSystem* sys = AdsSystem::current()) picture_ = sys->pictureOf(creative_);
  onAdLoaded.raise();
}

void FullScreenAd::show() {
  if (state_ != State::Loaded) {
    Log::error(std::string("ads: show() on a ") + formatName(format_) + " ad that is not loaded");
    return;
  }
  AdsSystem* sys = AdsSystem::current();
  // The screens are asked before the state changes, so a refused ad stays Loaded and can be shown
  // later.
  if (!sys || !sys->screens().showFullScreen(shared_from_this())) {
    Log::error("ads: another full-screen ad is in front; this one is not shown");
    return;
  }
  state_ = State::Showing;
  queue([](FullScreenAd& ad) { ad.onAdOpening.raise(); });
}

void FullScreenAd::destroy() {
  if (state_ == State::Destroyed) return;
  const bool wasShowing = state_ == State::Showing;
  // Set before the screen is dismissed: a screenClosed() call arriving after this leaves the state
  // Destroyed, and closing events already queued are suppressed.
  state_ = State::Destroyed;
  creative_.reset();
  picture_.reset();
  if (wasShowing)
    if (AdsSystem* sys = AdsSystem::current()) sys->screens().dismissFullScreen();
}

void FullScreenAd::screenLeftApplication() {
  queue([](FullScreenAd& ad) { ad.onAdLeftApplication.raise(); });
}

void FullScreenAd::screenEarnedReward(const Reward& reward) {
  // The reward is captured by value because the step runs after the caller's reference may have
  // ended.
  queue([reward](FullScreenAd& ad) { ad.raiseEarned(reward); });
}

void FullScreenAd::screenClosed() {
  // Shown is not Loaded, so show() refuses the ad until another load fills.
  if (state_ == State::Showing) state_ = State::Shown;
  // The queued step keeps the ad alive until its closing event has run.
  std::shared_ptr<FullScreenAd> self = shared_from_this();
  if (AdsSystem* sys = AdsSystem::current())
    sys->events().post([self] {
      if (!self->destroyed()) self->onAdClosed.raise();
    });
}

// The step owns a shared pointer, so the ad outlives its last outside holder until the event has
// run. With no ads system the event is dropped.
void FullScreenAd::queue(std::function<void(FullScreenAd&)> raise) {
  AdsSystem* sys = AdsSystem::current();
  if (!sys) return;
  std::shared_ptr<FullScreenAd> self = shared_from_this();
  sys->events().post([self, raise = std::move(raise)] {
    if (!self->destroyed()) raise(*self);
  });
}

std::shared_ptr<InterstitialAd> InterstitialAd::create(std::string adUnitId) {
  // The constructor is private, which rules out std::make_shared here.
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(adUnitId)));
}

std::shared_ptr<RewardedAd> RewardedAd::create(std::string adUnitId) {
  return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(adUnitId)));
}

}  // namespace sl::ads

/*
 * Loads a banner, puts it on screen and turns presses into events. loadAd() asks the network, and
 * the answer returns through applyAnswer(), which stores the creative and hands the banner to the
 * ad screens. hide(), show() and destroy() set their flag first and then tell the screens, which
 * can read the new state from the banner.
 */
#include "platform/ads/banner_view.h"

#include "platform/ads/ad_screens.h"
#include "platform/ads/ads_system.h"
#include "platform/app/app.h"
#include "platform/core/log.h"

namespace sl::ads {

std::shared_ptr<BannerView> BannerView::create(std::string adUnitId, AdSize size, AdPosition position) {
  return std::shared_ptr<BannerView>(new BannerView(std::move(adUnitId), size, position));
}

BannerView::~BannerView() {
  // After destroy() this passes the same pointer to removeBanner() a second time, so that call has
  // to accept a banner it has already removed.
  if (AdsSystem* sys = AdsSystem::current()) sys->screens().removeBanner(this);
}

void BannerView::loadAd(const AdRequest&) {
  if (destroyed_) return;
  AdsSystem* sys = AdsSystem::current();
  // The newest load wins: after two calls serial_ is 2, so the answer that captured 1 is dropped
  // in applyAnswer().
  const std::uint64_t serial = ++serial_;
  if (!sys) {
    Log::info("ads: no ad network in this run; the load is never answered");
    return;
  }
  std::weak_ptr<BannerView> self = weak_from_this();
  sys->network().load(AdFormat::Banner, unit_, "", [self, serial](const LoadAnswer& a) {
    if (auto b = self.lock()) b->applyAnswer(serial, a);
  });
}

void BannerView::applyAnswer(std::uint64_t serial, const LoadAnswer& a) {
  if (destroyed_ || serial != serial_) return;
  if (!a.filled) {
    // A banner that had an ad keeps showing it.
    onAdFailedToLoad.raise(a.error);
    return;
  }
  loaded_ = true;
  creative_ = a.creative;
  AdsSystem* sys = AdsSystem::current();
  if (sys) {
    // Set before showBanner(), so the screen finds the picture in place when it receives the
    // banner.
    picture_ = sys->pictureOf(creative_);
    sys->screens().showBanner(*this);
  }
  onAdLoaded.raise();
}

void BannerView::hide() {
  if (destroyed_) return;
  // A later load does not clear this flag, so a banner hidden before its answer arrives stays
  // hidden until show().
  hidden_ = true;
  if (AdsSystem* sys = AdsSystem::current()) sys->screens().refreshBanner(*this);
}

void BannerView::show() {
  if (destroyed_) return;
  hidden_ = false;
  if (AdsSystem* sys = AdsSystem::current()) sys->screens().refreshBanner(*this);
}

void BannerView::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  creative_.reset();
  picture_.reset();
  if (AdsSystem* sys = AdsSystem::current()) sys->screens().removeBanner(this);
}

void BannerView::screenClicked() {
  if (!displayed() || !creative_) return;
  AdsSystem* sys = AdsSystem::current();
  if (!sys) return;
  std::shared_ptr<BannerView> self = shared_from_this();
  // Queued before the address is opened, so the opening event comes ahead of the left-application
  // event, which is posted only if openAddress() succeeds.
  sys->events().post([self] {
    if (!self->destroyed()) self->onAdOpening.raise();
  });
  const bool opened = sys->openAddress(creative_->creative.address);
  if (opened)
    sys->events().post([self] {
      if (!self->destroyed()) self->onAdLeftApplication.raise();
    });
}

}  // namespace sl::ads

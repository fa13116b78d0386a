/*
 * Turns the answer to a native ad request into an ad object for the game to lay out, and follows
 * that ad's address when it is pressed. The loader must be told which kind of ad it wants before
 * loadAd, which gives the network a callback; applyAnswer then raises either the failure event or
 * one loaded event. Both the load and the click-through go by way of the current AdsSystem, and
 * without one neither has any effect beyond a log line for the load.
 */
#include "platform/ads/native_ad.h"

#include "platform/ads/ads_system.h"
#include "platform/ads/house_network.h"
#include "platform/core/events.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/texture.h"
#include "platform/ui/selectable.h"

namespace sl::ads {

namespace {

void followAddress(const std::string& address) {
  if (AdsSystem* sys = AdsSystem::current()) sys->openAddress(address);
}

}  // namespace

void UnifiedNativeAd::registerCallToActionObject(Object& object) {
  if (released_) return;
  cta_.reset(&object);
  // The press reaches the ad through the object's ad view; a button the
  // object already has keeps its own calls and gets this one after them.
  auto* view = object.getComponent<AdView>();
  if (!view) view = object.addComponent<AdView>();
  // The view's callback outlives this call, so it holds the ad weakly; a strong pointer would keep
  // the ad alive for as long as the object has the view. Once the ad is gone, a press does
  // nothing.
  std::weak_ptr<UnifiedNativeAd> self = weak_from_this();
  view->act = [self](const std::string& what) {
    if (auto ad = self.lock(); ad && what == "Open") ad->performClick();
  };
  auto* button = object.getComponent<ui::Button>();
  if (!button) button = object.addComponent<ui::Button>();
  // One AdView call per button is enough, since the view's act now leads to this ad. A second
  // entry would count and follow a single press twice.
  for (const BoundCall& c : button->onClick.calls)
    if (c.component == "AdView") return;
  button->onClick.calls.push_back({Ref<Object>(&object), "AdView", "Open", {}});
}

void UnifiedNativeAd::performClick() {
  if (released_) return;
  ++clicks_;
  followAddress(parts_.address);
}

void UnifiedNativeAd::release() {
  if (released_) return;
  released_ = true;
  parts_.images.clear();
  parts_.adChoicesLogo.reset();
  // The callback is dropped through cta_, so this has to come before cta_ is reset.
  if (Object* o = cta_.get())
    if (auto* view = o->getComponent<AdView>()) view->act = nullptr;
  cta_.reset();
}

std::shared_ptr<Texture> CustomNativeTemplateAd::texture(const std::string& asset) const {
  auto it = images_.find(asset);
  return it == images_.end() ? nullptr : it->second;
}

std::string CustomNativeTemplateAd::text(const std::string& asset) const {
  auto it = texts_.find(asset);
  return it == texts_.end() ? std::string() : it->second;
}

void CustomNativeTemplateAd::performClick(const std::string&) { followAddress(address_); }

std::shared_ptr<NativeAdLoader> NativeAdLoader::create(std::string adUnitId) {
  // The constructor is private, which rules out std::make_shared here. Shared ownership is
  // required because loadAd calls shared_from_this.
  return std::shared_ptr<NativeAdLoader>(new NativeAdLoader(std::move(adUnitId)));
}

void NativeAdLoader::loadAd(const AdRequest&) {
  AdsSystem* sys = AdsSystem::current();
  if (!sys) {
    Log::info("ads: no ad network in this run; the load is never answered");
    return;
  }
  if (!unified_ && templateId_.empty()) {
    Log::error("ads: a native ad loader asks for no kind of ad");
    return;
  }
  // The answer keeps the loader alive until it has been raised on the main loop.
  std::shared_ptr<NativeAdLoader> self = shared_from_this();
  // If both kinds were asked for, the unified one wins: the template id is withheld here and
  // applyAnswer tests unified_ first.
  sys->network().load(AdFormat::Native, unit_, unified_ ? "" : templateId_,
                      [self](const LoadAnswer& a) { self->applyAnswer(a); });
}

void NativeAdLoader::applyAnswer(const LoadAnswer& a) {
  if (!a.filled) {
    onAdFailedToLoad.raise(a.error);
    return;
  }
  AdsSystem* sys = AdsSystem::current();
  std::shared_ptr<Texture> picture = sys ? sys->pictureOf(a.creative) : nullptr;
  const Creative& c = a.creative->creative;
  if (unified_) {
    UnifiedNativeAd::Parts parts{c.title, c.body, c.callToAction, "House Ads", c.address, {}, adChoicesLogo()};
    if (picture) parts.images.push_back(picture);
    onUnifiedNativeAdLoaded.raise(std::make_shared<UnifiedNativeAd>(std::move(parts)));
    return;
  }
  std::map<std::string, std::shared_ptr<Texture>> images;
  if (picture) {
    images["Image1"] = picture;
    // A picture can only have come from sys, so sys is not null in this branch. Without a second
    // picture, both names share the first.
    std::shared_ptr<Texture> second = a.second ? sys->pictureOf(a.second) : nullptr;
    images["Image2"] = second ? second : picture;
  }
  // The main text runs over lines split at each '-'.
  std::map<std::string, std::string> texts{{"MainText", c.title + "-" + c.callToAction}};
  onCustomNativeTemplateAdLoaded.raise(
      std::make_shared<CustomNativeTemplateAd>(templateId_, std::move(images), std::move(texts), c.address));
}

std::shared_ptr<Texture> adChoicesLogo() {
  // A small sky-blue badge with a white "i": drawn once, shared.
  static std::weak_ptr<Texture> cached;
  // The cache is weak, so the badge is freed with its last holder and drawn again when next
  // needed.
  if (auto t = cached.lock()) return t;
  auto t = std::make_shared<Texture>(24, 24, TextureOptions::screen());
  const Color blue{0.15f, 0.6f, 0.95f, 1}, white{1, 1, 1, 1};
  t->fill(blue);
  for (int y = 5; y <= 7; ++y)
    for (int x = 11; x <= 13; ++x) t->setPixel(x, y, white);
  for (int y = 10; y <= 19; ++y)
    for (int x = 11; x <= 13; ++x) t->setPixel(x, y, white);
  t->apply();
  cached = t;
  return t;
}

}  // namespace sl::ads

#pragma once
// Native ads: the parts of an ad (pictures, texts, a call to action) for the
// game to lay out itself. A loader asks for a unified native ad or for a
// custom native template ad of a template id; its events are raised on the
// main loop.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_types.h"
#include "platform/core/ref.h"

namespace sl {
class Object;
class Texture;
}  // namespace sl

namespace sl::ads {

struct LoadAnswer;

// The parts of a unified native ad.
class UnifiedNativeAd : public std::enable_shared_from_this<UnifiedNativeAd> {
 public:
  struct Parts {
    std::string headline, body, callToAction, advertiser, address;
    std::vector<std::shared_ptr<Texture>> images;
    std::shared_ptr<Texture> adChoicesLogo;
  };
  // Made with std::make_shared (the call to action holds it weakly).
  explicit UnifiedNativeAd(Parts parts) : parts_(std::move(parts)) {}

  const std::string& headline() const { return parts_.headline; }
  const std::string& body() const { return parts_.body; }
  const std::string& callToAction() const { return parts_.callToAction; }
  const std::string& advertiser() const { return parts_.advertiser; }
  const std::vector<std::shared_ptr<Texture>>& imageTextures() const { return parts_.images; }
  const std::shared_ptr<Texture>& adChoicesLogoTexture() const { return parts_.adChoicesLogo; }
  // Makes a press of `object` (a UI object) follow the ad's click-through.
  // A later call moves it to another object.
  void registerCallToActionObject(Object& object);
  const Ref<Object>& callToActionObject() const { return cta_; }
  // Follows the click-through (what a press of the registered object does).
  void performClick();
  // Frees the ad's pictures; a released ad does nothing more.
  void release();
  bool released() const { return released_; }
  // Presses followed so far.
  int clicks() const { return clicks_; }

 private:
  Parts parts_;
  Ref<Object> cta_;
  bool released_ = false;
  int clicks_ = 0;
};

// A custom native template ad: assets by name.
class CustomNativeTemplateAd {
 public:
  CustomNativeTemplateAd(std::string templateId, std::map<std::string, std::shared_ptr<Texture>> images,
                         std::map<std::string, std::string> texts, std::string address = {})
      : templateId_(std::move(templateId)), images_(std::move(images)), texts_(std::move(texts)),
        address_(std::move(address)) {}
  const std::string& templateId() const { return templateId_; }
  // nullptr / "" for an asset the template does not have.
  std::shared_ptr<Texture> texture(const std::string& asset) const;
  std::string text(const std::string& asset) const;
  void performClick(const std::string& asset);

 private:
  std::string templateId_;
  std::map<std::string, std::shared_ptr<Texture>> images_;
  std::map<std::string, std::string> texts_;
  std::string address_;
};

class NativeAdLoader : public std::enable_shared_from_this<NativeAdLoader> {
 public:
  static std::shared_ptr<NativeAdLoader> create(std::string adUnitId);
  NativeAdLoader(const NativeAdLoader&) = delete;
  NativeAdLoader& operator=(const NativeAdLoader&) = delete;

  NativeAdLoader& forUnifiedNativeAd() {
    unified_ = true;
    return *this;
  }
  NativeAdLoader& forCustomNativeTemplateAd(std::string templateId) {
    templateId_ = std::move(templateId);
    return *this;
  }

  AdEvent<const std::shared_ptr<UnifiedNativeAd>&> onUnifiedNativeAdLoaded;
  AdEvent<const std::shared_ptr<CustomNativeTemplateAd>&> onCustomNativeTemplateAdLoaded;
  AdEvent<const std::string&> onAdFailedToLoad;

  // Each load is answered once; the loader stays alive until then.
  void loadAd(const AdRequest& request);
  const std::string& adUnitId() const { return unit_; }

 private:
  explicit NativeAdLoader(std::string adUnitId) : unit_(std::move(adUnitId)) {}
  void applyAnswer(const LoadAnswer& a);

  std::string unit_;
  bool unified_ = false;
  std::string templateId_;
};

// The AdChoices logo every native ad carries.
std::shared_ptr<Texture> adChoicesLogo();

}  // namespace sl::ads

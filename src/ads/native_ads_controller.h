#pragma once
// Native ads laid out by the game. Native_AdsController fills a UI panel
// (picture, headline, body, call to action, AdChoices logo) with a unified
// native ad of the ad manager's native unit, when the ad layer is ready and
// showAdsFlag is set. AdsController paints a custom native template ad onto
// the scene's billboards and its main text onto the ground, or writes an
// error text onto two billboards when the ad does not load.
#include <memory>
#include <string>

#include "platform/ads/native_ad.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"

class Native_AdsController : public sl::Behaviour {
 public:
  enum class AdStatus { FirstCall = 0, Loaded = 1, Progress = 2, Failed = 3 };

  bool unifiedNativeAdLoaded = false;
  std::shared_ptr<sl::ads::UnifiedNativeAd> nativeAd;     // the newest loaded ad
  std::shared_ptr<sl::ads::UnifiedNativeAd> newNativeAd;  // the ad on display
  sl::Ref<sl::ui::RawImage> mainImage;
  sl::Ref<sl::ui::Text> headline;
  sl::Ref<sl::Object> installButton;
  sl::Ref<sl::ui::Text> text_btn;
  sl::Ref<sl::ui::RawImage> adChoice;
  sl::Ref<sl::ui::Text> mainBodyText;
  AdStatus adStatus = AdStatus::FirstCall;
  std::string nativeAdsID;
  sl::Ref<sl::Object> nativePanel;

  void RequestNativeAd();
  void HandleUnifiedNativeAdLoaded(const std::shared_ptr<sl::ads::UnifiedNativeAd>& ad);
  void HandleNativeAdFailedToLoad(const std::string& message);

  void onCreate() override;
  void onEnable() override;
  void onFrame() override;
  static void describe(sl::TypeBuilder<Native_AdsController>& t);

 private:
  std::shared_ptr<sl::ads::NativeAdLoader> loader_;
};

class AdsController : public sl::Behaviour {
 public:
  // The custom native unit and template of the house network.
  static inline const char* const AdUnitId = "house-custom-native-5e8f";
  static inline const char* const TemplateId = "10104090";
  static inline const char* const kAppId = "house-app-7d1c2e";

  sl::Color GroundTextMaterial{1, 0.82f, 0.1f, 1};
  sl::Color ErrorTextMaterial{0.93f, 0.27f, 0.22f, 1};
  std::string TextFont;  // the one font of the 3D texts; kept for the scene's value
  bool nativeAdLoaded = false;
  std::shared_ptr<sl::ads::CustomNativeTemplateAd> nativeAd;
  sl::Ref<sl::Object> errorMessage1;
  sl::Ref<sl::Object> errorMessage2;

  void RequestNativeAd();
  void HandleCustomNativeAdLoaded(const std::shared_ptr<sl::ads::CustomNativeTemplateAd>& ad);
  void HandleNativeAdFailedToLoad(const std::string& message);
  sl::Object* CreateErrorTextOnObject(const std::string& errorText, sl::Object* parentObject, float offset_x,
                                      float offset_y, float offset_z);

  void onFirstFrame() override;
  void onFrame() override;
  static void describe(sl::TypeBuilder<AdsController>& t);
};

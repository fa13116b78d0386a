#pragma once
// An engine with the ad layer on the house network: its own units, the
// catalogue and pictures of the shipped content, latencies in frames of
// 1/60 s, and a click-through opener that records addresses.
#include <string>
#include <vector>

#include "platform/ads/ads_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace sl::ads::test {

inline constexpr const char* kBanner = "unit-banner";
inline constexpr const char* kInterstitial = "unit-interstitial";
inline constexpr const char* kRewarded = "unit-rewarded";
inline constexpr const char* kNative = "unit-native";
inline constexpr const char* kTemplate = "12345678";
inline constexpr double kFrame = 1.0 / 60.0;

inline HouseSettings testSettings() {
  HouseSettings s;
  s.initLatency = 0.1;
  s.loadLatency = 0.2;
  s.fillRate = 1;
  s.failureMessage = "No fill";
  s.seed = 3;
  s.interstitialCloseDelay = 1;
  s.rewardedLength = 2;
  s.reward = {10, "coins"};
  s.units = {{kBanner, AdFormat::Banner},
             {kInterstitial, AdFormat::Interstitial},
             {kRewarded, AdFormat::Rewarded},
             {kNative, AdFormat::Native}};
  s.customTemplates = {kTemplate};
  return s;
}

struct AdsWorld {
  explicit AdsWorld(AdsSystem::Options o = {}, HouseSettings s = testSettings())
      : system(engine, std::move(s), loadCatalogue(STUNTLINE_CONTENT_DIR), STUNTLINE_CONTENT_DIR, o) {
    system.setAddressOpener([this](const std::string& a) {
      opened.push_back(a);
      return true;
    });
  }
  void frames(int n) { engine.runFrames(n, kFrame); }
  void seconds(double s) { engine.runSeconds(s, kFrame); }

  Engine engine;
  AdsSystem system;
  std::vector<std::string> opened;
};

}  // namespace sl::ads::test

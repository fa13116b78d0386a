#pragma once
// The ad manager on the house network in a scene of its own: every game type
// registered, a fresh profile, the manager's class-wide values released, the
// ad layer with the shipped catalogue and the manager's own units.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/zarvo_ads_manager.h"
#include "game/register_types.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/ads_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "profile/data_container.h"
#include "support/temp_profile.h"

namespace adsgame::test {

inline constexpr const char* kBanner = "test-banner";
inline constexpr const char* kInterstitial = "test-interstitial";
inline constexpr const char* kRewarded = "test-rewarded";
inline constexpr const char* kNative = "test-native";
inline constexpr double kFrame = 1.0 / 60.0;

inline sl::ads::HouseSettings managerSettings() {
  sl::ads::HouseSettings s;
  s.initLatency = 0.1;
  s.loadLatency = 0.2;
  s.interstitialCloseDelay = 1;
  s.rewardedLength = 2;
  s.reward = {1, "coins"};
  s.units = {{kBanner, sl::ads::AdFormat::Banner},
             {kInterstitial, sl::ads::AdFormat::Interstitial},
             {kRewarded, sl::ads::AdFormat::Rewarded},
             {kNative, sl::ads::AdFormat::Native}};
  s.customTemplates = {"10104090"};
  return s;
}

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::registerGameTypes();
    ASSERT_TRUE(profile.open("sl-ads-"));
    sl::Log::clear();
    Zarvo_AdsManager::instance.clear();
    Zarvo_AdsManager::isAdsInitialized = false;
    sl::Data_Container::currentRewardedAdId = 0;
    sl::ads::AdService::reset();
  }
  void TearDown() override {
    system.reset();
    profile.close();
  }

  // The ad layer; the simulated player acts by `policy` when `player` is set.
  void startAds(sl::ads::AdPolicy policy = sl::ads::AdPolicy::Watch, bool player = false,
                sl::ads::HouseSettings s = managerSettings()) {
    system = std::make_unique<sl::ads::AdsSystem>(engine, std::move(s), sl::ads::loadCatalogue(STUNTLINE_CONTENT_DIR),
                                                  STUNTLINE_CONTENT_DIR, sl::ads::AdsSystem::Options{policy, player});
    system->setAddressOpener([this](const std::string& a) {
      opened.push_back(a);
      return true;
    });
  }
  // A manager set up as the menu scene sets it; nullptr when it removed
  // itself as a duplicate.
  Zarvo_AdsManager* addManager(const std::string& name = "AdsManager",
                               const std::function<void(Zarvo_AdsManager&)>& configure = {}) {
    sl::Object* o = engine.createObject(name);
    o->setActive(false);  // fields first, then its creation step
    auto* m = o->addComponent<Zarvo_AdsManager>();
    m->_appId = "test-app";
    m->_bannerID = kBanner;
    m->_interstitialID = kInterstitial;
    m->_rewarded_id = kRewarded;
    if (configure) configure(*m);
    sl::Ref<Zarvo_AdsManager> ref(m);
    o->setActive(true);
    return ref.get();
  }
  void seconds(double s) { engine.runSeconds(s, kFrame); }
  void frames(int n) { engine.runFrames(n, kFrame); }
  bool adInFront() const { return system && system->screens().fullScreenShowing(); }

  sl::test::TempProfile profile;
  sl::Engine engine;
  std::unique_ptr<sl::ads::AdsSystem> system;
  std::vector<std::string> opened;
};

}  // namespace adsgame::test

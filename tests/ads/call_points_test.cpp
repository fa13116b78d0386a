// The call points: interstitials only when the layer is ready and
// showAdsFlag is set, rewarded videos when the layer is ready (with the
// reward id stored first), and the self-removing loading panel.
#include <gtest/gtest.h>

#include "ads/ad_call_points.h"
#include "ads_fixture.h"

namespace adsgame::test {
namespace {

using sl::ads::AdPolicy;

// The tests call the ad entry points by hand on a house network whose simulated player acts by the
// given policy, so full-screen ads end without test input. Results are read from whether an ad is
// in front, the stored reward id and the profile's coins. ready() fixes the order: ad layer,
// manager, time for the loads, then the caller, so an ad can show on the first call.
class CallPoints : public AdsTest {
 protected:
  Zarvo_AdsManager* ready(AdPolicy p = AdPolicy::Watch) {
    startAds(p, true);
    Zarvo_AdsManager* m = addManager();
    // Covers the fixture's 0.1 s initialisation plus 0.2 s load latency with room to spare.
    seconds(0.6);
    caller = engine.createObject("Buttons")->addComponent<AdCaller>();
    return m;
  }
  AdCaller* caller = nullptr;
};

TEST_F(CallPoints, BeforeInitialisationNothingIsAskedForAndNoRewardIdIsStored) {
  startAds(AdPolicy::NeverInit, true);
  Zarvo_AdsManager* m = addManager();
  caller = engine.createObject("Buttons")->addComponent<AdCaller>();
  seconds(1);
  // A value other than the 1 passed below, so an id stored too early would be noticed.
  sl::Data_Container::currentRewardedAdId = 4;
  caller->ShowRewardedAdWithNo(1);
  caller->ShowStaticAd();
  caller->ShowRewardedAd();
  EXPECT_EQ(sl::Data_Container::currentRewardedAdId, 4);
  EXPECT_EQ(m->interstitialAd, nullptr);
  EXPECT_EQ(m->mainMenuRewardedAd, nullptr);
  EXPECT_FALSE(adInFront());
}

TEST_F(CallPoints, AThousandCoinsVideoPaysOnceWhenWatchedAndTheIdStaysForTheNextVideo) {
  ready();
  caller->ShowRewardedAdWithNo(1);
  EXPECT_TRUE(adInFront());
  EXPECT_EQ(sl::Data_Container::currentRewardedAdId, 1);
  seconds(2.2);
  EXPECT_EQ(sl::Data_Container::Coins.get(), 1000);
  // Without an id the next video pays the same reward again.
  caller->ShowRewardedAd();
  seconds(2.2);
  EXPECT_EQ(sl::Data_Container::Coins.get(), 2000);
  EXPECT_EQ(sl::Log::count("Reward Received"), 2u);
}

TEST_F(CallPoints, WithShowAdsFlagOffInterstitialsStopAndRewardedVideosStillShow) {
  Zarvo_AdsManager* m = ready();
  m->showAdsFlag = false;
  caller->ShowStaticAd();
  EXPECT_FALSE(adInFront());
  sl::Object* panel = engine.createObject("InterstitialPanel");
  panel->addComponent<ShowInterstitialAd>();
  EXPECT_FALSE(adInFront());
  caller->ShowRewardedAdWithNo(1);
  EXPECT_TRUE(adInFront());
  // Runs the 2 s video to its end, so the next check sees the interstitial and not this video.
  seconds(2.2);
  m->showAdsFlag = true;
  caller->ShowStaticAd();
  EXPECT_TRUE(adInFront());
}

TEST_F(CallPoints, APanelWithTheInterstitialCallAsksEachTimeItIsShown) {
  Zarvo_AdsManager* m = ready();
  sl::Object* panel = engine.createObject("LevelDone");
  panel->addComponent<ShowInterstitialAd>();
  EXPECT_TRUE(adInFront());
  seconds(1.2);  // closed after its delay; the next one loads
  EXPECT_FALSE(adInFront());
  panel->setActive(false);
  // Longer than the 0.2 s load latency, so the replacement interstitial is there before the panel
  // comes back.
  seconds(0.3);
  ASSERT_TRUE(m->interstitialAd->isLoaded());
  panel->setActive(true);
  EXPECT_TRUE(adInFront());
}

TEST_F(CallPoints, ARewardedPanelStoresItsIdAndTheLoadingPanelIsGoneAfterItsDelay) {
  ready();
  sl::Object* o = engine.createObject("Revive");
  // Inactive while it is built, so the id is set before the component's first enable reads it.
  o->setActive(false);
  o->addComponent<ShowRewardedAd>()->rewardedAdId = 1;
  o->setActive(true);
  EXPECT_EQ(sl::Data_Container::currentRewardedAdId, 1);
  EXPECT_TRUE(adInFront());
  seconds(2.2);

  sl::Ref<sl::Object> loading(engine.createObject("AdsLoading"));
  loading->addComponent<DestroyAdsLoadPannel>();
  // The two waits bracket the delay: still there at 0.25 s, gone by 0.35 s. The Ref turns false
  // when the object is destroyed, which a plain pointer could not show.
  seconds(0.25);
  EXPECT_TRUE(loading);
  seconds(0.1);
  EXPECT_FALSE(loading) << "the loading panel is still there 0.35 s after it was shown";
}

}  // namespace
}  // namespace adsgame::test

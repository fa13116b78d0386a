// The ad manager: one for the run, initialisation and what it loads then,
// the request it builds, the interstitial guard, the two rewarded slots and
// the banner's position and size.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/ads/ad_service.h"
#include "platform/ui/canvas.h"

namespace adsgame::test {
namespace {

using sl::ads::AdPolicy;

class AdsManager : public AdsTest {
 protected:
  // A manager whose layer has initialised and whose ads have loaded.
  Zarvo_AdsManager* ready(AdPolicy policy = AdPolicy::Watch, bool player = true,
                          sl::ads::HouseSettings s = managerSettings()) {
    // The 0.6 s cover the layer's start, the step on the main loop and the loads that follow. With
    // a fill rate of 0 the same time leaves the manager with its loads already failed instead.
    startAds(policy, player, std::move(s));
    Zarvo_AdsManager* m = addManager();
    seconds(0.6);
    return m;
  }
};

// The first manager wins and moves to the persistent scene. A later one deletes its own object
// while starting, so addManager() answers null and Instance() keeps pointing at the first.
TEST_F(AdsManager, ALaterManagerRemovesItselfAndTheFirstStaysAcrossLoads) {
  startAds();
  Zarvo_AdsManager* first = addManager();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Zarvo_AdsManager::Instance(), first);
  EXPECT_EQ(first->object().scene(), engine.persistentScene());
  EXPECT_EQ(addManager("Second"), nullptr) << "the duplicate kept its object";
  EXPECT_EQ(engine.find("Second"), nullptr);
  EXPECT_EQ(Zarvo_AdsManager::Instance(), first);
}

TEST_F(AdsManager, InitialisationHandsItsStepToTheMainLoopAndLoadsEverythingThen) {
  startAds();
  Zarvo_AdsManager* m = addManager("AdsManager", [](Zarvo_AdsManager& a) {
    a._bannerPosition = Zarvo_AdsManager::BannerPosition::Top;
    a._bannerSize = Zarvo_AdsManager::BannerSize::Banner;
  });
  // After one frame the settings have reached the layer, but the layer has not finished starting.
  // The checks below pin that order: configuration first, no ads until initialisation is done.
  frames(1);
  EXPECT_TRUE(sl::ads::AdService::pauseOnBackground());
  const auto& config = sl::ads::AdService::requestConfiguration();
  EXPECT_EQ(config.childDirected, sl::ads::ChildDirected::Unspecified);
  EXPECT_EQ(config.testDeviceIds, (std::vector<std::string>{"SIMULATOR", "test-app"}));
  EXPECT_FALSE(Zarvo_AdsManager::isAdsInitialized);
  EXPECT_EQ(m->bannerView, nullptr);
  seconds(0.1);  // the layer completes; the step runs a frame later
  seconds(0.05);
  EXPECT_TRUE(Zarvo_AdsManager::isAdsInitialized);
  EXPECT_TRUE(m->mediationGDPRFlag);
  EXPECT_EQ(sl::ads::AdService::mediationConsent(), std::optional<bool>(true));
  ASSERT_NE(m->bannerView, nullptr);
  ASSERT_NE(m->interstitialAd, nullptr);
  ASSERT_NE(m->mainMenuRewardedAd, nullptr);
  ASSERT_NE(m->gamePlayRewardedAd, nullptr);
  // Two separate ads are needed, since a used one has to be replaced while the other can still be
  // shown.
  EXPECT_NE(m->mainMenuRewardedAd, m->gamePlayRewardedAd);
  // The flag is up only while the load runs and drops once it has finished, so a loaded
  // interstitial comes with the flag down.
  EXPECT_TRUE(m->isInterstitialInProgress);
  seconds(0.3);
  EXPECT_FALSE(m->isInterstitialInProgress);
  EXPECT_TRUE(m->interstitialAd->isLoaded());
  EXPECT_TRUE(m->mainMenuRewardedAd->isLoaded());
  EXPECT_TRUE(m->gamePlayRewardedAd->isLoaded());
  // Both slots log the same line, so two entries mean one load for each slot.
  EXPECT_EQ(sl::Log::count("HandleRewardedAdLoaded event received"), 2u);
  // The banner shows itself at the top in the 320 x 50 size.
  EXPECT_EQ(m->bannerView->position(), sl::ads::AdPosition::Top);
  // Looks up what is really on the screen for this banner, so the position and size are checked in
  // the drawn object and not just in the manager's fields.
  sl::Object* strip = system->screens().bannerObject(m->bannerView.get());
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->activeInHierarchy());
  EXPECT_EQ(strip->getComponent<sl::ui::UiRect>()->size.x, 320);
  // A lower anchor at 1 ties the strip to the top edge of its parent.
  EXPECT_EQ(strip->getComponent<sl::ui::UiRect>()->anchorMin.y, 1);
}

TEST_F(AdsManager, EveryRequestCarriesTheTestDevicesKeywordChildFlagAndExtra) {
  startAds();
  Zarvo_AdsManager* m = addManager();
  const sl::ads::AdRequest r = m->CreateAdRequest();
  // The request has a device list of its own: its second entry differs from the one in the request
  // configuration, which is the app id.
  EXPECT_EQ(r.testDevices, (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
  EXPECT_EQ(r.keywords, (std::vector<std::string>{Zarvo_AdsManager::kKeyword}));
  EXPECT_EQ(r.childDirected, sl::ads::ChildDirected::False);
  ASSERT_EQ(r.extras.size(), 1u);
  EXPECT_EQ(r.extras[0], (std::pair<std::string, std::string>{"color_bg", "9B30FF"}));
}

TEST_F(AdsManager, BannerPositionsAndSizesMapByNameAndOutOfRangeValuesKeepTheCurrentOne) {
  using P = sl::ads::AdPosition;
  // Pairs the game's own numbers with the layer's names. The two enumerations are separate, so a
  // plain cast from one to the other must not be relied on; adding a position means extending this
  // mapping.
  const std::pair<int, P> positions[] = {{0, P::Bottom},     {1, P::Top},         {2, P::TopLeft}, {3, P::TopRight},
                                         {4, P::BottomLeft}, {5, P::BottomRight}, {6, P::Center}};
  for (auto [game, sdk] : positions) {
    // Starting from -1 makes sure that a call which returns true without writing a result is
    // caught.
    int out = -1;
    EXPECT_TRUE(Zarvo_AdsManager::adPositionFor(game, out));
    EXPECT_EQ(out, static_cast<int>(sdk)) << "game position " << game;
  }
  // 7 is one past the last position, 6. The call has to refuse it and leave the caller's value
  // alone, which is why 4 must survive.
  int kept = 4;
  EXPECT_FALSE(Zarvo_AdsManager::adPositionFor(7, kept));
  EXPECT_EQ(kept, 4);
  const std::pair<int, sl::ads::AdSize> sizes[] = {{0, sl::ads::AdSize::banner()},
                                                   {1, sl::ads::AdSize::smartBanner()},
                                                   {2, sl::ads::AdSize::mediumRectangle()},
                                                   {3, sl::ads::AdSize::iabBanner()},
                                                   {4, sl::ads::AdSize::leaderboard()}};
  for (auto [game, size] : sizes) {
    sl::ads::AdSize out{};
    EXPECT_TRUE(Zarvo_AdsManager::adSizeFor(game, out));
    EXPECT_EQ(out, size) << "game size " << game;
  }
  // On a manager: an out-of-range value leaves position 0 and the smart banner.
  startAds();
  // 9 and -1 lie beyond either end of their ranges. Neither is mapped, so the manager keeps the
  // values it started with.
  Zarvo_AdsManager* m = addManager("AdsManager", [](Zarvo_AdsManager& a) {
    a._bannerPosition = static_cast<Zarvo_AdsManager::BannerPosition>(9);
    a._bannerSize = static_cast<Zarvo_AdsManager::BannerSize>(-1);
  });
  EXPECT_EQ(m->adPosition, 0);
  EXPECT_EQ(m->adSize, sl::ads::AdSize::smartBanner());
}

TEST_F(AdsManager, InterstitialShowLoadsFirstWaitsForItsLoadThenShowsAndClosingLoadsTheNext) {
  // The layer never initialises, so the manager starts no load of its own.
  startAds(AdPolicy::NeverInit, true);
  Zarvo_AdsManager* m = addManager();
  // With no ad at hand, showing turns into loading: the call starts a request and raises the flag
  // but opens nothing. The player sees an ad only on a later call.
  m->ShowInterstitialAd();
  ASSERT_NE(m->interstitialAd, nullptr);
  EXPECT_TRUE(m->isInterstitialInProgress);
  EXPECT_FALSE(adInFront());
  // Remembers the ad being loaded, to tell it from a successor. Repeated calls during a load must
  // leave it alone, or an impatient caller would keep restarting the request.
  auto loading = m->interstitialAd;
  m->ShowInterstitialAd();
  EXPECT_EQ(m->interstitialAd, loading) << "a second call replaced the load under way";
  seconds(0.25);
  ASSERT_TRUE(m->interstitialAd->isLoaded());
  m->ShowInterstitialAd();
  EXPECT_TRUE(adInFront());
  // The simulated player closes it after its delay; the next load starts at once.
  seconds(1.1);
  EXPECT_FALSE(adInFront());
  // Closing has put a new ad in place, but its load has only begun, hence the raised flag and the
  // further 0.25 s before it can be shown.
  EXPECT_NE(m->interstitialAd, loading);
  EXPECT_TRUE(m->isInterstitialInProgress);
  seconds(0.25);
  m->ShowInterstitialAd();
  EXPECT_TRUE(adInFront()) << "the second interstitial did not show back to back";
}

TEST_F(AdsManager, AfterAFailedInterstitialLoadTheNextShowStartsANewLoad) {
  sl::ads::HouseSettings s = managerSettings();
  s.fillRate = 0;
  Zarvo_AdsManager* m = ready(AdPolicy::Watch, true, s);
  ASSERT_NE(m->interstitialAd, nullptr);
  // If a failure left the flag up, the guard would take the load for one still running and refuse
  // to start another.
  EXPECT_FALSE(m->isInterstitialInProgress) << "a failed load left the flag set";
  auto failed = m->interstitialAd;
  // Here an ad exists, is not loaded and has no load under way. In that state the call destroys it
  // first and then requests a new one, so the failed ad is not left behind.
  m->ShowInterstitialAd();
  EXPECT_NE(m->interstitialAd, failed);
  EXPECT_TRUE(failed->destroyed()) << "the old interstitial was not destroyed before its successor";
  EXPECT_TRUE(m->isInterstitialInProgress);
  EXPECT_FALSE(adInFront());
}

TEST_F(AdsManager, TheFirstSlotShowsFirstAndAfterItsRewardTheSecondServesWhileTheFirstReloads) {
  Zarvo_AdsManager* m = ready();
  auto first = m->mainMenuRewardedAd, second = m->gamePlayRewardedAd;
  ASSERT_TRUE(first->isLoaded() && second->isLoaded());
  sl::Data_Container::currentRewardedAdId = 1;
  m->ShowRewardedAd();
  EXPECT_TRUE(first->showing());
  // A little over the length of the simulated video. The reward is paid and the used slot is
  // already loading again, but the new ad is not ready yet.
  seconds(2.1);  // watched to the end; the reward, then the slot reload
  EXPECT_FALSE(adInFront());
  EXPECT_EQ(sl::Data_Container::Coins.get(), 1000);
  EXPECT_NE(m->mainMenuRewardedAd, first) << "the used slot was not reloaded";
  // This is what sends the next call to the second slot: the first slot is tried first and passed
  // over while it is not loaded.
  EXPECT_FALSE(m->mainMenuRewardedAd->isLoaded());
  EXPECT_EQ(m->gamePlayRewardedAd, second);
  m->ShowRewardedAd();
  EXPECT_TRUE(second->showing()) << "the second slot did not serve while the first reloads";
  // Exactly one entry shows that one watched video pays once, and that opening the second video
  // has not paid by itself.
  EXPECT_EQ(sl::Log::count("HandleRewardedAdRewarded event received for 1 coins"), 1u);
  EXPECT_EQ(sl::Log::count("1000 Coins Added"), 1u);
}

TEST_F(AdsManager, WithNeitherSlotLoadedAShowReplacesBothAndGrantsNothing) {
  sl::ads::HouseSettings s = managerSettings();
  s.fillRate = 0;
  Zarvo_AdsManager* m = ready(AdPolicy::Watch, true, s);
  // Both first loads have failed by now, one entry for each slot.
  EXPECT_EQ(sl::Log::count("HandleRewardedAdFailedToLoad event received with message: No fill"), 2u);
  auto first = m->mainMenuRewardedAd, second = m->gamePlayRewardedAd;
  int failedEvents = 0;
  // The listeners are added after those first failures, so they count only the loads that the next
  // show starts: one per slot, two in total.
  m->OnMainMenuRewardedAdFailedToLoadEvent.addListener([&] { ++failedEvents; });
  m->OnGamePlayRewardedAdFailedToLoadEvent.addListener([&] { ++failedEvents; });
  sl::Data_Container::currentRewardedAdId = 1;
  // No ad is opened, so no reward may follow; the call only replaces the two empty slots and
  // leaves showing to a later call.
  m->ShowRewardedAd();
  EXPECT_FALSE(adInFront());
  EXPECT_NE(m->mainMenuRewardedAd, first);
  EXPECT_NE(m->gamePlayRewardedAd, second);
  seconds(0.3);
  EXPECT_EQ(failedEvents, 2);
  EXPECT_EQ(sl::Data_Container::Coins.get(), 0);
  EXPECT_FALSE(sl::Log::contains("Reward Received"));
}

TEST_F(AdsManager, ClosingAVideoEarlyGrantsNothingAndReloadsNothingByItself) {
  // With this policy the simulated player leaves before the end, so the ad is shown and closed but
  // never earns its reward.
  Zarvo_AdsManager* m = ready(AdPolicy::CloseEarly, true);
  auto first = m->mainMenuRewardedAd;
  sl::Data_Container::currentRewardedAdId = 1;
  m->ShowRewardedAd();
  seconds(1.5);
  EXPECT_FALSE(adInFront());
  EXPECT_EQ(sl::Log::count("HandleRewardedAdClosed event received"), 1u);
  EXPECT_EQ(sl::Data_Container::Coins.get(), 0);
  // Reloading hangs on the reward and not on closing. The spent ad therefore stays in its slot, no
  // longer loaded, after an early close.
  EXPECT_EQ(m->mainMenuRewardedAd, first) << "an early close reloaded the slot";
  EXPECT_FALSE(first->isLoaded());
}

TEST_F(AdsManager, ALayerThatNeverInitialisesLoadsNothingByItself) {
  startAds(AdPolicy::NeverInit, true);
  Zarvo_AdsManager* m = addManager();
  // Five times the wait that ready() needs for a complete start, so the empty slots are not just a
  // matter of time. The cases that start their own loads build on this.
  seconds(3);
  EXPECT_FALSE(Zarvo_AdsManager::isAdsInitialized);
  EXPECT_EQ(m->bannerView, nullptr);
  EXPECT_EQ(m->interstitialAd, nullptr);
  EXPECT_EQ(m->mainMenuRewardedAd, nullptr);
  EXPECT_FALSE(m->mediationGDPRFlag);
}

}  // namespace
}  // namespace adsgame::test

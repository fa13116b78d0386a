// The older ad manager: its start-up runs with the network down or the layer
// not ready, what it loads when both are fine, its interstitial guard and
// rewarded slots, one manager for the run; and the connectivity checker,
// whose wait ends in real time even while the game's clock stands still.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ads/zarvo_ads_manager_dep.h"
#include "ads_fixture.h"
#include "platform/app/app.h"

namespace adsgame::test {
namespace {

using Dep = Zarvo_AdsManager_Dep;

// A run ends in one of two log lines, ready or not ready, so the sum counts runs whatever their
// outcome.
std::size_t runsLogged() {
  return sl::Log::count("Ads Initialization Post Process : True") +
         sl::Log::count("Ads Initialization Post Process : False");
}

// The older manager keeps its ads, ids and flags as statics, so they would carry over from one
// test to the next. Resetting them both before and after keeps a case from starting with another's
// ads.
class OlderManager : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    Dep::resetClassWide();
  }
  void TearDown() override {
    sl::App::setReachabilityOverride(std::nullopt);
    Dep::resetClassWide();
    AdsTest::TearDown();
  }
  // Builds the object switched off so that the ids are in place before the manager starts.
  // Activation may make the manager delete itself; the Ref notices that and gives null, where the
  // raw pointer would dangle.
  Dep* add(const std::string& name = "OldAds") {
    sl::Object* o = engine.createObject(name);
    o->setActive(false);
    auto* d = o->addComponent<Dep>();
    d->_bannerID = kBanner;
    d->_interstitialID = kInterstitial;
    d->_rewarded_id = kRewarded;
    d->_appId = "old-app";
    sl::Ref<Dep> ref(d);
    o->setActive(true);
    return ref.get();
  }
};

// Runs come 8 s apart, the first at 3 s and the second at 11 s, so the 16th falls at 3 + 15 x 8 =
// 123 s. The checks stand at about 3, 11, 129 and 169 s; a 17th run would have come at 131 s.
TEST_F(OlderManager, WithTheNetworkDownItMakesSixteenRunsOfEightSecondsThenStopsWithNothingLoaded) {
  startAds();
  sl::App::setReachabilityOverride(false);
  Dep* d = add();
  engine.runSeconds(3.05, 0.05);
  EXPECT_EQ(runsLogged(), 1u);
  engine.runSeconds(8.0, 0.05);
  EXPECT_EQ(runsLogged(), 2u) << "the second run is not 3 s + 5 s after the first";
  engine.runSeconds(118, 0.05);  // to 129 s after the first frame
  EXPECT_EQ(runsLogged(), 16u);
  EXPECT_EQ(d->coroutineCount, 16);
  engine.runSeconds(40, 0.05);
  EXPECT_EQ(runsLogged(), 16u) << "it went on after its 16th run";
  // The flag goes up even though nothing was loaded, so here it does not mean that ads are
  // available.
  EXPECT_TRUE(Dep::isAdsInitialized);
  EXPECT_EQ(Dep::bannerView, nullptr);
  EXPECT_EQ(Dep::interstitial, nullptr);
  EXPECT_EQ(Dep::mainMenuRewardedAd, nullptr);
}

TEST_F(OlderManager, ALayerThatNeverInitialisesAlsoEndsAfterSixteenRuns) {
  startAds(sl::ads::AdPolicy::NeverInit);
  sl::App::setReachabilityOverride(true);
  add();
  // 140 s passes both the 16th run at 123 s and the moment a 17th would have come, 131 s, so
  // exactly 16 also proves that it stopped.
  engine.runSeconds(140, 0.05);
  EXPECT_EQ(sl::Log::count("Ads Initialization Post Process : False"), 16u);
  EXPECT_EQ(Dep::bannerView, nullptr);
}

TEST_F(OlderManager, ReadyAndOnlineItLoadsEverythingThreeSecondsAfterItsFirstFrameAndEnds) {
  startAds();
  sl::App::setReachabilityOverride(true);
  Dep* d = add();
  // 2.9 s and then 0.2 s more put one check on either side of the 3 s start-up wait.
  engine.runSeconds(2.9, 0.05);
  EXPECT_EQ(Dep::bannerView, nullptr);
  engine.runSeconds(0.2, 0.05);
  ASSERT_NE(Dep::bannerView, nullptr);
  ASSERT_NE(Dep::interstitial, nullptr);
  ASSERT_NE(Dep::mainMenuRewardedAd, nullptr);
  ASSERT_NE(Dep::gamePlayRewardedAd, nullptr);
  EXPECT_TRUE(Dep::isInterstitialAdRequestInProgress);
  EXPECT_TRUE(d->mediationGDPRFlag);
  engine.runSeconds(20, 0.05);
  // One successful run ends the start-up; 20 s would have held two more runs at 8 s apart.
  EXPECT_EQ(runsLogged(), 1u);
  EXPECT_TRUE(Dep::interstitial->isLoaded());
  EXPECT_TRUE(Dep::isInterstitialAdRequestInProgress) << "the flag stays up while the ad waits to be shown";
  EXPECT_TRUE(sl::Log::contains("HandleInterstitialLoaded event received."));
}

TEST_F(OlderManager, TheInterstitialGuardAndAClosedAdReplacedWithoutTouchingTheDestroyedOne) {
  startAds(sl::ads::AdPolicy::Watch, true);
  // No manager object is made here. The calls are static and work on class-wide state, so the id
  // has to be set by hand before the first request.
  Dep::interstitialID = kInterstitial;
  Dep::RequestInterstitialNetwork();
  auto loading = Dep::interstitial;
  // Asking for readiness is not a plain query: with no load under way it starts one. The raised
  // flag is what keeps this call from replacing the ad that is still loading.
  EXPECT_FALSE(Dep::IsInterstitialReady());
  EXPECT_EQ(Dep::interstitial, loading) << "a load was started while one was under way";
  seconds(0.3);
  EXPECT_TRUE(Dep::IsInterstitialReady());
  Dep::ShowInterstitial();
  EXPECT_TRUE(adInFront());
  seconds(1.2);  // closed after its delay: destroyed, and the next one loads
  EXPECT_FALSE(adInFront());
  EXPECT_TRUE(loading->destroyed());
  ASSERT_NE(Dep::interstitial, nullptr);
  EXPECT_NE(Dep::interstitial, loading);
  EXPECT_TRUE(sl::Log::contains("HandleInterstitialClosed event received"));
  EXPECT_TRUE(sl::Log::contains("HandleInterstitialOpened event received"));
  // A failed load lets the ad go; the next readiness question starts a new load.
  system->network().settings().fillRate = 0;
  // Closing the ad has already started a replacement, with the flag up. Both the ad and the flag
  // must be cleared by hand, or the next question would see a load under way and start none at the
  // new fill rate of 0.
  Dep::DestroyInterstitial();
  Dep::isInterstitialAdRequestInProgress = false;
  EXPECT_FALSE(Dep::IsInterstitialReady());
  seconds(0.3);
  // A failure clears the pointer as well as the flag, and this is what lets the question below
  // start again.
  EXPECT_EQ(Dep::interstitial, nullptr);
  EXPECT_FALSE(Dep::isInterstitialAdRequestInProgress);
  EXPECT_TRUE(sl::Log::contains("HandleInterstitialFailedToLoad event received with message: No fill"));
  EXPECT_FALSE(Dep::IsInterstitialReady());
  EXPECT_NE(Dep::interstitial, nullptr);
}

TEST_F(OlderManager, RewardedSlotsShowInOrderPayTheDispatchAndTheUsedOneIsReplacedOnClose) {
  startAds(sl::ads::AdPolicy::Watch, true);
  Dep::rewarded_id = kRewarded;
  // With no slot filled yet, showing only logs that nothing is ready; it neither opens an ad nor
  // fails.
  Dep::ShowMainMenuRewardedAd();
  EXPECT_EQ(sl::Log::count("Rewarded is not ready yet"), 1u);
  EXPECT_FALSE(adInFront());
  Dep::InitializeRewardedAds();
  seconds(0.3);
  auto first = Dep::mainMenuRewardedAd, second = Dep::gamePlayRewardedAd;
  // The id chooses the reward to be paid: 1 stands for 1000 coins, as the checks on the balance
  // and the log below show.
  sl::Data_Container::currentRewardedAdId = 1;
  Dep::ShowRewardedAd();
  EXPECT_TRUE(first->showing());
  // Long enough for the simulated player to watch to the end and close, so both the payment and
  // the replacement on close have happened.
  seconds(2.2);
  EXPECT_EQ(sl::Data_Container::Coins.get(), 1000);
  EXPECT_TRUE(sl::Log::contains("HandleRewardedAdRewarded event received for 1 coins"));
  EXPECT_NE(Dep::mainMenuRewardedAd, first) << "the used slot was not replaced on close";
  EXPECT_EQ(Dep::gamePlayRewardedAd, second);
}

TEST_F(OlderManager, ALaterManagerRemovesItselfInsteadOfPilingUp) {
  startAds();
  Dep* first = add();
  // The second manager finds the first during its activation and removes its whole object, so
  // add() hands back null.
  EXPECT_EQ(add("OldAdsAgain"), nullptr);
  EXPECT_EQ(engine.find("OldAdsAgain"), nullptr);
  EXPECT_EQ(Dep::instance.get(), first);
  // Living in the persistent scene is what keeps the manager when another scene is loaded.
  EXPECT_EQ(first->object().scene(), engine.persistentScene());
}

// A ping that never answers.
struct SilentPing : sl::Ping {
  bool done() override { return false; }
  bool answered() const override { return false; }
  int timeMs() const override { return 0; }
};

class Connectivity : public AdsTest {
 protected:
  // The ping hook, the checker instance and the clock's scale outlive a test, so they are put back
  // here; a stopped clock or a silent ping would otherwise reach later cases.
  void TearDown() override {
    CheckInternetConnectivity::startPing = nullptr;
    CheckInternetConnectivity::_instance.reset();
    sl::gameTime().scale = 1;
    AdsTest::TearDown();
  }
  // Drops the remembered instance first, so that the new checker does not meet one from an earlier
  // call.
  CheckInternetConnectivity* checker() {
    CheckInternetConnectivity::_instance.reset();
    return engine.createObject("Checker")->addComponent<CheckInternetConnectivity>();
  }
};

TEST_F(Connectivity, AHostOnThisMachineAnswersQuicklyAndAClosedPortStillCountsAsAnswered) {
  const int server = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  // The port stays 0 from the zeroed address, which makes the system pick a free one;
  // getsockname() then reads back which it was.
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  // Listening is enough: the system completes the connection by itself, so the test needs no
  // accept() and no second thread.
  ASSERT_EQ(listen(server, 4), 0);
  getsockname(server, reinterpret_cast<sockaddr*>(&a), &len);
  CheckInternetConnectivity* c = checker();
  c->port = ntohs(a.sin_port);
  std::vector<std::pair<bool, int>> answers;
  c->CheckInternetConnection([&](bool ok, int ms) { answers.push_back({ok, ms}); });
  frames(5);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].first);
  // The checker has to be free again here, or the next check in this test would be ignored.
  EXPECT_FALSE(c->busy);
  close(server);
  // Nothing listens there now: refused, which is an answer too.
  c->CheckInternetConnection([&](bool ok, int ms) { answers.push_back({ok, ms}); });
  frames(5);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[1].first);
  // Not an address: no answer.
  c->address = "not-an-address";
  c->CheckInternetConnection([&](bool ok, int ms) { answers.push_back({ok, ms}); });
  frames(2);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_FALSE(answers[2].first);
}

TEST_F(Connectivity, ASilentHostTimesOutInRealTimeWhileTheGameClockIsStoppedAndADisabledCheckerIsFree) {
  // The hook replaces the real ping, so this case touches no network and its outcome rests on the
  // time-out alone.
  CheckInternetConnectivity::startPing = [](const std::string&, int, double) {
    return std::unique_ptr<sl::Ping>(new SilentPing);
  };
  CheckInternetConnectivity* c = checker();
  sl::gameTime().scale = 0;  // the watch-video store is open
  int answered = 0;
  bool result = true;
  c->CheckInternetConnection([&](bool ok, int) {
    ++answered;
    result = ok;
  });
  EXPECT_TRUE(c->busy);
  // This callback raises the same counter, so the later count of exactly 1 also proves that the
  // refused call was dropped and not queued.
  c->CheckInternetConnection([&](bool, int) { ++answered; });  // busy: ignored
  // 50 frames are about 0.83 s and 70 are about 1.17 s, so the time-out must fall between the two.
  // A wait on scaled time would never end at scale 0.
  engine.runFrames(50, 1.0 / 60.0);
  EXPECT_EQ(answered, 0);
  engine.runFrames(20, 1.0 / 60.0);
  EXPECT_EQ(answered, 1) << "the check never timed out with the clock stopped";
  EXPECT_FALSE(result);
  EXPECT_FALSE(c->busy);
  c->CheckInternetConnection([](bool, int) {});
  // Switching the object off ends the check in progress. If busy stayed set, later requests would
  // be ignored after it is switched on again.
  c->object().setActive(false);
  EXPECT_FALSE(c->busy) << "a checker switched off mid-check stayed busy";
  // The calling manager asks only while the network is reachable.
  sl::App::setReachabilityOverride(false);
  c->object().setActive(true);
  // The caller returns nothing to test, so the checker's busy flag shows whether a check was
  // started.
  auto* caller = engine.createObject("Caller")->addComponent<AdsCallingManagerZarvoDep>();
  caller->WaitToAdLoad();
  EXPECT_FALSE(c->busy);
  sl::App::setReachabilityOverride(true);
  caller->WaitToAdLoad();
  EXPECT_TRUE(c->busy);
  // The override is dropped here because this fixture's own TearDown does not do it.
  sl::App::setReachabilityOverride(std::nullopt);
}

}  // namespace
}  // namespace adsgame::test

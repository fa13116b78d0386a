// Every ad event reaches the main loop: the network answers on its own
// thread, the queue hands the answers over, and the frame loop delivers
// them in step 1, before any behaviour's frame step, on the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ads_world.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/event_queue.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/core/type_registry.h"

namespace sl::ads::test {
namespace {

TEST(AdEventQueue, DeliversInOrderAndStopsWhereAskedKeepingTheRestAhead) {
  EventQueue q;
  std::vector<int> ran;
  for (int i = 0; i < 4; ++i) q.post([&ran, i] { ran.push_back(i); });
  // A step posted while delivering waits for the next delivery.
  q.post([&] { q.post([&ran] { ran.push_back(9); }); });
  int calls = 0;
  EXPECT_EQ(q.deliver([&] { return ++calls < 2; }), 2u);
  EXPECT_EQ(ran, (std::vector<int>{0, 1}));
  EXPECT_EQ(q.deliver(), 3u);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(q.deliver(), 1u);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 9}));
}

TEST(AdEventQueue, PostsFromManyThreadsAllArriveOnTheDeliveringThread) {
  EventQueue q;
  std::atomic<bool> go{false};
  std::vector<std::thread> posters;
  int delivered = 0;
  const auto main = std::this_thread::get_id();
  bool offMain = false;
  for (int t = 0; t < 4; ++t)
    posters.emplace_back([&] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < 500; ++i)
        q.post([&] {
          ++delivered;
          offMain = offMain || std::this_thread::get_id() != main;
        });
    });
  go = true;
  while (delivered < 2000) q.deliver();
  for (auto& p : posters) p.join();
  q.deliver();
  EXPECT_EQ(delivered, 2000);
  EXPECT_FALSE(offMain);
}

// Counts its frame steps, so a handler can tell where in the frame it runs.
struct FrameCounter : Behaviour {
  int frames = 0;
  void onFrame() override { ++frames; }
};

TEST(AdEvents, NetworkAnswersRunOnTheMainThreadInStepOneBeforeTheBehavioursFrameStep) {
  AdsWorld w;
  TypeRegistry::global().add<FrameCounter>("AdsTestFrameCounter");
  auto* counter = w.engine.createObject("Counter")->addComponent<FrameCounter>();
  const auto main = std::this_thread::get_id();
  struct Seen {
    std::uint64_t frame;
    int framesBefore;
    bool onMain;
  };
  std::vector<Seen> seen;
  auto note = [&] { seen.push_back({w.engine.time().frameCount, counter->frames, std::this_thread::get_id() == main}); };

  AdService::initialize([&](const InitStatus& s) {
    note();
    EXPECT_TRUE(s.adapters.at("house"));
    // The executor's step runs in a later frame, again before the frame step.
    AdService::runOnMainThread(note);
  });
  std::vector<std::shared_ptr<RewardedAd>> ads;
  for (int i = 0; i < 40; ++i) {
    auto ad = RewardedAd::create(kRewarded);
    ad->onAdLoaded += note;
    ad->loadAd({});
    ads.push_back(ad);
  }
  w.seconds(0.5);
  ASSERT_EQ(seen.size(), 42u);
  for (const Seen& s : seen) {
    EXPECT_TRUE(s.onMain);
    // Delivered in frame f (0-based), before that frame's step: f frame steps ran before.
    EXPECT_EQ(s.framesBefore, static_cast<int>(s.frame));
  }
  EXPECT_GT(seen[1].frame, seen[0].frame) << "the executor ran its step in the same frame";
  for (auto& ad : ads) EXPECT_TRUE(ad->isLoaded());
}

TEST(AdEvents, ManyLoadsWhileFramesRunAnswerEachOnceInRequestOrder) {
  // With no latency the worker answers while the main loop keeps asking:
  // the thread test that a race detector watches.
  HouseSettings s = testSettings();
  s.loadLatency = 0;
  AdsWorld w({}, s);
  std::vector<int> order;
  std::vector<std::shared_ptr<InterstitialAd>> ads;
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 10; ++i) {
      auto ad = InterstitialAd::create(kInterstitial);
      const int n = static_cast<int>(ads.size());
      ad->onAdLoaded += [&order, n] { order.push_back(n); };
      ad->loadAd({});
      ads.push_back(ad);
    }
    w.frames(1);
  }
  w.frames(2);
  ASSERT_EQ(order.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(AdEvents, AnAdLetGoBeforeItsAnswerGetsNoEventAndADestroyedOneNone) {
  AdsWorld w;
  int events = 0;
  {
    auto dropped = InterstitialAd::create(kInterstitial);
    dropped->onAdLoaded += [&] { ++events; };
    dropped->loadAd({});
  }
  auto destroyed = InterstitialAd::create(kInterstitial);
  destroyed->onAdLoaded += [&] { ++events; };
  destroyed->onAdFailedToLoad += [&](const std::string&) { ++events; };
  destroyed->loadAd({});
  destroyed->destroy();
  w.seconds(0.5);
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(destroyed->isLoaded());
}

}  // namespace
}  // namespace sl::ads::test

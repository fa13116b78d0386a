// Full-screen ads as the player sees them: the game pauses behind them, an
// interstitial's close button wakes after its delay, a rewarded video pays
// only when watched to the end and asks before an early close, the call to
// action opens its address, and the simulated player of headless runs acts
// by the policy.
#include <gtest/gtest.h>

#include "ads_world.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/core/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_types.h"

namespace sl::ads::test {
namespace {

// Stands for the game: if either count moves while an ad is in front, the pause has let a frame or
// physics step through.
struct Stepper : Behaviour {
  int frames = 0, steps = 0;
  void onFrame() override { ++frames; }
  void onPhysicsStep() override { ++steps; }
};

// What a full-screen ad raised, in order.
struct Trace {
  std::vector<std::string> events;
  // The handlers keep a pointer to this trace, so a test must declare the trace before the ad and
  // let it live at least as long.
  void watch(FullScreenAd& ad) {
    ad.onAdLoaded += [this] { events.push_back("loaded"); };
    ad.onAdOpening += [this] { events.push_back("opening"); };
    ad.onAdClosed += [this] { events.push_back("closed"); };
    ad.onAdLeftApplication += [this] { events.push_back("left"); };
  }
  void watch(RewardedAd& ad) {
    // The cast picks the overload above for the shared events; without it this function would call
    // itself without end.
    watch(static_cast<FullScreenAd&>(ad));
    ad.onUserEarnedReward += [this](const Reward& r) {
      // The amount is cut to a whole number, so the reward of testSettings reads "earned 10
      // coins".
      events.push_back("earned " + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
    };
  }
};

class FullScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::registerUiTypes();
    TypeRegistry::global().add<Stepper>("AdsTestStepper");
  }
  // Attaches the trace before asking for the ad, so "loaded" is the first event recorded. The 0.3
  // s wait covers the load latency of 0.2 s.
  template <class Ad>
  std::shared_ptr<Ad> loaded(AdsWorld& w, const char* unit, Trace& t) {
    auto ad = Ad::create(unit);
    t.watch(*ad);
    ad->loadAd({});
    w.seconds(0.3);
    // EXPECT and not ASSERT, because a fatal check cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(ad->isLoaded());
    return ad;
  }
  // Returns the close button of whichever ad screen is up, or null when neither is.
  ui::Button* closeButton(AdsWorld& w) {
    Object* root = w.system.screens().layer();
    for (const char* name : {"InterstitialAd/Close", "RewardedAd/Close"})
      if (Object* o = root->find(name)) return o->getComponent<ui::Button>();
    return nullptr;
  }
};

TEST_F(FullScreen, TheGameIsPausedBehindAnInterstitialWhoseCloseWakesAfterItsDelay) {
  AdsWorld w;
  auto* game = w.engine.createObject("Game")->addComponent<Stepper>();
  Trace t;
  auto ad = loaded<InterstitialAd>(w, kInterstitial, t);
  w.frames(1);
  // Taken just before the ad is shown; all three values must be unchanged while it is in front.
  const int frames = game->frames, steps = game->steps;
  const double gameTime = w.engine.time().gameTime;

  ad->show();
  EXPECT_TRUE(w.engine.appPaused());
  EXPECT_FALSE(ad->isLoaded()) << "a shown ad is no longer loaded";
  w.seconds(0.5);
  ui::Button* close = closeButton(w);
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->interactable) << "closable before its delay";
  // Half a second in, the close delay of 1 s is not over, so this press must be ignored and the ad
  // must stay.
  w.system.screens().pressClose();
  EXPECT_TRUE(w.system.screens().fullScreenShowing());
  EXPECT_EQ(game->frames, frames);
  EXPECT_EQ(game->steps, steps);
  EXPECT_EQ(w.engine.time().gameTime, gameTime);
  // The opening has happened but waits in the queue, since the game gets no events until it runs
  // again.
  EXPECT_EQ(t.events, (std::vector<std::string>{"loaded"})) << "events reached the game while it was paused";

  // Brings the time on screen to 1.1 s, just past the delay.
  w.seconds(0.6);
  EXPECT_TRUE(close->interactable);
  w.system.screens().clickThrough();
  w.system.screens().pressClose();
  EXPECT_FALSE(w.engine.appPaused());
  // With the pause over, these frames deliver what was queued behind the ad, in the order it
  // happened.
  w.frames(2);
  EXPECT_EQ(t.events, (std::vector<std::string>{"loaded", "opening", "left", "closed"}));
  EXPECT_GT(game->frames, frames);
  ASSERT_EQ(w.opened.size(), 1u);
  EXPECT_EQ(w.opened[0], ad->creative()->creative.address);
  EXPECT_EQ(w.system.screens().layer()->find("InterstitialAd"), nullptr) << "the screen stayed";
}

TEST_F(FullScreen, ARewardedVideoPaysOnlyAtItsEndAndAnEarlyCloseAsksFirst) {
  AdsWorld w;
  Trace t;
  auto ad = loaded<RewardedAd>(w, kRewarded, t);
  ad->show();
  w.seconds(0.5);
  AdScreens& s = w.system.screens();
  s.pressClose();
  EXPECT_TRUE(s.state().warning);
  // Remembered so that the next check can show the video standing still at about 0.5 s while the
  // question is open.
  const float atQuestion = s.state().elapsed;
  w.seconds(1.0);
  EXPECT_FLOAT_EQ(s.state().elapsed, atQuestion) << "the video ran on behind the question";
  Object* warning = s.layer()->find("RewardedAd/Warning");
  ASSERT_NE(warning, nullptr);
  EXPECT_TRUE(warning->activeInHierarchy());
  s.keepWatching();
  EXPECT_FALSE(warning->activeInHierarchy());
  // The video resumes from 0.5 s and reaches 2.1 s, past its length of 2 s. The second spent on
  // the question does not count.
  w.seconds(1.6);
  EXPECT_TRUE(s.state().ended);
  s.pressClose();  // after the end it closes without asking
  w.frames(1);
  EXPECT_EQ(t.events, (std::vector<std::string>{"loaded", "opening", "earned 10 coins", "closed"}));

  Trace t2;
  auto second = loaded<RewardedAd>(w, kRewarded, t2);
  second->show();
  // Halfway through the 2 s video, so confirming the close must end it without an "earned" event.
  w.seconds(1.0);
  s.pressClose();
  s.confirmClose();
  w.frames(1);
  EXPECT_EQ(t2.events, (std::vector<std::string>{"loaded", "opening", "closed"}));
  EXPECT_FALSE(w.engine.appPaused());
}

TEST_F(FullScreen, TheSimulatedPlayerWatchesOrClosesEarlyByThePolicy) {
  struct Case {
    AdPolicy policy;
    std::vector<std::string> rewarded;
    // Watch needs the full 2 s of the video, so 2.2 leaves a margin; 1.2 is well short of the end,
    // so a close by then cannot have earned the reward.
    double closedBy;  // seconds after show
  };
  const Case cases[] = {
      {AdPolicy::Watch, {"loaded", "opening", "earned 10 coins", "closed"}, 2.2},
      {AdPolicy::CloseEarly, {"loaded", "opening", "closed"}, 1.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(policyName(c.policy));
    // The policy is handed over at construction, so each case gets a world of its own.
    AdsWorld w({c.policy, true});
    Trace t;
    auto ad = loaded<RewardedAd>(w, kRewarded, t);
    ad->show();
    w.seconds(c.closedBy);
    EXPECT_FALSE(w.system.screens().fullScreenShowing());
    w.frames(1);
    EXPECT_EQ(t.events, c.rewarded);

    Trace ti;
    auto inter = loaded<InterstitialAd>(w, kInterstitial, ti);
    inter->show();
    // Even the early closer has to wait for the button: at 0.9 s the ad must still be up, and at
    // 1.1 s, past the delay of 1 s, it must be gone under both policies.
    w.seconds(0.9);
    EXPECT_TRUE(w.system.screens().fullScreenShowing()) << "closed before its close button woke";
    w.seconds(0.2);
    EXPECT_FALSE(w.system.screens().fullScreenShowing());
  }
}

TEST_F(FullScreen, TheBackKeyAsksBeforeClosingAVideoAndAPressOnTheScreenNeverReachesTheGame) {
  AdsWorld w;
  ui::UiSystem uiSystem(w.engine);
  w.engine.addSystem(&uiSystem);
  // A game button under the ad.
  Object* canvas = w.engine.createObject("GameCanvas");
  canvas->addComponent<ui::Canvas>();
  Object* under = w.engine.createObject("Under", canvas);
  auto* r = under->addComponent<ui::UiRect>();
  // Stretched over the whole canvas, so the point tested below lies on this button and only the ad
  // can keep presses from it.
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  under->addComponent<ui::Image>();
  auto* pressed = under->addComponent<ui::Button>();
  Trace t;
  auto ad = loaded<RewardedAd>(w, kRewarded, t);
  ad->show();
  w.frames(1);
  EXPECT_NE(uiSystem.controlAt({640, 360}), pressed) << "the game's button takes presses through the ad";
  ui::PointerState back;
  back.backPressed = true;
  uiSystem.setPointer(back);
  w.frames(1);
  EXPECT_TRUE(w.system.screens().state().warning) << "the back key did not ask before closing";
  // Handing in the same state again counts as a second press of the back key, this time on the
  // question.
  uiSystem.setPointer(back);
  w.frames(1);
  EXPECT_FALSE(w.system.screens().state().warning) << "the back key on the question did not go back to the video";
  EXPECT_TRUE(w.system.screens().fullScreenShowing());
  // The engine was given a pointer to this local, which is destroyed before the world that holds
  // the engine, so it has to be taken out first.
  w.engine.removeSystem(&uiSystem);
}

TEST_F(FullScreen, OnlyOneFullScreenAdAtATimeAndADestroyedOneTakesItsScreenAway) {
  AdsWorld w;
  Trace a, b;
  auto first = loaded<InterstitialAd>(w, kInterstitial, a);
  auto second = loaded<RewardedAd>(w, kRewarded, b);
  first->show();
  // Refused while the first ad is in front. The second must stay loaded so that it can still be
  // shown later, as showing an ad uses it up.
  second->show();
  EXPECT_TRUE(second->isLoaded()) << "the second was used while the first was in front";
  first->destroy();
  // Destroying the ad in front must also lift the pause, or the game would stay frozen with no
  // screen left to close.
  EXPECT_FALSE(w.engine.appPaused());
  EXPECT_FALSE(w.system.screens().fullScreenShowing());
  w.frames(1);
  // Even the "opening" queued by show() is dropped, because the ad was destroyed before a frame
  // could deliver it.
  EXPECT_EQ(a.events, (std::vector<std::string>{"loaded"})) << "a destroyed ad raised an event";
  first->show();  // nothing: it is gone
  EXPECT_FALSE(w.system.screens().fullScreenShowing());
}

}  // namespace
}  // namespace sl::ads::test

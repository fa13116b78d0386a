// The watch-video store: offers that pay coins after a number of rewarded
// videos, counts kept in the profile, the clock stopped while it is open,
// and no video asked for without the internet.
#include <gtest/gtest.h>

#include <limits>

#include "ads_fixture.h"
#include "menus/watch_video_store.h"
#include "platform/app/app.h"
#include "profile/player_prefs_handler.h"

namespace adsgame::test {
namespace {

class Store : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    sl::Object* o = engine.createObject("Store");
    o->setActive(false);
    store = o->addComponent<WatchVideoStore>();
    store->numberOfvideo = {3, 1};
    store->watchVideoReward = {500, 200};
    for (int k = 0; k < 2; ++k) {
      store->watchedVideosCountText.emplace_back(label("Count" + std::to_string(k)));
      store->TotalWatchVideoText.emplace_back(label("Total" + std::to_string(k)));
      store->rewardTextWatchVideo.emplace_back(label("Reward" + std::to_string(k)));
    }
    store->money.reset(label("Money"));
    store->videoStore.reset(engine.createObject("VideoStore"));
    store->mainPannel.reset(engine.createObject("MainPanel"));
    store->erroPanel.reset(engine.createObject("ErrorPanel"));
    store->erroPanel->setActive(false);
    o->setActive(true);
  }
  void TearDown() override {
    sl::App::setReachabilityOverride(std::nullopt);
    sl::gameTime().scale = 1;
    AdsTest::TearDown();
  }
  sl::ui::Text* label(const std::string& name) {
    return engine.createObject(name)->addComponent<sl::ui::Text>();
  }
  std::string text(const sl::Ref<sl::ui::Text>& t) { return t->text; }
  WatchVideoStore* store = nullptr;
};

TEST_F(Store, TheLabelsShowTheOffersAndAThreeVideoOfferPaysOnTheThird) {
  sl::PlayerPrefsHandler::Coins = 40;
  frames(1);
  EXPECT_EQ(text(store->TotalWatchVideoText[0]), "3");
  EXPECT_EQ(text(store->rewardTextWatchVideo[0]), "500k Coins");
  EXPECT_EQ(text(store->money), "40");
  store->WatchVideoSuccess(0);
  store->WatchVideoSuccess(0);
  EXPECT_EQ(text(store->watchedVideosCountText[0]), "2");
  EXPECT_EQ(sl::PlayerPrefsHandler::Coins.get(), 40);
  store->WatchVideoSuccess(0);
  EXPECT_EQ(text(store->watchedVideosCountText[0]), "0");
  EXPECT_EQ(sl::PlayerPrefsHandler::Coins.get(), 540);
  EXPECT_EQ(text(store->money), "540");
  // A one-video offer pays every time and its count stays 0.
  store->WatchVideoSuccess(1);
  store->WatchVideoSuccess(1);
  EXPECT_EQ(sl::PlayerPrefsHandler::Coins.get(), 940);
  EXPECT_EQ(WatchVideoStore::watchedCount(1), 0);
  // An offer not in the store is refused, not counted.
  store->WatchVideoSuccess(5);
  EXPECT_EQ(WatchVideoStore::watchedCount(5), 0);
}

TEST_F(Store, ACountAlreadyAtItsRequirementPaysOnTheNextVideoAndCoinsStopAtTheLimit) {
  sl::Prefs::setInt("GetWatchVideo0", 7);
  store->WatchVideoSuccess(0);
  EXPECT_EQ(sl::PlayerPrefsHandler::Coins.get(), 500);
  EXPECT_EQ(WatchVideoStore::watchedCount(0), 0);
  sl::PlayerPrefsHandler::Coins = std::numeric_limits<int>::max() - 100;
  store->WatchVideoSuccess(1);
  EXPECT_EQ(sl::PlayerPrefsHandler::Coins.get(), std::numeric_limits<int>::max());
  // A negative reward in the scene pays nothing, but the video still counts.
  store->watchVideoReward[0] = -50;
  store->numberOfvideo[0] = 1;
  store->WatchVideoSuccess(0);
  EXPECT_EQ(sl::PlayerPrefsHandler::Coins.get(), std::numeric_limits<int>::max());
}

TEST_F(Store, WithoutTheInternetTheErrorPanelShowsAndTheRewardIdStays) {
  startAds(sl::ads::AdPolicy::NeverInit, true);
  Zarvo_AdsManager* m = addManager();
  sl::App::setReachabilityOverride(false);
  sl::Data_Container::currentRewardedAdId = 4;
  store->WatchVideoBtnClicked(0);
  EXPECT_TRUE(store->erroPanel->activeSelf());
  EXPECT_EQ(sl::Data_Container::currentRewardedAdId, 4);
  EXPECT_EQ(m->mainMenuRewardedAd, nullptr);
  store->BtnClick("btnErrorOk");
  EXPECT_FALSE(store->erroPanel->activeSelf());
  // Online, the store asks even though the layer never initialised: the
  // manager loads its slots, and a video shows once one is loaded.
  sl::App::setReachabilityOverride(true);
  store->WatchVideoBtnClicked(0);
  EXPECT_EQ(sl::Data_Container::currentRewardedAdId, 0);
  ASSERT_NE(m->mainMenuRewardedAd, nullptr);
  seconds(0.3);
  store->WatchVideoBtnClicked(0);
  EXPECT_TRUE(adInFront());
  seconds(2.2);
  EXPECT_EQ(WatchVideoStore::watchedCount(0), 1);
}

TEST_F(Store, OpeningStopsTheClockAndCancelStartsItWhateverItWas) {
  sl::gameTime().scale = 0.25f;
  store->BtnClick("BtnWatchVideoPannel");
  EXPECT_EQ(sl::gameTime().scale, 0.0f);
  EXPECT_TRUE(store->videoStore->activeSelf());
  EXPECT_FALSE(store->mainPannel->activeSelf());
  store->BtnClick("btnCancel");
  EXPECT_EQ(sl::gameTime().scale, 1.0f);
  EXPECT_FALSE(store->videoStore->activeSelf());
  EXPECT_TRUE(store->mainPannel->activeSelf());
  store->BtnClick("Nothing");
  EXPECT_EQ(sl::gameTime().scale, 1.0f);
}

}  // namespace
}  // namespace adsgame::test

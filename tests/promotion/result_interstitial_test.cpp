// Which full-screen offer a result panel shows: the ad or the promotion,
// never both, by the flags, whether an ad is loaded and whose turn it is.
#include "promotion/result_interstitial.h"

#include <gtest/gtest.h>

#include <vector>

#include "../ads/ads_fixture.h"
#include "promotion/platform_port.h"
#include "promotion/promo_manager.h"

namespace promotion::test {
namespace {

using Shown = ResultInterstitial::Shown;

TEST(ResultInterstitial, FlagsLoadedAdAndTurnPickOneOffer) {
  struct Case {
    bool ads, loaded, promos, adsTurn;
    Shown shown;
    bool turnAfter;
  };
  const Case cases[] = {
      // Both possible: the turn decides and passes on.
      {true, true, true, true, Shown::Ad, false},
      {true, true, true, false, Shown::Promotion, true},
      // No ad loaded: the promotion, whoever's turn, and the ad goes next.
      {true, false, true, true, Shown::Promotion, true},
      {true, false, true, false, Shown::Promotion, true},
      // Ads off by the flag: the promotion, even with an ad loaded.
      {false, true, true, true, Shown::Promotion, true},
      {false, true, true, false, Shown::Promotion, true},
      // Promotions off: the ad whenever one is loaded, on either turn.
      {true, true, false, true, Shown::Ad, false},
      {true, true, false, false, Shown::Ad, false},
      // Nothing possible: nothing shown, the turn stays.
      {true, false, false, true, Shown::Nothing, true},
      {false, true, false, false, Shown::Nothing, false},
      {false, false, false, true, Shown::Nothing, true},
  };
  for (const Case& c : cases) {
    bool turn = c.adsTurn;
    ResultInterstitial::Options o{c.ads, c.loaded, c.promos, true};
    EXPECT_EQ(ResultInterstitial::choose(o, turn), c.shown)
        << "ads " << c.ads << " loaded " << c.loaded << " promos " << c.promos << " adsTurn " << c.adsTurn;
    EXPECT_EQ(turn, c.turnAfter) << "ads " << c.ads << " loaded " << c.loaded << " promos " << c.promos
                                 << " adsTurn " << c.adsTurn;
  }
  // No promotion manager in the scenes counts as promotions off.
  bool turn = false;
  EXPECT_EQ(ResultInterstitial::choose({true, true, true, false}, turn), Shown::Ad);
  turn = true;
  EXPECT_EQ(ResultInterstitial::choose({true, false, true, false}, turn), Shown::Nothing);
}

TEST(ResultInterstitial, PanelsShownInARunAlternateAndAMissedAdTurnWaits) {
  bool turn = true;
  const ResultInterstitial::Options both{true, true, true, true};
  const ResultInterstitial::Options noAd{true, false, true, true};
  std::vector<Shown> seen;
  for (const auto& o : {both, both, both, noAd, both, both}) seen.push_back(ResultInterstitial::choose(o, turn));
  const std::vector<Shown> want{Shown::Ad,        Shown::Promotion, Shown::Ad,
                                Shown::Promotion, Shown::Ad,        Shown::Promotion};
  EXPECT_EQ(seen, want);
}

// On a result panel in a scene with the ad manager on the house network and
// a promotion whose picture is there.
class ResultPanels : public adsgame::test::AdsTest {
 protected:
  struct Online : Platform {
    bool reachable = false;
    bool internetReachable() override { return reachable; }
  };
  void SetUp() override {
    AdsTest::SetUp();
    PromoManager::instance.clear();
    ResultInterstitial::adsTurn = true;
    Platform::install(&port);
    startAds(sl::ads::AdPolicy::Watch, true);
    ads = addManager();
    sl::Object* o = engine.createObject("Promo");
    o->setActive(false);
    auto* promo = o->addComponent<PromoManager>();
    bg = engine.createObject("PromoBg", o);
    bg->setActive(false);
    promo->PromoBg.reset(bg);
    promo->isImageDownloaded = true;
    o->setActive(true);
    seconds(0.6);
    port.reachable = true;
    panel = engine.createObject("LevelWinPanel");
    panel->setActive(false);
    panel->addComponent<ResultInterstitial>();
  }
  void TearDown() override {
    Platform::install(nullptr);
    PromoManager::instance.clear();
    AdsTest::TearDown();
  }
  // Shows the panel once and tells what came up.
  Shown showPanel() {
    panel->setActive(false);
    panel->setActive(true);
    const bool ad = adInFront(), promo = bg->activeSelf();
    EXPECT_FALSE(ad && promo) << "both offers at once";
    return ad ? Shown::Ad : promo ? Shown::Promotion : Shown::Nothing;
  }
  // Closes what was shown and lets the next interstitial load.
  void closeAll() {
    bg->setActive(false);
    seconds(1.6);
  }
  Online port;
  Zarvo_AdsManager* ads = nullptr;
  sl::Object* bg = nullptr;
  sl::Object* panel = nullptr;
};

TEST_F(ResultPanels, EachShowingBringsOneOfferByTheFlagsAndTheTurn) {
  ASSERT_TRUE(ads->interstitialAd && ads->interstitialAd->isLoaded());
  EXPECT_EQ(showPanel(), Shown::Ad);
  closeAll();
  EXPECT_EQ(showPanel(), Shown::Promotion);
  closeAll();
  EXPECT_EQ(showPanel(), Shown::Ad);
  closeAll();
  ads->showCustomNativeAdsFlag = false;  // the promotion's turn, but promotions are off
  EXPECT_EQ(showPanel(), Shown::Ad);
  closeAll();
  ads->showCustomNativeAdsFlag = true;
  ads->showAdsFlag = false;  // the ad's turn, but ads are off
  EXPECT_EQ(showPanel(), Shown::Promotion);
  closeAll();
  ads->showCustomNativeAdsFlag = false;
  EXPECT_EQ(showPanel(), Shown::Nothing);
}

}  // namespace
}  // namespace promotion::test

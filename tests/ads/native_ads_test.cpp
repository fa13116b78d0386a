// The native ad panel and the billboards: the panel asks only when the ad
// layer is ready and showAdsFlag is set, once while a load runs, shows a new
// ad and releases the old one once; the billboards take the template ad's
// two pictures in turn and the ground its main text, or show an error text.
#include <gtest/gtest.h>

#include "ads/native_ads_controller.h"
#include "ads_fixture.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text3d.h"
#include "platform/render/texture.h"

namespace adsgame::test {
namespace {

using sl::ads::UnifiedNativeAd;

// Two fixtures cover the two users of native ads. NativePanel builds a card and its panel
// component on an inactive host, and the tests trigger requests by switching the host on.
// Billboards builds six boards, a ground and a controller that starts by itself. Some tests run
// the house network and wait out its latency; others pass ads like the ones made here straight to
// the load handlers, then run a frame before reading what is shown.
std::shared_ptr<UnifiedNativeAd> fakeAd(const std::string& headline, bool withImage) {
  UnifiedNativeAd::Parts p;
  p.headline = headline;
  p.body = headline + " body";
  p.callToAction = "GET";
  if (withImage) p.images.push_back(std::make_shared<sl::Texture>(4, 2));
  p.adChoicesLogo = sl::ads::adChoicesLogo();
  return std::make_shared<UnifiedNativeAd>(std::move(p));
}

class NativePanel : public AdsTest {
 protected:
  void build() {
    sl::Object* o = engine.createObject("NativeAd");
    // Keeps the panel from asking while its references are still empty; each test chooses the
    // moment of the first enable.
    o->setActive(false);
    panel = o->addComponent<Native_AdsController>();
    card = engine.createObject("Card");
    panel->nativePanel.reset(card);
    panel->mainImage.reset(engine.createObject("Picture", card)->addComponent<sl::ui::RawImage>());
    panel->headline.reset(engine.createObject("Headline", card)->addComponent<sl::ui::Text>());
    panel->mainBodyText.reset(engine.createObject("Body", card)->addComponent<sl::ui::Text>());
    sl::Object* install = engine.createObject("Install", card);
    panel->installButton.reset(install);
    panel->text_btn.reset(engine.createObject("Caption", install)->addComponent<sl::ui::Text>());
    panel->adChoice.reset(engine.createObject("AdChoices", card)->addComponent<sl::ui::RawImage>());
    host = o;
  }
  Native_AdsController* panel = nullptr;
  sl::Object* card = nullptr;
  sl::Object* host = nullptr;
};

TEST_F(NativePanel, WithShowAdsFlagOffOrBeforeInitialisationTheCardStaysAndNothingIsAsked) {
  // No time passes between this and the first enable, so the 0.1 s initialisation is still pending
  // there.
  startAds();
  Zarvo_AdsManager* m = addManager("AdsManager", [](Zarvo_AdsManager& a) { a.nativeAdsID = kNative; });
  build();
  host->setActive(true);  // the layer is not ready yet
  EXPECT_TRUE(card->activeSelf());
  EXPECT_EQ(panel->adStatus, Native_AdsController::AdStatus::FirstCall);
  EXPECT_EQ(panel->nativeAdsID, kNative);
  // Past the 0.1 s initialisation, so from here on only showAdsFlag can hold the request back.
  seconds(0.4);
  ASSERT_TRUE(Zarvo_AdsManager::isAdsInitialized);
  m->showAdsFlag = false;
  // Switching the host off and on runs the panel's enable step again, this time with the layer
  // ready.
  host->setActive(false);
  host->setActive(true);
  EXPECT_TRUE(card->activeSelf());
  EXPECT_EQ(panel->adStatus, Native_AdsController::AdStatus::FirstCall);
}

TEST_F(NativePanel, OneRequestWhileLoadingThenTheAdFillsTheCardAndTheNextEnableReplacesIt) {
  startAds();
  addManager("AdsManager", [](Zarvo_AdsManager& a) { a.nativeAdsID = kNative; });
  seconds(0.6);  // initialised, and the manager's own loads answered
  build();
  host->setActive(true);
  EXPECT_FALSE(card->activeSelf()) << "the card was not hidden for the new ad";
  EXPECT_EQ(panel->adStatus, Native_AdsController::AdStatus::Progress);
  // Compared with itself and not with a fixed number, so other requests on the network do not
  // matter. No frame runs between the two readings, so no answer can lower the count and hide a
  // second request.
  const std::size_t waiting = system->network().waiting();
  host->setActive(false);
  host->setActive(true);
  EXPECT_EQ(system->network().waiting(), waiting) << "a second request while the first loads";
  // Longer than the 0.2 s load latency, so the one pending request is answered.
  seconds(0.3);
  EXPECT_EQ(panel->adStatus, Native_AdsController::AdStatus::Loaded);
  EXPECT_TRUE(card->activeSelf());
  // This shared pointer keeps the first ad alive after the panel replaces it, so its released
  // state can still be read below.
  auto shown = panel->newNativeAd;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(panel->headline->text, shown->headline());
  EXPECT_EQ(panel->text_btn->text, shown->callToAction());
  EXPECT_EQ(panel->mainBodyText->text, shown->body());
  EXPECT_EQ(panel->mainImage->texture(), shown->imageTextures().front());
  // The install button must be registered with the ad as its call to action, besides showing the
  // caption.
  EXPECT_EQ(shown->callToActionObject().get(), panel->installButton.get());

  host->setActive(false);
  host->setActive(true);
  EXPECT_FALSE(card->activeSelf());
  // Checked before any time passes: the old ad is released when the new one is asked for, not when
  // it arrives.
  EXPECT_TRUE(shown->released()) << "the shown ad was not released for the new one";
  seconds(0.3);
  EXPECT_TRUE(card->activeSelf());
  EXPECT_NE(panel->newNativeAd, shown);
}

TEST_F(NativePanel, AnAdWithoutPicturesLeavesThePictureAndFillsTheTexts) {
  // No ad layer or manager is started, so the ads come only from the direct handler calls below.
  build();
  host->setActive(true);
  auto first = fakeAd("First", true);
  panel->HandleUnifiedNativeAdLoaded(first);
  frames(1);
  auto picture = panel->mainImage->texture();
  ASSERT_EQ(picture, first->imageTextures().front());
  panel->HandleUnifiedNativeAdLoaded(fakeAd("Second", false));
  frames(1);
  // The texture of the first ad stays on the card although that ad is released, because the second
  // brings no picture to replace it.
  EXPECT_EQ(panel->mainImage->texture(), picture);
  EXPECT_EQ(panel->headline->text, "Second");
  EXPECT_TRUE(first->released());
  // A failure marks the status and shows nothing new.
  panel->HandleNativeAdFailedToLoad("No fill");
  EXPECT_EQ(panel->adStatus, Native_AdsController::AdStatus::Failed);
}

class Billboards : public AdsTest {
 protected:
  void build() {
    // The controller is given no references. The boards, named Billboard1 to Billboard6, and the
    // Ground exist before it is added.
    for (int i = 1; i <= 6; ++i)
      boards.push_back(engine.createObject("Billboard" + std::to_string(i))->addComponent<sl::MeshRenderer>());
    ground = engine.createObject("Ground");
    ground->transform().setPosition({0, 5, 0});
    controller = engine.createObject("AdBoards")->addComponent<AdsController>();
  }
  std::vector<sl::MeshRenderer*> boards;
  sl::Object* ground = nullptr;
  AdsController* controller = nullptr;
};

TEST_F(Billboards, OddBoardsShowTheSecondPictureEvenOnesTheFirstAndTheGroundTheMainText) {
  build();
  frames(1);
  // Two separate textures of equal size; the boards are compared by pointer, so only identity
  // tells them apart.
  auto one = std::make_shared<sl::Texture>(2, 2), two = std::make_shared<sl::Texture>(2, 2);
  controller->HandleCustomNativeAdLoaded(std::make_shared<sl::ads::CustomNativeTemplateAd>(
      AdsController::TemplateId, std::map<std::string, std::shared_ptr<sl::Texture>>{{"Image1", one}, {"Image2", two}},
      std::map<std::string, std::string>{{"MainText", "Ramp Riders-INSTALL"}}));
  frames(1);
  // Board numbers start at 1 and the vector at 0: board 1 is boards[0] and expects the second
  // picture, board 2 is boards[1] and expects the first.
  for (int i = 1; i <= 6; ++i)
    EXPECT_EQ(boards[static_cast<std::size_t>(i - 1)]->material().texture, i % 2 ? two : one) << "board " << i;
  sl::Object* text = ground->find("GroundText");
  ASSERT_NE(text, nullptr);
  // The hyphen in the main text becomes a line break, which puts the call to action on a line of
  // its own.
  EXPECT_EQ(text->getComponent<sl::Text3D>()->text, "Ramp Riders\nINSTALL");
  // build() put the ground at y 5, so a text that simply took over the ground's height would not
  // read 0.1.
  EXPECT_NEAR(text->transform().position().y, 0.1f, 1e-4f);
  // The flag is down again once the frame has painted the ad.
  EXPECT_FALSE(controller->nativeAdLoaded);
}

TEST_F(Billboards, AFailedLoadWritesTheErrorOnTheFirstTwoBoardsOnceAndALoadedAdClearsIt) {
  build();
  frames(1);  // its first frame: the request (no network here)
  controller->HandleNativeAdFailedToLoad("No fill");
  // The repeat must leave the board with a single text, while the log still counts both failures.
  controller->HandleNativeAdFailedToLoad("No fill");
  sl::Object* e1 = controller->errorMessage1.get();
  ASSERT_NE(e1, nullptr);
  EXPECT_EQ(e1->parent(), &boards[0]->object());
  EXPECT_EQ(controller->errorMessage2->parent(), &boards[1]->object());
  EXPECT_EQ(e1->name(), "ErrorText1");
  EXPECT_EQ(e1->getComponent<sl::Text3D>()->text, "Ad failed to load");
  EXPECT_EQ(boards[0]->object().childCount(), 1u) << "a second failure wrote a second text";
  EXPECT_EQ(sl::Log::count("Ad Loader fail event received with message: No fill"), 2u);
  // An ad with no pictures and no texts is enough to clear the errors; the clearing does not
  // depend on its content.
  controller->HandleCustomNativeAdLoaded(std::make_shared<sl::ads::CustomNativeTemplateAd>(
      AdsController::TemplateId, std::map<std::string, std::shared_ptr<sl::Texture>>{},
      std::map<std::string, std::string>{}));
  frames(1);
  EXPECT_FALSE(controller->errorMessage1);
  EXPECT_FALSE(controller->errorMessage2);
}

TEST_F(Billboards, OnTheHouseNetworkTheBoardsArePaintedFromOneRequest) {
  sl::ads::HouseSettings s = managerSettings();
  // The controller asks with its own unit and template ids, so both have to be known to the house
  // network for this request to be filled.
  s.units[AdsController::AdUnitId] = sl::ads::AdFormat::Native;
  s.customTemplates = {AdsController::TemplateId};
  startAds(sl::ads::AdPolicy::Watch, false, s);
  build();
  // Initialisation and load take 0.1 + 0.2 = 0.3 s. No manager is added, so the boards get their
  // ad without one.
  seconds(0.4);
  EXPECT_NE(boards[0]->material().texture, nullptr);
  EXPECT_NE(boards[1]->material().texture, nullptr);
  EXPECT_NE(ground->find("GroundText"), nullptr);
}

}  // namespace
}  // namespace adsgame::test

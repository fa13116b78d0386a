// Banners at their position and size, hidden, shown and destroyed; native
// ads with their parts, their call to action and their release.
#include <gtest/gtest.h>

#include "ads_world.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/native_ad.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/click.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_types.h"

namespace sl::ads::test {
namespace {

TEST(Banner, ALoadedBannerShowsAtItsPositionAndSizeUntilHiddenOrDestroyed) {
  ui::registerUiTypes();
  AdsWorld w;
  struct Case {
    AdSize size;
    AdPosition position;
    // Anchors are fractions of the parent with y growing upwards: Top is y = 1, Bottom is y = 0,
    // and TopRight is {1, 1}.
    Vec2 anchor;
    Vec2 expectSize;
  };
  const Case cases[] = {
      {AdSize::banner(), AdPosition::Top, {0.5f, 1}, {320, 50}},
      {AdSize::mediumRectangle(), AdPosition::Bottom, {0.5f, 0}, {300, 250}},
      {AdSize::leaderboard(), AdPosition::TopRight, {1, 1}, {728, 90}},
      {AdSize::iabBanner(), AdPosition::BottomLeft, {0, 0}, {468, 60}},
      {AdSize::banner(), AdPosition::Center, {0.5f, 0.5f}, {320, 50}},
  };
  for (const Case& c : cases) {
    auto b = BannerView::create(kBanner, c.size, c.position);
    int loaded = 0;
    b->onAdLoaded += [&] { ++loaded; };
    b->loadAd({});
    // The request is answered after the load latency of 0.2 s, so no strip may exist yet; the 0.3
    // s below is enough for the answer to arrive.
    EXPECT_EQ(w.system.screens().bannerObject(b.get()), nullptr) << "shown before it loaded";
    w.seconds(0.3);
    ASSERT_EQ(loaded, 1);
    Object* strip = w.system.screens().bannerObject(b.get());
    ASSERT_NE(strip, nullptr);
    auto* r = strip->getComponent<ui::UiRect>();
    EXPECT_EQ(r->anchorMin.x, c.anchor.x);
    EXPECT_EQ(r->anchorMin.y, c.anchor.y);
    EXPECT_EQ(r->size.x, c.expectSize.x);
    EXPECT_EQ(r->size.y, c.expectSize.y);
    EXPECT_TRUE(strip->activeInHierarchy());
  }
  // The smart banner spans the width.
  auto smart = BannerView::create(kBanner, AdSize::smartBanner(), AdPosition::Bottom);
  smart->loadAd({});
  w.seconds(0.3);
  auto* r = w.system.screens().bannerObject(smart.get())->getComponent<ui::UiRect>();
  // Anchors at 0 and 1 stretch the strip with its parent, which is why no fixed width is checked
  // here as it was for the other sizes.
  EXPECT_EQ(r->anchorMin.x, 0);
  EXPECT_EQ(r->anchorMax.x, 1);
  EXPECT_EQ(r->anchorMin.y, 0);

  smart->hide();
  // Hiding only deactivates the strip, so the object must still be found; destroying the banner is
  // what makes the lookup return null.
  EXPECT_FALSE(w.system.screens().bannerObject(smart.get())->activeInHierarchy());
  smart->show();
  EXPECT_TRUE(w.system.screens().bannerObject(smart.get())->activeInHierarchy());
  // A press follows the address and says the player left.
  std::vector<std::string> events;
  smart->onAdOpening += [&] { events.push_back("opening"); };
  smart->onAdLeftApplication += [&] { events.push_back("left"); };
  smart->screenClicked();
  // The press only queues its events; the next frame delivers them.
  w.frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"opening", "left"}));
  EXPECT_EQ(w.opened.size(), 1u);
  smart->destroy();
  EXPECT_EQ(w.system.screens().bannerObject(smart.get()), nullptr);
  // The wait after this request gives a late answer time to arrive, so a strip created by it would
  // be noticed.
  smart->loadAd({});
  w.seconds(0.3);
  EXPECT_EQ(w.system.screens().bannerObject(smart.get()), nullptr) << "a destroyed banner came back";
}

TEST(NativeAds, AUnifiedAdCarriesItsPartsAndItsCallToActionFollowsTheAddressUntilReleased) {
  ui::registerUiTypes();
  AdsWorld w;
  // Filled by the loaded event, and keeps the ad alive for the rest of the test.
  std::shared_ptr<UnifiedNativeAd> got;
  auto loader = NativeAdLoader::create(kNative);
  // The loader has to be told which form of ad to ask for before loadAd.
  loader->forUnifiedNativeAd();
  loader->onUnifiedNativeAdLoaded += [&](const std::shared_ptr<UnifiedNativeAd>& ad) { got = ad; };
  loader->loadAd({});
  w.seconds(0.3);
  ASSERT_NE(got, nullptr);
  EXPECT_FALSE(got->headline().empty());
  EXPECT_FALSE(got->callToAction().empty());
  ASSERT_EQ(got->imageTextures().size(), 1u);
  EXPECT_GT(got->imageTextures()[0]->width(), 0);
  ASSERT_NE(got->adChoicesLogoTexture(), nullptr);

  // The registered object becomes a button that follows the click-through;
  // a button it already had keeps its own calls.
  Object* canvas = w.engine.createObject("Canvas");
  canvas->addComponent<ui::Canvas>();
  Object* install = w.engine.createObject("Install", canvas);
  install->addComponent<ui::UiRect>();
  install->addComponent<ui::Image>();
  auto* button = install->addComponent<ui::Button>();
  // A call that was on the button beforehand. It names an operation that does not exist, as it
  // only has to survive registration, and the press below must still succeed with it in the list.
  button->onClick.calls.push_back({Ref<Object>(install), "Image", "NoSuchOperation", {}});
  got->registerCallToActionObject(*install);
  // Registering the same object again must add nothing: one earlier call plus one click-through
  // makes 2. A third entry would count a single press as two clicks.
  got->registerCallToActionObject(*install);
  EXPECT_EQ(button->onClick.calls.size(), 2u);
  EXPECT_TRUE(ui::clickObject(install).ok);
  EXPECT_EQ(got->clicks(), 1);
  ASSERT_EQ(w.opened.size(), 1u);
  got->release();
  EXPECT_TRUE(got->released());
  EXPECT_TRUE(got->imageTextures().empty());
  // The button itself still works after the release, so the press reports success, but the ad's
  // click count must stay at 1.
  EXPECT_TRUE(ui::clickObject(install).ok);
  EXPECT_EQ(got->clicks(), 1) << "a released ad still followed its address";
}

TEST(NativeAds, ACustomTemplateAdHasTwoPicturesAndAMainTextAndAnUnknownTemplateFails) {
  AdsWorld w;
  std::shared_ptr<CustomNativeTemplateAd> got;
  std::vector<std::string> failures;
  // The wait sits inside the lambda because the loader is a local: it has to be held until the
  // answer has come.
  auto ask = [&](const char* templateId) {
    auto loader = NativeAdLoader::create(kNative);
    loader->forCustomNativeTemplateAd(templateId);
    loader->onCustomNativeTemplateAdLoaded += [&](const std::shared_ptr<CustomNativeTemplateAd>& ad) { got = ad; };
    loader->onAdFailedToLoad += [&](const std::string& m) { failures.push_back(m); };
    loader->loadAd({});
    w.seconds(0.3);
  };
  ask(kTemplate);
  ASSERT_NE(got, nullptr);
  EXPECT_NE(got->texture("Image1"), nullptr);
  EXPECT_NE(got->texture("Image2"), nullptr);
  // Different pointers show that the two names do not lead to the same picture.
  EXPECT_NE(got->texture("Image1"), got->texture("Image2"));
  // Looks for the hyphen alone, so the rest of the wording in the catalogue can change without
  // breaking the test.
  EXPECT_NE(got->text("MainText").find('-'), std::string::npos);
  EXPECT_EQ(got->texture("Nothing"), nullptr);
  // Cleared so that the null check after the next request proves no ad came, rather than finding
  // the one from the first request.
  got.reset();
  // This id is not among the customTemplates of testSettings, so the load must fail. The count of
  // 1 also shows that the first request raised no failure.
  ask("99999999");
  EXPECT_EQ(got, nullptr);
  ASSERT_EQ(failures.size(), 1u);
}

}  // namespace
}  // namespace sl::ads::test

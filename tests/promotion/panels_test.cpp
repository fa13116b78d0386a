// The rich cross-promotion panel: what it copies from the feed, its
// once-a-second wait for late icons, its store buttons and what disabling it
// stops.
#include "ads/zarvo_ads_manager.h"
#include "promotion/custom_native_ad_auto_loader.h"
#include "promotion/custom_native_advance_ad_auto_loader.h"
#include "promotion/json_parsing.h"
#include "downloads_fixture.h"

namespace promotion::test {
namespace {

class Panels : public PromotionScene {
 protected:
  void SetUp() override {
    // The base set-up comes first because it empties the feed holder, which the feed made below
    // then takes.
    PromotionScene::SetUp();
    port.online = false;  // the feed downloads nothing; the tests give it icons
    sl::Object* o = engine.createObject("Feed");
    feed = o->addComponent<JsonParsing>();
    for (int i = 0; i < 5; ++i) {
      feed->GameImageArray.emplace_back(image("FeedIcon" + std::to_string(i), o));
      *feed->links()[static_cast<std::size_t>(i)] = "https://store/" + std::to_string(i + 1);
    }
    feed->gameNames = {"A", "B", "C", "D"};
    feed->gameDescriptions = {"a", "b", "c", "d"};
    // These frames carry the feed through its start while it is offline. The port goes online only
    // afterwards, so that the panels see internet and the feed still fetches nothing.
    frames(2);
    port.online = true;
    // All slots share this one sprite, since the tests ask only whether a slot has a picture and
    // not which one.
    icon = sl::ui::Sprite::whole(sl::Texture::fromImage(sl::Image(4, 4)), {0.5f, 0.5f}, 32);
  }
  void giveIcon(int i) { feed->GameImageArray[static_cast<std::size_t>(i)]->setSprite(icon); }

  CustomNativeAdvanceAdAutoLoader* makeRich() {
    sl::Object* o = engine.createObject("Rich");
    // Handed back inactive, so a test can first arrange icons and the network and then enable the
    // panel as the step under test.
    o->setActive(false);
    auto* p = o->addComponent<CustomNativeAdvanceAdAutoLoader>();
    group = engine.createObject("Icons", o);
    group->setActive(false);
    p->IconObject.reset(group);
    for (int i = 0; i < 5; ++i) {
      sl::ui::Image* img = image("Icon" + std::to_string(i), group);
      // The slots start hidden, so an active slot proves that the panel itself turned it on.
      img->object().setActive(false);
      p->GameImageArray.emplace_back(img);
    }
    // Four names and descriptions stand against five image slots; the fifth game has a picture and
    // a link but no text.
    for (int i = 0; i < 4; ++i) {
      p->GameNamesArray.emplace_back(engine.createObject("Name", o)->addComponent<sl::ui::Text>());
      p->GameDescriptionArray.emplace_back(engine.createObject("Desc", o)->addComponent<sl::ui::Text>());
    }
    return p;
  }

  // The small panel, with an ad manager whose showCustomNativeAdsFlag is
  // `allowed` (on an inactive object: its flags, nothing of the ad layer).
  CustomNativeAdAutoLoader* makeSmall(bool allowed) {
    sl::Object* m = engine.createObject("AdsManager");
    m->setActive(false);
    auto* ads = m->addComponent<Zarvo_AdsManager>();
    ads->showCustomNativeAdsFlag = allowed;
    // The holder is filled by hand because the manager's object stays inactive. TearDown has to
    // empty it again, as the base fixture clears only the feed and promotion holders.
    Zarvo_AdsManager::instance.claim(ads);
    sl::Object* o = engine.createObject("Small");
    o->setActive(false);
    auto* p = o->addComponent<CustomNativeAdAutoLoader>();
    group = engine.createObject("Icons", o);
    group->setActive(false);
    p->IconObject.reset(group);
    for (const char* n : {"Close", "Label"}) {
      sl::Object* x = engine.createObject(n, o);
      x->setActive(false);
      (std::string(n) == "Close" ? p->crossButton : p->label).reset(x);
    }
    for (int i = 0; i < 5; ++i) p->GameImageArray.emplace_back(image("Icon" + std::to_string(i), group));
    return p;
  }
  void TearDown() override {
    // Cleared before the base tear-down, while the engine and the manager it points to still
    // exist.
    Zarvo_AdsManager::instance.clear();
    PromotionScene::TearDown();
  }

  JsonParsing* feed = nullptr;
  sl::Object* group = nullptr;
  std::shared_ptr<sl::ui::Sprite> icon;
};

TEST_F(Panels, RichPanelShowsWhatArrivedAndWaitsOnceASecondForTheFirstFour) {
  giveIcon(0);
  giveIcon(2);
  auto* p = makeRich();
  p->object().setActive(true);
  EXPECT_TRUE(group->activeSelf());
  // Lists every active slot, since this panel shows several games side by side where the rotating
  // one shows a single game.
  auto shownSlots = [&] {
    std::vector<int> s;
    for (int i = 0; i < 5; ++i)
      if (p->GameImageArray[i]->object().activeSelf()) s.push_back(i);
    return s;
  };
  // No frame has been stepped yet: enabling alone copies from the feed and shows the two icons
  // that are there.
  EXPECT_EQ(shownSlots(), (std::vector<int>{0, 2}));
  EXPECT_EQ(p->GameNamesArray[1]->text, "B");
  EXPECT_EQ(p->GameDescriptionArray[3]->text, "d");
  EXPECT_EQ(p->Game4UrlWithoutInternet, "https://store/4");

  giveIcon(1);
  // 1.02 s is 61 frames, just past the check at 1 s. Icon 4 is still missing after it, so the loop
  // has to go on.
  seconds(1.02);
  EXPECT_EQ(shownSlots(), (std::vector<int>{0, 1, 2})) << "the check a second later copies and shows again";
  EXPECT_TRUE(p->isInvoking("CheckForAllImagesToDownload"));
  // A changed name shows that each check copies the texts again and not just the icons that were
  // missing.
  feed->gameNames[0] = "Renamed";
  seconds(1);
  EXPECT_EQ(p->GameNamesArray[0]->text, "Renamed");

  // Icon 5 is not waited for: with 1 to 4 the loop ends after one last copy.
  giveIcon(3);
  seconds(1);
  EXPECT_EQ(shownSlots(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_FALSE(p->isInvoking("CheckForAllImagesToDownload"));
}

TEST_F(Panels, RichPanelKeepsCheckingWithoutInternetAndStopsWhenDisabled) {
  port.online = false;
  auto* p = makeRich();
  p->object().setActive(true);
  EXPECT_FALSE(group->activeSelf()) << "no internet: nothing shown";
  // Three checks pass without internet and the next one is still pending, so the panel could
  // recover once the connection is back.
  seconds(3.05);
  EXPECT_TRUE(p->isInvoking("CheckForAllImagesToDownload"));
  p->object().setActive(false);
  EXPECT_FALSE(p->isInvoking()) << "disabling cancels every pending step";
  EXPECT_FALSE(group->activeSelf());
}

TEST_F(Panels, StoreButtonsOpenLinksOneToFourOnly) {
  auto* p = makeRich();
  p->object().setActive(true);
  // Ids are zero-based: 0 opens link 1 and 3 opens link 4. Id 4 is refused even though the feed
  // does hold a fifth link, and -1 is refused as well, so four calls leave two opened addresses.
  p->ShowGameWithId(0);
  p->ShowGameWithId(3);
  p->ShowGameWithId(4);
  p->ShowGameWithId(-1);
  EXPECT_EQ(port.opened, (std::vector<std::string>{"https://store/1", "https://store/4"}))
      << "link 1 opens though game 1's icon never arrived";
  p->ShowGame();
  EXPECT_TRUE(logged("GenaricURL")) << "the rich panel runs no rotation: its link stays the scene's (none)";
  EXPECT_EQ(port.opened.back(), "");
}

TEST_F(Panels, RotationSkipsGamesWithoutIconsAndRunsOneChain) {
  giveIcon(0);
  giveIcon(2);
  auto* p = makeRich();
  p->object().setActive(true);
  seconds(0.5);
  p->ChangeGame1();
  p->ChangeGame1();  // a second start takes the first one's place
  EXPECT_EQ(p->GenaricURL, "https://store/1");
  // Step 2 runs at 4 s, finds no icon and leaves the link of game 1 alone. Step 3 follows 0.2 s
  // later, at 4.2 s, which the next 0.2 s of frames reaches.
  seconds(4.02);      // game 2 has no icon: skipped after 0.2 s
  EXPECT_EQ(p->GenaricURL, "https://store/1");
  seconds(0.2);
  EXPECT_EQ(p->GenaricURL, "https://store/3");
  EXPECT_TRUE(p->GameImageArray[2]->object().activeSelf());
  EXPECT_FALSE(p->GameImageArray[0]->object().activeSelf());
  giveIcon(3);  // arrives meanwhile; step 4 copies before it looks
  // Step 4 is due at 4 + 0.2 + 4 = 8.2 s. The frames so far, 241 + 12 + 240 = 493, reach about
  // 8.22 s, so there is only about one frame to spare.
  seconds(4.0);
  EXPECT_EQ(p->GenaricURL, "https://store/4");
}

TEST_F(Panels, SmallPanelStaysHiddenWhenTheConfigurationSaysSo) {
  giveIcon(0);
  auto* p = makeSmall(false);
  p->object().setActive(true);
  EXPECT_FALSE(group->activeSelf());
  EXPECT_FALSE(p->crossButton->activeSelf());
  EXPECT_FALSE(p->label->activeSelf());
  EXPECT_FALSE(p->isInvoking()) << "no rotation";
  // The links arrive although nothing is shown, so the copy must not depend on the flag that hides
  // the panel.
  EXPECT_EQ(p->Game2UrlWithoutInternet, "https://store/2") << "the copy step still runs";
}

TEST_F(Panels, SmallPanelRotatesSkipsMissingIconsAndStopsWhenDisabled) {
  for (int i = 0; i < 4; ++i) giveIcon(i);  // icon 5 never arrives
  auto* p = makeSmall(true);
  p->object().setActive(true);
  EXPECT_TRUE(group->activeSelf());
  EXPECT_TRUE(p->crossButton->activeSelf());
  EXPECT_TRUE(p->label->activeSelf());
  EXPECT_EQ(p->GenaricURL, "https://store/1");
  // Steps 2, 3 and 4 fall at 4, 8 and 12 s, so 4.02 s and then 8 s more end just after games 2 and
  // 4. Step 5 at 16 s is skipped, and game 1 returns at 16.2 s.
  seconds(4.02);
  EXPECT_EQ(p->GenaricURL, "https://store/2");
  seconds(8);
  EXPECT_EQ(p->GenaricURL, "https://store/4");
  seconds(4.0);  // game 5 has no icon: skipped after 0.2 s
  EXPECT_EQ(p->GenaricURL, "https://store/4");
  seconds(0.2);
  EXPECT_EQ(p->GenaricURL, "https://store/1");
  p->ShowGame();
  EXPECT_EQ(port.opened.back(), "https://store/1");

  seconds(2);  // in the middle of game 1's 4 s
  p->object().setActive(false);
  EXPECT_FALSE(group->activeSelf());
  EXPECT_FALSE(p->crossButton->activeSelf());
  EXPECT_FALSE(p->isInvoking());
  // Longer than the 2 s left of game 1's turn, so a step that survived the disabling would have
  // changed the link by now.
  seconds(10);
  EXPECT_EQ(p->GenaricURL, "https://store/1") << "no step runs while disabled";
  // Emptied so that the link found after enabling must have been set anew and cannot be left over
  // from before.
  p->GenaricURL.clear();
  p->object().setActive(true);
  EXPECT_EQ(p->GenaricURL, "https://store/1") << "enabling again starts at game 1";
  EXPECT_TRUE(p->GameImageArray[0]->object().activeSelf());
}

}  // namespace
}  // namespace promotion::test

// The promotion interstitial against a real server: which game it promotes,
// showing only once the picture is there, one picture download at a time,
// the two buttons and the faults.
#include "promotion/promo_manager.h"

#include "downloads_fixture.h"

namespace promotion::test {
namespace {

class Promo : public PromotionScene {
 protected:
  PromoManager* makePromo() {
    sl::Object* o = engine.createObject("Promo");
    o->setActive(false);
    auto* m = o->addComponent<PromoManager>();
    bg = engine.createObject("PromoBg", o);
    bg->setActive(false);
    m->PromoBg.reset(bg);
    m->PromoImage.reset(engine.createObject("Picture", bg)->addComponent<sl::ui::RawImage>());
    m->serverlink = "promo/interstitial.json";
    m->PromoImageLink = "promo/interstitial1.png";
    m->PromoSecondImageLink = "promo/interstitial2.png";
    // Enabling starts the request for the promotion document, so the links and the panel have to
    // be set before this line.
    o->setActive(true);
    return m;
  }
  sl::Object* bg = nullptr;
};

TEST_F(Promo, PicksTheGameThatIsNotThisOne) {
  servePng("/promo/interstitial1.png", 10, 10);
  servePng("/promo/interstitial2.png", 20, 10);
  // The two pictures are 10 and 20 wide, so the width shows which of them was really downloaded,
  // independently of the flag and the link.
  struct Case { std::string doc; bool first; std::string url; int width; };
  // The fixture's port answers "com.stuntline.game". The second document names that as its first
  // game, so the second game is promoted; a different id, or no id at all, leads to the first.
  const Case cases[] = {
      {R"({"FirstGameBundleID": "com.other.game", "Gameurl1": "https://s/1", "Gameurl2": "https://s/2"})", true,
       "https://s/1", 10},
      {R"({"FirstGameBundleID": "com.stuntline.game", "Gameurl1": "https://s/1", "Gameurl2": "https://s/2"})", false,
       "https://s/2", 20},
      {R"({"Gameurl1": "https://s/1", "Gameurl2": "https://s/2"})", true, "https://s/1", 10},
  };
  std::string doc;
  // The handler reads doc by reference while the server answers. Changing doc between rounds works
  // because settle() returns only when no request is running.
  server.server.Get("/promo/interstitial.json", [&doc](const httplib::Request&, httplib::Response& res) {
    res.set_content(doc, "application/json");
  });
  for (const Case& c : cases) {
    doc = c.doc;
    PromoManager* m = makePromo();
    settle();
    EXPECT_EQ(m->firstPromoImageFlag, c.first) << c.doc;
    EXPECT_EQ(m->GameURL, c.url) << c.doc;
    EXPECT_TRUE(m->isImageDownloaded) << c.doc;
    ASSERT_TRUE(m->PromoImage->texture()) << c.doc;
    EXPECT_EQ(m->PromoImage->texture()->width(), c.width) << c.doc;
    // The holder is emptied and the old manager destroyed, so each round starts as the first one
    // did.
    PromoManager::instance.clear();
    engine.destroyImmediate(&m->object());
  }
}

TEST_F(Promo, ShowsOnceThePictureIsThereAndTheButtonsHideIt) {
  server.serve("/promo/interstitial.json", "not json at all", "text/plain");
  // Atomic because the handler counts on the server's side while the test thread reads the value.
  std::atomic<int> pictureFetches{0};
  server.server.Get("/promo/interstitial1.png", [&](const httplib::Request&, httplib::Response& res) {
    ++pictureFetches;
    // The delay keeps the picture on its way for a while, so a repeated download would have time
    // to start and show up in the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    res.set_content(pngBytes(4, 4), "image/png");
  });
  PromoManager* m = makePromo();
  settle();
  EXPECT_TRUE(mentions("promotion document: not valid JSON"));
  EXPECT_FALSE(m->isImageDownloaded) << "no picture download from a failed document";
  EXPECT_EQ(pictureFetches, 0);

  // First requests start one download and show nothing; the next shows.
  m->showPromo();
  m->showPromo();
  m->showPromo();
  EXPECT_FALSE(bg->activeSelf());
  settle();
  EXPECT_EQ(pictureFetches, 1) << "requests while the picture is on its way share one download";
  // With the picture loaded, the call shows the panel at once; no frame is stepped before the
  // check.
  m->showPromo();
  EXPECT_TRUE(bg->activeSelf());

  m->GoToStore();
  EXPECT_FALSE(bg->activeSelf());
  ASSERT_EQ(port.opened.size(), 1u);
  EXPECT_EQ(port.opened[0], "") << "no game chosen: the store button opens nothing";
  // The picture is kept after the panel was hidden, so it can be shown again. The count of opened
  // addresses stays at 1, which proves that ClosePromo opens nothing.
  m->showPromo();
  m->ClosePromo();
  EXPECT_FALSE(bg->activeSelf());
  EXPECT_EQ(port.opened.size(), 1u);
}

TEST_F(Promo, ShowNativePromoAsksWheneverEnabled) {
  // "x" is not this game's identifier, so the first game is chosen and the missing Gameurl2 plays
  // no part.
  server.serve("/promo/interstitial.json", R"({"FirstGameBundleID": "x", "Gameurl1": "https://s/1"})");
  servePng("/promo/interstitial1.png");
  PromoManager* m = makePromo();
  settle();
  ASSERT_TRUE(m->isImageDownloaded);
  sl::Object* result = engine.createObject("ResultPanel");
  // Inactive while the component is added, so the later setActive(true) is the enabling under
  // test. Switching it off and on again must ask anew after ClosePromo has hidden the panel.
  result->setActive(false);
  result->addComponent<ShowNativePromo>();
  result->setActive(true);
  EXPECT_TRUE(bg->activeSelf());
  m->ClosePromo();
  result->setActive(false);
  result->setActive(true);
  EXPECT_TRUE(bg->activeSelf());
  m->GoToStore();
  EXPECT_EQ(port.opened.back(), "https://s/1");
}

TEST_F(Promo, FaultsLeaveThePanelHidden) {
  sl::WebSettings w;
  // The time limit ends the request to the silent server after 300 ms, well within the bound of
  // settle().
  w.totalTimeoutMs = 300;
  sl::WebSettings::set(w);
  sl::test::SilentServer silent;
  server.serve("/promo/interstitial.json", R"({"FirstGameBundleID": "x", "Gameurl1": "https://s/1"})");
  // Announced as a PNG, but the bytes are not one: the content decides whether the download counts
  // as a picture.
  server.serve("/promo/interstitial1.png", "<html>", "image/png");
  PromoManager* m = makePromo();
  settle();
  EXPECT_EQ(m->GameURL, "https://s/1");
  EXPECT_TRUE(logged("Download failed"));
  EXPECT_FALSE(m->isImageDownloaded);
  // A failed download leaves no picture behind, so the next showPromo tries again and uses the
  // address as it is then.
  m->PromoImageLink = silent.url("/never.png");
  sl::Log::clear();
  m->showPromo();
  settle();
  EXPECT_TRUE(mentions("no complete answer within 300 ms"));
  EXPECT_FALSE(bg->activeSelf());

  port.online = false;
  sl::Log::clear();
  // No frame is stepped after this call: the refusal is logged at once and no request is started.
  m->showPromo();
  EXPECT_TRUE(logged("internet is not available"));
  EXPECT_EQ(sl::WebRequest::running(), 0u);
}

}  // namespace
}  // namespace promotion::test

// The cross-promotion feed against a real server: the two documents, the
// icons, the faults that leave earlier values, no internet, its own icon
// rotation and the claiming of the one feed.
#include "promotion/json_parsing.h"

#include "downloads_fixture.h"

namespace promotion::test {
namespace {

class Feed : public PromotionScene {
 protected:
  // A feed with `slots` image slots under an icon group, the documents and
  // icons at the given paths, and the scene's fallback links.
  JsonParsing* makeFeed(int slots, std::vector<std::string> icons) {
    // The object stays inactive while its fields are filled in, so the feed starts at the
    // setActive(true) below with its slots, addresses and links already in place.
    sl::Object* o = engine.createObject("Feed");
    o->setActive(false);
    auto* f = o->addComponent<JsonParsing>();
    icon = engine.createObject("Icons", o);
    icon->setActive(false);
    f->IconObject.reset(icon);
    for (int i = 0; i < slots; ++i) f->GameImageArray.emplace_back(image("Icon" + std::to_string(i), icon));
    f->ServerUrlForLinks = "promo/links.json";
    f->ServerUrlForNameAndDescription = "promo/names.json";
    f->GameImagesURLs = std::move(icons);
    for (int i = 0; i < 5; ++i) *f->links()[static_cast<std::size_t>(i)] = "https://scene/" + std::to_string(i + 1);
    o->setActive(true);
    return f;
  }
  // The icon group of the latest makeFeed call; a second call in the same test replaces it.
  sl::Object* icon = nullptr;
};

TEST_F(Feed, DocumentsFillLinksNamesAndIcons) {
  server.serve("/promo/links.json",
               R"({"Gameurl1": "https://store/1", "Gameurl2": "https://store/2", "Gameurl4": "https://store/4",
                   "Gameurl5": "https://store/5"})");
  server.serve("/promo/names.json",
               R"({"GameName1": "Ramp Rush", "GameDesc1": "Jump.", "GameName2": "Dune Drift", "GameDesc2": "Slide.",
                   "GameName3": "Sky Loop", "GameDesc3": "Fly.", "GameName4": "Crate Crash", "GameDesc4": "Smash.",
                   "GameName5": "Extra", "Other": 7})");
  // Width and height differ here so that the sprite checks below can tell them apart; the default
  // 8 x 8 could not show a swap.
  servePng("/promo/icon1.png", 16, 8);
  servePng("/promo/icon2.png");
  servePng("/promo/icon3.png");
  JsonParsing* f = makeFeed(4, {"promo/icon1.png", "promo/icon2.png", "promo/icon3.png"});
  settle();

  EXPECT_TRUE(logged("start from json parsing"));
  EXPECT_EQ(f->Game1UrlWithoutInternet, "https://store/1");
  EXPECT_EQ(f->Game2UrlWithoutInternet, "https://store/2");
  EXPECT_EQ(f->Game3UrlWithoutInternet, "") << "a missing key empties its link";
  EXPECT_EQ(f->Game4UrlWithoutInternet, "https://store/4");
  EXPECT_EQ(f->Game5UrlWithoutInternet, "https://scene/5") << "link 5 only ever has the scene's value";
  // Just four names are taken over: GameName5 and the numeric "Other" are in the document but must
  // leave no trace.
  EXPECT_EQ(f->gameNames, (std::vector<std::string>{"Ramp Rush", "Dune Drift", "Sky Loop", "Crate Crash"}));
  EXPECT_EQ(f->gameDescriptions, (std::vector<std::string>{"Jump.", "Slide.", "Fly.", "Smash."}));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(f->GameImageArray[i]->hasSprite()) << "slot " << i;
  EXPECT_FALSE(f->GameImageArray[3]->hasSprite()) << "three addresses fill three slots";
  auto s = f->GameImageArray[0]->sprite();
  EXPECT_EQ(s->rect.w, 16);
  EXPECT_EQ(s->rect.h, 8);
  EXPECT_FLOAT_EQ(s->pixelsPerUnit, 32);
  EXPECT_FLOAT_EQ(s->pivot.x, 0.5f);
}

TEST_F(Feed, FailedDownloadsAreLoggedAndChangeNothing) {
  sl::WebSettings w;
  // Set before the feed is made, so its requests run under this limit; the 5000 bytes served as
  // icon 3 exceed 4096. TearDown puts the earlier settings back.
  w.maxBodyBytes = 4096;
  sl::WebSettings::set(w);
  server.serve("/promo/links.json", "oops", "text/plain", 500);
  server.serve("/promo/names.json", "<html>maintenance</html>", "text/html");
  server.serve("/promo/icon2.png", "GIF89a not really", "image/png");
  server.serve("/promo/icon3.png", std::string(5000, 'x'), "image/png");
  servePng("/promo/icon4.png");
  JsonParsing* f = makeFeed(4, {"promo/icon1.png", "promo/icon2.png", "promo/icon3.png", "promo/icon4.png"});
  // Written before any frame is stepped, so a names document that was taken over by mistake would
  // replace it and be noticed.
  f->gameNames[0] = "kept";
  settle();

  EXPECT_EQ(f->Game1UrlWithoutInternet, "https://scene/1");
  EXPECT_EQ(f->Game3UrlWithoutInternet, "https://scene/3");
  EXPECT_EQ(f->gameNames[0], "kept");
  EXPECT_TRUE(mentions("HTTP 500")) << "the request's error text";
  EXPECT_TRUE(mentions("names document: not valid JSON"));
  // Icon 1 is never served and gives the 404, icon 2 has bytes that do not decode, and icon 3 is
  // too long. The two document faults must not add to this count, since they are logged with other
  // texts.
  EXPECT_EQ(loggedCount("Download failed"), 3) << "404, not a picture, over the limit";
  EXPECT_TRUE(mentions("not a picture"));
  EXPECT_TRUE(mentions("body larger than 4096 bytes"));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(f->GameImageArray[i]->hasSprite()) << "slot " << i;
  EXPECT_TRUE(f->GameImageArray[3]->hasSprite()) << "the next icon is still fetched";
}

TEST_F(Feed, DeadServerAndNoInternet) {
  port.base = sl::test::refusedUrl("");
  // servicesAddress puts its own "/" between base and path, so a base that ended in one would give
  // a double slash.
  port.base.pop_back();  // no trailing slash
  JsonParsing* f = makeFeed(4, {"promo/icon1.png"});
  settle();
  EXPECT_EQ(f->Game2UrlWithoutInternet, "https://scene/2");
  // One icon address gives one such line, although both documents fail against the same dead
  // server.
  EXPECT_EQ(loggedCount("Download failed"), 1);

  // Without internet nothing is asked for, only the icons say so, and the
  // icons are not shown.
  JsonParsing::instance.clear();
  // The first feed has to go, and the holder has to be emptied, before another is made; otherwise
  // the new one would count as a second feed and destroy its own object.
  engine.destroyImmediate(&f->object());
  sl::Log::clear();
  port.online = false;
  JsonParsing* g = makeFeed(4, {"promo/icon1.png"});
  frames(3);
  EXPECT_EQ(sl::WebRequest::running(), 0u);
  EXPECT_TRUE(logged("internet is not available for images downloading"));
  EXPECT_EQ(g->Game1UrlWithoutInternet, "https://scene/1");
  g->showIcons();
  EXPECT_FALSE(icon->activeSelf());
  EXPECT_FALSE(logged("ChangeGame1"));
}

TEST_F(Feed, RotationShowsGamesOneToThreeAndOpensTheOneOnShow) {
  port.online = false;  // the scene's links, nothing downloaded
  JsonParsing* f = makeFeed(5, {});
  frames(2);
  // Back online before showIcons, which leaves the group hidden when there is no internet. The
  // feed's start is already over by now, so nothing is downloaded later either.
  port.online = true;
  f->showIcons();
  EXPECT_TRUE(icon->activeSelf());
  // Gives the index of the single active slot, -1 when none is active and -2 when several are.
  // Once -2 is reached it stays, so a third active slot cannot turn the answer back into an index.
  auto shown = [&] {
    int s = -1;
    for (int i = 0; i < 5; ++i)
      if (f->GameImageArray[i]->object().activeSelf()) s = s == -1 ? i : -2;
    return s;
  };
  EXPECT_EQ(shown(), 0);
  EXPECT_EQ(f->GenaricURL, "https://scene/1");
  // A step lasts 4 s; the extra 0.05 s, three frames, moves this check and the following ones
  // clear of the moment of change.
  seconds(4.05);
  EXPECT_EQ(shown(), 1);
  f->Game2UrlWithoutInternet = "https://changed/2";
  f->ShowGame();
  EXPECT_EQ(port.opened.back(), "https://scene/2") << "the link as it was when step 2 ran";
  EXPECT_TRUE(logged("GenaricURLhttps://scene/2"));
  seconds(4);
  EXPECT_EQ(shown(), 2);
  seconds(4);
  EXPECT_EQ(shown(), 0) << "games 4 and 5 only after a control asks for game 4";
  // Starting at game 4 takes over from the running chain: slot 3 shows at once, slot 4 follows
  // after 4 s, and another 4 s later the rotation is back at slot 0.
  f->ChangeGame4();
  EXPECT_EQ(shown(), 3);
  seconds(4);
  EXPECT_EQ(shown(), 4);
  EXPECT_EQ(f->GenaricURL, "https://scene/5");
  seconds(4);
  EXPECT_EQ(shown(), 0);

  // A second showIcons replaces the running chain instead of adding one.
  f->showIcons();
  f->showIcons();
  sl::Log::clear();
  // The steps fall at 4, 8 and 12 s, so 12.1 s holds games 2, 3 and 1 once each. The log was
  // cleared after the start, so the game 1 line is the return at 12 s. Two chains side by side
  // would give 2 for each count.
  seconds(12.1);
  EXPECT_EQ(loggedCount("ChangeGame2"), 1);
  EXPECT_EQ(loggedCount("ChangeGame3"), 1);
  EXPECT_EQ(loggedCount("ChangeGame1"), 1);
  f->HideIcons();
  EXPECT_FALSE(icon->activeSelf());
}

TEST_F(Feed, ASecondFeedDestroysItsOwnObject) {
  port.online = false;
  JsonParsing* first = makeFeed(4, {});
  sl::Object* second = engine.createObject("Feed2");
  second->addComponent<JsonParsing>();
  // The raw pointer would dangle once the object is destroyed, whereas the Ref can still be asked
  // and then gives null.
  sl::Ref<sl::Object> gone(second);
  frames(2);
  EXPECT_FALSE(gone.get());
  EXPECT_EQ(JsonParsing::Instance(), first);
  // The second feed must give way before it reaches its own start message, so the line stays at
  // one.
  EXPECT_EQ(loggedCount("start from json parsing"), 1);
}

}  // namespace
}  // namespace promotion::test

// The star-rating panel and the store buttons.
#include "promotion_fixture.h"

#include "platform/ui/click.h"
#include "platform/ui/selectable.h"
#include "promotion/rate_us_pannel_handler.h"
#include "promotion/store_buttons.h"

namespace promotion::test {
namespace {

// Loads a small menu scene built in JSON, works it through real button clicks and simulated time,
// and compares the addresses that reach the recording opener. The panel starts inactive, so a test
// calls open() first, then clicks a star, because the rate and not-now buttons stay hidden until
// one is chosen. What is on screen is read from the objects' active state, and `opened` holds
// every address handed over since it was last emptied.
const std::string kPanel = "Canvas/RateUs";
// The fixture's storeDetailsPage with its identifier appended; changing either setting there means
// changing this too.
const std::string kStorePage = "https://store.example/store/apps/details?id=com.stuntline.game";

// `more` carries extra components, placed after the Button on the same object, which is how the
// store handlers get a button to attach to.
Json button(const std::string& name, Json onClick = Json::array(), Json more = Json::array()) {
  Json comps = Json::array({Json{{"type", "UiRect"}}, Json{{"type", "Image"}}, Json{{"type", "Button"}, {"onClick", onClick}}});
  for (auto& c : more) comps.push_back(c);
  return Json{{"name", name}, {"components", comps}};
}

// A rating panel like the scenes': star buttons with their lit images, rate
// and not-now buttons, the thank-you window.
Json ratingScene() {
  // Makes a click list of one call on the panel's handler. Without an argument call() leaves the
  // "arg" key out, so StarClicked carries 1 to 5 and the other operations carry nothing.
  auto rp = [](const char* op, Json arg = nullptr) {
    return Json::array({call(kPanel, "RateUsPannelHandler", op, arg)});
  };
  Json children = Json::array(), lit = Json::array();
  for (int i = 1; i <= 5; ++i) {
    Json star = button("Star" + std::to_string(i), rp("StarClicked", i));
    star["children"] = Json::array({Json{{"name", "Lit"}, {"active", false}}});
    children.push_back(star);
    // The order of these references is the star order: entry 0 is the image of Star1, so choosing
    // two stars must light entries 0 and 1.
    lit.push_back(objRef(kPanel + "/Star" + std::to_string(i) + "/Lit"));
  }
  children.push_back(button("Rate", rp("RateUsButtonClicked")));
  children.push_back(button("NotNow", rp("NotNowButtonClicked")));
  children.push_back(Json{{"name", "Thanks"}, {"active", false}});
  Json handler = {{"type", "RateUsPannelHandler"},
                  {"stars", lit},
                  {"rateUsButton", objRef(kPanel + "/Rate")},
                  {"notNowButton", objRef(kPanel + "/NotNow")},
                  {"thanksToRateUsWindow", objRef(kPanel + "/Thanks")}};
  Json panel = {{"name", "RateUs"}, {"active", false}, {"components", Json::array({handler})}, {"children", children}};
  Json more = button("MoreGames", Json::array(),
                     Json::array({Json{{"type", "MoreGamesButtonHandler"},
                                       {"MoreGamesLink", "https://store.example/store/apps/developer?id=Stuntline"}}}));
  Json rate = button("RateOnStore", Json::array(), Json::array({Json{{"type", "RateUsButtonHandler"}}}));
  return Json::array({Json{{"name", "Canvas"},
                           {"components", Json::array({Json{{"type", "Canvas"}}})},
                           {"children", Json::array({panel, more, rate})}}});
}

class Rating : public PromotionTest {
 protected:
  void SetUp() override {
    PromotionTest::SetUp();
    ASSERT_TRUE(loadScene(engine, "Menu", ratingScene()));
    engine.runFrames(1);
    // The panel is inactive here and still found, so a non-null result from find says nothing
    // about visibility.
    panel = engine.find(kPanel);
    ASSERT_NE(panel, nullptr);
    handler = panel->getComponent<RateUsPannelHandler>();
    ASSERT_NE(handler, nullptr);
  }
  void open() {
    panel->setActive(true);
    engine.runFrames(1);
  }
  void click(const std::string& path) {
    sl::Object* o = engine.find(path);
    ASSERT_NE(o, nullptr) << path;
    auto r = sl::ui::clickObject(o, path);
    ASSERT_TRUE(r.ok) << path << ": " << r.error;
    engine.runFrames(1);
  }
  // Asks for the whole chain of parents, so a child of a closed panel counts as hidden. A path
  // that matches nothing also gives false.
  bool shown(const std::string& path) const {
    sl::Object* o = engine.find(path);
    return o && o->activeInHierarchy();
  }
  std::vector<bool> litStars() const {
    std::vector<bool> out;
    for (int i = 1; i <= 5; ++i) out.push_back(shown(kPanel + "/Star" + std::to_string(i) + "/Lit"));
    return out;
  }

  sl::Engine engine;
  sl::Object* panel = nullptr;
  RateUsPannelHandler* handler = nullptr;
};

TEST_F(Rating, FourStarsOpenTheStorePageTwoSecondsAfterTheThankYouThreeOnlyClose) {
  struct Case {
    int stars;
    std::vector<std::string> opens;
  };
  for (const Case& c : {Case{4, {kStorePage}}, Case{5, {kStorePage}}, Case{3, {}}, Case{1, {}}}) {
    SCOPED_TRACE(c.stars);
    opened.clear();
    open();
    EXPECT_FALSE(shown(kPanel + "/Rate"));
    click(kPanel + "/Star" + std::to_string(c.stars));
    click(kPanel + "/Rate");
    EXPECT_TRUE(shown(kPanel + "/Thanks"));
    // Brackets the two-second delay: at 1.8 seconds nothing has happened yet, and 0.3 more passes
    // it at 2.1.
    engine.runSeconds(1.8);
    EXPECT_TRUE(shown(kPanel));
    EXPECT_TRUE(opened.empty());
    engine.runSeconds(0.3);
    EXPECT_FALSE(shown(kPanel));
    // With the panel closed, shown() would be false for the window anyway. Its own flag proves it
    // was switched off and will not greet the next opening.
    EXPECT_FALSE(panel->getComponent<RateUsPannelHandler>()->thanksToRateUsWindow->activeSelf());
    EXPECT_EQ(opened, c.opens);
  }
}

TEST_F(Rating, TheLastChoiceCountsAndReEnablingResetsStarsAndButtons) {
  open();
  EXPECT_EQ(litStars(), std::vector<bool>(5, false));
  EXPECT_FALSE(shown(kPanel + "/NotNow"));
  click(kPanel + "/Star5");
  EXPECT_EQ(litStars(), std::vector<bool>(5, true));
  // Going down from five to two checks that stars 3 to 5 are put out again, not just that new ones
  // are lit.
  click(kPanel + "/Star2");
  EXPECT_EQ(handler->givenStars, 2);
  EXPECT_EQ(litStars(), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_TRUE(shown(kPanel + "/Rate"));
  EXPECT_TRUE(shown(kPanel + "/NotNow"));

  panel->setActive(false);
  open();
  EXPECT_EQ(handler->givenStars, 0);
  EXPECT_EQ(litStars(), std::vector<bool>(5, false));
  EXPECT_FALSE(shown(kPanel + "/Rate"));
  EXPECT_FALSE(shown(kPanel + "/NotNow"));

  // Not now closes at once and opens nothing.
  click(kPanel + "/Star4");
  click(kPanel + "/NotNow");
  EXPECT_FALSE(shown(kPanel));
  // Longer than the two-second delay, so a store page opened late by the four-star choice would be
  // caught.
  engine.runSeconds(2.5);
  EXPECT_TRUE(opened.empty());
}

TEST_F(Rating, StoreButtonsOpenTheirPagesThroughTheirOwnButtons) {
  // Each handler added its operation to the button on its object.
  auto* more = engine.find("Canvas/MoreGames")->getComponent<sl::ui::Button>();
  // The scene gives this button an empty click list, so the single entry is the handler's own,
  // added exactly once.
  ASSERT_EQ(more->onClick.calls.size(), 1u);
  click("Canvas/MoreGames");
  click("Canvas/RateOnStore");
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/store/apps/developer?id=Stuntline", kStorePage}));

  // Without a store page in the settings nothing opens; the failure is logged.
  sl::AppSettings app = sl::App::settings();
  // The identifier stays set, so the missing page alone has to stop the opening.
  app.storeDetailsPage.clear();
  sl::App::setSettings(app);
  click("Canvas/RateOnStore");
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_TRUE(logged("store link: no address is set"));
}

}  // namespace
}  // namespace promotion::test

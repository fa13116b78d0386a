/*
 * Drives the menu scene from the UiScene fixture with a simulated pointer, direct calls and
 * console-style clicks, and checks what the components do. A pointer step sets the contact and
 * runs one engine frame, in which the UI system finds the button or slider under it and runs the
 * calls bound in the scene data. Those calls land in the fixture's receiver, whose record the
 * tests compare and clear between steps.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/ui/click.h"
#include "platform/ui/graphic.h"
#include "ui_scene_fixture.h"

namespace sl::test {
namespace {

using Strings = std::vector<std::string>;

// Finds part anywhere in a kept log line, so callers pass just the field, file name or phrase that
// matters and not the full message.
bool logHas(const std::string& part) {
  for (const auto& l : Log::lines())
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}

TEST_F(UiScene, LayoutFollowsRectsAndWindowSize) {
  auto* play = engine.find("Canvas/Play")->getComponent<ui::UiRect>();
  // Play is 300 x 100 centred on (640, 360), so it starts at 640 - 150 = 490 and 360 - 50 = 310.
  // Being centred vertically, it has the same y whether y runs up or down.
  EXPECT_EQ(play->rect(), (ui::Rect{490, 310, 300, 100}));
  EXPECT_EQ(play->screenRect(), (ui::Rect{490, 310, 300, 100}));
  uiSystem.setScreenSize(2560, 1440);
  EXPECT_EQ(play->rect(), (ui::Rect{490, 310, 300, 100})) << "canvas units stay";
  // Twice the window size gives scale 2. No frame has run since the size changed, so the
  // rectangles must be right without one.
  EXPECT_EQ(play->screenRect(), (ui::Rect{980, 620, 600, 200}));
  // A label stretched over its button gets the button's rectangle.
  EXPECT_EQ(ui::layoutRectOf(*engine.find("Canvas/Play/Label")), play->rect());
}

TEST_F(UiScene, PointerClickRunsTheTopMostInteractableButtonsCalls) {
  // Play spans x 490..790 and Shop 740..840, so x 770 is in both and the later drawn Shop wins.
  // Cover spans x 490..590 over Locked: an image without a button still stops the click, and
  // nothing behind it is tried.
  struct Case { const char* what; float x, y; Strings want; } cases[] = {
      {"Play alone", 560, 360, {"Pick 3"}},
      {"Play under Shop: Shop is on top", 770, 360, {"Pick 9"}},
      {"on Play's label", 640, 360, {"Pick 3"}},
      {"not interactable", 740, 200, {}},
      {"cover image in front of the locked button", 540, 200, {}},
      {"empty canvas", 100, 100, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    receiver->got.clear();
    clickAt(at(c.x, c.y));
    EXPECT_EQ(receiver->got, c.want);
  }
}

TEST_F(UiScene, ClickNeedsPressAndReleaseOnTheSameButton) {
  mouse(at(560, 360), true);
  mouse(at(100, 100), false);  // dragged off Play before letting go
  EXPECT_TRUE(receiver->got.empty());
  // The release above ended the first press, so this one starts anew on empty canvas.
  mouse(at(100, 100), true);
  mouse(at(560, 360), false);  // went down elsewhere
  EXPECT_TRUE(receiver->got.empty());
}

TEST_F(UiScene, ButtonLooksFollowPointerAndInteractable) {
  auto* play = engine.find("Canvas/Play")->getComponent<ui::Button>();
  auto* image = engine.find("Canvas/Play")->getComponent<ui::Image>();
  // Play's own red is 1, so the drawn red equals the tint: 1 * 0.5 = 0.5.
  play->colors.hover = {0.5f, 0.5f, 0.5f, 1};
  mouse(at(560, 360), false);
  EXPECT_EQ(play->look(), ui::ControlLook::Hover);
  EXPECT_FLOAT_EQ(image->drawColor().r, 0.5f);
  mouse(at(560, 360), true);
  EXPECT_EQ(play->look(), ui::ControlLook::Pressed);
  EXPECT_TRUE(play->held());
  mouse(at(560, 360), false);
  EXPECT_FALSE(play->held());
  play->setInteractable(false);
  engine.frame(1.0 / 60);
  EXPECT_EQ(play->look(), ui::ControlLook::Disabled);
  // Moves the pointer off Play first; otherwise enabling it again would give Hover and not Normal.
  mouse(at(100, 100), false);
  play->setInteractable(true);
  engine.frame(1.0 / 60);
  EXPECT_EQ(play->look(), ui::ControlLook::Normal);
  EXPECT_FLOAT_EQ(image->drawColor().r, 1.0f);
}

TEST_F(UiScene, HiddenButtonsTakeNoClicks) {
  engine.find("Canvas/Shop")->setActive(false);
  clickAt(at(770, 360));
  EXPECT_EQ(receiver->got, Strings{"Pick 3"}) << "Play shows through where Shop was";
}

TEST_F(UiScene, SliderDragSetsValueAndPassesItToFloatCalls) {
  auto* slider = engine.find("Canvas/Volume")->getComponent<ui::Slider>();
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  EXPECT_TRUE(receiver->got.empty()) << "the loaded value runs no change calls";
  // The slider spans x 340..940, so 150 of its 600 units is 0.25. Pressing the track sets the
  // value at once, without a drag, and runs both bound calls in data order.
  mouse(at(340 + 150, 560), true);  // a quarter along
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  ASSERT_EQ(receiver->got.size(), 2u);
  // Built from the actual value, which is only near 0.25, so the text matches digit for digit.
  EXPECT_EQ(receiver->got[0], "Volume " + std::to_string(slider->value()));
  EXPECT_EQ(receiver->got[1], "Changed");
  // Still the same held contact, so the slider keeps following it outside its rectangle and stops
  // at 1.
  mouse(at(2000, 560), true);  // dragged past the end
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  mouse(at(2000, 560), false);
  EXPECT_FLOAT_EQ(engine.find("Canvas/Volume/Fill")->getComponent<ui::UiRect>()->anchorMax.x, 1.0f);
  receiver->got.clear();
  slider->setValue(1.0f);
  EXPECT_TRUE(receiver->got.empty()) << "no change, no calls";
  slider->setValue(-4);
  EXPECT_FLOAT_EQ(slider->value(), 0);
}

TEST_F(UiScene, FillAmountIsClampedFromCodeDataAndConsole) {
  auto* image = engine.find("Canvas/Cover")->getComponent<ui::Image>();
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
  image->setFillAmount(-0.2f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0);
  // Reads the field as scene loading would, to show that data goes through the same clamp as the
  // setter: 3.5 becomes 1.
  const FieldInfo* f = image->typeInfo()->field("fillAmount");
  ASSERT_NE(f, nullptr);
  SceneBuilder ctx(engine.content(), "test");
  f->read(image, Json(3.5), ctx);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
  EXPECT_TRUE(TypeRegistry::global().call(*image, "SetFillAmount", 0.4f));
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.4f);
}

TEST_F(UiScene, EscapeRunsTheBackActionElseTheHook) {
  uiSystem.setPointer({{}, true});
  engine.frame(1.0 / 60);
  EXPECT_EQ(receiver->got, Strings{"Back"});
  // The pointer is not set again here, so a back press must be used up by the frame that handles
  // it.
  engine.frame(1.0 / 60);
  EXPECT_EQ(receiver->got, Strings{"Back"}) << "one press, one back";
  engine.find("Canvas/Back")->setActive(false);
  int unhandled = 0;
  // The hook refers to a local counter, so it must not be called once this test body has ended.
  uiSystem.onBackUnhandled = [&] { ++unhandled; };
  uiSystem.setPointer({{}, true});
  engine.frame(1.0 / 60);
  EXPECT_EQ(unhandled, 1);
  EXPECT_EQ(receiver->got, Strings{"Back"});
}

TEST_F(UiScene, ConsoleClickGoesThroughTheSameChecks) {
  // The three refusals differ: a button that is locked, an object without a button, and a path
  // that leads to no object.
  struct Case { const char* path; bool ok; const char* errorHas; Strings want; } cases[] = {
      {"Canvas/Play", true, "", {"Pick 3"}},
      {"Canvas/Locked", false, "not interactable", {}},
      {"Canvas/Cover", false, "no button", {}},
      {"Canvas/Nothing", false, "no object", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    receiver->got.clear();
    const ui::ClickResult r = ui::clickPath(c.path);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
    EXPECT_EQ(receiver->got, c.want);
  }
  engine.find("Canvas/Play")->setActive(false);
  EXPECT_FALSE(ui::clickPath("Canvas/Play").ok);
}

TEST_F(UiScene, BadDataFailsTheLoadNamingTheField) {
  engine.content().put("scenes/Bad", Json::parse(R"({"objects": [{"name": "C", "components": [
      {"type": "Canvas"}, {"type": "Text", "alignment": "Middle"}]}]})"));
  // The index is replaced to list Bad beside Menu. "Middle" is not an alignment name, and the log
  // must give the type and field it was found in.
  engine.content().put("scenes/index", Json::parse(R"({"scenes": ["Menu", "Bad"]})"));
  EXPECT_FALSE(engine.loadSceneNow("Bad"));
  EXPECT_TRUE(logHas("Text.alignment"));
  EXPECT_EQ(engine.sceneName(), "Menu") << "the failed load leaves the scene as it was";
}

TEST_F(UiScene, MissingPictureLogsAndShowsNoSprite) {
  auto* image = engine.find("Canvas/Cover")->getComponent<ui::Image>();
  image->spritePath = "ui/does-not-exist.png";
  // Asking for the sprite is enough to have the path tried and the failure logged; no frame is
  // needed.
  EXPECT_FALSE(image->hasSprite());
  EXPECT_TRUE(logHas("does-not-exist.png"));
  image->spritePath = "../../etc/passwd";
  EXPECT_FALSE(image->hasSprite());
  EXPECT_TRUE(logHas("relative to the content folder"));
  auto sprite = ui::Sprite::whole(std::make_shared<Texture>(4, 2), {0.5f, 0.5f}, 32);
  // A sprite set from code counts even though spritePath still holds the refused path. The 4 x 2
  // texture gives an aspect of 2.
  image->setSprite(sprite);
  EXPECT_TRUE(image->hasSprite());
  EXPECT_FLOAT_EQ(image->sprite()->aspect(), 2.0f);
}

}  // namespace
}  // namespace sl::test

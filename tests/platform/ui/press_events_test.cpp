// Buttons that act while held: onPress when a pointer goes down on them,
// onRelease once when it lets go (or the button goes away), one hold per
// finger, and the touch-input key a button holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/content.h"
#include "platform/core/engine.h"
#include "platform/input/input_state.h"
#include "platform/input/key_codes.h"
#include "platform/ui/canvas.h"
#include "platform/ui/click.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_types.h"

namespace sl::test {
namespace {

using Strings = std::vector<std::string>;

// Records calls in order of arrival as the argument plus the event, so one comparison checks which
// calls ran, how often and in what order. The names bound in describe are the ones the scene data
// gives as "method".
struct Pedals : Behaviour {
  Strings got;
  void Down(std::string what) { got.push_back(what + " down"); }
  void Up(std::string what) { got.push_back(what + " up"); }
  void Click(std::string what) { got.push_back(what + " click"); }
  static void describe(TypeBuilder<Pedals>& t) {
    t.op("Down", &Pedals::Down).op("Up", &Pedals::Up).op("Click", &Pedals::Click);
  }
};

// Builds the JSON for one 130 x 130 button whose three events call the driver's Pedals with the
// button's own name as argument. name and pos are pasted in unescaped, so they must already be
// valid inside JSON.
std::string pedal(const char* name, const char* pos, bool interactable, int touchKey) {
  auto call = [name](const char* op) {
    return std::string(R"([{"target": {"ref": "Driver"}, "component": "Pedals", "method": ")") + op +
           R"(", "arg": ")" + name + R"("}])";
  };
  return std::string(R"({"name": ")") + name + R"(", "components": [
      {"type": "UiRect", "position": )" + pos + R"(, "size": [130, 130]},
      {"type": "Image"},
      {"type": "Button", "interactable": )" + (interactable ? "true" : "false") +
         R"(, "touchKey": )" + std::to_string(touchKey) + R"(, "onPress": )" + call("Down") +
         R"(, "onRelease": )" + call("Up") + R"(, "onClick": )" + call("Click") + "}]}";
}

// On the 1280 x 720 canvas (y up): Gas around (940, 160), Left around
// (240, 160), the locked Nos around (640, 560).
class HeldButtons : public ::testing::Test {
 protected:
  // The types are registered before the scene that names them is loaded. Input state is shared by
  // the whole process, so it is reset here and again in TearDown; otherwise a key left held by one
  // test would show up in the next.
  void SetUp() override {
    ui::registerUiTypes();
    TypeRegistry::global().add<Pedals>("Pedals");
    Input::state().reset();
    const std::string scene = R"({"objects": [
      {"name": "Driver", "components": [{"type": "Pedals"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
                              pedal("Gas", "[300, -200]", true, keys::N) + "," +
                              pedal("Left", "[-400, -200]", true, -1) + "," +
                              pedal("Nos", "[0, 200]", false, keys::N) + "]}]}";
    engine.content().put("scenes/index", Json::parse(R"({"scenes": ["Drive"]})"));
    engine.content().put("scenes/Drive", Json::parse(scene));
    engine.addSystem(&uiSystem);
    load();
  }
  void TearDown() override {
    engine.removeSystem(&uiSystem);
    Input::state().reset();
  }
  // Loads the scene afresh and looks the driver up again, since the old pointer belongs to the
  // previous scene. The new Pedals starts with an empty record. A failed ASSERT returns only from
  // load(), not from its caller.
  void load() {
    ASSERT_TRUE(engine.loadSceneNow("Drive"));
    driver = engine.find("Driver")->getComponent<Pedals>();
    ASSERT_NE(driver, nullptr);
  }

  // Turns canvas y up into window y down at scale 1, which holds only while the window is 1280 x
  // 720. Gas at (940, 160) becomes (940, 560).
  Vec2 at(float cx, float cy) const { return {cx, 720 - cy}; }
  // One frame with these contacts on the screen.
  void frame(std::vector<ui::PointerContact> contacts) {
    uiSystem.setPointer({std::move(contacts), false});
    engine.frame(1.0 / 60);
    Input::state().beginFrame();  // what the input system does at the next frame's start
  }
  ui::Button* button(const char* name) {
    return engine.find(std::string("Canvas/") + name)->getComponent<ui::Button>();
  }

  Engine engine;
  ui::UiSystem uiSystem{engine};
  Pedals* driver = nullptr;
};

TEST_F(HeldButtons, PressThenReleaseDeliversEachOnceWhereverTheFingerIsLifted) {
  const Vec2 gas = at(940, 160), off = at(640, 360);
  frame({{0, gas, true}});
  EXPECT_EQ(driver->got, Strings{"Gas down"});
  EXPECT_TRUE(Input::touchKey(keys::N)) << "the gas button holds its touch key";
  frame({{0, gas, true}});
  // Gas spans canvas x 875..1005 and y 95..225, so (640, 360) is off it and off the other buttons
  // too. The hold follows the finger that pressed, not where that finger is now.
  frame({{0, off, true}});  // slid off, still down
  EXPECT_EQ(driver->got, Strings{"Gas down"}) << "no repeats while held";
  EXPECT_TRUE(button("Gas")->held());
  frame({{0, off, false}});
  EXPECT_EQ(driver->got, (Strings{"Gas down", "Gas up"})) << "lifted off the button: released, no click";
  EXPECT_FALSE(Input::touchKey(keys::N));

  driver->got.clear();
  frame({{0, gas, true}});
  // Lifted over the button it pressed, the finger gives the release call first and the click after
  // it.
  frame({{0, gas, false}});
  EXPECT_EQ(driver->got, (Strings{"Gas down", "Gas up", "Gas click"}));

  // The console's click goes through the same press and release.
  driver->got.clear();
  // No frame runs before the next check, so all three calls must be made inside clickPath itself.
  EXPECT_TRUE(ui::clickPath("Canvas/Left").ok);
  EXPECT_EQ(driver->got, (Strings{"Left down", "Left up", "Left click"}));
}

TEST_F(HeldButtons, EachFingerHoldsItsOwnButton) {
  const Vec2 gas = at(940, 160), left = at(240, 160);
  frame({{1, gas, true}});
  frame({{1, gas, true}, {2, left, true}});
  EXPECT_EQ(driver->got, (Strings{"Gas down", "Left down"}));
  frame({{1, gas, true}, {2, left, false}});
  EXPECT_EQ(driver->got, (Strings{"Gas down", "Left down", "Left up", "Left click"}));
  EXPECT_TRUE(button("Gas")->held()) << "steering off does not lift the gas";
  // A finger missing from the list ends its hold as a lift does, but without a click, so only "Gas
  // up" is added. Finger 2 was already up, and reporting it up again adds nothing.
  frame({{2, left, false}});  // finger 1 gone from the screen (cancelled)
  EXPECT_EQ(driver->got, (Strings{"Gas down", "Left down", "Left up", "Left click", "Gas up"}));

  // Two fingers on one button: one hold, ended by the last finger.
  driver->got.clear();
  frame({{1, gas, true}});
  frame({{1, gas, true}, {2, gas, true}});
  // Finger 1 lifts over the button and so clicks, while "Gas up" waits for finger 2. The result is
  // one down and one up, but two clicks.
  frame({{1, gas, false}, {2, gas, true}});
  EXPECT_TRUE(button("Gas")->held());
  EXPECT_TRUE(Input::touchKey(keys::N));
  frame({{2, gas, false}});
  EXPECT_EQ(driver->got, (Strings{"Gas down", "Gas click", "Gas up", "Gas click"}));
  EXPECT_FALSE(Input::touchKey(keys::N));
}

// Runs one script for each way a held button can go away: press, take the button away, keep the
// finger down, then lift it. The record must end as exactly one down and one up, with no second
// press and no click.
TEST_F(HeldButtons, AButtonThatGoesAwayWhileHeldIsReleasedOnce) {
  // atOnce: released right away, not only at the UI's next frame.
  struct Case {
    const char* what;
    bool atOnce;
    std::function<void(Engine&, ui::Button&)> takeAway;
  } cases[] = {
      {"hidden", true, [](Engine&, ui::Button& b) { b.object().setActive(false); }},
      {"parent hidden", true, [](Engine&, ui::Button& b) { b.object().parent()->setActive(false); }},
      {"component disabled", true, [](Engine&, ui::Button& b) { b.setEnabled(false); }},
      {"made non-interactable", true, [](Engine&, ui::Button& b) { b.setInteractable(false); }},
      {"destroyed at once", true, [](Engine& e, ui::Button& b) { e.destroyImmediate(&b.object()); }},
      {"interactable flag written", false, [](Engine&, ui::Button& b) { b.interactable = false; }},
      {"destroyed at the frame's end", false, [](Engine& e, ui::Button& b) { e.destroy(&b.object()); }},
  };
  const Vec2 gas = at(940, 160);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh scene per case, because the case before hid, disabled or destroyed the button. That
    // case also ended with finger 0 lifted, so the next touch counts as a new press.
    load();
    frame({{0, gas, true}});
    ASSERT_EQ(driver->got, Strings{"Gas down"});
    c.takeAway(engine, *button("Gas"));
    if (c.atOnce) {
      EXPECT_EQ(driver->got, (Strings{"Gas down", "Gas up"}));
    }
    // For the cases without atOnce, the release is required only after this frame. The finger
    // still rests on the same spot, so this also shows that the old contact does not press again.
    frame({{0, gas, true}});
    EXPECT_EQ(driver->got, (Strings{"Gas down", "Gas up"}));
    EXPECT_FALSE(Input::touchKey(keys::N)) << "its touch key is let go too";
    frame({{0, gas, true}});
    frame({{0, gas, false}});
    EXPECT_EQ(driver->got, (Strings{"Gas down", "Gas up"})) << "lifting the finger later adds nothing";
  }
}

TEST_F(HeldButtons, ANonInteractableButtonGetsNoPress) {
  // Nos is given the same touch key as Gas, so the key checks below would catch a locked button
  // that still held its key.
  const Vec2 nos = at(640, 560);
  frame({{0, nos, true}});
  frame({{0, nos, false}});
  EXPECT_TRUE(driver->got.empty());
  EXPECT_FALSE(Input::touchKeyPressed(keys::N));
  EXPECT_FALSE(Input::touchKey(keys::N));
  EXPECT_FALSE(ui::clickPath("Canvas/Nos").ok);
  EXPECT_TRUE(driver->got.empty());
}

}  // namespace
}  // namespace sl::test

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/input/input_state.h"

using sl::InputState;
namespace keys = sl::keys;

TEST(KeyCodes, TheNumbersTheGameUses) {
  EXPECT_EQ(keys::N, 110);
  EXPECT_EQ(keys::letter('N'), 110);
  EXPECT_EQ(keys::letter('a'), 97);
  EXPECT_EQ(keys::Space, 32);
  EXPECT_EQ(keys::LeftAlt, 308);
  EXPECT_EQ(keys::name(308), "left alt");
  EXPECT_EQ(keys::fromName("space"), 32);
  EXPECT_EQ(keys::fromName("n"), 110);
  EXPECT_EQ(keys::fromName("Escape"), 27);  // names match in any case
  EXPECT_EQ(keys::fromName("Left Shift"), 304);
  EXPECT_EQ(keys::fromName("no such key"), std::nullopt);
}

// Held / pressed / released per frame, for a plain key: (held, pressed, released).
TEST(InputState, KeyEdgesLastOneFrame) {
  InputState in;
  auto state = [&](int c) { return std::tuple(in.key(c), in.keyPressed(c), in.keyReleased(c)); };
  in.keyDown(keys::N);
  EXPECT_EQ(state(keys::N), std::tuple(false, false, false));  // nothing before the frame
  in.beginFrame();
  EXPECT_EQ(state(keys::N), std::tuple(true, true, false));
  in.keyDown(keys::N);  // repeat while held: no second press
  in.beginFrame();
  EXPECT_EQ(state(keys::N), std::tuple(true, false, false));
  in.keyUp(keys::N);
  in.beginFrame();
  EXPECT_EQ(state(keys::N), std::tuple(false, false, true));
  in.beginFrame();
  EXPECT_EQ(state(keys::N), std::tuple(false, false, false));
  // Down and up between two frames: both edges in the one frame.
  in.keyDown(keys::Space);
  in.keyUp(keys::Space);
  in.beginFrame();
  EXPECT_EQ(state(keys::Space), std::tuple(false, true, true));
}

TEST(InputState, TapHoldsForOneFrame) {
  InputState in;
  in.tapKey(keys::Space);
  in.beginFrame();
  EXPECT_TRUE(in.key(keys::Space));
  EXPECT_TRUE(in.keyPressed(keys::Space));
  in.beginFrame();
  EXPECT_FALSE(in.key(keys::Space));
  EXPECT_TRUE(in.keyReleased(keys::Space));
}

TEST(InputState, TouchLayerSeesItsButtonsAndTheKeyboard) {
  InputState in;
  in.touchPress(keys::N);
  in.beginFrame();
  EXPECT_TRUE(in.touchKey(keys::N));
  EXPECT_TRUE(in.touchKeyPressed(keys::N));
  EXPECT_FALSE(in.key(keys::N));  // the keyboard's own view stays clean
  // The keyboard joins while the on-screen button is held: no second press,
  // and releasing one of the two keeps the key held.
  in.keyDown(keys::N);
  in.beginFrame();
  EXPECT_FALSE(in.touchKeyPressed(keys::N));
  in.touchRelease(keys::N);
  in.beginFrame();
  EXPECT_TRUE(in.touchKey(keys::N));
  EXPECT_FALSE(in.touchKeyReleased(keys::N));
  in.keyUp(keys::N);
  in.beginFrame();
  EXPECT_FALSE(in.touchKey(keys::N));
  EXPECT_TRUE(in.touchKeyReleased(keys::N));
  // A hardware key alone reaches the touch layer too.
  in.keyDown(keys::N);
  in.beginFrame();
  EXPECT_TRUE(in.touchKeyPressed(keys::N));
}

TEST(InputState, PointerButtonsPositionAndMouseAxes) {
  InputState in;
  in.setMouseAxisScale(0.5f);
  in.pointerMove(100, 50);
  in.beginFrame();
  in.pointerMove(110, 44);
  in.pointerButton(0, true);
  in.beginFrame();
  EXPECT_TRUE(in.buttonPressed(0));
  EXPECT_TRUE(in.button(0));
  EXPECT_TRUE(in.key(keys::Mouse0));
  EXPECT_FALSE(in.button(1));
  EXPECT_FLOAT_EQ(in.pointer().x, 110);
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 5.0f);
  EXPECT_FLOAT_EQ(in.axis("Mouse Y"), -3.0f);
  in.beginFrame();  // no movement since: the axes fall back to 0
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 0);
  EXPECT_TRUE(in.button(0));
  EXPECT_FALSE(in.buttonPressed(0));
  in.pointerButton(0, false);
  in.beginFrame();
  EXPECT_TRUE(in.buttonReleased(0));
}

TEST(InputState, KeyAxesAndScriptedValues) {
  struct Case { std::vector<int> held; float h, v; };
  const Case cases[] = {
      {{}, 0, 0},
      {{keys::RightArrow}, 1, 0},
      {{keys::letter('a')}, -1, 0},
      {{keys::LeftArrow, keys::D}, 0, 0},
      {{keys::W, keys::RightArrow}, 1, 1},
      {{keys::DownArrow}, 0, -1},
  };
  for (const auto& c : cases) {
    InputState in;
    for (int k : c.held) in.keyDown(k);
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), c.h);
    EXPECT_FLOAT_EQ(in.axis("Vertical"), c.v);
  }
  InputState in;
  EXPECT_TRUE(in.setAxis("Vertical", 0.5f));
  EXPECT_TRUE(in.setAxis("Horizontal", 3));  // clamped
  in.beginFrame();
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 0.5f);
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1);
  in.clearAxis("Vertical");
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 0);
  EXPECT_FALSE(in.setAxis("Throttle", 1));
}

TEST(InputState, BadCodesAndAxisNamesAreLoggedNotFatal) {
  InputState in;
  sl::Log::clear();
  in.keyDown(-1);
  in.keyDown(100000);
  in.beginFrame();
  EXPECT_FALSE(in.key(-1));
  EXPECT_FALSE(in.key(100000));
  EXPECT_EQ(sl::Log::lines().size(), 2u);
  EXPECT_FLOAT_EQ(in.axis("Jump"), 0);
  EXPECT_FLOAT_EQ(in.axis("Jump"), 0);
  EXPECT_EQ(sl::Log::count("input: no axis named \"Jump\""), 1u);
}

// A rebound key gives the code the map names; a key mapped to None gives
// nothing; the keyboard's own code stays readable for a settings screen.
TEST(InputState, KeyMapRenamesKeysAndLetsGoOfHeldOnesWhenItChanges) {
  InputState in;
  const int m = keys::letter('m');
  in.keyDown(keys::W);
  in.beginFrame();
  ASSERT_TRUE(in.key(keys::W));
  // Changing the map lets go of the held W at the next frame.
  in.setKeyMap({{m, keys::W}, {keys::W, keys::None}, {9999, keys::W}});
  EXPECT_EQ(in.keyMap().size(), 2u) << "the bad entry is dropped";
  in.beginFrame();
  EXPECT_FALSE(in.key(keys::W));
  EXPECT_TRUE(in.keyReleased(keys::W));
  in.keyUp(keys::W);  // its real release changes nothing more

  struct Case { const char* what; int pressed; int heldCode; } cases[] = {
      {"the rebound key gives the action's code", m, keys::W},
      {"the old key gives nothing", keys::W, keys::None},
      {"other keys are themselves", keys::S, keys::S},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    in.keyDown(c.pressed);
    in.beginFrame();
    EXPECT_EQ(in.rawKeyPressed(), c.pressed);
    EXPECT_EQ(in.key(keys::W), c.heldCode == keys::W);
    EXPECT_EQ(in.key(keys::S), c.heldCode == keys::S);
    EXPECT_FALSE(in.key(m));
    EXPECT_EQ(in.axis("Vertical"), c.heldCode == keys::W ? 1.0f : c.heldCode == keys::S ? -1.0f : 0.0f);
    in.keyUp(c.pressed);
    in.beginFrame();
    EXPECT_FALSE(in.key(keys::W));
    EXPECT_EQ(in.rawKeyPressed(), keys::None) << "only in the frame it went down";
  }
  // The same map again (a level starting anew) keeps a held key held.
  in.keyDown(m);
  in.beginFrame();
  in.setKeyMap({{m, keys::W}, {keys::W, keys::None}});
  in.beginFrame();
  EXPECT_TRUE(in.key(keys::W));
  in.keyUp(m);
  in.beginFrame();
  // A tap goes through the map too; a gamepad's key does not.
  in.tapKey(m);
  in.keyDown(keys::S, false);
  in.beginFrame();
  EXPECT_TRUE(in.key(keys::W));
  EXPECT_EQ(in.rawKeyPressed(), m);
  in.beginFrame();
  EXPECT_FALSE(in.key(keys::W));
  in.reset();
  EXPECT_TRUE(in.keyMap().empty());
}

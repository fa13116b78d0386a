// The window's events in the game's input: the key table, the mouse as the
// input layer's pointer, fingers and Escape in the UI, and gamepads.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/app/run_ui_system.h"
#include "platform/app/sdl_event_feed.h"
#include "platform/core/content.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/input/key_codes.h"
#include "platform/input/sdl_keys.h"
#include "platform/render/render_types.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_types.h"
#include "street_scene.h"

namespace sl {
namespace {

// Feeds hand-made SDL events to an SdlEventFeed and checks the input state and the UI behind it,
// without a window. The first fixture pairs a feed with a bare InputState and no UI, and
// beginFrame() there turns the events handled so far into the pressed, held and released keys of
// one frame. The second puts the street scene, an engine and a UI system behind the feed, and
// engine frames take the place of the direct beginFrame() calls. Small helpers build the events,
// with the fields they do not set left at zero.
TEST(SdlKeys, MapToTheGamesKeyCodes) {
  // Letters, digits and punctuation keep their character codes, while the other groups run in
  // order: keypad digits are 256 plus the digit (5 gives 261), and F1 to F15 are 282 to 296.
  struct Case { int sdl; int game; } cases[] = {
      {SDLK_a, 97}, {SDLK_n, 110}, {SDLK_z, 122}, {SDLK_SPACE, 32}, {SDLK_LALT, 308},
      {SDLK_RALT, 307}, {SDLK_ESCAPE, 27}, {SDLK_RETURN, 13}, {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},
      {SDLK_0, 48}, {SDLK_9, 57}, {SDLK_UP, 273}, {SDLK_DOWN, 274}, {SDLK_RIGHT, 275},
      {SDLK_LEFT, 276}, {SDLK_LSHIFT, 304}, {SDLK_RSHIFT, 303}, {SDLK_LCTRL, 306}, {SDLK_RCTRL, 305},
      {SDLK_F1, 282}, {SDLK_F11, 292}, {SDLK_F12, 293}, {SDLK_F13, 294}, {SDLK_F15, 296},
      {SDLK_KP_0, 256}, {SDLK_KP_5, 261}, {SDLK_KP_9, 265}, {SDLK_KP_ENTER, 271}, {SDLK_KP_PLUS, 270},
      {SDLK_KP_PERIOD, 266}, {SDLK_DELETE, 127}, {SDLK_HOME, 278}, {SDLK_PAGEDOWN, 281},
      {SDLK_MINUS, 45}, {SDLK_COMMA, 44}, {SDLK_BACKQUOTE, 96}, {SDLK_CAPSLOCK, 301},
      {SDLK_NUMLOCKCLEAR, 300}, {SDLK_PAUSE, 19},
      // Keys the game has no code for.
      {SDLK_LGUI, keys::None}, {SDLK_PRINTSCREEN, keys::None}, {SDLK_AUDIOPLAY, keys::None},
      {SDLK_UNKNOWN, keys::None},
  };
  for (const auto& c : cases) EXPECT_EQ(keys::fromSdlKeycode(c.sdl), c.game) << SDL_GetKeyName(c.sdl);
}

// SDL marks the extra key-downs of a held key with a nonzero repeat field; that flag is what tells
// them from a first press.
SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// Coordinates are window points from the top left, as SDL gives them. `which` is the mouse's id;
// SDL_TOUCH_MOUSEID there marks an event that SDL made from a touch.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// Sticks range from -32768 to 32767 with down positive on the Y axis; triggers range from 0 at
// rest to 32767.
SDL_Event padAxis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

SDL_Event padButton(Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = button;
  return e;
}

// The feed is built on `input`, so `input` has to stay declared before it. Each test gets a fresh
// pair, and no key or axis carries over from another test.
class SdlFeed : public ::testing::Test {
 protected:
  InputState input;
  SdlEventFeed feed{input, nullptr};
};

TEST_F(SdlFeed, KeysAreHeldPressedAndReleasedAndRepeatsAreNotPresses) {
  feed.handle(keyEvent(SDL_KEYDOWN, SDLK_n));
  input.beginFrame();
  EXPECT_TRUE(input.keyPressed(keys::N));
  // No key-up came in between, so the key stays held while the pressed flag of the frame before
  // has to be gone.
  feed.handle(keyEvent(SDL_KEYDOWN, SDLK_n, true));
  input.beginFrame();
  EXPECT_TRUE(input.key(keys::N));
  EXPECT_FALSE(input.keyPressed(keys::N)) << "a repeat is no new press";
  feed.handle(keyEvent(SDL_KEYUP, SDLK_n));
  feed.handle(keyEvent(SDL_KEYDOWN, SDLK_LGUI));  // no game code: ignored
  input.beginFrame();
  EXPECT_TRUE(input.keyReleased(keys::N));
  // N has gone up and the GUI key maps to None, so a key without a game code must not count as
  // held either.
  EXPECT_FALSE(input.anyKey());
}

TEST_F(SdlFeed, MouseIsThePointerFromTheBottomLeftInDrawablePixels) {
  // A high-density window: 640 x 360 points, 1280 x 720 pixels.
  feed.setWindowSize(640, 360, 1280, 720);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 100;
  move.motion.y = 50;
  feed.handle(move);
  feed.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 50));
  input.beginFrame();
  // Points are scaled to pixels by 1280 / 640 = 2, so x is 100 x 2 = 200. The y of 50 becomes 100
  // pixels from the top, which is 720 - 100 = 620 from the bottom.
  EXPECT_FLOAT_EQ(input.pointer().x, 200);
  EXPECT_FLOAT_EQ(input.pointer().y, 620);
  EXPECT_TRUE(input.buttonPressed(1)) << "the right button is button 1";
  EXPECT_TRUE(input.keyPressed(keys::Mouse0 + 1));
  feed.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 100, 50));
  // Touches come as mouse events too; the fingers are taken on their own.
  feed.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID));
  input.beginFrame();
  EXPECT_TRUE(input.buttonReleased(1));
  EXPECT_FALSE(input.button(0));
  // Had the touch's mouse event been taken, x would now be 5 x 2 = 10 and button 0 would be down.
  EXPECT_FLOAT_EQ(input.pointer().x, 200);
}

TEST_F(SdlFeed, GamepadDrivesTheAxesAndGivesThemBackAtRest) {
  // The steps build on each other: an axis keeps its last value until an event for it comes, so
  // the second row still expects 1 for Horizontal. Both ends of the range have to read as full
  // scale, although -32768 lies one further from zero than 32767. Keep the order when adding a
  // row, and bring the pad back to rest at the end for the keyboard check below.
  struct Step { const char* what; SDL_Event e; float horizontal, vertical; } steps[] = {
      {"stick right", padAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767), 1, 0},
      {"stick up reads +1", padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768), 1, 1},
      {"inside the dead zone", padAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000), 0, 1},
      {"stick back", padAxis(SDL_CONTROLLER_AXIS_LEFTY, 0), 0, 0},
      {"left trigger brakes", padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), 0, -1},
      {"trigger off", padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0), 0, 0},
      {"pad left", padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), -1, 0},
      {"pad left off", padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false), 0, 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    feed.handle(s.e);
    input.beginFrame();
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), s.horizontal);
    EXPECT_FLOAT_EQ(input.axis("Vertical"), s.vertical);
  }
  // At rest the keyboard has the axes again.
  input.keyDown(keys::RightArrow);
  input.beginFrame();
  // A pad that still held the axis at 0 would hide the arrow key here.
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), 1);

}

TEST_F(SdlFeed, GamepadButtonsPressTheKeysTheSettingsGiveThem) {
  // Unset, only B and Start do something: they go back.
  feed.handle(padButton(SDL_CONTROLLER_BUTTON_A, true));
  feed.handle(padButton(SDL_CONTROLLER_BUTTON_START, true));
  input.beginFrame();
  EXPECT_TRUE(input.keyPressed(keys::Escape));
  EXPECT_FALSE(input.keyPressed(keys::N));
  feed.handle(padButton(SDL_CONTROLLER_BUTTON_A, false));
  feed.handle(padButton(SDL_CONTROLLER_BUTTON_START, false));

  // The game's own settings file gives A and X their keys.
  Content content;
  content.setRoot(STUNTLINE_CONTENT_DIR);
  // Read from the real content folder, so changing the keys of A or X in the game's settings also
  // means changing the two checks below.
  feed.applySettings(content.json("settings/input"));
  EXPECT_EQ(feed.buttonKey(SDL_CONTROLLER_BUTTON_A), keys::N);
  EXPECT_EQ(feed.buttonKey(SDL_CONTROLLER_BUTTON_X), keys::Space);
  feed.handle(padButton(SDL_CONTROLLER_BUTTON_A, true));
  input.beginFrame();
  EXPECT_TRUE(input.keyPressed(keys::N));
  feed.handle(padButton(SDL_CONTROLLER_BUTTON_A, false));
  input.beginFrame();
  EXPECT_TRUE(input.keyReleased(keys::N));

  // Bad entries are skipped with an error line; the good ones and the
  // earlier values stay.
  Log::clear();
  // Only "y" is good here: 114 is the code of the letter r. The wrong entries are a dead zone that
  // is no number, a D-pad direction, an unknown button name, a key code out of range and a key
  // given as text.
  feed.applySettings(Json::parse(R"({"gamepadDeadZone": "wide", "gamepadButtons":
      {"y": 114, "dpup": 32, "nosuchbutton": 32, "a": 9999, "x": "space"}})"));
  EXPECT_EQ(feed.buttonKey(SDL_CONTROLLER_BUTTON_Y), keys::letter('r'));
  EXPECT_EQ(feed.buttonKey(SDL_CONTROLLER_BUTTON_DPAD_UP), keys::None) << "the D-pad drives the axes";
  EXPECT_EQ(feed.buttonKey(SDL_CONTROLLER_BUTTON_A), keys::N);
  EXPECT_EQ(feed.buttonKey(SDL_CONTROLLER_BUTTON_X), keys::Space);
  EXPECT_FLOAT_EQ(feed.deadZone(), SdlEventFeed::kDefaultDeadZone);
  std::size_t errors = 0;
  // Each matching line adds 1 to the count; rfind with position 0 tests whether the text starts
  // with the prefix.
  for (const LogLine& l : Log::lines()) errors += l.level == LogLevel::Error && l.text.rfind("settings/input: ", 0) == 0;
  EXPECT_EQ(errors, 5u) << "the dead zone and four buttons";
  // An array in place of the object has no button names to read, and the keys set before must
  // survive it.
  feed.applySettings(Json::parse(R"({"gamepadButtons": [1, 2]})"));
  EXPECT_EQ(feed.buttonKey(SDL_CONTROLLER_BUTTON_A), keys::N);
}

// Touches the middle of the window, since SDL gives finger positions as fractions from 0 to 1. The
// finger id stays 0.
SDL_Event finger(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = e.tfinger.y = 0.5f;
  return e;
}

TEST_F(SdlFeed, TheLastDeviceIsTheOneThatDroveLastAndTheMouseIsNone) {
  // Each row is judged against the device left by the row before. That is why a finger comes
  // before the key-up and the small stick move: had either counted, Touch would have changed.
  struct Step { const char* what; SDL_Event e; InputDevice after; } steps[] = {
      {"a key", keyEvent(SDL_KEYDOWN, SDLK_w), InputDevice::Keyboard},
      {"a mouse press keeps it", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10), InputDevice::Keyboard},
      {"a finger", finger(SDL_FINGERDOWN), InputDevice::Touch},
      {"a key going up is no use", keyEvent(SDL_KEYUP, SDLK_w), InputDevice::Touch},
      {"a stick inside its dead zone", padAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000), InputDevice::Touch},
      {"a stick out of it", padAxis(SDL_CONTROLLER_AXIS_LEFTX, 20000), InputDevice::Gamepad},
      {"a finger again", finger(SDL_FINGERDOWN), InputDevice::Touch},
      {"a gamepad button", padButton(SDL_CONTROLLER_BUTTON_A, true), InputDevice::Gamepad},
  };
  EXPECT_EQ(input.lastDevice(), InputDevice::Unknown);
  for (const auto& s : steps) {
    // The device is known as soon as the event is handled; no beginFrame() is needed.
    feed.handle(s.e);
    EXPECT_EQ(input.lastDevice(), s.after) << s.what;
  }
}

TEST_F(SdlFeed, GamepadKeysPassTheKeyMapByAndNameTheirButtons) {
  feed.setButtonKey(SDL_CONTROLLER_BUTTON_A, keys::N);
  // The keyboard's N is rebound away; the gamepad's A still gives N, and is
  // not a keyboard key a settings screen could take.
  input.setKeyMap({{keys::letter('m'), keys::N}, {keys::N, keys::None}});
  feed.handle(padButton(SDL_CONTROLLER_BUTTON_A, true));
  input.beginFrame();
  // Had the pad's N gone through the key map, it would have become None and the key would not be
  // held.
  EXPECT_TRUE(input.key(keys::N));
  EXPECT_EQ(input.rawKeyPressed(), keys::None);
  feed.handle(keyEvent(SDL_KEYDOWN, SDLK_m));
  input.beginFrame();
  // The raw key is the one pressed on the keyboard, M, and not the N that the map turns it into.
  EXPECT_EQ(input.rawKeyPressed(), keys::letter('m'));

  EXPECT_EQ(input.gamepadButtonName(keys::N), "A");
  EXPECT_EQ(input.gamepadButtonName(keys::Escape), "START / B") << "Start first";
  EXPECT_EQ(input.gamepadButtonName(keys::Space), "");
  feed.setButtonKey(SDL_CONTROLLER_BUTTON_A, keys::None);
  // Names follow the current binding, so taking the key from the button empties its name at once.
  EXPECT_EQ(input.gamepadButtonName(keys::N), "");
}

// The UI as a run plays it, on the street scene (no drawing).
class RunUi : public ::testing::Test {
 protected:
  void SetUp() override {
    registerRenderTypes();
    ui::registerUiTypes();
    engine.content().put("scenes/index", Json::parse(R"({"scenes": ["Street"]})"));
    engine.content().put("scenes/Street", Json::parse(test::kStreetScene));
    ASSERT_TRUE(engine.loadSceneNow("Street"));
    engine.addSystem(&inputSystem);
    engine.addSystem(&ui);
    // Points and pixels are the same size here, so the tests can give scene pixels directly,
    // counted from the top left.
    feed.setWindowSize(1280, 720, 1280, 720);
  }
  // Takes the systems off the engine while all of them are alive. They are declared after the
  // engine and so are destroyed before it.
  void TearDown() override {
    engine.removeSystem(&ui);
    engine.removeSystem(&inputSystem);
  }
  std::string status() { return engine.find("Canvas/Status")->getComponent<ui::Text>()->text; }
  // Takes pixels from the top left and divides them into SDL's fractions: x = 200 becomes 200 /
  // 1280 = 0.15625. The id tells fingers apart, so the down, motion and up events of one finger
  // must share it.
  SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x / 1280;
    e.tfinger.y = y / 720;
    return e;
  }

  // The order of these members matters: the input system, the UI and the feed are built from the
  // engine and input above them. The feed also gets the UI, which the finger and Escape tests rely
  // on.
  Engine engine;
  InputState input;
  InputSystem inputSystem{input};
  RunUiSystem ui{engine, input, nullptr};
  SdlEventFeed feed{input, &ui};
};

TEST_F(RunUi, QuickMouseAndFingerTapsBetweenTwoFramesClick) {
  // The button is at (200, 620) from the top-left corner.
  feed.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 620));
  feed.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 620));
  // Both events came before any frame, so the press needs the first frame and the release the
  // second.
  engine.runFrames(2);
  EXPECT_EQ(status(), "clicked");

  engine.find("Canvas/Status")->getComponent<ui::Text>()->setText("waiting");
  feed.handle(finger(SDL_FINGERDOWN, 7, 200, 620));
  feed.handle(finger(SDL_FINGERUP, 7, 200, 620));
  engine.runFrames(1);
  EXPECT_EQ(status(), "waiting") << "down for one frame first";
  engine.runFrames(1);
  EXPECT_EQ(status(), "clicked");
  // A lifted finger must be forgotten, or it would stay as a contact that never ends.
  EXPECT_EQ(ui.fingers(), 0u);
}

TEST_F(RunUi, FingersAreContactsOfTheirOwnAndEscapeIsBack) {
  // A finger held elsewhere does not stop a second finger's tap.
  feed.handle(finger(SDL_FINGERDOWN, 1, 900, 100));
  engine.runFrames(1);
  feed.handle(finger(SDL_FINGERDOWN, 2, 200, 620));
  engine.runFrames(1);
  feed.handle(finger(SDL_FINGERUP, 2, 200, 620));
  engine.runFrames(1);
  EXPECT_EQ(status(), "clicked");
  // Finger 1 is still down at (900, 100); only finger 2 has gone.
  EXPECT_EQ(ui.fingers(), 1u);
  // A finger that slides off the button before lifting does not click.
  engine.find("Canvas/Status")->getComponent<ui::Text>()->setText("waiting");
  feed.handle(finger(SDL_FINGERDOWN, 3, 200, 620));
  engine.runFrames(1);
  // The slide and the lift arrive in the same frame, so the click has to be judged by where the
  // finger ended, (700, 300), and not by where it went down.
  feed.handle(finger(SDL_FINGERMOTION, 3, 700, 300));
  feed.handle(finger(SDL_FINGERUP, 3, 700, 300));
  engine.runFrames(2);
  EXPECT_EQ(status(), "waiting");

  // Finger 1 is still held here, and Escape has to work all the same.
  feed.handle(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
  engine.runFrames(1);
  EXPECT_EQ(status(), "back");
}

}  // namespace
}  // namespace sl

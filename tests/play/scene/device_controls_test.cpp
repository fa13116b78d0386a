// The shipped play scene fed as the window feeds it (SDL events through the
// event feed into the input layer and the run's UI): the on-screen driving
// buttons hide after a key or the gamepad and come back with a finger, the
// setting forces them, a rebound key drives and shows in the hints, and the
// gamepad drives, boosts and pauses.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "first_level_scene.h"
#include "flow/control_bindings.h"
#include "platform/app/run_ui_system.h"
#include "platform/app/sdl_event_feed.h"
#include "platform/core/content.h"
#include "platform/input/key_codes.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/vehicle/driving_controls.h"
#include "play/registries.h"

namespace play::test {
namespace {

namespace controls = flow::controls;

// The event is zeroed first, so everything except the type and the key symbol stays 0.
SDL_Event keyEvent(bool down, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = sym;
  return e;
}
SDL_Event padButton(bool down, Uint8 button) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = button;
  return e;
}
SDL_Event padAxis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

// Fixture that sends hand-made SDL events through the feed into the global input state and the
// run's UI, then steps the engine so the scene reacts. Tests call driveOff() first, because the
// object pointers below are null until the level is loaded.
class DeviceControls : public sl::test::RealContentTest {
 protected:
  void SetUp() override {
    RealContentTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // here before the engine is used.
    if (HasFatalFailure()) return;
    sl::PlayerPrefsHandler::SelectedEnvironment = 0;
    sl::PlayerPrefsHandler::SelectedLevelWRTEnv = 0;
    sl::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv = 1;
    sl::PlayerPrefsHandler::PlayerSelected = 0;
    engine.addSystem(&input);
    engine.addSystem(&ui);
    // Both sizes match the 1280 x 720 layout, so layout units equal window pixels and the helpers
    // need no further scaling.
    feed.setWindowSize(1280, 720, 1280, 720);
    feed.applySettings(engine.content().json("settings/input"));
  }
  void TearDown() override {
    engine.removeSystem(&ui);
    engine.removeSystem(&input);
    // The input state is global and outlives the fixture; without the reset, a key or finger still
    // down at the end of one test would be held in the next.
    sl::Input::state().reset();
    RealContentTest::TearDown();
  }

  // Loads the level and runs the countdown until the controls are handed over.
  void driveOff() {
    ASSERT_TRUE(engine.loadSceneNow("GamePlay"));
    // Looked up after each load, since a test may call driveOff() several times and each load
    // needs its own pointers.
    controlsObject = engine.find("DrivingCanvas/Controls");
    pad = engine.find("DrivingCanvas/Controls/Pad");
    nosFace = engine.find("Canvas/HUD/NosButton/Face");
    ASSERT_TRUE(controlsObject && pad && nosFace);
    engine.runFrames(60);
    ASSERT_TRUE(sl::test::runUntilShown(engine, *controlsObject, 10)) << "the countdown never showed the controls";
    player = engine.findWithTag("Player");
    ASSERT_NE(player, nullptr);
  }
  void send(const SDL_Event& e) { feed.handle(e); }
  void finger(bool down, const char* path) {
    // SDL gives finger positions as fractions of the window with y downwards, while layout y runs
    // upwards, hence the flip: a centre at (640, 180) becomes (0.5, 0.75). The path must name an
    // existing object, and the fixed finger id pairs the lift with the touch.
    const sl::Vec2 c = sl::ui::layoutRectOf(*engine.find(path)).center();
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.fingerId = 1;
    e.tfinger.x = c.x / 1280.0f;
    e.tfinger.y = 1.0f - c.y / 720.0f;
    feed.handle(e);
  }
  // The buttons the switch shows and hides, both in the same state.
  bool buttonsShown() {
    // activeSelf ignores the parents, so the nitro face can be compared with the pad even while
    // NosButton itself is not shown.
    EXPECT_EQ(pad->activeSelf(), nosFace->activeSelf());
    return pad->activeSelf();
  }
  // Measures travel along the heading the car had at the start: sideways drift adds nothing and
  // rolling back counts negative. Time is turned into frames at 60 a second, so 2.0 runs 120
  // frames.
  float forwardTravel(double seconds) {
    const sl::Vec3 from = player->transform().position();
    const sl::Vec3 ahead = player->transform().forward();
    engine.runFrames(static_cast<int>(seconds * 60));
    const sl::Vec3 d = player->transform().position() - from;
    return d.x * ahead.x + d.y * ahead.y + d.z * ahead.z;
  }
  std::string text(const char* path) {
    sl::Object* o = engine.find(path);
    auto* t = o ? o->getComponent<sl::ui::Text>() : nullptr;
    // A missing object or text yields a message with its path instead of a null access, so a
    // failed comparison names what was not found.
    return t ? t->text : "<no text at " + std::string(path) + ">";
  }
  bool paused() { return UiObjectsContainer::Instance()->pausePanel->activeInHierarchy(); }

  // The engine is declared before the systems built on it, and ui before the feed that points to
  // it. Members are destroyed in reverse, so none outlives what it refers to.
  sl::Engine engine;
  sl::PhysicsSystem physics{engine};
  sl::InputSystem input;
  sl::RunUiSystem ui{engine, sl::Input::state(), nullptr};
  sl::SdlEventFeed feed{sl::Input::state(), &ui};
  sl::Object* controlsObject = nullptr;
  sl::Object* pad = nullptr;
  sl::Object* nosFace = nullptr;
  sl::Object* player = nullptr;
};

TEST_F(DeviceControls, ButtonsHideAfterAKeyOrTheGamepadAndShowAfterATouch) {
  driveOff();
  EXPECT_TRUE(buttonsShown()) << "before any input";
  // Steps run in order on one scene and alternate between hiding and showing, so each must flip
  // the state the previous one left. A touch step has no events of its own; the loop sends the
  // finger instead.
  struct Step { const char* what; std::vector<SDL_Event> events; bool touch; bool shown; } steps[] = {
      {"a key", {keyEvent(true, SDLK_w), keyEvent(false, SDLK_w)}, false, false},
      {"a finger", {}, true, true},
      {"a gamepad button", {padButton(true, SDL_CONTROLLER_BUTTON_X), padButton(false, SDL_CONTROLLER_BUTTON_X)}, false, false},
      {"a finger again", {}, true, true},
      {"the gamepad's stick", {padAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000), padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0)}, false, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    for (const SDL_Event& e : s.events) send(e);
    // The finger lands on the coin counter, not on a driving button, so this shows that a touch
    // anywhere is enough.
    if (s.touch) finger(true, "Canvas/HUD/CoinCounter");
    engine.runFrames(2);
    if (s.touch) finger(false, "Canvas/HUD/CoinCounter");
    engine.runFrames(1);
    EXPECT_EQ(buttonsShown(), s.shown);
    EXPECT_TRUE(controlsObject->activeInHierarchy()) << "the driving model stays";
  }

  // Hidden, the keys drive as ever; a finger held on the gas while a key
  // hides the buttons lets go of it.
  send(keyEvent(true, SDLK_w));
  const float driven = forwardTravel(2.0);
  send(keyEvent(false, SDLK_w));
  EXPECT_FALSE(buttonsShown());
  EXPECT_GT(driven, 3.0f);
  finger(true, "DrivingCanvas/Controls/Pad/Gas");  // shows them (this touch lands before they do)
  engine.runFrames(2);
  finger(false, "DrivingCanvas/Controls/Pad/Gas");
  engine.runFrames(1);
  ASSERT_TRUE(buttonsShown());
  auto* model = controlsObject->getComponent<sl::vehicle::DrivingControls>();
  // The buttons are visible by now, so this touch reaches the gas button. The finger is not lifted
  // again, which means gas can only drop below because the key hid the button.
  finger(true, "DrivingCanvas/Controls/Pad/Gas");
  engine.runFrames(2);
  EXPECT_TRUE(model->gas);
  send(keyEvent(true, SDLK_s));
  engine.runFrames(2);
  EXPECT_FALSE(buttonsShown());
  EXPECT_FALSE(model->gas) << "hidden buttons let go";
}

TEST_F(DeviceControls, AMouseClickBringsTheButtonsBackOnlyWhereTheySit) {
  driveOff();
  send(keyEvent(true, SDLK_w));
  send(keyEvent(false, SDLK_w));
  engine.runFrames(2);
  ASSERT_FALSE(buttonsShown());
  // These steps also build on each other, starting hidden. The key step has no position, and it
  // hides the buttons again so that the last click starts from the hidden state.
  struct Step { const char* what; const char* at; bool keyAfter; bool shown; } steps[] = {
      {"a click elsewhere changes nothing", "Canvas/HUD/CoinCounter", false, false},
      {"a click where the gas button sits shows them", "DrivingCanvas/Controls/Pad/Gas", false, true},
      {"the next key hides them again", nullptr, true, false},
      {"a click where the nitro button would be, with no nitro shown", "Canvas/HUD/NosButton/Face", false, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.at) {
      sl::Object* o = engine.find(s.at);
      ASSERT_NE(o, nullptr) << s.at;
      const sl::Vec2 c = sl::ui::layoutRectOf(*o).center();  // the window is the 1280 x 720 reference
      SDL_Event e{};
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<Sint32>(c.x);
      // Mouse positions are in window pixels with y downwards, so the layout's upward y is
      // subtracted from the height: 180 becomes 540.
      e.button.y = static_cast<Sint32>(720 - c.y);
      send(e);
      engine.runFrames(1);
      // The same event is sent again with only its type changed, so the release keeps the button
      // and position of the press.
      e.type = SDL_MOUSEBUTTONUP;
      send(e);
      engine.runFrames(1);
    }
    if (s.keyAfter) {
      send(keyEvent(true, SDLK_LSHIFT));
      send(keyEvent(false, SDLK_LSHIFT));
      engine.runFrames(2);
    }
    EXPECT_EQ(buttonsShown(), s.shown);
  }
}

TEST_F(DeviceControls, TheSettingForcesTheButtonsOnOrOff) {
  // Each case loads the level afresh with its setting already stored. Only Auto gives different
  // answers after the key and after the touch; the other two must ignore both.
  struct Case { controls::TouchButtons setting; bool afterKey, afterTouch; } cases[] = {
      {controls::TouchButtons::Always, true, true},
      {controls::TouchButtons::Never, false, false},
      {controls::TouchButtons::Auto, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.setting));
    controls::setTouchButtons(c.setting);
    driveOff();
    send(keyEvent(true, SDLK_LSHIFT));
    send(keyEvent(false, SDLK_LSHIFT));
    engine.runFrames(2);
    EXPECT_EQ(buttonsShown(), c.afterKey);
    finger(true, "Canvas/HUD/CoinCounter");
    engine.runFrames(2);
    finger(false, "Canvas/HUD/CoinCounter");
    engine.runFrames(1);
    EXPECT_EQ(buttonsShown(), c.afterTouch);
  }
}

TEST_F(DeviceControls, AReboundKeyDrivesAndTheHintsShowIt) {
  ASSERT_TRUE(controls::bind(controls::Gas, sl::keys::letter('m')));
  driveOff();  // the level installs the stored keys
  const std::string hints = text("Canvas/HUD/ControlHints/Keys");
  // The match ends at "or", so it checks that M took the first place for gas without depending on
  // the alternative key after it.
  EXPECT_NE(hints.find("GAS M or"), std::string::npos) << hints;
  EXPECT_NE(hints.find("BRAKE SPACE"), std::string::npos) << hints;
  EXPECT_NE(text("Canvas/HUD/ControlHints/Pad").find("NITRO A"), std::string::npos) << "from the input settings";

  send(keyEvent(true, SDLK_w));
  const float oldKey = forwardTravel(1.5);
  send(keyEvent(false, SDLK_w));
  send(keyEvent(true, SDLK_m));
  const float newKey = forwardTravel(2.0);
  send(keyEvent(false, SDLK_m));
  EXPECT_GT(newKey, 3.0f);
  // The car may still move a little while W is held, so the new key is measured against that
  // distance: if W gave 0.5, M must give more than 3.5.
  EXPECT_GT(newKey, oldKey + 3.0f) << "W no longer drives: " << oldKey;

  // The first level's hints go a few seconds after "Go"; the pause panel has them too.
  engine.runFrames(60 * 8);
  EXPECT_FALSE(engine.find("Canvas/HUD/ControlHints")->activeSelf());
  send(keyEvent(true, SDLK_ESCAPE));
  // One frame with the key down has to be enough to open the panel, since no frame runs between
  // the release and the check.
  engine.runFrames(1);
  send(keyEvent(false, SDLK_ESCAPE));
  ASSERT_TRUE(paused());
  EXPECT_NE(text("Canvas/PausePanel/Card/Keys").find("GAS M or"), std::string::npos);
}

TEST_F(DeviceControls, TheGamepadDrivesBoostsAndPauses) {
  driveOff();
  // 32767 is the top of SDL's axis range, so the trigger is fully pressed. It stays down until it
  // is set back to 0 further on.
  send(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
  const float driven = forwardTravel(2.0);
  EXPECT_GT(driven, 3.0f);
  EXPECT_FALSE(buttonsShown());

  // A holds the nitro key; with the nitro button shown (as a pickup shows it)
  // its boost runs too, and lets go with A.
  sl::Object* nos = engine.find("Canvas/HUD/NosButton");
  nos->setActive(true);
  auto* handler = nos->findComponentByTypeName("NosHandler");
  // Reads the handler's field by name through its type information, so the test does not need the
  // handler's class. It is a lambda because the value must be read afresh at each check.
  auto boosting = [&] { return handler->typeInfo()->field("isNosAvailable")->write(handler).get<bool>(); };
  send(padButton(true, SDL_CONTROLLER_BUTTON_A));
  engine.runFrames(3);
  // No key event was sent, so N can only be down because the feed turned the gamepad's A into it.
  EXPECT_TRUE(sl::Input::touchKey(sl::keys::N));
  EXPECT_TRUE(boosting());
  send(padButton(false, SDL_CONTROLLER_BUTTON_A));
  engine.runFrames(2);
  EXPECT_FALSE(sl::Input::touchKey(sl::keys::N));
  EXPECT_FALSE(boosting());
  send(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));

  // Start pauses and resumes; the first level's hints go with the pause
  // panel, which has them too.
  sl::Object* hints = engine.find("Canvas/HUD/ControlHints");
  // Only about two seconds of frames have run since the controls appeared, so the hints have not
  // yet gone by themselves and the pause is what removes them.
  EXPECT_TRUE(hints->activeInHierarchy());
  // The first press must pause and the second resume, each released for a frame so that the next
  // counts as a new press. The hints are checked in both passes: they stay away after resuming.
  for (bool wantPaused : {true, false}) {
    send(padButton(true, SDL_CONTROLLER_BUTTON_START));
    engine.runFrames(1);
    send(padButton(false, SDL_CONTROLLER_BUTTON_START));
    engine.runFrames(1);
    EXPECT_EQ(paused(), wantPaused);
    EXPECT_FALSE(hints->activeInHierarchy());
  }
}

}  // namespace
}  // namespace play::test

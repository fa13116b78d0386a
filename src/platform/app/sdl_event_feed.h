#pragma once
// Turns the window's SDL events into the game's input: keys in the game's
// key codes, the mouse as the input layer's pointer (pixels from the
// bottom-left corner, y up), fingers as UI pointer contacts, gamepads as the
// named axes and a few keys, and window resizes as the UI's screen size.
//
// Gamepad: the left stick, the D-pad and the triggers (right: +1, left: -1
// on "Vertical") drive "Horizontal" and "Vertical"; inside the dead zone the
// axes go back to the keyboard. B and Start press Escape (back); the other
// buttons press the keys the game's settings give them (settings/input
// "gamepadButtons", by SDL's button names: {"a": 110}); the input layer
// learns the buttons' names for each key, for the game's hints. A button,
// a stick or a trigger out of its dead zone makes the gamepad the last
// device used; a key makes it the keyboard, a finger the touch screen.
#include <SDL.h>

#include <array>

#include <nlohmann/json.hpp>

namespace sl {

class InputState;
class RunUiSystem;

class SdlEventFeed {
 public:
  // Stick and trigger values below this count as at rest (settings/input
  // "gamepadDeadZone" may change it).
  static constexpr float kDefaultDeadZone = 0.2f;

  // `ui` may be null (no UI pointer contacts, no screen size updates).
  SdlEventFeed(InputState& input, RunUiSystem* ui);

  // The window's size in points (what mouse events use) and its drawable
  // size in pixels (what the renderer and the UI use): they differ on
  // high-density screens.
  void setWindowSize(int pointsWidth, int pointsHeight, int pixelWidth, int pixelHeight);
  void handle(const SDL_Event& e);
  void setDeadZone(float v) { deadZone_ = v < 0 ? 0 : (v > 0.9f ? 0.9f : v); }
  float deadZone() const { return deadZone_; }
  // The key a gamepad button presses (keys::None: none). The D-pad drives
  // the axes and takes no key. False, with nothing changed, for a D-pad or
  // unknown button or a key code outside the key table.
  bool setButtonKey(int button, int keyCode);
  int buttonKey(int button) const;
  // Takes "gamepadDeadZone" and "gamepadButtons" from the input settings; a
  // bad entry is skipped with an error line and leaves its earlier value.
  void applySettings(const nlohmann::json& settings);

 private:
  void controllerAxis(const SDL_ControllerAxisEvent& e);
  void controllerButton(const SDL_ControllerButtonEvent& e);
  void applyAxes();
  // Tells the input layer which buttons press which keys (for hints).
  void publishButtonNames();

  InputState& input_;
  RunUiSystem* ui_;
  float deadZone_ = kDefaultDeadZone;
  float scaleX_ = 1, scaleY_ = 1;
  int pixelW_ = 1280, pixelH_ = 720;
  float stickX_ = 0, stickY_ = 0, leftTrigger_ = 0, rightTrigger_ = 0;
  bool padUp_ = false, padDown_ = false, padLeft_ = false, padRight_ = false;
  bool padHeldHorizontal_ = false, padHeldVertical_ = false;
  std::array<int, SDL_CONTROLLER_BUTTON_MAX> buttonKeys_{};
};

}  // namespace sl

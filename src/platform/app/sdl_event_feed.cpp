/*
 * Translates SDL events into calls on the input layer and, for fingers, on the UI. handle() sorts
 * the events; keys and mouse go straight through, while gamepad axis and D-pad events first update
 * stored state that applyAxes() combines into two named axes. Other gamepad buttons go through the
 * buttonKeys_ table, which the constructor fills and settings may change. setWindowSize() supplies
 * the scales and pixel sizes that mouse and finger positions depend on, so it has to follow the
 * window's size.
 */
#include "platform/app/sdl_event_feed.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/app/run_ui_system.h"
#include "platform/core/log.h"
#include "platform/input/input_state.h"
#include "platform/input/key_codes.h"
#include "platform/input/sdl_keys.h"

namespace sl {

namespace {

int mouseButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;  // side buttons: the input layer has no use for them
  }
}

bool isDpad(int button) {
  return button == SDL_CONTROLLER_BUTTON_DPAD_UP || button == SDL_CONTROLLER_BUTTON_DPAD_DOWN ||
         button == SDL_CONTROLLER_BUTTON_DPAD_LEFT || button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
}

// SDL's range is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it back.
float axisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

SdlEventFeed::SdlEventFeed(InputState& input, RunUiSystem* ui) : input_(input), ui_(ui) {
  buttonKeys_.fill(keys::None);
  // Both defaults can be replaced through setButtonKey(), as they are ordinary entries of the
  // table.
  buttonKeys_[SDL_CONTROLLER_BUTTON_B] = keys::Escape;
  buttonKeys_[SDL_CONTROLLER_BUTTON_START] = keys::Escape;
  publishButtonNames();
}

// Rebuilds the whole map from buttonKeys_, so it must run after every change to the table. Buttons
// sharing a key are joined in one label: with the defaults, Escape reads "START / B", because
// Start is put ahead of SDL's own order.
void SdlEventFeed::publishButtonNames() {
  std::map<int, std::string> names;
  // Start first: the button a player looks for to pause.
  std::vector<int> order{SDL_CONTROLLER_BUTTON_START};
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    if (b != SDL_CONTROLLER_BUTTON_START) order.push_back(b);
  for (int b : order) {
    const int code = buttonKeys_[static_cast<std::size_t>(b)];
    const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
    // SDL returns null for a button it has no name for, so this test must stand before the string
    // is built.
    if (code == keys::None || !n) continue;
    std::string label(n);
    std::transform(label.begin(), label.end(), label.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::string& entry = names[code];
    entry += entry.empty() ? label : " / " + label;
  }
  input_.setGamepadButtonNames(std::move(names));
}

bool SdlEventFeed::setButtonKey(int button, int keyCode) {
  // The range test also turns away SDL's invalid button, -1, which applySettings passes on when a
  // name is unknown. The D-pad is refused because controllerButton() handles it before looking at
  // the table.
  if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX || isDpad(button) || !keys::valid(keyCode)) return false;
  buttonKeys_[static_cast<std::size_t>(button)] = keyCode;
  publishButtonNames();
  return true;
}

void SdlEventFeed::applySettings(const nlohmann::json& j) {
  if (!j.is_object()) return Log::error("settings/input is not a JSON object");
  if (auto it = j.find("gamepadDeadZone"); it != j.end()) {
    // A new dead zone is only stored here; the axes take it into account at the next gamepad axis
    // or D-pad event.
    if (it->is_number()) setDeadZone(it->get<float>());
    else Log::error("settings/input: gamepadDeadZone is not a number; keeping " + std::to_string(deadZone()));
  }
  auto it = j.find("gamepadButtons");
  if (it == j.end()) return;
  if (!it->is_object()) return Log::error("settings/input: gamepadButtons is not an object of button names and key codes");
  // Entries are applied one by one, so a bad one is logged and the others still take effect.
  // Buttons that are not listed keep their present keys.
  for (const auto& [name, code] : it->items()) {
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
    if (!code.is_number_integer() || !setButtonKey(b, code.get<int>()))
      Log::error("settings/input: gamepadButtons \"" + name + "\" is not a gamepad button with a key code; skipped");
  }
}

int SdlEventFeed::buttonKey(int button) const {
  return button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX ? buttonKeys_[static_cast<std::size_t>(button)] : keys::None;
}

void SdlEventFeed::setWindowSize(int pointsW, int pointsH, int pixelW, int pixelH) {
  // At least one pixel is kept, so the UI is not given an empty screen. The scales turn points
  // into pixels: 1280 points over 2560 pixels gives 2. A size of zero points falls back to 1
  // instead of dividing by zero.
  pixelW_ = std::max(pixelW, 1);
  pixelH_ = std::max(pixelH, 1);
  scaleX_ = pointsW > 0 ? static_cast<float>(pixelW_) / static_cast<float>(pointsW) : 1.0f;
  scaleY_ = pointsH > 0 ? static_cast<float>(pixelH_) / static_cast<float>(pointsH) : 1.0f;
  if (ui_) ui_->setScreenSize(pixelW_, pixelH_);
}

void SdlEventFeed::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;  // held keys stay held; repeats are not presses
      const int code = keys::fromSdlKeycode(e.key.keysym.sym);
      if (code == keys::None) break;
      if (e.type == SDL_KEYDOWN) {
        input_.keyDown(code);
        input_.noteDevice(InputDevice::Keyboard);
      } else {
        input_.keyUp(code);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      // Touches also arrive as mouse events; the fingers are handled on their own.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // Scaled to pixels, then flipped to y-up: with 720 pixel rows and a scale of 2, a mouse at y
      // = 90 points becomes 720 - 180 = 540.
      input_.pointerMove(static_cast<float>(e.motion.x) * scaleX_,
                         static_cast<float>(pixelH_) - static_cast<float>(e.motion.y) * scaleY_);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const int b = mouseButton(e.button.button);
      if (b < 0) break;
      // The pointer is moved first so that the press or release lands where this event happened,
      // even if no motion event came before it.
      input_.pointerMove(static_cast<float>(e.button.x) * scaleX_,
                         static_cast<float>(pixelH_) - static_cast<float>(e.button.y) * scaleY_);
      // Not noted as a device: a player at a keyboard clicks the pause button
      // and the panels with the mouse, and the touch buttons stay hidden.
      input_.pointerButton(b, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The device is noted before the UI check, so touch becomes the last device used even when
      // there is no UI to take the contact.
      if (e.type == SDL_FINGERDOWN) input_.noteDevice(InputDevice::Touch);
      if (!ui_) break;
      // SDL gives finger positions as fractions of the window, so they are multiplied by the pixel
      // size: 0.5 across 1280 pixels is 640. The y is not flipped, as the UI's contacts run
      // downward from the top.
      const Vec2 p{e.tfinger.x * static_cast<float>(pixelW_), e.tfinger.y * static_cast<float>(pixelH_)};
      const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) ui_->fingerDown(id, p);
      else if (e.type == SDL_FINGERMOTION) ui_->fingerMove(id, p);
      else ui_->fingerUp(id, p);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: controllerAxis(e.caxis); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: controllerButton(e.cbutton); break;
    default: break;
  }
}

void SdlEventFeed::controllerAxis(const SDL_ControllerAxisEvent& e) {
  const float v = axisValue(e.value);
  switch (e.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: stickX_ = v; break;
    case SDL_CONTROLLER_AXIS_LEFTY: stickY_ = -v; break;  // the stick reads down as positive
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: leftTrigger_ = std::max(v, 0.0f); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: rightTrigger_ = std::max(v, 0.0f); break;
    // Other axes return here and neither mark the gamepad as used nor recompute anything.
    default: return;
  }
  // Small movements inside the dead zone do not take the last-used device away from the keyboard
  // or touch screen. The axes are still recomputed, since this event may be a stick coming to
  // rest.
  if (std::fabs(v) >= deadZone_) input_.noteDevice(InputDevice::Gamepad);
  applyAxes();
}

void SdlEventFeed::controllerButton(const SDL_ControllerButtonEvent& e) {
  const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
  if (down) input_.noteDevice(InputDevice::Gamepad);
  switch (e.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: padUp_ = down; applyAxes(); return;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: padDown_ = down; applyAxes(); return;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: padLeft_ = down; applyAxes(); return;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: padRight_ = down; applyAxes(); return;
    default: break;
  }
  // The gamepad's own keys: the keyboard's rebinding does not move them.
  if (int code = buttonKey(e.button); code != keys::None) {
    if (down) input_.keyDown(code, false);
    else input_.keyUp(code, false);
  }
}

void SdlEventFeed::applyAxes() {
  // Values outside the dead zone are not rescaled: with 0.2, a reading of 0.1 becomes 0 and 0.25
  // stays 0.25.
  auto dead = [this](float v) { return std::fabs(v) < deadZone_ ? 0.0f : v; };
  // Stick and D-pad add up before the clamp: 0.5 with D-pad right is 1.5, held to 1. Opposite
  // inputs can cancel to 0, which counts as rest below.
  const float h = std::clamp(dead(stickX_) + (padRight_ ? 1.0f : 0.0f) - (padLeft_ ? 1.0f : 0.0f), -1.0f, 1.0f);
  const float v = std::clamp(dead(stickY_) + dead(rightTrigger_) - dead(leftTrigger_) + (padUp_ ? 1.0f : 0.0f) -
                                 (padDown_ ? 1.0f : 0.0f),
                             -1.0f, 1.0f);
  // A gamepad at rest gives the axes back to the keyboard.
  if (h != 0) {
    input_.setAxis("Horizontal", h);
    padHeldHorizontal_ = true;
  } else if (padHeldHorizontal_) {
    // The flag makes this happen once, on the change from held to rest. Clearing on every idle
    // event would also wipe an axis value the gamepad had not set.
    input_.clearAxis("Horizontal");
    padHeldHorizontal_ = false;
  }
  if (v != 0) {
    input_.setAxis("Vertical", v);
    padHeldVertical_ = true;
  } else if (padHeldVertical_) {
    input_.clearAxis("Vertical");
    padHeldVertical_ = false;
  }
}

}  // namespace sl

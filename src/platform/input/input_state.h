#pragma once
// The input state of one frame: keys by key code, the pointer and its
// buttons, the named axes, and the touch-input layer whose keys on-screen
// buttons press.
//
// Feeders (the window's event pump, the automation console, on-screen
// buttons) queue events at any time; beginFrame() applies them in order, so
// "pressed this frame" and "released this frame" hold for exactly one frame.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/key_codes.h"

namespace sl {

// The kind of device the player drove with last (the feeders say which). A
// mouse is none of them: it clicks menus and panels beside the keys.
enum class InputDevice : std::uint8_t { Unknown, Touch, Keyboard, Gamepad };

// Pointer position in screen pixels, origin at the bottom-left corner, y up.
struct PointerPosition {
  float x = 0, y = 0;
};

class InputState {
 public:
  static constexpr int kPointerButtons = 3;

  // ---- feeding -------------------------------------------------------
  // A device key; `throughMap` false for keys a gamepad button presses, which
  // the keyboard's rebinding leaves alone (and which rawKeyPressed() does not
  // report).
  void keyDown(int code, bool throughMap = true);
  void keyUp(int code, bool throughMap = true);
  // Down now, up after the next frame: the key is held for one frame (a
  // keyboard key, through the key map).
  void tapKey(int code);
  // The touch-input layer: an on-screen button holds a key while pressed.
  void touchPress(int code);
  void touchRelease(int code);
  void pointerMove(float x, float y);
  void pointerButton(int button, bool down);
  // Sets a named axis to a fixed value until it is set again or cleared
  // (scripted runs and tests). False for an unknown axis name.
  bool setAxis(std::string_view name, float value);
  void clearAxis(std::string_view name);
  // Pointer movement in pixels times this gives the "Mouse X"/"Mouse Y" axes.
  void setMouseAxisScale(float s) { mouseAxisScale_ = s; }
  float mouseAxisScale() const { return mouseAxisScale_; }

  // The device the player used last: feeders call this on a key press, a
  // gamepad button or stick out of its dead zone, and a touch. reset()
  // forgets it.
  void noteDevice(InputDevice d) {
    if (d == InputDevice::Unknown) return;
    lastDevice_ = d;
    ++deviceNotes_;
  }
  InputDevice lastDevice() const { return lastDevice_; }
  // How many times a device was noted: it changes with every key press,
  // gamepad input and touch, even from the same device.
  unsigned deviceNotes() const { return deviceNotes_; }

  // Rebound keys: a key pressed on the device is seen as the code the map
  // gives it (a key the map sends to keys::None is not seen at all); keys
  // not in the map are themselves. Pointer buttons and the touch layer are
  // not mapped. Changing the map lets go of every key held on the device
  // (setting the same map again changes nothing).
  void setKeyMap(std::map<int, int> physicalToCode);
  const std::map<int, int>& keyMap() const { return keyMap_; }
  // What the gamepad calls the button that presses a key ("A", "START /
  // B"), for hints; the gamepad feeder sets them. Empty: no gamepad button
  // presses that key (or no gamepad feeder runs).
  void setGamepadButtonNames(std::map<int, std::string> keyToButtons) { padNames_ = std::move(keyToButtons); }
  std::string gamepadButtonName(int code) const {
    auto it = padNames_.find(code);
    return it == padNames_.end() ? std::string() : it->second;
  }

  // The keyboard key that went down this frame as pressed, before the map
  // (keys::None when none did): for a settings screen that asks for a key.
  int rawKeyPressed() const { return rawPressed_; }

  // Applies what was queued since the previous frame.
  void beginFrame();
  // Forgets every key, button, axis value and queued event, the key map,
  // the gamepad's button names and the last device.
  void reset();

  // ---- keys (keyboard and pointer buttons as keys) ---------------------
  bool key(int code) const;         // held now
  bool keyPressed(int code) const;  // went down this frame
  bool keyReleased(int code) const; // went up this frame
  bool anyKey() const;

  // ---- the touch-input layer: its own keys and the keyboard's together --
  bool touchKey(int code) const;
  bool touchKeyPressed(int code) const;
  bool touchKeyReleased(int code) const;

  // ---- pointer ------------------------------------------------------------
  PointerPosition pointer() const { return pointer_; }
  PointerPosition pointerDelta() const { return delta_; }
  bool button(int b) const;          // held
  bool buttonPressed(int b) const;   // went down this frame
  bool buttonReleased(int b) const;  // went up this frame

  // ---- axes ---------------------------------------------------------------
  // "Horizontal" (right/d +1, left/a -1), "Vertical" (up/w +1, down/s -1),
  // "Mouse X", "Mouse Y" (pointer movement this frame). An unknown name logs
  // an error once and reads 0.
  float axis(std::string_view name) const;
  static bool isAxis(std::string_view name);
  static const std::vector<std::string>& axisNames();

 private:
  enum Source : std::uint8_t { Device = 1, Touch = 2 };
  struct Event {
    enum Kind : std::uint8_t { Key, TouchKey } kind;
    int code;
    bool down;
    int raw = keys::None;  // the device's own code of a key event, before the map
  };
  int mapped(int physical) const;
  // Per-key flags.
  enum : std::uint8_t {
    HeldDevice = 1, HeldTouch = 2,
    PressedDevice = 4, ReleasedDevice = 8,
    PressedAny = 16, ReleasedAny = 32,
  };
  void queue(Event e);
  void apply(const Event& e);
  bool checkCode(int code, const char* what) const;
  std::uint8_t flags(int code) const { return keys::valid(code) ? keys_[static_cast<std::size_t>(code)] : 0; }

  std::array<std::uint8_t, keys::kCount> keys_{};
  std::vector<Event> queued_, afterNextFrame_;
  PointerPosition pointer_, lastFramePointer_, delta_;
  float mouseAxisScale_ = 0.1f;
  std::map<std::string, float, std::less<>> axisOverride_;
  std::map<int, int> keyMap_;
  std::map<int, std::string> padNames_;
  int rawPressed_ = keys::None;
  InputDevice lastDevice_ = InputDevice::Unknown;
  unsigned deviceNotes_ = 0;
  mutable std::set<std::string, std::less<>> unknownAxesLogged_;
};

// The process's input state, read by game code and fed by the platform.
class Input {
 public:
  static InputState& state();
  static bool key(int code) { return state().key(code); }
  static bool keyPressed(int code) { return state().keyPressed(code); }
  static bool keyReleased(int code) { return state().keyReleased(code); }
  static bool touchKey(int code) { return state().touchKey(code); }
  static bool touchKeyPressed(int code) { return state().touchKeyPressed(code); }
  static bool touchKeyReleased(int code) { return state().touchKeyReleased(code); }
  static PointerPosition pointer() { return state().pointer(); }
  static bool button(int b) { return state().button(b); }
  static bool buttonPressed(int b) { return state().buttonPressed(b); }
  static bool buttonReleased(int b) { return state().buttonReleased(b); }
  static float axis(std::string_view name) { return state().axis(name); }
};

}  // namespace sl

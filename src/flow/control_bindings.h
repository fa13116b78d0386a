#pragma once
// The player's controls, shared by the settings (where they are chosen) and
// the play scene (where they drive): a key for each driving action, which
// the player may rebind, and when the on-screen driving buttons show.
//
// A rebinding never changes what the play scene reads: the driving, the
// nitro, the flip-back and the hints keep reading each action's own key
// code, and the input layer's key map makes the rebound key give that code
// (and the action's old key give nothing, unless another action took it
// over). The arrow keys steer and drive as well, whatever is bound; Escape
// (and the gamepad's Start and B) always pauses and goes back; F11 always
// toggles fullscreen. None of those can be bound.
#include <array>
#include <map>
#include <string>

#include "platform/input/input_state.h"

namespace flow::controls {

enum Action { SteerLeft, SteerRight, Gas, Reverse, Brake, Nitro, FlipBack, kActionCount };

struct ActionInfo {
  const char* name;     // in the profile key: "Key" + name
  const char* caption;  // on the settings screen
  int ownKey;           // the code the play scene reads
};
const std::array<ActionInfo, kActionCount>& actions();

// The key of every action, from the profile. A stored value that is not a
// key that can be bound gives the action's own key, with a log line; stored
// keys that clash (two actions on one key) give every action its own key,
// with a log line. The profile is left as it is. (Read when a screen or a
// level starts, not every frame.)
std::array<int, kActionCount> boundKeys();
int boundKey(Action a);

// Why `code` cannot be bound ("ESC is kept for pause"), or empty when it can.
std::string refusal(int code);
bool canBind(int code);
// Binds `code` to `a` and stores it. An action that had that key takes `a`'s
// old one. False, with nothing changed, for a key that cannot be bound or
// when the profile could not be written.
bool bind(Action a, int code);
// Every action back to its own key.
bool resetAll();
// The input layer's key map for the stored bindings.
std::map<int, int> keyMap();
// Installs keyMap() in the process's input state.
void apply();

// When the on-screen driving buttons show.
enum class TouchButtons { Auto = 0, Always = 1, Never = 2 };
// The stored choice; an unknown stored value is Auto, with a log line.
TouchButtons touchButtons();
void setTouchButtons(TouchButtons t);
// Auto: shown unless the player's last input came from the keyboard or a
// gamepad (before any input, and after a touch, shown).
bool showTouchButtons(TouchButtons setting, sl::InputDevice last);

// A key's name for the screens: "SPACE", "N", "LEFT ALT".
std::string keyLabel(int code);

}  // namespace flow::controls

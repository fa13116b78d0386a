/*
 * Keeps one key per driving action in the preferences and turns the set into a key map for the
 * input layer. boundKeys reads and checks what is stored; bind and keyMap both start from its
 * result, and refusal decides which keys are allowed. bind and resetAll change only the
 * preferences, so apply has to run before a new binding reaches the input state. The choice for
 * the touch buttons is stored separately and does not touch the key map.
 */
#include "flow/control_bindings.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

#include "platform/core/log.h"
#include "platform/input/key_codes.h"
#include "platform/prefs/pref_store.h"
#include "profile/profile_keys.h"

namespace flow::controls {

namespace keys = sl::keys;
namespace pk = sl::profile_keys;

const std::array<ActionInfo, kActionCount>& actions() {
  // The entries must stand in the order of the Action enum, which indexes them.
  static const std::array<ActionInfo, kActionCount> a{{
      {"SteerLeft", "STEER LEFT", keys::letter('a')},
      {"SteerRight", "STEER RIGHT", keys::D},
      {"Gas", "GAS", keys::W},
      {"Reverse", "REVERSE", keys::S},
      {"Brake", "BRAKE", keys::Space},
      {"Nitro", "NITRO", keys::N},
      {"FlipBack", "FLIP BACK", keys::letter('r')},
  }};
  return a;
}

namespace {

// Built from the action's name, not its number: reordering the actions keeps stored bindings,
// while renaming one loses its binding.
std::string prefKey(int a) { return std::string(pk::KeyBinding) + actions()[static_cast<std::size_t>(a)].name; }


}  // namespace

std::string refusal(int code) {
  if (!keys::valid(code) || code == keys::None) return "not a key";
  if (code >= keys::Mouse0 && code <= keys::Mouse6) return "a mouse button cannot be bound";
  if (code == keys::Escape) return "ESC is kept for pause and back";
  // Counts on the function keys having consecutive codes, as the arrow test below does for the
  // arrows.
  if (code == keys::F1 + 10) return "F11 is kept for fullscreen";
  if (code >= keys::UpArrow && code <= keys::LeftArrow) return keyLabel(code) + " always drives";
  return {};
}

bool canBind(int code) { return refusal(code).empty(); }

std::array<int, kActionCount> boundKeys() {
  std::array<int, kActionCount> k{};
  for (int a = 0; a < kActionCount; ++a) {
    const int own = actions()[static_cast<std::size_t>(a)].ownKey;
    const int stored = sl::Prefs::getInt(prefKey(a), own);
    if (canBind(stored)) {
      k[static_cast<std::size_t>(a)] = stored;
    } else {
      k[static_cast<std::size_t>(a)] = own;
      sl::Log::error("controls: stored key " + std::to_string(stored) + " of " + prefKey(a) + " cannot be bound (" +
              refusal(stored) + "); using " + keyLabel(own));
    }
  }
  // Checked after the replacements above, which can cause a clash themselves: if Gas falls back to
  // W while Brake is stored as W, both hold W.
  std::set<int> seen;
  for (int code : k)
    if (!seen.insert(code).second) {
      sl::Log::error("controls: stored keys give " + keyLabel(code) + " to two actions; using the default keys");
      // Every action is reset, not just the two that clash, because one action's own key might be
      // held by a third.
      for (int a = 0; a < kActionCount; ++a) k[static_cast<std::size_t>(a)] = actions()[static_cast<std::size_t>(a)].ownKey;
      break;
    }
  return k;
}

int boundKey(Action a) { return boundKeys()[static_cast<std::size_t>(a)]; }

bool bind(Action a, int code) {
  if (a < 0 || a >= kActionCount || !canBind(code)) return false;
  // This set has no duplicates, so at most one other action holds the new key, and swapping keeps
  // it that way. With the default keys, binding Gas to N stores N for Gas and W for Nitro.
  const std::array<int, kActionCount> now = boundKeys();
  const int old = now[static_cast<std::size_t>(a)];
  // Stored whole: every action's key, so the profile never holds a clash.
  return sl::Prefs::transaction([&] {
    bool ok = true;
    for (int other = 0; other < kActionCount; ++other) {
      int key = now[static_cast<std::size_t>(other)];
      if (other == a) key = code;
      else if (key == code) key = old;
      // The write stands left of the &&, so the remaining keys are still written after one fails,
      // and the failure is remembered.
      ok = sl::Prefs::setInt(prefKey(other), key) && ok;
    }
    return ok;
  });
}

bool resetAll() {
  return sl::Prefs::transaction([] {
    bool ok = true;
    for (int a = 0; a < kActionCount; ++a)
      ok = sl::Prefs::setInt(prefKey(a), actions()[static_cast<std::size_t>(a)].ownKey) && ok;
    return ok;
  });
}

std::map<int, int> keyMap() {
  const std::array<int, kActionCount> k = boundKeys();
  // Used to tell whether an own key has been taken over. Moving Nitro from N to M maps M to N and
  // N to None; swapping Gas and Nitro maps N to W and W to N, with no None.
  const std::set<int> bound(k.begin(), k.end());
  std::map<int, int> map;
  for (int a = 0; a < kActionCount; ++a) {
    const int own = actions()[static_cast<std::size_t>(a)].ownKey, key = k[static_cast<std::size_t>(a)];
    if (key != own) map[key] = own;
    // An own key that no action is bound to any more gives nothing.
    if (!bound.count(own)) map[own] = keys::None;
  }
  return map;
}

// Hands over a complete map built from the stored keys, so call it again after bind or resetAll.
void apply() { sl::Input::state().setKeyMap(keyMap()); }

TouchButtons touchButtons() {
  const int v = sl::Prefs::getInt(pk::TouchControls, 0);
  switch (v) {
    case 0: return TouchButtons::Auto;
    case 1: return TouchButtons::Always;
    case 2: return TouchButtons::Never;
    default:
      sl::Log::error("controls: stored " + std::string(pk::TouchControls) + " " + std::to_string(v) +
              " is not 0, 1 or 2; the touch buttons show with touch input");
      return TouchButtons::Auto;
  }
}

// Stores the enum's number, which touchButtons reads back, so the values must stay 0, 1 and 2.
void setTouchButtons(TouchButtons t) { sl::Prefs::setInt(pk::TouchControls, static_cast<int>(t)); }

bool showTouchButtons(TouchButtons setting, sl::InputDevice last) {
  switch (setting) {
    case TouchButtons::Always: return true;
    case TouchButtons::Never: return false;
    case TouchButtons::Auto: break;
  }
  // Tested by exclusion, so any other device value shows the buttons.
  return last != sl::InputDevice::Keyboard && last != sl::InputDevice::Gamepad;
}

std::string keyLabel(int code) {
  std::string n(keys::name(code));
  // A code without a name still gets a label, such as KEY 300.
  if (n.empty()) n = "KEY " + std::to_string(code);
  // The unsigned char matters: toupper is undefined for negative values other than EOF, which a
  // plain char can hold.
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return n;
}

}  // namespace flow::controls

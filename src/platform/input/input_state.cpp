/*
 * Gathers key, touch and pointer input and turns it into per-frame state. Key events wait in a
 * queue until beginFrame applies them in order, so the key queries give the same answers
 * throughout a frame. Device and touch holds are separate bits for each key code: the key queries
 * look at the device alone, the touchKey ones at both. The key map is applied when an event is
 * queued, not when it is applied. Axes are worked out on request from held keys and pointer
 * movement, unless a set value overrides them.
 */
#include "platform/input/input_state.h"

#include <algorithm>

#include "platform/core/log.h"

namespace sl {
namespace {

const std::vector<std::string> kAxes = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};

}  // namespace

bool InputState::checkCode(int code, const char* what) const {
  if (keys::valid(code)) return true;
  Log::error(std::string("input: ") + what + " of key code " + std::to_string(code) + " ignored (not a key code)");
  return false;
}

void InputState::queue(Event e) {
  if (checkCode(e.code, e.down ? "press" : "release")) queued_.push_back(e);
}

int InputState::mapped(int physical) const {
  auto it = keyMap_.find(physical);
  return it == keyMap_.end() ? physical : it->second;
}

// A keyboard key carries its own code as `raw`; a gamepad button's key has
// none, so a screen that asks for a keyboard key does not take a button.
void InputState::keyDown(int code, bool throughMap) {
  if (!checkCode(code, "press")) return;
  queued_.push_back({Event::Key, throughMap ? mapped(code) : code, true, throughMap ? code : keys::None});
}
void InputState::keyUp(int code, bool throughMap) {
  if (!checkCode(code, "release")) return;
  queued_.push_back({Event::Key, throughMap ? mapped(code) : code, false, throughMap ? code : keys::None});
}

void InputState::setKeyMap(std::map<int, int> physicalToCode) {
  for (auto it = physicalToCode.begin(); it != physicalToCode.end();) {
    // None is allowed as a target: it takes the key away, since apply drops events with that code.
    if (!keys::valid(it->first) || (!keys::valid(it->second) && it->second != keys::None)) {
      Log::error("input: key map entry " + std::to_string(it->first) + " -> " + std::to_string(it->second) +
                 " ignored (not a key code)");
      it = physicalToCode.erase(it);
    } else {
      ++it;
    }
  }
  if (physicalToCode == keyMap_) return;  // the same map: held keys stay held
  // Keys held now were seen through the old map: let go of them, so none
  // stays held under a code its key no longer gives.
  for (int code = 0; code < keys::kCount; ++code)
    if (keys_[static_cast<std::size_t>(code)] & HeldDevice) queued_.push_back({Event::Key, code, false, code});
  // These codes have already been through the map, so the releases are queued without mapping them
  // again.
  keyMap_ = std::move(physicalToCode);
}
void InputState::touchPress(int code) { queue({Event::TouchKey, code, true}); }
void InputState::touchRelease(int code) { queue({Event::TouchKey, code, false}); }

void InputState::tapKey(int code) {
  if (!checkCode(code, "tap")) return;
  queued_.push_back({Event::Key, mapped(code), true, code});
  // The release is held back one frame: the next beginFrame applies the press and moves this to
  // the queue, and the one after applies it. The key is therefore seen as held for a frame.
  afterNextFrame_.push_back({Event::Key, mapped(code), false, code});
}

void InputState::pointerMove(float x, float y) { pointer_ = {x, y}; }

void InputState::pointerButton(int button, bool down) {
  if (button < 0 || button > keys::Mouse6 - keys::Mouse0) {
    Log::error("input: pointer button " + std::to_string(button) + " ignored");
    return;
  }
  // Mouse buttons go in under their own codes, without passing through the key map.
  queued_.push_back({Event::Key, keys::Mouse0 + button, down});
}

void InputState::apply(const Event& e) {
  // Recorded before the check below, so a key mapped to None still reports its raw press. With
  // several presses in a frame, the last one stays.
  if (e.kind == Event::Key && e.down && e.raw != keys::None) rawPressed_ = e.raw;
  if (!keys::valid(e.code) || e.code == keys::None) return;  // a key the map takes away
  std::uint8_t& f = keys_[static_cast<std::size_t>(e.code)];
  const std::uint8_t mine = e.kind == Event::Key ? HeldDevice : HeldTouch;
  const std::uint8_t other = e.kind == Event::Key ? HeldTouch : HeldDevice;
  if (e.down) {
    // A repeated press of a key already held by the same source makes no new press edge.
    if (f & mine) return;
    // The combined edge marks the first source to take hold. If touch already holds the key, a
    // device press sets PressedDevice but not PressedAny.
    if (!(f & other)) f |= PressedAny;
    if (e.kind == Event::Key) f |= PressedDevice;
    f |= mine;
  } else {
    if (!(f & mine)) return;
    f &= static_cast<std::uint8_t>(~mine);
    // Likewise the combined release comes only when the last source lets go.
    if (!(f & other)) f |= ReleasedAny;
    if (e.kind == Event::Key) f |= ReleasedDevice;
  }
}

void InputState::beginFrame() {
  // Press and release edges last one frame; only the holds carry over.
  for (auto& f : keys_) f &= HeldDevice | HeldTouch;
  rawPressed_ = keys::None;
  std::vector<Event> now;
  now.swap(queued_);
  // queued_ is empty after the first swap, so this moves the delayed releases into it for the next
  // frame and leaves afterNextFrame_ empty.
  queued_.swap(afterNextFrame_);
  // A press and release queued for the same frame leave the key not held but both edges set, so a
  // quick tap is not lost.
  for (const Event& e : now) apply(e);
  delta_ = {pointer_.x - lastFramePointer_.x, pointer_.y - lastFramePointer_.y};
  lastFramePointer_ = pointer_;
}

// The mouse axis scale and the record of logged axis names are left as they are.
void InputState::reset() {
  keys_.fill(0);
  queued_.clear();
  afterNextFrame_.clear();
  pointer_ = lastFramePointer_ = delta_ = {};
  axisOverride_.clear();
  keyMap_.clear();
  padNames_.clear();
  rawPressed_ = keys::None;
  lastDevice_ = InputDevice::Unknown;
}

bool InputState::key(int code) const { return flags(code) & HeldDevice; }
bool InputState::keyPressed(int code) const { return flags(code) & PressedDevice; }
bool InputState::keyReleased(int code) const { return flags(code) & ReleasedDevice; }
bool InputState::anyKey() const {
  return std::any_of(keys_.begin(), keys_.end(), [](std::uint8_t f) { return f & HeldDevice; });
}

bool InputState::touchKey(int code) const { return flags(code) & (HeldDevice | HeldTouch); }
bool InputState::touchKeyPressed(int code) const { return flags(code) & PressedAny; }
bool InputState::touchKeyReleased(int code) const { return flags(code) & ReleasedAny; }

// Without the lower bound, a negative button would read the key codes before Mouse0.
bool InputState::button(int b) const { return b >= 0 && key(keys::Mouse0 + b); }
bool InputState::buttonPressed(int b) const { return b >= 0 && keyPressed(keys::Mouse0 + b); }
bool InputState::buttonReleased(int b) const { return b >= 0 && keyReleased(keys::Mouse0 + b); }

bool InputState::isAxis(std::string_view name) {
  return std::find(kAxes.begin(), kAxes.end(), name) != kAxes.end();
}
const std::vector<std::string>& InputState::axisNames() { return kAxes; }

bool InputState::setAxis(std::string_view name, float value) {
  if (!isAxis(name)) return false;
  // Only the two direction axes are limited; mouse axes are movements and may exceed 1.
  if (name == "Horizontal" || name == "Vertical") value = std::clamp(value, -1.0f, 1.0f);
  axisOverride_.insert_or_assign(std::string(name), value);
  return true;
}

void InputState::clearAxis(std::string_view name) {
  if (auto it = axisOverride_.find(name); it != axisOverride_.end()) axisOverride_.erase(it);
}

float InputState::axis(std::string_view name) const {
  // A set value wins over keys and pointer until clearAxis or reset removes it.
  if (auto it = axisOverride_.find(name); it != axisOverride_.end()) return it->second;
  auto pair = [&](int plus1, int plus2, int minus1, int minus2) {
    float v = 0;
    // Two keys for the same side still give 1, and opposite sides held together cancel to 0.
    if (key(plus1) || key(plus2)) v += 1;
    if (key(minus1) || key(minus2)) v -= 1;
    return v;
  };
  if (name == "Horizontal") return pair(keys::RightArrow, keys::D, keys::LeftArrow, keys::letter('a'));
  if (name == "Vertical") return pair(keys::UpArrow, keys::W, keys::DownArrow, keys::S);
  if (name == "Mouse X") return delta_.x * mouseAxisScale_;
  if (name == "Mouse Y") return delta_.y * mouseAxisScale_;
  // insert reports true only for a new name, so an axis asked for in each frame is logged once.
  if (unknownAxesLogged_.insert(std::string(name)).second)
    Log::error("input: no axis named \"" + std::string(name) + "\"");
  return 0;
}

InputState& Input::state() {
  static InputState s;
  return s;
}

}  // namespace sl

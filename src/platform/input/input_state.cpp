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

void InputState::keyDown(int code) { queue({Event::Key, code, true}); }
void InputState::keyUp(int code) { queue({Event::Key, code, false}); }
void InputState::touchPress(int code) { queue({Event::TouchKey, code, true}); }
void InputState::touchRelease(int code) { queue({Event::TouchKey, code, false}); }

void InputState::tapKey(int code) {
  if (!checkCode(code, "tap")) return;
  queued_.push_back({Event::Key, code, true});
  afterNextFrame_.push_back({Event::Key, code, false});
}

void InputState::pointerMove(float x, float y) { pointer_ = {x, y}; }

void InputState::pointerButton(int button, bool down) {
  if (button < 0 || button > keys::Mouse6 - keys::Mouse0) {
    Log::error("input: pointer button " + std::to_string(button) + " ignored");
    return;
  }
  queued_.push_back({Event::Key, keys::Mouse0 + button, down});
}

void InputState::apply(const Event& e) {
  std::uint8_t& f = keys_[static_cast<std::size_t>(e.code)];
  const std::uint8_t mine = e.kind == Event::Key ? HeldDevice : HeldTouch;
  const std::uint8_t other = e.kind == Event::Key ? HeldTouch : HeldDevice;
  if (e.down) {
    if (f & mine) return;
    if (!(f & other)) f |= PressedAny;
    if (e.kind == Event::Key) f |= PressedDevice;
    f |= mine;
  } else {
    if (!(f & mine)) return;
    f &= static_cast<std::uint8_t>(~mine);
    if (!(f & other)) f |= ReleasedAny;
    if (e.kind == Event::Key) f |= ReleasedDevice;
  }
}

void InputState::beginFrame() {
  for (auto& f : keys_) f &= HeldDevice | HeldTouch;
  std::vector<Event> now;
  now.swap(queued_);
  queued_.swap(afterNextFrame_);
  for (const Event& e : now) apply(e);
  delta_ = {pointer_.x - lastFramePointer_.x, pointer_.y - lastFramePointer_.y};
  lastFramePointer_ = pointer_;
}

void InputState::reset() {
  keys_.fill(0);
  queued_.clear();
  afterNextFrame_.clear();
  pointer_ = lastFramePointer_ = delta_ = {};
  axisOverride_.clear();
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

bool InputState::button(int b) const { return b >= 0 && key(keys::Mouse0 + b); }
bool InputState::buttonPressed(int b) const { return b >= 0 && keyPressed(keys::Mouse0 + b); }
bool InputState::buttonReleased(int b) const { return b >= 0 && keyReleased(keys::Mouse0 + b); }

bool InputState::isAxis(std::string_view name) {
  return std::find(kAxes.begin(), kAxes.end(), name) != kAxes.end();
}
const std::vector<std::string>& InputState::axisNames() { return kAxes; }

bool InputState::setAxis(std::string_view name, float value) {
  if (!isAxis(name)) return false;
  if (name == "Horizontal" || name == "Vertical") value = std::clamp(value, -1.0f, 1.0f);
  axisOverride_.insert_or_assign(std::string(name), value);
  return true;
}

void InputState::clearAxis(std::string_view name) {
  if (auto it = axisOverride_.find(name); it != axisOverride_.end()) axisOverride_.erase(it);
}

float InputState::axis(std::string_view name) const {
  if (auto it = axisOverride_.find(name); it != axisOverride_.end()) return it->second;
  auto pair = [&](int plus1, int plus2, int minus1, int minus2) {
    float v = 0;
    if (key(plus1) || key(plus2)) v += 1;
    if (key(minus1) || key(minus2)) v -= 1;
    return v;
  };
  if (name == "Horizontal") return pair(keys::RightArrow, keys::D, keys::LeftArrow, keys::letter('a'));
  if (name == "Vertical") return pair(keys::UpArrow, keys::W, keys::DownArrow, keys::S);
  if (name == "Mouse X") return delta_.x * mouseAxisScale_;
  if (name == "Mouse Y") return delta_.y * mouseAxisScale_;
  if (unknownAxesLogged_.insert(std::string(name)).second)
    Log::error("input: no axis named \"" + std::string(name) + "\"");
  return 0;
}

InputState& Input::state() {
  static InputState s;
  return s;
}

}  // namespace sl

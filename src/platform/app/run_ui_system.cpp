#include "platform/app/run_ui_system.h"

#include "platform/input/input_state.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"

namespace sl {

RunUiSystem::RunUiSystem(Engine& engine, InputState& input, RenderSystem* render)
    : ui::UiSystem(engine), engine_(engine), input_(input), render_(render) {}

void RunUiSystem::fingerDown(std::int64_t finger, Vec2 position) {
  Finger& f = fingers_[finger];
  if (f.contact == 0 || f.lifted) f = Finger{nextContact_++, position, false, false};
  f.position = position;
}

void RunUiSystem::fingerMove(std::int64_t finger, Vec2 position) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) it->second.position = position;
}

void RunUiSystem::fingerUp(std::int64_t finger, Vec2 position) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) {
    it->second.position = position;
    it->second.lifted = true;
  }
}

ui::PointerState RunUiSystem::collectPointer() {
  ui::PointerState s;
  // The input layer's pointer is y-up from the bottom-left corner; the UI's
  // is y-down from the top-left. A press and release within one frame still
  // reads as down for this frame (and up in the next one).
  const PointerPosition p = input_.pointer();
  s.contacts.push_back({0, Vec2{p.x, screenSize().y - p.y}, input_.button(0) || input_.buttonPressed(0)});
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    Finger& f = it->second;
    if (f.lifted && f.delivered) {
      s.contacts.push_back({f.contact, f.position, false});
      it = fingers_.erase(it);  // released now; gone from the next frame
      continue;
    }
    s.contacts.push_back({f.contact, f.position, true});
    f.delivered = true;
    ++it;
  }
  s.backPressed = input_.keyPressed(keys::Escape);
  return s;
}

void RunUiSystem::beginFrame() {
  setPointer(collectPointer());
  ui::UiSystem::beginFrame();
}

void RunUiSystem::render() {
  if (!painter() || !render_ || render_->drawingThisFrame()) {
    ui::UiSystem::render();
    return;
  }
  refreshLooks();
}

}  // namespace sl

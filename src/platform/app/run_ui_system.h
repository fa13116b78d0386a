#pragma once
// The UI as a run plays it: every frame its pointer comes from the input
// layer (the mouse, or the console's `pointer`, as pointer contact 0) and from
// the fingers on a touch screen (one contact each), and Escape going down is
// the UI's back. In headless runs it draws only the frames the renderer draws
// (those a screenshot asks for); the controls' looks follow their state in
// every frame all the same.
//
// Add it to the engine after the input system and after the render system.
#include <cstdint>
#include <map>

#include "platform/core/math.h"
#include "platform/ui/ui_system.h"

namespace sl {

class InputState;
class RenderSystem;

class RunUiSystem : public ui::UiSystem {
 public:
  // `render` (may be null) says which frames are drawn.
  RunUiSystem(Engine& engine, InputState& input, RenderSystem* render);

  // Fingers, in window pixels from the top-left corner. A finger that goes
  // down and up between two frames is still down for one frame, so a quick
  // tap clicks.
  void fingerDown(std::int64_t finger, Vec2 position);
  void fingerMove(std::int64_t finger, Vec2 position);
  void fingerUp(std::int64_t finger, Vec2 position);
  std::size_t fingers() const { return fingers_.size(); }

  // The pointer state for this frame from the input layer and the fingers.
  ui::PointerState collectPointer();

  void beginFrame() override;
  void render() override;

 private:
  struct Finger {
    int contact = 0;
    Vec2 position;
    bool delivered = false;  // its down state reached the UI once
    bool lifted = false;
  };

  Engine& engine_;
  InputState& input_;
  RenderSystem* render_;
  std::map<std::int64_t, Finger> fingers_;
  int nextContact_ = 1;
};

}  // namespace sl

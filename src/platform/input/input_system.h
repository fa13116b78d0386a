#pragma once
// The input system: at the start of each frame it applies the input events
// queued since the previous frame, so game code sees this frame's keys.
#include "platform/core/engine.h"
#include "platform/input/input_state.h"

namespace sl {

class InputSystem : public System {
 public:
  explicit InputSystem(InputState& state = Input::state()) : state_(state) {}
  void beginFrame() override { state_.beginFrame(); }
  InputState& state() { return state_; }

 private:
  InputState& state_;
};

}  // namespace sl

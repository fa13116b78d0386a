#pragma once
// MenuAutoplay: when the run was started with --autoplay, clicks through the
// menu the way a player would: the main menu's play button, the showroom's
// play button (the vehicle on show, vehicle 0 when the menu opens), the first
// mode button that is open, the newest unlocked level and the level play
// button. Each click waits until its button is shown and can be pressed,
// until no blocking overlay (the short loading overlay, a message) is shown,
// and then `delay` seconds of real time more, so a watcher can follow it.
// A mode that enters play at once (the free mode) ends the walk there.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace sl {
class Object;
}

namespace menus {

class MenuAutoplay : public sl::Behaviour {
 public:
  // Set once by the executable from the command line; off in every other run.
  static inline bool enabled = false;

  float delay = 0.6f;        // real seconds between a button becoming ready and its click
  float giveUpAfter = 20.f;  // real seconds a step waits for its button before it gives up
  sl::Ref<sl::Object> playButton;                 // the main menu's play button
  sl::Ref<sl::Object> vehiclePlayButton;          // the showroom's play button
  std::vector<sl::Ref<sl::Object>> modeButtons;   // tried in order: the first open one is clicked
  std::vector<sl::Ref<sl::Object>> levelButtons;  // the last open one is the newest unlocked level
  sl::Ref<sl::Object> levelPlayButton;
  std::vector<sl::Ref<sl::Object>> blockers;      // while any of these is shown, no click happens

  enum class Step { PressPlay, PickVehicle, PickMode, PickLevel, PressLevelPlay, Done };
  Step step() const { return step_; }

  void onFrame() override;
  static void describe(sl::TypeBuilder<MenuAutoplay>& t);

 private:
  // The button this step clicks, or nullptr while none is ready.
  sl::Object* target() const;
  void finish(const std::string& why);

  Step step_ = Step::PressPlay;
  float readyFor_ = 0;  // real seconds the current target has been ready
  float waited_ = 0;    // real seconds spent in the current step
};

// Turns the menu walk on or off for the run (the command line's --autoplay).
void setAutoplay(bool on);

}  // namespace menus

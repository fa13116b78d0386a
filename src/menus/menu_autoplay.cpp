/*
 * Walks the menu as a small state machine driven by onFrame. Each frame target() looks up the
 * button for the current step, two timers decide whether to wait, click or give up, and a
 * successful click moves on to the next step. Any failure, timeout or pending scene switch ends in
 * Done, after which onFrame returns at once.
 */
#include "menus/menu_autoplay.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/click.h"
#include "platform/ui/selectable.h"

namespace menus {

namespace {

// Asks for the state in the hierarchy, so an object under a hidden parent does not count as shown.
bool shown(const sl::Ref<sl::Object>& r) {
  sl::Object* o = r.get();
  return o && o->activeInHierarchy();
}

// Shown and pressable, as a player's click needs it.
bool ready(const sl::Ref<sl::Object>& r) {
  if (!shown(r)) return false;
  auto* control = r.get()->getComponent<sl::ui::Selectable>();
  return control && control->isInteractable();
}

const char* stepName(MenuAutoplay::Step s) {
  switch (s) {
    case MenuAutoplay::Step::PressPlay: return "the main menu's play button";
    case MenuAutoplay::Step::PickVehicle: return "the showroom's play button";
    case MenuAutoplay::Step::PickMode: return "an open mode";
    case MenuAutoplay::Step::PickLevel: return "an unlocked level";
    case MenuAutoplay::Step::PressLevelPlay: return "the level play button";
    case MenuAutoplay::Step::Done: break;
  }
  return "nothing";
}

}  // namespace

// Blockers are checked before the step, so one visible overlay holds back every button.
sl::Object* MenuAutoplay::target() const {
  for (const auto& b : blockers)
    if (shown(b)) return nullptr;
  switch (step_) {
    case Step::PressPlay: return ready(playButton) ? playButton.get() : nullptr;
    case Step::PickVehicle: return ready(vehiclePlayButton) ? vehiclePlayButton.get() : nullptr;
    case Step::PickMode:
      for (const auto& m : modeButtons)
        if (ready(m)) return m.get();
      return nullptr;
    case Step::PickLevel:
      // Only unlocked levels can be pressed; the last of them is the newest.
      for (auto it = levelButtons.rbegin(); it != levelButtons.rend(); ++it)
        if (ready(*it)) return it->get();
      return nullptr;
    case Step::PressLevelPlay: return ready(levelPlayButton) ? levelPlayButton.get() : nullptr;
    case Step::Done: break;
  }
  return nullptr;
}

// An empty reason ends the walk silently, for callers that have already logged an error.
void MenuAutoplay::finish(const std::string& why) {
  step_ = Step::Done;
  if (!why.empty()) sl::Log::info("MenuAutoplay: " + why);
}

void MenuAutoplay::onFrame() {
  if (!enabled || step_ == Step::Done) return;
  // Checked before the timers, so a scene switch started elsewhere ends the walk instead of
  // counting as a timeout.
  if (sl::engine().sceneSwitchPending()) {
    finish("play is loading");
    return;
  }
  // Unscaled time keeps the walk going when game time is slowed or paused.
  const float dt = sl::engine().time().unscaledDelta;
  waited_ += dt;
  sl::Object* button = target();
  if (!button) {
    // Readiness must be unbroken: a button that vanishes or is covered starts its delay over.
    readyFor_ = 0;
    // Tested only while no button is ready, so a button that appears late still gets its full
    // delay.
    if (waited_ > giveUpAfter) {
      sl::Log::error(std::string("MenuAutoplay: gave up waiting for ") + stepName(step_));
      finish({});
    }
    return;
  }
  // With a delay of 0.6 and frames of 0.25 s, the sum goes 0.25, 0.5, 0.75 and the click falls on
  // the third frame.
  readyFor_ += dt;
  if (readyFor_ < delay) return;

  // Taken before the click, whose handlers may change the scene; the log line below still needs
  // it.
  const std::string path = button->path();
  const sl::ui::ClickResult r = sl::ui::clickObject(button, path);
  if (!r.ok) {
    sl::Log::error("MenuAutoplay: " + r.error);
    finish({});
    return;
  }
  sl::Log::info("MenuAutoplay: clicked " + path);
  // Relies on the order of the Step values: PressLevelPlay plus one is Done.
  step_ = static_cast<Step>(static_cast<int>(step_) + 1);
  readyFor_ = 0;
  waited_ = 0;
  // A mode that loads play at once ends here with the step at PickLevel, before any level is
  // looked for.
  if (step_ == Step::Done || sl::engine().sceneSwitchPending()) finish("play is loading");
}

void MenuAutoplay::describe(sl::TypeBuilder<MenuAutoplay>& t) {
  t.field("delay", &MenuAutoplay::delay)
      .field("giveUpAfter", &MenuAutoplay::giveUpAfter)
      .field("playButton", &MenuAutoplay::playButton)
      .field("vehiclePlayButton", &MenuAutoplay::vehiclePlayButton)
      .field("modeButtons", &MenuAutoplay::modeButtons)
      .field("levelButtons", &MenuAutoplay::levelButtons)
      .field("levelPlayButton", &MenuAutoplay::levelPlayButton)
      .field("blockers", &MenuAutoplay::blockers);
}

void setAutoplay(bool on) { MenuAutoplay::enabled = on; }

}  // namespace menus

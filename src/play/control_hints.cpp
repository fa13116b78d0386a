/*
 * Decides when the on-screen touch buttons are visible, and fills and hides the control hints.
 * TouchButtonsSwitch reads the setting once on enable, then judges again every frame from the last
 * input device and from presses on the hidden buttons. ControlHints writes its two texts on
 * enable, using keyHintText and padHintText, and afterwards only ever hides its own object.
 */
#include "play/control_hints.h"

#include <array>

#include "flow/control_bindings.h"
#include "platform/input/key_codes.h"
#include "play/game_controller.h"
#include "play/platform_port.h"
#include "play/progress.h"
#include "play/registries.h"

namespace controls = flow::controls;

// ---- TouchButtonsSwitch ---------------------------------------------------------

void TouchButtonsSwitch::onEnable() {
  // The choice is made in the menus' settings: read once per level.
  setting = static_cast<int>(controls::touchButtons());
  // Forced, because the buttons' real state may differ from the shown flag when the level starts.
  apply(true);
}
void TouchButtonsSwitch::onFrame() { apply(false); }

void TouchButtonsSwitch::apply(bool force) {
  play::Platform& p = play::platform();
  const auto choice = static_cast<controls::TouchButtons>(setting);
  const unsigned notes = p.inputDeviceNotes();
  // A mouse press where the hidden buttons sit brings them back, until the
  // next key, gamepad input or touch decides again.
  if (!shown && choice == controls::TouchButtons::Auto)
    for (auto& o : touchButtons) {
      sl::Object* b = o.get();
      const bool placed = b && (!b->parent() || b->parent()->activeInHierarchy());  // not under a hidden gauge
      if (placed && p.pointerPressedOn(*b)) {
        pointerShown_ = true;
        // Remembers the input notes at the moment of the press; any later change of that value
        // ends the exception.
        pointerNotes_ = notes;
      }
    }
  // Tests for a difference and not for a larger value, so a wrap of the unsigned number does no
  // harm.
  if (pointerShown_ && notes != pointerNotes_) pointerShown_ = false;
  const bool show = controls::showTouchButtons(choice, p.lastInputDevice()) || pointerShown_;
  // Without this return every button would be set again on every frame.
  if (show == shown && !force) return;
  shown = show;
  for (auto& o : touchButtons) play::setShown(o.get(), show);
}

void TouchButtonsSwitch::describe(sl::TypeBuilder<TouchButtonsSwitch>& t) {
  t.field("touchButtons", &TouchButtonsSwitch::touchButtons)
      .field("shown", &TouchButtonsSwitch::shown)
      .field("setting", &TouchButtonsSwitch::setting);
}

// ---- ControlHints -----------------------------------------------------------------

namespace play {

std::string keyHintText() {
  // Indexed by the Action values, so a rebound key shows up here. The arrows and ESC in the text
  // are fixed.
  const std::array<int, controls::kActionCount> k = controls::boundKeys();
  auto key = [&](controls::Action a) { return controls::keyLabel(k[static_cast<std::size_t>(a)]); };
  return "STEER " + key(controls::SteerLeft) + " " + key(controls::SteerRight) + " or \u2190 \u2192   GAS " +
         key(controls::Gas) + " or \u2191   REVERSE " + key(controls::Reverse) + " or \u2193   BRAKE " +
         key(controls::Brake) + "\nNITRO " + key(controls::Nitro) + "   FLIP " + key(controls::FlipBack) +
         "   PAUSE ESC";
}

std::string padHintText() {
  Platform& p = platform();
  const std::string pause = p.gamepadButtonName(sl::keys::Escape);
  // No gamepad buttons known: no gamepad is read in this run.
  if (pause.empty()) return {};
  std::string text = "GAMEPAD  STEER stick or D-pad   GAS RT   REVERSE LT";
  // The buttons the input settings give the driving keys, by the keys' own codes.
  for (controls::Action a : {controls::Brake, controls::Nitro, controls::FlipBack}) {
    const controls::ActionInfo& info = controls::actions()[a];
    // Looks the button up by ownKey and not by the bound key that keyHintText shows. An action
    // without a named button is left out of the line.
    const std::string b = p.gamepadButtonName(info.ownKey);
    if (!b.empty()) text += std::string("   ") + (a == controls::FlipBack ? "FLIP" : info.caption) + " " + b;
  }
  return text + "   PAUSE " + pause;
}

}  // namespace play

void ControlHints::onEnable() {
  if (sl::ui::Text* t = keysText.get()) t->setText(play::keyHintText());
  if (sl::ui::Text* t = padText.get()) t->setText(play::padHintText());
  // Environment 0 with level 0 is the first level; on any other the hints go away as soon as they
  // are enabled.
  if (firstLevelOnly && !(play::progress::selectedEnvironment() == 0 && play::progress::selectedLevel() == 0))
    object().setActive(false);
}

void ControlHints::onFrame() {
  if (hideWhenPaused) {
    UiObjectsContainer* ui = UiObjectsContainer::Instance();
    if (ui && ui->pausePanel && ui->pausePanel->activeInHierarchy()) {
      // Hides the hints for good and not just for the pause, since nothing here turns them on
      // again.
      object().setActive(false);
      return;
    }
  }
  // Zero or less means no time limit, so only the pause can hide the hints from here on.
  if (showFor <= 0) return;
  GameController* game = GameController::Instance();
  // A negative raceStartTime means the race has not begun, so waiting at the start does not use up
  // the time.
  if (game && game->raceStartTime >= 0 && game->raceTime() > showFor) object().setActive(false);
}

void ControlHints::describe(sl::TypeBuilder<ControlHints>& t) {
  t.field("keysText", &ControlHints::keysText)
      .field("padText", &ControlHints::padText)
      .field("firstLevelOnly", &ControlHints::firstLevelOnly)
      .field("showFor", &ControlHints::showFor)
      .field("hideWhenPaused", &ControlHints::hideWhenPaused);
}

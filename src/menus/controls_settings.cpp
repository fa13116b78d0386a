/*
 * Drives key rebinding and the touch button choice on a settings panel. The shared state is
 * waiting, an action index or -1: Rebind sets it, onFrame polls the keyboard while it is set, take
 * tries the key, and stopWaiting clears it. Key and touch choices are read back from
 * flow::controls whenever the rows are redrawn, so the panel keeps no copy of them.
 */
#include "menus/controls_settings.h"

#include <string>

#include "flow/control_bindings.h"
#include "menus/platform_port.h"
#include "platform/core/log.h"
#include "platform/input/key_codes.h"

namespace controls = flow::controls;

namespace {
constexpr const char* kCancelHint = "ESC cancels";

void setColor(sl::Object* o, const sl::Color& c) {
  if (!o) return;
  // An object without a Graphic is left as it is.
  if (auto* g = o->getComponent<sl::ui::Graphic>()) g->color = c;
}
}  // namespace

void ControlsSettings::onEnable() {
  // Comes before showKeys, which colours the row that waiting points to.
  stopWaiting();
  setStatus("");
  showKeys();
  showTouchChoice();
}

void ControlsSettings::onDisable() { stopWaiting(); }

void ControlsSettings::onFrame() {
  if (waiting < 0) return;
  const int code = menus::platform().keyboardKeyPressed();
  // Escape reaches the prompt's back action, which cancels.
  if (code == sl::keys::None || code == sl::keys::Escape) return;
  take(code);
}

void ControlsSettings::Rebind(int action) {
  // This check also protects take, which later uses waiting as an index without testing it.
  if (action < 0 || action >= controls::kActionCount) {
    sl::Log::error("Rebind: there is no action " + std::to_string(action));
    return;
  }
  // Calling this during another wait simply moves the wait to the new action; showKeys below
  // recolours both rows.
  waiting = action;
  setStatus("");
  if (sl::ui::Text* t = promptText.get())
    t->setText(std::string("PRESS A KEY FOR ") + controls::actions()[static_cast<std::size_t>(action)].caption);
  if (sl::ui::Text* t = promptHint.get()) t->setText(kCancelHint);
  if (sl::Object* p = prompt.get()) p->setActive(true);
  showKeys();
}

void ControlsSettings::take(int code) {
  const auto action = static_cast<controls::Action>(waiting);
  const std::string caption = controls::actions()[static_cast<std::size_t>(action)].caption;
  // An empty text from refusal means the key may be used.
  if (const std::string why = controls::refusal(code); !why.empty()) {
    // Still waiting: the player picks another key or cancels.
    setStatus(why);
    if (sl::ui::Text* t = promptHint.get()) t->setText(why + "; " + kCancelHint);
    return;
  }
  if (controls::bind(action, code)) {
    // Storing a binding does not by itself reach the platform here, so the keys are applied after
    // each successful bind or reset.
    menus::platform().applyKeyBindings();
    setStatus(caption + ": " + controls::keyLabel(code));
  } else {
    sl::Log::error("controls: the key for " + caption + " could not be stored");
    setStatus("could not be stored");
  }
  // The wait ends whether or not the key was stored. It must end before showKeys, or the row would
  // keep its waiting colour.
  stopWaiting();
  showKeys();
}

void ControlsSettings::CancelRebind() {
  stopWaiting();
  showKeys();
}

void ControlsSettings::stopWaiting() {
  waiting = -1;
  if (sl::Object* p = prompt.get()) p->setActive(false);
}

void ControlsSettings::ResetKeys() {
  // A reset also drops a pending rebind, so the next key press is not taken for it.
  stopWaiting();
  if (controls::resetAll()) {
    menus::platform().applyKeyBindings();
    setStatus("default keys");
  } else {
    setStatus("could not be stored");
  }
  showKeys();
}

void ControlsSettings::showKeys() {
  const auto keys = controls::boundKeys();
  // Stops at the shorter list, so a panel may have fewer labels than there are actions.
  for (std::size_t i = 0; i < keyTexts.size() && i < keys.size(); ++i)
    if (sl::ui::Text* t = keyTexts[i].get()) t->setText(controls::keyLabel(keys[i]));
  // With waiting at 2 the third button gets waitingColor; at -1 no index matches and all get
  // otherColor.
  for (std::size_t i = 0; i < keyButtons.size(); ++i)
    setColor(keyButtons[i].get(), static_cast<int>(i) == waiting ? waitingColor : otherColor);
}

void ControlsSettings::chooseTouch(int choice) {
  controls::setTouchButtons(static_cast<controls::TouchButtons>(choice));
  // Reads the choice back, so the colours show what is held rather than what was pressed.
  showTouchChoice();
}

void ControlsSettings::showTouchChoice() {
  const int chosen = static_cast<int>(controls::touchButtons());
  // The order of touchChoices must follow the enum's values: a choice of 1 lights the second
  // button.
  for (std::size_t i = 0; i < touchChoices.size(); ++i)
    setColor(touchChoices[i].get(), static_cast<int>(i) == chosen ? chosenColor : otherColor);
}

void ControlsSettings::TouchButtonsAuto() { chooseTouch(static_cast<int>(controls::TouchButtons::Auto)); }
void ControlsSettings::TouchButtonsAlways() { chooseTouch(static_cast<int>(controls::TouchButtons::Always)); }
void ControlsSettings::TouchButtonsNever() { chooseTouch(static_cast<int>(controls::TouchButtons::Never)); }

void ControlsSettings::setStatus(const std::string& s) {
  if (sl::ui::Text* t = statusText.get()) t->setText(s);
}

void ControlsSettings::describe(sl::TypeBuilder<ControlsSettings>& t) {
  t.field("keyTexts", &ControlsSettings::keyTexts)
      .field("keyButtons", &ControlsSettings::keyButtons)
      .field("touchChoices", &ControlsSettings::touchChoices)
      .field("prompt", &ControlsSettings::prompt)
      .field("promptText", &ControlsSettings::promptText)
      .field("promptHint", &ControlsSettings::promptHint)
      .field("statusText", &ControlsSettings::statusText)
      .field("chosenColor", &ControlsSettings::chosenColor)
      .field("otherColor", &ControlsSettings::otherColor)
      .field("waitingColor", &ControlsSettings::waitingColor)
      .field("waiting", &ControlsSettings::waiting);
  // Content calls these by their text names, so a renamed op needs the same change in the data.
  t.op("Rebind", &ControlsSettings::Rebind)
      .op("CancelRebind", &ControlsSettings::CancelRebind)
      .op("ResetKeys", &ControlsSettings::ResetKeys)
      .op("TouchButtonsAuto", &ControlsSettings::TouchButtonsAuto)
      .op("TouchButtonsAlways", &ControlsSettings::TouchButtonsAlways)
      .op("TouchButtonsNever", &ControlsSettings::TouchButtonsNever);
}

#pragma once
// Controls that fit the device: the on-screen driving buttons show while the
// player uses touch and hide after keyboard or gamepad input (the settings
// may keep them always on or off), and the key and gamepad hints, built from
// the player's own bindings, on the first level and in the pause panel.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"

// Shows or hides `touchButtons` each frame by the setting and the last input
// device; with the setting at Auto a mouse press where the hidden buttons
// sit also brings them back, until the next key, gamepad input or touch.
// Hiding them changes nothing else: the driving model lets go of its
// buttons, and the keys and the gamepad drive as before.
class TouchButtonsSwitch : public sl::Behaviour {
 public:
  std::vector<sl::Ref<sl::Object>> touchButtons;
  bool shown = true;  // the state applied last
  int setting = 0;    // the stored choice, read when enabled (0 with touch, 1 always, 2 never)

  void onEnable() override;
  void onFrame() override;
  static void describe(sl::TypeBuilder<TouchButtonsSwitch>& t);

 private:
  void apply(bool force);
  bool pointerShown_ = false;  // brought back by a mouse press on them
  unsigned pointerNotes_ = 0;  // the device count at that press
};

// Fills `keysText` and `padText` with the controls when enabled. With
// `firstLevelOnly` it hides its object outside the first level of the first
// mode, and hides it `showFor` seconds of game time after the controls are
// handed over (0: stays).
class ControlHints : public sl::Behaviour {
 public:
  sl::Ref<sl::ui::Text> keysText;
  sl::Ref<sl::ui::Text> padText;
  bool firstLevelOnly = false;
  float showFor = 0;
  // Hides its object for good when the pause panel opens.
  bool hideWhenPaused = false;

  void onEnable() override;
  void onFrame() override;
  static void describe(sl::TypeBuilder<ControlHints>& t);
};

namespace play {
// "STEER A D or ← →   GAS W or ↑ ...", two lines, for the stored bindings.
// The gamepad's line names the buttons the input settings give the keys;
// empty when no gamepad is read in this run.
std::string keyHintText();
std::string padHintText();
}  // namespace play

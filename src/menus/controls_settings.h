#pragma once
// ControlsSettings: the controls on the settings panel. A row per driving
// action shows its key; pressing the row's button waits for the next key of
// the keyboard and binds it (the action that had it takes the old key);
// Escape, or the prompt's cancel, stops waiting. Three buttons choose when
// the on-screen driving buttons show (with touch input, always, never), and
// one puts every key back. Everything is stored in the profile at once
// (flow/control_bindings.h).
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"

class ControlsSettings : public sl::Behaviour {
 public:
  // Per action, in the order of flow::controls::actions(): the text that
  // shows its key, and its button (the one waiting shows `waitingColor`).
  std::vector<sl::Ref<sl::ui::Text>> keyTexts;
  std::vector<sl::Ref<sl::Object>> keyButtons;
  // The with-touch, always and never buttons: the chosen one shows `chosenColor`.
  std::vector<sl::Ref<sl::Object>> touchChoices;
  // Shown while a key is awaited (it carries the back action that cancels).
  sl::Ref<sl::Object> prompt;
  sl::Ref<sl::ui::Text> promptText;
  // The prompt's second line: how to cancel, and why the last key was refused.
  sl::Ref<sl::ui::Text> promptHint;
  // What the last press did ("GAS: M", "ESC is kept for pause and back").
  sl::Ref<sl::ui::Text> statusText;
  sl::Color chosenColor{0.22f, 0.78f, 0.3f, 1};
  sl::Color otherColor{0.45f, 0.5f, 0.62f, 1};
  sl::Color waitingColor{1, 0.82f, 0.1f, 1};
  // The action waiting for a key, -1 none.
  int waiting = -1;

  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

  void Rebind(int action);
  void CancelRebind();
  void ResetKeys();
  void TouchButtonsAuto();
  void TouchButtonsAlways();
  void TouchButtonsNever();

  static void describe(sl::TypeBuilder<ControlsSettings>& t);

 private:
  void take(int code);
  void stopWaiting();
  void showKeys();
  void showTouchChoice();
  void setStatus(const std::string& s);
  void chooseTouch(int choice);
};

#pragma once
// Small steps every menu screen takes: the click sound, showing and hiding
// panels, making buttons pressable. A missing panel or button makes only that
// step not happen.
#include "menus/platform_port.h"
#include "platform/core/ref.h"
#include "platform/ui/selectable.h"

namespace menus {

// The effect every menu button plays when the screen says it clicks.
inline constexpr const char* kClickSound = "ButtonClick";
// The menu scene's music.
inline constexpr const char* kMenuMusic = "Music";

inline void playClick() { platform().playEffect(kClickSound); }

// Shows or hides a panel; an empty reference is skipped.
inline void setShown(const sl::Ref<sl::Object>& panel, bool shown) {
  if (sl::Object* o = panel.get()) o->setActive(shown);
}

// Makes the button on an object interactable or not; skipped when the object
// or its button is missing.
inline void setButtonInteractable(const sl::Ref<sl::Object>& buttonObject, bool on) {
  sl::Object* o = buttonObject.get();
  if (!o) return;
  if (auto* b = o->getComponent<sl::ui::Button>()) b->setInteractable(on);
}

}  // namespace menus

#include "menus/mode_selection.h"

#include <string>

#include "menus/screen_steps.h"
#include "platform/core/log.h"
#include "profile/player_prefs_handler.h"

void ModeSelection::onCreate() {
  const int played = sl::PlayerPrefsHandler::TotalLevelsPlayed;
  // The rule runs once per entry of modeObject: the same result each time,
  // and the log line once per entry.
  for (std::size_t pass = 0; pass < modeObject.size(); ++pass) {
    for (std::size_t k = 0; k < kUnlockThresholds.size() && k < modeObject.size(); ++k) {
      const bool open = played >= kUnlockThresholds[k];
      const sl::Ref<sl::Object>& entry = modeObject[k];
      menus::setButtonInteractable(entry, open);
      if (sl::Object* o = entry.get())
        if (sl::Object* lock = o->child(0)) lock->setActive(!open);
    }
    if (played >= kUnlockThresholds[0])
      sl::Log::info("Levels " + std::to_string(static_cast<int>(sl::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv)));
  }
}

void ModeSelection::describe(sl::TypeBuilder<ModeSelection>& t) { t.field("modeObject", &ModeSelection::modeObject); }

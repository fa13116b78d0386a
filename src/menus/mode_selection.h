#pragma once
// ModeSelection: locks and opens the four lockable mode buttons of the mode
// selection panel by the number of levels the player has unlocked by winning.
// Worked out once per load of the menu scene.
#include <array>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

class ModeSelection : public sl::Behaviour {
 public:
  // Entries 0..3: the lockable mode buttons, each with a button and, as its
  // first child, a lock marker. Entries after the fourth are not touched.
  std::vector<sl::Ref<sl::Object>> modeObject;

  // TotalLevelsPlayed needed to open entries 0, 1, 2 and 3.
  static constexpr std::array<int, 4> kUnlockThresholds{3, 6, 9, 12};

  void onCreate() override;

  static void describe(sl::TypeBuilder<ModeSelection>& t);
};

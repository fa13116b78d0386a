#pragma once
// LevelSelectionHandler: the level selection panel. Offers the unlocked
// levels of the selected environment, highlights one, stores the level the
// player picks and enters play.
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"

class LevelSelectionHandler : public sl::Behaviour {
 public:
  sl::Ref<sl::Object> previousPannel;
  // Entry i is level i (zero-based), each with a button.
  std::vector<sl::Ref<sl::Object>> levelsButtons;
  // The highlight of each level button, same indices.
  std::vector<sl::Ref<sl::Object>> glowImages_levelsButtons;
  int totalNoOfLevels = 15;
  // Beside the rules' fields, same indices (each may be shorter or empty):
  // the lock shown on a locked level's button, the stars won on it
  // ("★★☆") and its best time ("42.10 s", empty before the first win).
  std::vector<sl::Ref<sl::Object>> lockImages_levelsButtons;
  std::vector<sl::Ref<sl::ui::Text>> starTexts_levelsButtons;
  std::vector<sl::Ref<sl::ui::Text>> bestTexts_levelsButtons;

  void onEnable() override;

  void SelectLevel(int levelNo);
  void Play();
  void Back();

  static void describe(sl::TypeBuilder<LevelSelectionHandler>& t);

 private:
  void showHighlight(int i, bool shown);
  void showRecords(int i, bool unlocked);
};

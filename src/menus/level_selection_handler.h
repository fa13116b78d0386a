#pragma once
// LevelSelectionHandler: the level selection panel. Offers the unlocked
// levels of the selected environment, highlights one, stores the level the
// player picks and enters play.
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

class LevelSelectionHandler : public sl::Behaviour {
 public:
  sl::Ref<sl::Object> previousPannel;
  // Entry i is level i (zero-based), each with a button.
  std::vector<sl::Ref<sl::Object>> levelsButtons;
  // The highlight of each level button, same indices.
  std::vector<sl::Ref<sl::Object>> glowImages_levelsButtons;
  int totalNoOfLevels = 15;

  void onEnable() override;

  void SelectLevel(int levelNo);
  void Play();
  void Back();

  static void describe(sl::TypeBuilder<LevelSelectionHandler>& t);

 private:
  void showHighlight(int i, bool shown);
};

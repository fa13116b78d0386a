/*
 * Fills the level panel each time it is enabled, from the stored unlock count and the records of
 * the selected environment. A level button then stores its index through SelectLevel, and Play
 * loads the play scene, so the choice travels through the stored preferences and not through a
 * call. The button, glow, lock and text lists run in parallel by level index and are each
 * bounds-checked, so a short list only leaves out its own part.
 */
#include "menus/level_selection_handler.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "flow/scene_names.h"
#include "menus/main_menu_controller.h"
#include "menus/mode_stars.h"
#include "menus/screen_steps.h"
#include "platform/core/log.h"
#include "profile/level_records.h"
#include "profile/player_prefs_handler.h"

// Ignores an index outside the list, -1 included, which lets onEnable pass its computed index
// unchecked.
void LevelSelectionHandler::showHighlight(int i, bool shown) {
  if (i >= 0 && static_cast<std::size_t>(i) < glowImages_levelsButtons.size())
    menus::setShown(glowImages_levelsButtons[static_cast<std::size_t>(i)], shown);
}

void LevelSelectionHandler::onEnable() {
  // The count belongs to the selected environment, so that has to be stored before this panel is
  // enabled.
  const int unlocked = sl::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv;
  const int n = totalNoOfLevels;
  for (int i = 0; i < n; ++i) {
    if (static_cast<std::size_t>(i) < levelsButtons.size())
      menus::setButtonInteractable(levelsButtons[static_cast<std::size_t>(i)], i < unlocked);
    // All highlights go off first, since one may still be lit from the last time the panel was
    // open; a single one is lit after the loop.
    showHighlight(i, false);
    // With unlocked = 4, levels 0 to 3 are open and the highlight lands on 3. With 20 unlocked of
    // 15 it lands on 14, and with 0 the index is -1 and nothing lights.
    showRecords(i, i < unlocked);
  }
  // The newest unlocked level; the last button when every level is open.
  showHighlight(std::min(unlocked, n) - 1, true);
}

void LevelSelectionHandler::showRecords(int i, bool unlocked) {
  const auto at = static_cast<std::size_t>(i);
  if (at < lockImages_levelsButtons.size()) menus::setShown(lockImages_levelsButtons[at], !unlocked);
  // Records are looked up by environment and level together, so the same button shows different
  // results in each mode.
  const sl::records::Record r = sl::records::read(sl::PlayerPrefsHandler::SelectedEnvironment, i);
  if (at < starTexts_levelsButtons.size())
    if (sl::ui::Text* t = starTexts_levelsButtons[at].get()) {
      t->setText(unlocked ? menus::starsLine(r.stars) : "");
    }
  if (at < bestTexts_levelsButtons.size())
    if (sl::ui::Text* t = bestTexts_levelsButtons[at].get()) {
      char buf[32] = "";
      // A locked level or one without a best time keeps the empty buffer, which clears text left
      // from another environment.
      if (unlocked && r.bestTime) std::snprintf(buf, sizeof buf, "%.2f s", static_cast<double>(*r.bestTime));
      t->setText(buf);
    }
}

void LevelSelectionHandler::SelectLevel(int levelNo) {
  const int n = totalNoOfLevels;
  // The buttons pass their own index; anything else names no level of this
  // panel and would send the play scene looking for a level it lacks.
  if (levelNo < 0 || levelNo >= n) {
    sl::Log::error("SelectLevel: there is no level " + std::to_string(levelNo) + " (levels 0 to " +
                   std::to_string(n - 1) + "); the selected level stays " +
                   std::to_string(static_cast<int>(sl::PlayerPrefsHandler::SelectedLevelWRTEnv)));
    // Leaves before anything is stored or any highlight moves.
    return;
  }
  sl::PlayerPrefsHandler::SelectedLevelWRTEnv = levelNo;
  for (int i = 0; i < n; ++i) {
    showHighlight(i, i == levelNo);
    if (i == levelNo) sl::Log::info("Selected Level" + std::to_string(levelNo));
  }
}

void LevelSelectionHandler::Play() {
  // The loading screen is optional: without a menu controller the scene is still loaded.
  if (MainMenuController* menu = MainMenuController::Instance()) menu->showLoadingScreen();
  sl::engine().loadScene(flow::kPlayScene);
}

void LevelSelectionHandler::Back() {
  menus::setShown(previousPannel, true);
  object().setActive(false);
}

void LevelSelectionHandler::describe(sl::TypeBuilder<LevelSelectionHandler>& t) {
  t.field("previousPannel", &LevelSelectionHandler::previousPannel)
      .field("levelsButtons", &LevelSelectionHandler::levelsButtons)
      .field("glowImages_levelsButtons", &LevelSelectionHandler::glowImages_levelsButtons)
      .field("totalNoOfLevels", &LevelSelectionHandler::totalNoOfLevels)
      .field("lockImages_levelsButtons", &LevelSelectionHandler::lockImages_levelsButtons)
      .field("starTexts_levelsButtons", &LevelSelectionHandler::starTexts_levelsButtons)
      .field("bestTexts_levelsButtons", &LevelSelectionHandler::bestTexts_levelsButtons);
  t.op("SelectLevel", &LevelSelectionHandler::SelectLevel)
      .op("Play", &LevelSelectionHandler::Play)
      .op("Back", &LevelSelectionHandler::Back);
}

/*
 * Drives the level selection panel mostly through its buttons and reads the outcome back from
 * stored preferences, glow markers, the log and the scene name. The tests seed PlayerPrefsHandler
 * or sl::Prefs before openMenu() and then show the panel, because showing it is what sets up the
 * highlight. The picked level is stored per environment, so the mode chosen beforehand decides
 * which key a level button writes.
 */
#include "menu_fixture.h"

namespace menus::test {
namespace {

using sl::PlayerPrefsHandler;

struct UnlockCase {
  int unlocked;
  int highlight;
};
void PrintTo(const UnlockCase& c, std::ostream* os) { *os << "u = " << c.unlocked; }

class LevelButtons : public MenuTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(LevelButtons, OpenExactlyTheUnlockedLevelsAndHighlightTheNewest) {
  const UnlockCase& c = GetParam();
  PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv = c.unlocked;
  openMenu();
  find("Canvas/LevelSelection")->setActive(true);
  for (int i = 0; i < kLevels; ++i) {
    const std::string level = "Canvas/LevelSelection/Level" + std::to_string(i);
    EXPECT_EQ(interactable(level), i < c.unlocked) << "button " << i;
    EXPECT_EQ(shown(level + "/Glow"), i == c.highlight) << "highlight " << i;
  }
}

// With 4 unlocked, levels 0 to 3 can be pressed and Level3 glows. The count 16 exceeds the 15
// buttons: all of them open, and the highlight stays on the last index, 14, instead of moving to
// 15.
INSTANTIATE_TEST_SUITE_P(Unlocked, LevelButtons,
                         ::testing::Values(UnlockCase{1, 0}, UnlockCase{4, 3}, UnlockCase{16, 14}));

TEST_F(MenuTest, PickedLevelIsStoredAndHighlightedForItsEnvironmentOnly) {
  // Twelve levels played opens the four lockable modes, so Mode1 can be clicked. Five unlocked
  // levels in environment 1 make Level2 pressable and put the newest one at index 4.
  PlayerPrefsHandler::TotalLevelsPlayed = 12;
  sl::Prefs::setInt("UnlockLevelWRTEnv1", 5);
  sl::Prefs::setInt("SelectedLevelWRTEnv0", 4);
  openMenu();
  find("Canvas/ModeSelection")->setActive(true);
  click("Canvas/ModeSelection/Mode1");
  click("Canvas/LevelSelection/Level2");
  EXPECT_EQ(sl::Prefs::getInt("SelectedLevelWRTEnv1", -1), 2);
  EXPECT_EQ(sl::Prefs::getInt("SelectedLevelWRTEnv0", -1), 4);
  EXPECT_TRUE(sl::Log::contains("Selected Level2"));
  for (int i = 0; i < kLevels; ++i)
    EXPECT_EQ(shown("Canvas/LevelSelection/Level" + std::to_string(i) + "/Glow"), i == 2) << i;
  EXPECT_EQ(clicks(), 1) << "only the mode button clicks";

  // Another mode, then back: each environment keeps its own choice.
  click("Canvas/LevelSelection/Back");
  EXPECT_TRUE(shown("Canvas/ModeSelection"));
  EXPECT_FALSE(shown("Canvas/LevelSelection"));
  click("Canvas/ModeSelection/Mode0");
  // This value follows the selected environment: pressing Mode0 makes it read the 4 seeded above,
  // and Mode1 brings back the 2 picked earlier.
  EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTEnv, 4);
  click("Canvas/LevelSelection/Back");
  click("Canvas/ModeSelection/Mode1");
  EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTEnv, 2);
  // Showing the panel highlights the newest unlocked level, not the choice.
  EXPECT_TRUE(shown("Canvas/LevelSelection/Level4/Glow"));
  EXPECT_FALSE(shown("Canvas/LevelSelection/Level2/Glow"));
}

TEST_F(MenuTest, PlayShowsTheLoadingScreenAndEntersPlayWithTheStoredLevel) {
  sl::Prefs::setInt("SelectedLevelWRTEnv0", 0);
  openMenu();
  find("Canvas/LevelSelection")->setActive(true);
  click("Canvas/LevelSelection/Play");
  EXPECT_TRUE(shown("Canvas/LoadingScreen"));
  EXPECT_EQ(clicks(), 0);
  EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTEnv, 0);
  frame();
  EXPECT_EQ(engine.sceneName(), "GamePlay");
}

TEST_F(MenuTest, LevelOutsideThePanelIsRefusedAndTheChoiceStays) {
  // With 16 unlocked, 15 would pass a check against the unlock count, so its refusal has to come
  // from the panel's own range of 0 to 14. No button carries the bad numbers, hence the direct
  // calls to SelectLevel.
  PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv = 16;
  PlayerPrefsHandler::SelectedLevelWRTEnv = 3;
  openMenu();
  find("Canvas/LevelSelection")->setActive(true);
  auto* levels = component<LevelSelectionHandler>("Canvas/LevelSelection");
  ASSERT_NE(levels, nullptr);
  for (int bad : {-1, 15, 99}) {
    levels->SelectLevel(bad);
    EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTEnv, 3) << bad;
  }
  EXPECT_TRUE(shown("Canvas/LevelSelection/Level14/Glow")) << "highlights untouched";
}

}  // namespace
}  // namespace menus::test

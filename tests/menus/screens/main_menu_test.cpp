/*
 * Walks the menu screens from the main menu through the showroom, mode selection and the side
 * panels, checking which panels are visible, how many click sounds played and which scene is
 * current. Buttons are clicked by path, and their bound calls reach MainMenuController or the
 * panel's own component. Click counts run over the whole test, so an expected number includes
 * earlier presses. A change to GamePlay or the removal of a duplicate controller is checked after
 * a further frame() call.
 */
#include "menu_fixture.h"

namespace menus::test {
namespace {

using sl::PlayerPrefsHandler;

TEST_F(MenuTest, OpeningPlaysTheMenuMusicAndHidesTheShortLoading) {
  // ShortLoading is active in the scene data, so finding it hidden after the first frame shows
  // that opening the menu turned it off.
  openMenu();
  EXPECT_EQ(session_.sound->music(), "Music");
  EXPECT_FALSE(shown("Canvas/ShortLoading"));
  EXPECT_TRUE(shown("Canvas/MainMenu"));
}

TEST_F(MenuTest, PlayOpensTheShowroomBehindTheShortLoadingForItsTime) {
  openMenu();
  click("Canvas/MainMenu/Play");
  EXPECT_EQ(clicks(), 1);
  EXPECT_FALSE(shown("Canvas/MainMenu"));
  EXPECT_TRUE(shown("Canvas/ShortLoading"));
  EXPECT_TRUE(shown("Canvas/VehicleSelection"));
  // The two runs bracket the delay: the cover is still up after 1.6 seconds and gone after about
  // 1.8, so the hiding time must fall between them.
  engine.runSeconds(1.6);
  EXPECT_TRUE(shown("Canvas/ShortLoading"));
  engine.runSeconds(0.2);
  EXPECT_FALSE(shown("Canvas/ShortLoading"));
  EXPECT_EQ(clicks(), 1) << "the delayed step plays no click";
}

// One row per side panel. The store opens over the main menu, which is why visibility of the main
// menu is a column and not a fixed expectation.
struct PanelCase {
  const char* name;
  const char* open;       // button on the main menu
  const char* panel;      // panel it shows
  const char* back;       // button that returns (empty: none)
  bool mainShownWhileOpen;
  bool backClicks;  // the privacy panel's own buttons play no click
};
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class MenuPanels : public MenuTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(MenuPanels, OpenAndBackWithClicks) {
  const PanelCase& c = GetParam();
  openMenu();
  click(std::string("Canvas/MainMenu/") + c.open);
  EXPECT_TRUE(shown(std::string("Canvas/") + c.panel));
  EXPECT_EQ(shown("Canvas/MainMenu"), c.mainShownWhileOpen);
  EXPECT_EQ(clicks(), 1);
  if (*c.back) {
    click(std::string("Canvas/") + c.panel + "/" + c.back);
    EXPECT_FALSE(shown(std::string("Canvas/") + c.panel));
    EXPECT_TRUE(shown("Canvas/MainMenu"));
    // The opening press has already counted one click, so a silent back button leaves the total at
    // 1 and a sounding one brings it to 2.
    EXPECT_EQ(clicks(), c.backClicks ? 2 : 1);
  }
}

// The last argument names each case after its panel. GoogleTest accepts only letters, digits and
// underscores in such names and needs them to be unique, so a new row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Panels, MenuPanels,
    ::testing::Values(PanelCase{"Settings", "Settings", "Settings", "Back", false, true},
                      PanelCase{"Store", "Store", "Store", "Close", true, true},
                      PanelCase{"Quit", "Quit", "Quit", "No", false, true},
                      PanelCase{"Privacy", "Privacy", "PrivacyPolicy", "Back", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, RateUsOpensWithoutAClickAndQuitYesEndsTheApplication) {
  openMenu();
  click("Canvas/MainMenu/RateUs");
  EXPECT_TRUE(shown("Canvas/RateUs"));
  EXPECT_EQ(clicks(), 0);
  click("Canvas/MainMenu/Quit");
  click("Canvas/Quit/Yes");
  // The session counts the quit request, so the test process carries on and can check it.
  EXPECT_EQ(session_.quits, 1);
  EXPECT_EQ(clicks(), 2);
}

TEST_F(MenuTest, PrivacyDeclinePath) {
  openMenu();
  click("Canvas/MainMenu/Privacy");
  click("Canvas/PrivacyPolicy/Decline");
  // The policy panel stays open beneath the warning. The warning's buttons call the
  // PrivacyPolicyController that sits on the policy panel, not a component of their own.
  EXPECT_TRUE(shown("Canvas/PrivacyWarning"));
  EXPECT_TRUE(shown("Canvas/PrivacyPolicy"));
  // Accepting from the warning returns to the main menu.
  click("Canvas/PrivacyWarning/Accept");
  EXPECT_FALSE(shown("Canvas/PrivacyWarning"));
  EXPECT_FALSE(shown("Canvas/PrivacyPolicy"));
  EXPECT_TRUE(shown("Canvas/MainMenu"));
  EXPECT_EQ(session_.quits, 0);
  // Declining again and confirming ends the application.
  click("Canvas/MainMenu/Privacy");
  click("Canvas/PrivacyPolicy/Decline");
  click("Canvas/PrivacyWarning/Confirm");
  EXPECT_EQ(session_.quits, 1);
  EXPECT_EQ(clicks(), 2) << "only the main menu's privacy button clicks";
}

TEST_F(MenuTest, PrivacyAcceptReturnsToTheMainMenu) {
  openMenu();
  click("Canvas/MainMenu/Privacy");
  click("Canvas/PrivacyPolicy/Accept");
  EXPECT_FALSE(shown("Canvas/PrivacyPolicy"));
  EXPECT_TRUE(shown("Canvas/MainMenu"));
  EXPECT_FALSE(shown("Canvas/PrivacyWarning"));
}

TEST_F(MenuTest, ASecondControllerDestroysItselfAndInstanceKeepsTheFirst) {
  openMenu();
  MainMenuController* first = component<MainMenuController>("Menu");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(MainMenuController::Instance(), first);
  // The singleton must hold at once, while the duplicate still awaits removal, and again after the
  // frame in which its object disappears.
  engine.createObject("SecondMenu")->addComponent<MainMenuController>();
  EXPECT_EQ(MainMenuController::Instance(), first);
  frame();
  EXPECT_EQ(find("SecondMenu"), nullptr);
  EXPECT_EQ(MainMenuController::Instance(), first);
  EXPECT_NE(find("Menu"), nullptr);
}

// --- mode selection ---------------------------------------------------------

struct LockCase {
  // The open array is indexed by mode, 0 to 3; the fifth mode has no entry because it has no lock.
  int totalLevelsPlayed;
  std::array<bool, 4> open;
};
void PrintTo(const LockCase& c, std::ostream* os) { *os << "TotalLevelsPlayed " << c.totalLevelsPlayed; }

class ModeLocks : public MenuTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(ModeLocks, ButtonsAndLockMarkersFollowTheLevelsPlayed) {
  const LockCase& c = GetParam();
  PlayerPrefsHandler::TotalLevelsPlayed = c.totalLevelsPlayed;
  // Gives the log line its number: the lock code writes "Levels 3" from this count, which the last
  // expectation looks for.
  PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv = 3;  // environment 0
  openShowroom();
  click("Canvas/VehicleSelection/Play");
  ASSERT_TRUE(shown("Canvas/ModeSelection"));
  for (int k = 0; k < 4; ++k) {
    const std::string mode = "Canvas/ModeSelection/Mode" + std::to_string(k);
    EXPECT_EQ(interactable(mode), c.open[k]) << "mode " << k;
    EXPECT_EQ(shown(mode + "/Lock"), !c.open[k]) << "lock of mode " << k;
  }
  EXPECT_TRUE(interactable("Canvas/ModeSelection/Mode4")) << "the free mode is never locked";
  // Applied once per entry of modeObject (five here), the log line each time.
  EXPECT_EQ(sl::Log::count("Levels 3"), c.totalLevelsPlayed >= 3 ? 5u : 0u);
}

// The rows pin down where the locks open: Mode0 between 0 and 5 levels played, Mode1 and Mode2
// between 5 and 9, Mode3 between 9 and 12. At 5, for example, Mode0 is pressable without its lock
// marker and the other three stay closed.
INSTANTIATE_TEST_SUITE_P(Thresholds, ModeLocks,
                         ::testing::Values(LockCase{0, {false, false, false, false}},
                                           LockCase{5, {true, false, false, false}},
                                           LockCase{9, {true, true, true, false}},
                                           LockCase{12, {true, true, true, true}}));

TEST_F(MenuTest, FreeModeGoesStraightToPlayWithoutAClick) {
  openMenu();
  // The panel is shown directly, skipping the showroom, so no earlier button adds to the click
  // count of 0 expected below.
  find("Canvas/ModeSelection")->setActive(true);
  click("Canvas/ModeSelection/Mode4");
  EXPECT_EQ(PlayerPrefsHandler::SelectedEnvironment, 4);
  EXPECT_TRUE(sl::Log::contains("4"));
  EXPECT_EQ(clicks(), 0);
  EXPECT_TRUE(shown("Canvas/LoadingScreen"));
  EXPECT_FALSE(shown("Canvas/LevelSelection"));
  frame();
  EXPECT_EQ(engine.sceneName(), "GamePlay");
}

TEST_F(MenuTest, ModeTwoClicksAndShowsItsOwnUnlockedLevels) {
  PlayerPrefsHandler::TotalLevelsPlayed = 12;
  // Three unlocked levels in environment 2 mean that buttons 0 to 2 open and Level2, the newest,
  // glows.
  sl::Prefs::setInt("UnlockLevelWRTEnv2", 3);
  openMenu();
  find("Canvas/ModeSelection")->setActive(true);
  click("Canvas/ModeSelection/Mode2");
  EXPECT_EQ(PlayerPrefsHandler::SelectedEnvironment, 2);
  EXPECT_TRUE(sl::Log::contains("2"));
  EXPECT_EQ(clicks(), 1);
  EXPECT_FALSE(shown("Canvas/ModeSelection"));
  ASSERT_TRUE(shown("Canvas/LevelSelection"));
  for (int i = 0; i < kLevels; ++i)
    EXPECT_EQ(interactable("Canvas/LevelSelection/Level" + std::to_string(i)), i < 3) << i;
  EXPECT_TRUE(shown("Canvas/LevelSelection/Level2/Glow"));
  // A frame is run to show that no scene change was queued: a lockable mode leads to level
  // selection, whereas the free mode would be in GamePlay by now.
  frame();
  EXPECT_EQ(engine.sceneName(), "MainMenu");
}

TEST_F(MenuTest, UnknownModeIsRefusedAndTheStoredModeStays) {
  PlayerPrefsHandler::SelectedEnvironment = 1;
  openMenu();
  MainMenuController* menu = MainMenuController::Instance();
  ASSERT_NE(menu, nullptr);
  // Valid modes are 0 to 4, so 5 is the first number past the end. A refusal must leave everything
  // as it was: the stored mode, the sound and the panels.
  for (int bad : {-1, 5, 40}) {
    menu->SelectMode(bad);
    EXPECT_EQ(PlayerPrefsHandler::SelectedEnvironment, 1) << bad;
  }
  EXPECT_EQ(clicks(), 0);
  EXPECT_FALSE(shown("Canvas/LevelSelection"));
  EXPECT_FALSE(shown("Canvas/LoadingScreen"));
}

TEST_F(MenuTest, BackFromModeSelectionReturnsToTheShowroom) {
  openShowroom();
  click("Canvas/VehicleSelection/Play");
  click("Canvas/ModeSelection/Back");
  EXPECT_FALSE(shown("Canvas/ModeSelection"));
  EXPECT_TRUE(shown("Canvas/VehicleSelection"));
}

}  // namespace
}  // namespace menus::test

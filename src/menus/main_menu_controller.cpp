/*
 * Moves the player between menu panels by hiding one object and showing another; no record of the
 * current panel is kept, so each handler must name both sides of its switch. The usual path runs
 * from the main menu to vehicle selection, then to mode selection, where SelectMode stores the
 * environment and opens the level panel or enters play directly. Empty panel references are
 * skipped, so a scene may leave panels out.
 */
#include "menus/main_menu_controller.h"

#include <string>

#include "flow/scene_names.h"
#include "menus/screen_steps.h"
#include "platform/core/log.h"
#include "profile/player_prefs_handler.h"

using menus::playClick;
using menus::setShown;

void MainMenuController::onCreate() {
  // A duplicate has marked its own object for removal; the remaining steps
  // still run for it, as they do for the first.
  instance.claim(this);
  // Goes through the port, so an installed replacement receives the request instead of the sound
  // player.
  menus::platform().playMusic(menus::kMenuMusic);
  // The overlay starts hidden whatever state the scene was saved in.
  setShown(shortLoading, false);
}

void MainMenuController::showLoadingScreen() {
  // Activates the object that carries the loader, not the loader itself; with no loader set,
  // nothing is shown.
  if (SceneLoader* loader = sceneLoader.get()) loader->object().setActive(true);
}

void MainMenuController::PlayButtonClick() {
  playClick();
  setShown(mainMenuPannel, false);
  setShown(shortLoading, true);
  // The delayed call finds its method by this string, which is also the name given in describe;
  // renaming one means renaming both.
  invoke("ShortLoadingOff", kShortLoadingSeconds);
  setShown(vehicleSelection, true);
}

void MainMenuController::ShortLoadingOff() { setShown(shortLoading, false); }

// The store opens without hiding the main menu, so StoreClose has no panel to bring back.
void MainMenuController::StoreOpen() {
  playClick();
  setShown(storePanel, true);
}

void MainMenuController::StoreClose() {
  playClick();
  setShown(storePanel, false);
}

void MainMenuController::ModeSelectionButtonClick() {
  playClick();
  setShown(mainMenuPannel, false);
  setShown(modeSelectionPannel, true);
}

// Back leads to vehicle selection and not to the main menu, even when the mode panel was opened by
// ModeSelectionButtonClick.
void MainMenuController::BackFromModeSelection() {
  playClick();
  setShown(modeSelectionPannel, false);
  setShown(vehicleSelection, true);
}

void MainMenuController::SettingsButtonClicked() {
  playClick();
  setShown(mainMenuPannel, false);
  setShown(settingPannel, true);
}

void MainMenuController::BackFromSettingsPannel() {
  playClick();
  setShown(mainMenuPannel, true);
  setShown(settingPannel, false);
}

// The way back is not here: PrivacyPolicyController shows the main menu again and hides its own
// panel.
void MainMenuController::PrivacyPolicyButtonClicked() {
  playClick();
  setShown(mainMenuPannel, false);
  setShown(privacyPolicyPannel, true);
}

// Shown on top of whatever is open, without a click sound.
void MainMenuController::RateUsPanel() { setShown(rateUsPanel, true); }

void MainMenuController::QuitButtonClicked() {
  playClick();
  setShown(mainMenuPannel, false);
  setShown(quitPannel, true);
}

// No panel is restored, as the application is asked to end.
void MainMenuController::QuitButtonClickedYes() {
  playClick();
  menus::platform().quit();
}

void MainMenuController::QuitButtonClickedNO() {
  playClick();
  setShown(mainMenuPannel, true);
  setShown(quitPannel, false);
}

// Modes 0 to 3 lead to the level panel, while mode 4 has no levels and goes straight to play. For
// example, 5 or -1 is logged and changes nothing.
void MainMenuController::SelectMode(int modeNo) {
  // Only environments 0..4 exist; another number would send the play scene
  // looking for an environment it does not have.
  if (modeNo < 0 || modeNo > kFreeMode) {
    sl::Log::error("SelectMode: there is no mode " + std::to_string(modeNo) + "; the selected mode stays " +
                   std::to_string(static_cast<int>(sl::PlayerPrefsHandler::SelectedEnvironment)));
    return;
  }
  // Stored before either branch, because the level panel reads the environment as soon as it is
  // enabled.
  sl::PlayerPrefsHandler::SelectedEnvironment = modeNo;
  sl::Log::info(std::to_string(modeNo));
  if (modeNo == kFreeMode) {
    showLoadingScreen();
    sl::engine().loadScene(flow::kPlayScene);
    // Returns without the click sound or a panel change, since the loading screen is already up.
    return;
  }
  playClick();
  setShown(modeSelectionPannel, false);
  setShown(levelSelectionPannel, true);
}

// Scenes refer to these fields and operations by their strings, so a changed string breaks the
// link from existing scene data.
void MainMenuController::describe(sl::TypeBuilder<MainMenuController>& t) {
  t.field("mainMenuPannel", &MainMenuController::mainMenuPannel)
      .field("vehicleSelection", &MainMenuController::vehicleSelection)
      .field("modeSelectionPannel", &MainMenuController::modeSelectionPannel)
      .field("levelSelectionPannel", &MainMenuController::levelSelectionPannel)
      .field("settingPannel", &MainMenuController::settingPannel)
      .field("privacyPolicyPannel", &MainMenuController::privacyPolicyPannel)
      .field("rateUsPanel", &MainMenuController::rateUsPanel)
      .field("quitPannel", &MainMenuController::quitPannel)
      .field("storePanel", &MainMenuController::storePanel)
      .field("sceneLoader", &MainMenuController::sceneLoader)
      .field("shortLoading", &MainMenuController::shortLoading);
  t.op("PlayButtonClick", &MainMenuController::PlayButtonClick)
      .op("ShortLoadingOff", &MainMenuController::ShortLoadingOff)
      .op("StoreOpen", &MainMenuController::StoreOpen)
      .op("StoreClose", &MainMenuController::StoreClose)
      .op("ModeSelectionButtonClick", &MainMenuController::ModeSelectionButtonClick)
      .op("BackFromModeSelection", &MainMenuController::BackFromModeSelection)
      .op("SettingsButtonClicked", &MainMenuController::SettingsButtonClicked)
      .op("BackFromSettingsPannel", &MainMenuController::BackFromSettingsPannel)
      .op("PrivacyPolicyButtonClicked", &MainMenuController::PrivacyPolicyButtonClicked)
      .op("RateUsPanel", &MainMenuController::RateUsPanel)
      .op("QuitButtonClicked", &MainMenuController::QuitButtonClicked)
      .op("QuitButtonClickedYes", &MainMenuController::QuitButtonClickedYes)
      .op("QuitButtonClickedNO", &MainMenuController::QuitButtonClickedNO)
      .op("SelectMode", &MainMenuController::SelectMode);
}

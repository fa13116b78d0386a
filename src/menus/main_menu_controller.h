#pragma once
// MainMenuController: switches the panels of the menu scene (main menu,
// vehicle selection, mode and level selection, settings, privacy policy,
// rate us, quit, store) and stores the chosen mode. One per menu scene: a
// later duplicate removes its own object.
#include "platform/core/claim.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "flow/scene_loader.h"

class MainMenuController : public sl::Behaviour {
 public:
  static inline sl::Claimed<MainMenuController> instance;
  // The claimed controller, else the first one in the scene (then kept).
  static MainMenuController* Instance() { return instance.get(); }

  sl::Ref<sl::Object> mainMenuPannel;
  sl::Ref<sl::Object> vehicleSelection;
  sl::Ref<sl::Object> modeSelectionPannel;
  sl::Ref<sl::Object> levelSelectionPannel;
  sl::Ref<sl::Object> settingPannel;
  sl::Ref<sl::Object> privacyPolicyPannel;
  sl::Ref<sl::Object> rateUsPanel;
  sl::Ref<sl::Object> quitPannel;
  sl::Ref<sl::Object> storePanel;
  // The loader on the menu's loading screen object; that object is shown
  // just before play is entered.
  sl::Ref<SceneLoader> sceneLoader;
  sl::Ref<sl::Object> shortLoading;

  // Seconds the short loading overlay stays up after the play button.
  static constexpr float kShortLoadingSeconds = 1.7f;
  // Mode numbers are environments 0..4; mode 4 has no levels.
  static constexpr int kFreeMode = 4;

  void onCreate() override;
  // Shows the loading screen object that carries sceneLoader.
  void showLoadingScreen();

  void PlayButtonClick();
  void ShortLoadingOff();
  void StoreOpen();
  void StoreClose();
  void ModeSelectionButtonClick();
  void BackFromModeSelection();
  void SettingsButtonClicked();
  void BackFromSettingsPannel();
  void PrivacyPolicyButtonClicked();
  void RateUsPanel();
  void QuitButtonClicked();
  void QuitButtonClickedYes();
  void QuitButtonClickedNO();
  void SelectMode(int modeNo);

  static void describe(sl::TypeBuilder<MainMenuController>& t);
};

#pragma once
// MainMenuController: switches the panels of the menu scene (main menu,
// vehicle selection, mode and level selection, settings, privacy policy,
// rate us, quit, store) and stores the chosen mode. One per menu scene: a
// later duplicate removes its own object.
#include "platform/core/claim.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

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
  // The menu's loading screen object (the one carrying the scene loader),
  // shown just before play is entered.
  sl::Ref<sl::Object> sceneLoader;
  sl::Ref<sl::Object> shortLoading;

  // Seconds the short loading overlay stays up after the play button.
  static constexpr float kShortLoadingSeconds = 1.7f;
  // Mode numbers are environments 0..4; mode 4 has no levels.
  static constexpr int kFreeMode = 4;

  void onCreate() override;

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

#pragma once
// SettingPannel: the settings panel, one volume slider for the master volume
// and three buttons for the graphics quality (low, medium, high). Both
// choices are stored (flow/stored_settings.h) and applied at once. PausePannelSettings is the play
// scene's settings marker; it has no fields and no operations.
#include <string>

#include "flow/stored_settings.h"
#include "platform/core/claim.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/selectable.h"

class SettingPannel : public sl::Behaviour {
 public:
  static inline sl::Claimed<SettingPannel> instance;
  static SettingPannel* Instance() { return instance.get(); }

  sl::Ref<sl::ui::Slider> volumeSlider;
  // The low, medium and high buttons' pictures, in that order: the chosen
  // one shows `chosenColor`, the others `otherColor`.
  std::vector<sl::Ref<sl::Object>> qualityButtons;
  sl::Color chosenColor{0.22f, 0.78f, 0.3f, 1};
  sl::Color otherColor{0.45f, 0.5f, 0.62f, 1};
  // Shows the chosen volume in percent beside the slider ("80%").
  sl::Ref<sl::ui::Text> volumeText;
  // Played at the new volume when the slider moves, at most once every
  // `previewInterval` real seconds while it is dragged, so a change is heard
  // at once even where no music plays.
  std::string previewSound = "ButtonClick";
  float previewInterval = 0.15f;

  // Quality indices this panel offers.
  static constexpr int kLow = flow::settings::kLow, kMedium = flow::settings::kMedium, kHigh = flow::settings::kHigh;

  // The stored choices, under the panel's names.
  static float CurrentVolume() { return flow::settings::currentVolume(); }
  static void setCurrentVolume(float v) { flow::settings::setCurrentVolume(v); }
  static int CurrentQualitySettings() { return flow::settings::currentQuality(); }
  static void setCurrentQualitySettings(int q) { flow::settings::setCurrentQuality(q); }

  void onCreate() override;
  void onEnable() override;

  void ChangeVolume();
  void SetLow();
  void SetMedium();
  void SetHigh();

  static void describe(sl::TypeBuilder<SettingPannel>& t);

 private:
  void setQuality(int q);
  void showChosenQuality(int q);
  void showVolume(float v);
  double lastPreview_ = -1e9;
};

class PausePannelSettings : public sl::Behaviour {};

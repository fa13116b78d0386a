#pragma once
// SettingPannel: the settings panel, one volume slider for the master volume
// and three buttons for the graphics quality (low, medium, high). Both
// choices are stored and applied at once. PausePannelSettings is the play
// scene's settings marker; it has no fields and no operations.
#include "platform/core/claim.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/selectable.h"

class SettingPannel : public sl::Behaviour {
 public:
  static inline sl::Claimed<SettingPannel> instance;
  static SettingPannel* Instance() { return instance.get(); }

  sl::Ref<sl::ui::Slider> volumeSlider;

  // Quality indices this panel offers.
  static constexpr int kLow = 0, kMedium = 1, kHigh = 2;

  // "CurrentVolume": master volume 0..1, default 1.
  static float CurrentVolume();
  static void setCurrentVolume(float v);
  // "CurrentQualitySettings": 0 low, 1 medium, 2 high, default 2.
  static int CurrentQualitySettings();
  static void setCurrentQualitySettings(int q);

  void onCreate() override;
  void onEnable() override;

  void ChangeVolume();
  void SetLow();
  void SetMedium();
  void SetHigh();

  static void describe(sl::TypeBuilder<SettingPannel>& t);

 private:
  void setQuality(int q);
};

class PausePannelSettings : public sl::Behaviour {};

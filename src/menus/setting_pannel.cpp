#include "menus/setting_pannel.h"

#include "menus/menu_platform.h"
#include "platform/prefs/pref_store.h"
#include "profile/profile_keys.h"

float SettingPannel::CurrentVolume() {
  return sl::Prefs::getFloat(sl::profile_keys::CurrentVolume, sl::profile_keys::kCurrentVolumeDefault);
}
void SettingPannel::setCurrentVolume(float v) { sl::Prefs::setFloat(sl::profile_keys::CurrentVolume, v); }

int SettingPannel::CurrentQualitySettings() {
  return sl::Prefs::getInt(sl::profile_keys::CurrentQualitySettings, sl::profile_keys::kQualityDefault);
}
void SettingPannel::setCurrentQualitySettings(int q) { sl::Prefs::setInt(sl::profile_keys::CurrentQualitySettings, q); }

void SettingPannel::onCreate() { instance.claim(this); }

void SettingPannel::onEnable() {
  const float volume = CurrentVolume();
  if (sl::ui::Slider* s = volumeSlider.get()) s->setValueWithoutNotify(volume);
  menus::setMasterVolume(volume);
  // Only low, medium and high are offered: anything else stored becomes high.
  const int stored = CurrentQualitySettings();
  setQuality(stored == kLow || stored == kMedium ? stored : kHigh);
}

void SettingPannel::ChangeVolume() {
  sl::ui::Slider* s = volumeSlider.get();
  if (!s) return;
  setCurrentVolume(s->value());
  menus::setMasterVolume(CurrentVolume());
}

void SettingPannel::setQuality(int q) {
  setCurrentQualitySettings(q);
  menus::setGraphicsQuality(q);
}

void SettingPannel::SetLow() { setQuality(kLow); }
void SettingPannel::SetMedium() { setQuality(kMedium); }
void SettingPannel::SetHigh() { setQuality(kHigh); }

void SettingPannel::describe(sl::TypeBuilder<SettingPannel>& t) {
  t.field("volumeSlider", &SettingPannel::volumeSlider);
  t.op("ChangeVolume", &SettingPannel::ChangeVolume)
      .op("SetLow", &SettingPannel::SetLow)
      .op("SetMedium", &SettingPannel::SetMedium)
      .op("SetHigh", &SettingPannel::SetHigh);
}

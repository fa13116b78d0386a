/*
 * Keeps the stored volume and quality, the platform's settings and the panel's controls in step.
 * Enabling the panel pushes the stored values out to all of them; after that each slider or button
 * operation stores its value first, then applies it and redraws.
 */
#include "menus/setting_pannel.h"

#include "menus/screen_steps.h"

#include <algorithm>
#include <cmath>
#include <string>

void SettingPannel::onCreate() { instance.claim(this); }

void SettingPannel::onEnable() {
  const float volume = CurrentVolume();
  // Set without notifying, because the value comes from the store and is no change by the player.
  if (sl::ui::Slider* s = volumeSlider.get()) s->setValueWithoutNotify(volume);
  menus::platform().setMasterVolume(volume);
  showVolume(volume);
  // Only low, medium and high are offered: anything else stored becomes high.
  const int stored = CurrentQualitySettings();
  setQuality(stored == kLow || stored == kMedium ? stored : kHigh);
}

void SettingPannel::ChangeVolume() {
  sl::ui::Slider* s = volumeSlider.get();
  if (!s) return;
  setCurrentVolume(s->value());
  // Read back instead of reusing the slider's value, so the platform and the text both get what
  // the store returns.
  const float volume = CurrentVolume();
  menus::platform().setMasterVolume(volume);
  showVolume(volume);
  const double now = sl::gameTime().realTime;
  // With an interval of 0.15, moves at 10.00, 10.10 and 10.16 seconds play at the first and the
  // third. The very low start value of lastPreview_ lets the first move play.
  if (!previewSound.empty() && now - lastPreview_ >= previewInterval) {
    lastPreview_ = now;
    menus::platform().playEffect(previewSound);
  }
}

void SettingPannel::showVolume(float v) {
  // Rounded, not cut off: 0.756 shows as 76%.
  if (sl::ui::Text* t = volumeText.get())
    t->setText(std::to_string(static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 100))) + "%");
}

void SettingPannel::setQuality(int q) {
  setCurrentQualitySettings(q);
  menus::platform().setQualityLevel(q);
  showChosenQuality(q);
}

void SettingPannel::showChosenQuality(int q) {
  for (std::size_t i = 0; i < qualityButtons.size(); ++i) {
    sl::Object* o = qualityButtons[i].get();
    if (!o) continue;
    // The list index is compared with the quality value itself, so the buttons' order has to match
    // those values.
    if (auto* g = o->getComponent<sl::ui::Graphic>()) g->color = static_cast<int>(i) == q ? chosenColor : otherColor;
  }
}

void SettingPannel::SetLow() { setQuality(kLow); }
void SettingPannel::SetMedium() { setQuality(kMedium); }
void SettingPannel::SetHigh() { setQuality(kHigh); }

void SettingPannel::describe(sl::TypeBuilder<SettingPannel>& t) {
  t.field("volumeSlider", &SettingPannel::volumeSlider)
      .field("qualityButtons", &SettingPannel::qualityButtons)
      .field("chosenColor", &SettingPannel::chosenColor)
      .field("otherColor", &SettingPannel::otherColor)
      .field("volumeText", &SettingPannel::volumeText)
      .field("previewSound", &SettingPannel::previewSound)
      .field("previewInterval", &SettingPannel::previewInterval);
  t.op("ChangeVolume", &SettingPannel::ChangeVolume)
      .op("SetLow", &SettingPannel::SetLow)
      .op("SetMedium", &SettingPannel::SetMedium)
      .op("SetHigh", &SettingPannel::SetHigh);
}

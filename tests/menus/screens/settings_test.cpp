/*
 * Checks that the settings panel loads, normalises, applies and stores volume and quality. Opening
 * the panel reads the stored values and pushes them to the sound player and the quality levels;
 * moving the slider or pressing a quality button updates the preference and the live setting
 * together. The tests therefore compare both places after each step, and the quality test also
 * compares the button colours.
 */
#include "menu_fixture.h"

namespace menus::test {
namespace {

// Works while the panel is hidden too, which the reopening test uses. Returns null when the object
// or its slider is missing.
sl::ui::Slider* volume(sl::Engine& e) {
  sl::Object* o = e.find("Canvas/Settings/Volume");
  return o ? o->getComponent<sl::ui::Slider>() : nullptr;
}

TEST_F(MenuTest, FirstOpeningShowsFullVolumeAndAppliesHighQuality) {
  openShowroom();  // the showroom has set its own quality level
  // The showroom leaves level 6 behind, so the 2 expected later can only come from opening the
  // settings.
  ASSERT_EQ(sl::QualityLevels::global().current(), 6);
  click("Canvas/VehicleSelection/Back");
  click("Canvas/MainMenu/Settings");
  ASSERT_NE(volume(engine), nullptr);
  EXPECT_FLOAT_EQ(volume(engine)->value(), 1.0f);
  EXPECT_FLOAT_EQ(sl::SoundPlayer::masterVolume(), 1.0f);
  EXPECT_EQ(sl::QualityLevels::global().current(), 2);
  // The fallback of -1 is no valid quality, so a key that was never written cannot pass for a
  // stored level.
  EXPECT_EQ(sl::Prefs::getInt("CurrentQualitySettings", -1), 2);
}

struct StoredQuality {
  int stored;
  int applied;
};
void PrintTo(const StoredQuality& c, std::ostream* os) { *os << "stored " << c.stored; }

class QualityNormalising : public MenuTest, public ::testing::WithParamInterface<StoredQuality> {};

TEST_P(QualityNormalising, StoredQualityIsShownAndAppliedAsLowMediumOrHigh) {
  sl::Prefs::setInt("CurrentQualitySettings", GetParam().stored);
  openMenu();
  click("Canvas/MainMenu/Settings");
  EXPECT_EQ(sl::QualityLevels::global().current(), GetParam().applied);
  EXPECT_EQ(sl::Prefs::getInt("CurrentQualitySettings", -1), GetParam().applied);
  EXPECT_EQ(SettingPannel::CurrentQualitySettings(), GetParam().applied);
}

// Values outside 0 to 2 become high on either side: 5 turns into 2, and so does -3, which is not
// clamped to the nearer 0. The corrected value is written back to the preference as well.
INSTANTIATE_TEST_SUITE_P(Stored, QualityNormalising,
                         ::testing::Values(StoredQuality{0, 0}, StoredQuality{1, 1}, StoredQuality{5, 2},
                                           StoredQuality{-3, 2}));

TEST_F(MenuTest, ChangeVolumeStoresAndAppliesTheSliderValueAndReopeningShowsIt) {
  openMenu();
  click("Canvas/MainMenu/Settings");
  volume(engine)->setValue(0.25f);  // the slider's bound call runs ChangeVolume
  EXPECT_FLOAT_EQ(sl::Prefs::getFloat("CurrentVolume", -1), 0.25f);
  EXPECT_FLOAT_EQ(sl::SoundPlayer::masterVolume(), 0.25f);
  click("Canvas/Settings/Back");
  // The silent setter skips ChangeVolume, so the preference keeps 0.25 while the slider shows 0.9.
  // Reopening must then replace the slider's value with the stored one.
  volume(engine)->setValueWithoutNotify(0.9f);  // moved while hidden, never stored
  click("Canvas/MainMenu/Settings");
  EXPECT_FLOAT_EQ(volume(engine)->value(), 0.25f);
  EXPECT_FLOAT_EQ(sl::SoundPlayer::masterVolume(), 0.25f);
}

TEST_F(MenuTest, QualityButtonsStoreAndApplyTheirLevel) {
  openMenu();
  click("Canvas/MainMenu/Settings");
  // Low comes twice so that it is also chosen after High, which checks a step down and that the
  // earlier button loses its colour.
  const struct { const char* button; int level; } cases[] = {{"Low", 0}, {"Medium", 1}, {"High", 2}, {"Low", 0}};
  // Only the chosen quality's button wears the chosen colour.
  auto colourOf = [this](const char* button) {
    sl::Object* o = find(std::string("Canvas/Settings/") + button);
    return o ? o->getComponent<sl::ui::Graphic>()->color : sl::Color{};
  };
  SettingPannel* panel = SettingPannel::Instance();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(colourOf("High"), panel->chosenColor) << "the stored high shows when the panel opens";
  // Without this difference the colour comparisons in the loop would hold whichever button was
  // chosen.
  EXPECT_NE(panel->chosenColor, panel->otherColor);
  for (const auto& c : cases) {
    click(std::string("Canvas/Settings/") + c.button);
    EXPECT_EQ(sl::Prefs::getInt("CurrentQualitySettings", -1), c.level) << c.button;
    EXPECT_EQ(sl::QualityLevels::global().current(), c.level) << c.button;
    for (const char* b : {"Low", "Medium", "High"})
      EXPECT_EQ(colourOf(b), std::string(b) == c.button ? panel->chosenColor : panel->otherColor)
          << b << " after " << c.button;
  }
}

TEST_F(MenuTest, ASecondSettingsPanelDestroysItself) {
  openMenu();
  click("Canvas/MainMenu/Settings");
  SettingPannel* first = SettingPannel::Instance();
  ASSERT_NE(first, nullptr);
  // The first panel was opened beforehand and so already holds the instance; the newcomer's whole
  // object is gone after one frame.
  engine.createObject("OtherSettings")->addComponent<SettingPannel>();
  frame();
  EXPECT_EQ(find("OtherSettings"), nullptr);
  EXPECT_EQ(SettingPannel::Instance(), first);
}

}  // namespace
}  // namespace menus::test

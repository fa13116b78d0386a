/*
 * Builds the menu scene as JSON and gives the screen tests a fixture to load and operate it. Small
 * helpers produce object references, bound calls, buttons and panels, which menuScene() joins into
 * one tree; SetUp stores that tree as engine content, and openMenu() loads it and runs a frame.
 * Objects are tied together by path strings, so renaming or moving one means changing the
 * references and the test paths that name it. Tests seed preferences between SetUp and openMenu(),
 * then click by path and read back visibility, sounds and stored values.
 */
#pragma once
// A small menu scene built in code, a fresh profile directory, the silent
// sound device and a counted quit, for the menu screens' tests.
#include <string>

#include <gtest/gtest.h>

#include "flow/flow_types.h"
#include "menus/level_selection_handler.h"
#include "menus/main_menu_controller.h"
#include "menus/menus_types.h"
#include "menus/mode_selection.h"
#include "menus/privacy_policy_controller.h"
#include "menus/setting_pannel.h"
#include "menus/vehicle_selection.h"
#include "platform/app/app.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_player.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/click.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_types.h"
#include "profile/data_container.h"
#include "profile/player_prefs_handler.h"
#include "profile/register.h"
#include "support/menu_session.h"
#include "support/temp_profile.h"

namespace menus::test {

using sl::Json;

// Stands in for a particle effect: counts how often it was asked to play.
struct SparkProbe : sl::Behaviour {
  int plays = 0;
  void Play() { ++plays; }
  // Registers Play by name. SetUp adds the type to the registry as "SparkProbe", the same string
  // the scene's Spark object uses, so the two must stay equal.
  static void describe(sl::TypeBuilder<SparkProbe>& t) { t.op("Play", &SparkProbe::Play); }
};

// A reference is a full path from the scene's root object, such as "Canvas/ModeSelection", and not
// one relative to the object that holds it.
inline Json objRef(const std::string& path) { return Json{{"ref", path}}; }
inline Json call(const std::string& target, const std::string& component, const std::string& method,
                 Json arg = nullptr) {
  Json c{{"target", target}, {"component", component}, {"method", method}};
  // The argument is left out only when it is null. A zero is a number and not null, so Mode0 and
  // Level0 still pass 0 to their methods.
  if (!arg.is_null()) c["arg"] = arg;
  return c;
}
// onClick is an array of call() objects, even for a single call; the default empty array gives a
// button that does nothing when pressed. The colour checks in the settings tests read the graphic
// on this same object.
inline Json button(const std::string& name, Json onClick = Json::array(), bool active = true) {
  return Json{{"name", name}, {"active", active},
              {"components", Json::array({Json{{"type", "Image"}}, Json{{"type", "Button"}, {"onClick", onClick}}})}};
}
// Components come before children in the argument list, and both are arrays, so swapping them
// would still compile and build a wrong scene.
inline Json panel(const std::string& name, bool active, Json components = Json::array(),
                  Json children = Json::array()) {
  return Json{{"name", name}, {"active", active}, {"components", components}, {"children", children}};
}

// Bounds both the scene's level buttons and the loops in the tests. Some test data is written out
// for 15, namely the highlight 14 for 16 unlocked levels and the refused index 15, and has to
// change along with it.
inline constexpr int kLevels = 15;
// The number of prices also sets the number of vehicles: Vehicle0 costs 0 and Vehicle3 costs 1500.
// The same list is handed to the showroom, so models and prices keep matching indices.
inline const std::vector<int> kPrices{0, 500, 1000, 1500};

// The menu scene: the panels of the main menu, the showroom with four
// vehicles, mode selection with four lockable modes and the free mode, level
// selection with 15 levels, settings, privacy policy, quit, store, rate us.
inline Json menuScene() {
  const std::string menu = "Menu";
  // Wraps one call to the controller object in the array a button expects. Without an argument the
  // null default passes through and call() drops it.
  auto mm = [&](const char* op, Json arg = nullptr) { return Json::array({call(menu, "MainMenuController", op, arg)}); };
  const std::string vs = "Canvas/VehicleSelection";
  auto veh = [&](const char* op) { return Json::array({call(vs, "VehicleSelection", op)}); };

  // Models and references are filled in the same loop so that index i means the same vehicle in
  // both. The path includes "Models" because the vehicles are nested under that panel; Vehicle0
  // alone starts active.
  Json vehicles = Json::array(), vehicleRefs = Json::array();
  for (std::size_t i = 0; i < kPrices.size(); ++i) {
    const std::string n = "Vehicle" + std::to_string(i);
    vehicles.push_back(Json{{"name", n}, {"active", i == 0}});
    vehicleRefs.push_back(objRef(vs + "/Models/" + n));
  }
  Json showroom = Json::array({
      panel("Models", true, Json::array(), vehicles),
      button("Buy", veh("Purchase"), false),
      Json{{"name", "Price"}, {"components", Json::array({Json{{"type", "Text"}}})}},
      button("Play", veh("PlayButtonClick")),
      button("Back", veh("BackFromVehicleSelection")),
      button("Next", veh("NextVehicle")),
      button("Previous", veh("PreviousVehicle")),
      panel("NotEnoughCoins", true, Json::array(), Json::array({button("Ok", veh("closeEnoughCoins"))})),
      Json{{"name", "CoinsA"}, {"components", Json::array({Json{{"type", "Text"}}})}},
      Json{{"name", "CoinsB"}, {"components", Json::array({Json{{"type", "Text"}}})}},
      Json{{"name", "Spark"}, {"components", Json::array({Json{{"type", "SparkProbe"}}})}},
  });
  // Besides its own children, the showroom refers to neighbouring panels: mode selection ahead,
  // the main menu behind, and the store.
  Json vehicleSelection = {{"type", "VehicleSelection"},
                           {"VehicleArray", vehicleRefs},
                           {"RequireCoinsButton", objRef(vs + "/Buy")},
                           {"RequiresCoinsText", objRef(vs + "/Price")},
                           {"playButton", objRef(vs + "/Play")},
                           {"vehiclesPrice", kPrices},
                           {"DontEnoughCoins", objRef(vs + "/NotEnoughCoins")},
                           {"vehicleSelection", objRef(vs)},
                           {"modeSelectionPannel", objRef("Canvas/ModeSelection")},
                           {"previousPanel", objRef("Canvas/MainMenu")},
                           {"coinTexts", Json::array({objRef(vs + "/CoinsA"), objRef(vs + "/CoinsB")})},
                           {"StoreVehicle", objRef("Canvas/Store")},
                           {"sparkParticle", objRef(vs + "/Spark")}};

  Json modes = Json::array(), modeRefs = Json::array();
  for (int k = 0; k <= 4; ++k) {
    const std::string n = "Mode" + std::to_string(k);
    Json b = button(n, mm("SelectMode", k));
    // Mode4 gets no Lock child, being the free mode. It is still added to the references, which
    // makes modeObject five entries long and explains the five log lines the lock test counts.
    if (k < 4) b["children"] = Json::array({Json{{"name", "Lock"}}});
    modes.push_back(b);
    modeRefs.push_back(objRef("Canvas/ModeSelection/" + n));
  }
  // Added after the loop and kept out of modeRefs, so the lock handling does not treat the back
  // button as a mode.
  modes.push_back(button("Back", mm("BackFromModeSelection")));

  const std::string ls = "Canvas/LevelSelection";
  // Three parallel lists: entry i of the buttons, of the button references and of the glow
  // references belongs to level i. The panel gets buttons and glows as separate arrays, so their
  // order must agree.
  Json levels = Json::array(), levelRefs = Json::array(), glowRefs = Json::array();
  for (int i = 0; i < kLevels; ++i) {
    const std::string n = "Level" + std::to_string(i);
    Json b = button(n, Json::array({call(ls, "LevelSelectionHandler", "SelectLevel", i)}));
    // The glow starts hidden, so a visible one in a test was switched on by the code under test.
    b["children"] = Json::array({Json{{"name", "Glow"}, {"active", false}}});
    levels.push_back(b);
    levelRefs.push_back(objRef(ls + "/" + n));
    glowRefs.push_back(objRef(ls + "/" + n + "/Glow"));
  }
  // Play and Back follow the level buttons as children but are not in levelRefs, which must hold
  // levels alone.
  levels.push_back(button("Play", Json::array({call(ls, "LevelSelectionHandler", "Play")})));
  levels.push_back(button("Back", Json::array({call(ls, "LevelSelectionHandler", "Back")})));

  const std::string pp = "Canvas/PrivacyPolicy";
  // These two lambdas aim at the component on the panel itself, unlike mm, which aims at the
  // controller on the Menu object.
  auto priv = [&](const char* op) { return Json::array({call(pp, "PrivacyPolicyController", op)}); };
  const std::string st = "Canvas/Settings";
  auto set = [&](const char* op) { return Json::array({call(st, "SettingPannel", op)}); };

  // At load, the main menu and the short loading cover are the active panels; the others start
  // hidden. The tests rely on this, for example when they expect a panel to appear after a click.
  Json canvas = {
      {"name", "Canvas"},
      {"components", Json::array({Json{{"type", "Canvas"}}})},
      {"children",
       Json::array({
           panel("MainMenu", true, Json::array(),
                 Json::array({button("Play", mm("PlayButtonClick")), button("Settings", mm("SettingsButtonClicked")),
                              button("Store", mm("StoreOpen")), button("Privacy", mm("PrivacyPolicyButtonClicked")),
                              button("RateUs", mm("RateUsPanel")), button("Quit", mm("QuitButtonClicked"))})),
           panel("VehicleSelection", false, Json::array({vehicleSelection}), showroom),
           panel("ModeSelection", false, Json::array({Json{{"type", "ModeSelection"}, {"modeObject", modeRefs}}}), modes),
           panel("LevelSelection", false,
                 Json::array({Json{{"type", "LevelSelectionHandler"},
                                   {"previousPannel", objRef("Canvas/ModeSelection")},
                                   {"levelsButtons", levelRefs},
                                   {"glowImages_levelsButtons", glowRefs}}}),
                 levels),
           panel("Settings", false,
                 Json::array({Json{{"type", "SettingPannel"},
                                   {"volumeSlider", objRef(st + "/Volume")},
                                   {"qualityButtons", Json::array({objRef(st + "/Low"), objRef(st + "/Medium"),
                                                                   objRef(st + "/High")})}}}),
                 Json::array({Json{{"name", "Volume"},
                                   {"components", Json::array({Json{{"type", "Image"}},
                                                               Json{{"type", "Slider"},
                                                                    {"onValueChanged", set("ChangeVolume")}}})}},
                              button("Low", set("SetLow")), button("Medium", set("SetMedium")),
                              button("High", set("SetHigh")), button("Back", mm("BackFromSettingsPannel"))})),
           panel("PrivacyPolicy", false,
                 Json::array({Json{{"type", "PrivacyPolicyController"},
                                   {"warningPannel", objRef("Canvas/PrivacyWarning")},
                                   {"mainMenuPannel", objRef("Canvas/MainMenu")}}}),
                 Json::array({button("Accept", priv("AcceptPrivacyPolicy")), button("Decline", priv("DeclinedPrivacyPolicy")),
                              button("Back", priv("BackFromPrivacyPolicyPannel"))})),
           panel("PrivacyWarning", false, Json::array(),
                 Json::array({button("Accept", Json::array({call(pp, "PrivacyPolicyController",
                                                                  "AcceptPrivacyPolicyFromWarning")})),
                              button("Confirm", Json::array({call(pp, "PrivacyPolicyController", "DeclinedConfirmed")}))})),
           panel("RateUs", false),
           panel("Quit", false, Json::array(),
                 Json::array({button("Yes", mm("QuitButtonClickedYes")), button("No", mm("QuitButtonClickedNO"))})),
           panel("Store", false, Json::array(), Json::array({button("Close", mm("StoreClose"))})),
           panel("ShortLoading", true),
           panel("LoadingScreen", false, Json::array({Json{{"type", "SceneLoader"}}})),
       })}};

  // The controller lives on the separate Menu object outside the canvas, so hiding any panel
  // leaves it active and able to answer the buttons.
  Json controller = {{"type", "MainMenuController"},
                     {"mainMenuPannel", objRef("Canvas/MainMenu")},
                     {"vehicleSelection", objRef("Canvas/VehicleSelection")},
                     {"modeSelectionPannel", objRef("Canvas/ModeSelection")},
                     {"levelSelectionPannel", objRef("Canvas/LevelSelection")},
                     {"settingPannel", objRef("Canvas/Settings")},
                     {"privacyPolicyPannel", objRef("Canvas/PrivacyPolicy")},
                     {"rateUsPanel", objRef("Canvas/RateUs")},
                     {"quitPannel", objRef("Canvas/Quit")},
                     {"storePanel", objRef("Canvas/Store")},
                     {"sceneLoader", objRef("Canvas/LoadingScreen")},
                     {"shortLoading", objRef("Canvas/ShortLoading")}};
  // The shipped menu sounds, so clicks and music play by their names.
  Json sound = {{"name", "Sound"},
                {"components", Json::array({Json{{"type", "SoundPlayer"},
                                                 {"sounds", Json::array({Json{{"asset", "sounds/menus"}}})}}})}};
  // The Menu object comes before the canvas its references point to, so those paths can be
  // resolved only once the whole list has been created.
  return Json{{"objects", Json::array({sound, Json{{"name", menu}, {"components", Json::array({controller})}}, canvas})}};
}

// Base of the menu screen tests. GoogleTest makes a new instance for each test, so engine, profile
// and session are not carried from one to the next.
class MenuTest : public ::testing::Test {
 protected:
  // No scene is loaded here, which leaves tests free to store preferences first. The types are
  // registered before any load because the scene names its components by string. If the profile
  // cannot be opened, the assertion ends SetUp early and GoogleTest skips the test body but still
  // runs TearDown.
  void SetUp() override {
    sl::ui::registerUiTypes();
    sl::registerProfileTypes();
    sl::registerAudioTypes();
    flow::registerFlowTypes();
    menus::registerMenusTypes();
    sl::TypeRegistry::global().add<SparkProbe>("SparkProbe");

    ASSERT_TRUE(profile_.open("sl-menus-"));
    session_.begin();
    // Cleared last among the shared state, so that log checks by content or count see lines from
    // this test alone.
    sl::Log::clear();

    auto& c = engine.content();
    c.put("scenes/index", Json::parse(R"({"scenes": ["MainMenu", "GamePlay"]})"));
    c.put("scenes/MainMenu", menuScene());
    // One object is enough, as the tests only look at the name of the scene that was entered.
    c.put("scenes/GamePlay", Json::parse(R"({"objects": [{"name": "Level"}]})"));
  }
  void TearDown() override {
    session_.end();
    profile_.close();
  }

  // Opens the menu scene and runs its first frame.
  void openMenu() {
    // A failed ASSERT in a helper returns from that helper alone. The test is marked as failed but
    // its body goes on, here and in click(), unless the caller checks.
    ASSERT_TRUE(engine.loadSceneNow("MainMenu"));
    frame();
  }
  void frame() { engine.frame(1.0 / 60); }
  // Also finds inactive objects, which the tests need in order to switch on a hidden panel by
  // hand. The result is null for a path that does not exist.
  sl::Object* find(const std::string& path) const { return engine.find(path); }
  bool shown(const std::string& path) const {
    sl::Object* o = engine.find(path);
    // A missing object counts as not shown, so a negative check also passes for a misspelt path;
    // pair it with a positive check where that matters.
    return o && o->activeInHierarchy();
  }
  // Clicks a button as the pointer would; fails the test when it cannot be clicked.
  void click(const std::string& path) {
    auto r = sl::ui::clickPath(path);
    ASSERT_TRUE(r.ok) << r.error;
  }
  bool interactable(const std::string& path) const {
    sl::Object* o = engine.find(path);
    auto* b = o ? o->getComponent<sl::ui::Button>() : nullptr;
    // Reads the button's flag and ignores visibility. A missing object or one without a Button
    // gives false.
    return b && b->interactable;
  }
  std::string text(const std::string& path) const {
    sl::Object* o = engine.find(path);
    auto* t = o ? o->getComponent<sl::ui::Text>() : nullptr;
    return t ? t->text : "<no label>";
  }
  int clicks() const { return countPlays("ButtonClick"); }
  int countPlays(const std::string& name) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise. The list of plays is never reset here, so
    // the result is the total for the test so far.
    for (const auto& p : session_.sound->plays()) n += p.name == name;
    return n;
  }
  template <class T> T* component(const std::string& path) const {
    sl::Object* o = engine.find(path);
    return o ? o->getComponent<T>() : nullptr;
  }
  VehicleSelection* showroom() const { return component<VehicleSelection>("Canvas/VehicleSelection"); }
  // Main menu → showroom, its first frame run.
  void openShowroom() {
    // Leaves one click on the counter and the short loading cover still up, since a single frame
    // is far shorter than its delay.
    openMenu();
    click("Canvas/MainMenu/Play");
    frame();
  }

  // Declared first and therefore destroyed last, after the session and the profile.
  sl::Engine engine;
  sl::test::TempProfile profile_;
  sl::test::MenuSession session_;
};

}  // namespace menus::test

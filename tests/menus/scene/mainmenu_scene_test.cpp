// The shipped menu scene: it loads as the first scene of the build with what
// the menus need, and a player (or the menu autoplay) clicks through it into
// the play scene the way the console's click does.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "menus/level_selection_handler.h"
#include "menus/main_menu_controller.h"
#include "menus/menu_autoplay.h"
#include "menus/mode_selection.h"
#include "menus/vehicle_selection.h"
#include "menus/vehicle_stats.h"
#include "menus/vehicle_stats_card.h"
#include "platform/core/content.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/click.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/input/key_codes.h"
#include "play/level_win_handler.h"
#include "play/registries.h"
#include "profile/player_prefs_handler.h"
#include "support/menu_session.h"
#include "support/real_content_run.h"
#include "support/temp_profile.h"

namespace menus::test {
namespace {

using sl::PlayerPrefsHandler;

const std::string kMainPlay = "Canvas/MainMenu/Card/Play";
const std::string kVehiclePlay = "Canvas/VehicleSelection/Play";
const std::string kLevelPlay = "Canvas/LevelSelection/Card/Play";
// Modes and levels count from 0 in object names, while a level's caption counts from 1: the button
// Level4 reads "5".
std::string modeButton(int mode) { return "Canvas/ModeSelection/Card/Mode" + std::to_string(mode); }
std::string levelButton(int level) { return "Canvas/LevelSelection/Card/Level" + std::to_string(level); }

using sl::test::walk;

// `from` is a position in the log: take Log::total() before an action to see only the errors that
// came after it, or pass 0 for all the log holds.
std::vector<std::string> errorsSince(std::size_t from) {
  std::vector<std::string> out;
  for (const auto& l : sl::Log::since(from))
    if (l.level == sl::LogLevel::Error) out.push_back(l.text);
  return out;
}

// Fixture for a whole run of the game: a temporary profile, a menu session that counts quits, and
// a world with the engine, rebuilt together by begin(). The helpers act on objects by path, as the
// console does, and advance time by frames of 1/60 s, so no test waits on the clock.
class MainMenuScene : public ::testing::Test {
 protected:
  void SetUp() override {
    game::registerGameTypes();
    begin();
  }
  void TearDown() override { end(); }

  // A fresh run with a fresh profile; table cases start one per case.
  void begin() {
    // SetUp has already begun a run when a table test calls begin() again, so the old one is
    // closed first.
    end();
    ASSERT_TRUE(profile_.open("sl-mainmenu-scene-"));
    session_.begin();
    // The autoplay switch, the input state and the log are static and outlive a world. Without
    // these resets one case would see the keys, log lines or autoplay of the case before.
    MenuAutoplay::enabled = false;
    sl::Input::state().reset();
    sl::Log::clear();
    world_ = std::make_unique<sl::test::GameWorld>();
  }
  // `world_` also marks whether a run is open, so a second call does nothing. The world goes
  // first, while the session and the profile it ran on are still in place.
  void end() {
    if (!world_) return;
    world_.reset();
    MenuAutoplay::enabled = false;
    session_.end();
    profile_.close();
  }

  sl::Engine& engine() const { return world_->engine; }
  // The frame after loading is part of opening: only then are the other panels down and the main
  // menu alone on screen.
  void openMenu() {
    ASSERT_TRUE(engine().loadSceneNow("MainMenu")) << "loader errors: " << ::testing::PrintToString(errorsSince(0));
    frame();
  }
  void frame() { engine().frame(1.0 / 60); }
  // Game time, not real time: 2 s is about 120 frames. It stops early once another scene is
  // loaded, so a generous limit does not run on into the play scene.
  void seconds(double s) {
    for (double t = 0; t < s && engine().sceneName() == "MainMenu"; t += 1.0 / 60) frame();
  }
  // Presses the object and runs one frame, so that the effects can be checked at once. Tests that
  // expect a refusal, or must look before the frame runs, call clickPath themselves. A failed
  // ASSERT here leaves only this helper; the test itself goes on.
  void click(const std::string& path) {
    auto r = sl::ui::clickPath(path);
    ASSERT_TRUE(r.ok) << r.error;
    frame();
  }
  // An object that does not exist counts as not shown, so a false answer alone does not prove that
  // the path is right.
  bool shown(const std::string& path) const {
    sl::Object* o = engine().find(path);
    return o && o->activeInHierarchy();
  }
  // Null when either the object or the component is missing; callers that go on to use the result
  // must check it.
  template <class T>
  T* component(const std::string& path) const {
    sl::Object* o = engine().find(path);
    return o ? o->getComponent<T>() : nullptr;
  }
  // The odd text for a missing label keeps it apart from an empty one: a check for "" passes only
  // when the label exists and is blank.
  std::string text(const std::string& path) const {
    auto* t = component<sl::ui::Text>(path);
    return t ? t->text : "<no label>";
  }
  // Unlocked levels of an environment, as winning would have left them.
  static void unlockLevels(int env, int count) {
    // The number is a count, not an index: 3 opens levels 0, 1 and 2, and level 2 is the newest.
    sl::Prefs::setInt(PlayerPrefsHandler::PP_unlockedLevelWRTEnv + std::to_string(env), count);
  }

  // Left to the destructor, the world would go last, since members are destroyed in reverse order.
  // end() resets it explicitly to get the opposite order.
  std::unique_ptr<sl::test::GameWorld> world_;
  sl::test::TempProfile profile_;
  sl::test::MenuSession session_;
};

// The model of the first vehicle under an object (the showroom model or
// the vehicle template), "" when there is none.
std::string vehicleModel(const sl::Object& root) {
  std::string model;
  // The walk is not cut short, so the check for a model already found is what keeps the first
  // match. The rfind at position 0 is a prefix test: only paths starting with "vehicles/" count.
  walk(root, [&](const sl::Object& o) {
    if (!model.empty()) return;
    if (auto* m = o.getComponent<sl::MeshRenderer>(); m && m->model.path.rfind("vehicles/", 0) == 0)
      model = m->model.path;
  });
  return model;
}

TEST_F(MainMenuScene, LoadsFirstWithTheShowroomModesLevelsAndMusic) {
  EXPECT_EQ(engine().content().sceneIndex("MainMenu"), 0);
  EXPECT_EQ(engine().content().sceneIndex("GamePlay"), 1);
  // The scene is built once and thrown away before the engine loads it, so that a bad file fails
  // here with the loader's own message.
  try {
    engine().content().buildScene("MainMenu");
  } catch (const sl::LoadError& e) {
    FAIL() << "loader error: " << e.what();
  }
  openMenu();
  EXPECT_EQ(errorsSince(0), std::vector<std::string>{});
  EXPECT_EQ(session_.sound->music(), "Music");

  // Only the main menu is up once the first frame ran.
  auto* canvas = engine().find("Canvas");
  ASSERT_NE(canvas, nullptr);
  std::vector<std::string> up;
  for (std::size_t i = 0; i < canvas->childCount(); ++i)
    if (canvas->child(i)->activeInHierarchy()) up.push_back(canvas->child(i)->name());
  EXPECT_EQ(up, std::vector<std::string>{"MainMenu"});

  // No label under 18 px anywhere, shown or not.
  walk(*canvas, [](const sl::Object& o) {
    if (auto* t = o.getComponent<sl::ui::Text>()) {
      EXPECT_GE(t->fontSize, 18) << o.path();
    }
  });

  // The showroom shows the play scene's vehicles, in the template list's order.
  auto* showroom = component<VehicleSelection>("Canvas/VehicleSelection");
  ASSERT_NE(showroom, nullptr);
  auto* lists = engine().content().asset<::TemplatesContainer>("data/templates");
  ASSERT_NE(lists, nullptr);
  // Both sizes are asserted before the loop, because it indexes the showroom's models and prices
  // by the position in the template list.
  ASSERT_EQ(showroom->VehicleArray.size(), lists->playerTemplates.size());
  ASSERT_EQ(showroom->vehiclesPrice.size(), showroom->VehicleArray.size());
  EXPECT_EQ(showroom->vehiclesPrice[0], 0) << "vehicle 0 is free";
  for (std::size_t i = 0; i < showroom->VehicleArray.size(); ++i) {
    SCOPED_TRACE(lists->playerTemplates[i].path);
    sl::Object* model = showroom->VehicleArray[i].get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->activeSelf(), i == 0);
    auto vehicle = engine().content().buildTemplate(lists->playerTemplates[i].path);
    // Without this check, two objects that both lack a vehicle model would compare equal in the
    // next line.
    EXPECT_FALSE(vehicleModel(*vehicle).empty());
    EXPECT_EQ(vehicleModel(*model), vehicleModel(*vehicle));
    if (i > 0) {
      EXPECT_GT(showroom->vehiclesPrice[i], showroom->vehiclesPrice[i - 1]);
    }
  }

  // Four lockable modes, each with its lock marker first, naming its win count.
  engine().find("Canvas/ModeSelection")->setActive(true);
  auto* modes = component<ModeSelection>("Canvas/ModeSelection");
  ASSERT_NE(modes, nullptr);
  ASSERT_EQ(modes->modeObject.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    sl::Object* entry = modes->modeObject[k].get();
    ASSERT_NE(entry, nullptr);
    ASSERT_GT(entry->childCount(), 0u);
    EXPECT_EQ(entry->child(0)->name(), "Lock") << entry->path();
    // Only the number is looked for, so the label's wording can change as long as it still states
    // the threshold.
    EXPECT_NE(text(entry->path() + "/Lock/Need").find(std::to_string(ModeSelection::kUnlockThresholds[k])),
              std::string::npos);
  }

  auto* levels = component<LevelSelectionHandler>("Canvas/LevelSelection");
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->totalNoOfLevels, 15);
  EXPECT_EQ(levels->levelsButtons.size(), 15u);
  EXPECT_EQ(levels->glowImages_levelsButtons.size(), 15u);
}

// One way from the main menu into play: the progress stored beforehand, the mode pressed, and the
// level that should be offered.
struct Road {
  const char* name;
  int totalLevelsPlayed;
  int unlockedInEnv;  // unlocked levels of the mode's environment
  int mode;
  int expectLevel;    // -1: the mode enters play at once
};

TEST_F(MainMenuScene, PlayVehicleModeAndNewestLevelEnterThePlayScene) {
  // The expected level is the unlocked count less one: 3 unlocked levels give level 2, 1 gives
  // level 0. The mega ramp row needs its 3 wins for the mode to open at all, while its own
  // environment still stands at the first level.
  const Road roads[] = {
      {"first run: destruction level 0", 0, 1, 0, 0},
      {"after wins: the newest unlocked level", 3, 3, 0, 2},
      {"three wins open mega ramp", 3, 1, 1, 0},
      {"free ride goes straight to play", 12, 1, 4, -1},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    begin();
    PlayerPrefsHandler::TotalLevelsPlayed = road.totalLevelsPlayed;
    unlockLevels(road.mode, road.unlockedInEnv);
    PlayerPrefsHandler::PlayerSelected = 2;  // an earlier choice the showroom replaces

    openMenu();
    click(kMainPlay);
    EXPECT_TRUE(shown("Canvas/ShortLoading"));
    // The short loading panel covers the way to the showroom; two seconds are enough for it to go
    // before the next click.
    seconds(2);
    EXPECT_FALSE(shown("Canvas/ShortLoading"));
    click(kVehiclePlay);
    // The stored choice was 2. The showroom opens on vehicle 0, and pressing Play writes the
    // vehicle on show over the old value.
    EXPECT_EQ(PlayerPrefsHandler::PlayerSelected, 0);
    ASSERT_TRUE(shown("Canvas/ModeSelection"));
    click(modeButton(road.mode));
    EXPECT_EQ(PlayerPrefsHandler::SelectedEnvironment, road.mode);
    if (road.expectLevel >= 0) {
      ASSERT_TRUE(shown("Canvas/LevelSelection"));
      EXPECT_TRUE(shown(levelButton(road.expectLevel) + "/Glow")) << "the newest unlocked level is highlighted";
      EXPECT_FALSE(sl::ui::clickPath(levelButton(road.expectLevel + 1)).ok) << "the next level is still locked";
      click(levelButton(road.expectLevel));
      EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTEnv.getFor(road.mode), road.expectLevel);
      // Marks the log here so that only errors from entering the play scene are searched.
      const std::size_t before = sl::Log::total();
      // Pressed without click(), because its frame would already change the scene, and the loading
      // screen has to be seen before that.
      auto r = sl::ui::clickPath(kLevelPlay);
      ASSERT_TRUE(r.ok) << r.error;
      EXPECT_TRUE(shown("Canvas/LoadingScreen"));
      frame();
      EXPECT_EQ(engine().sceneName(), "GamePlay");
      for (const auto& e : errorsSince(before))
        EXPECT_EQ(e.find("is not in the template list"), std::string::npos) << e;
    } else {
      frame();
      EXPECT_EQ(engine().sceneName(), "GamePlay");
    }
  }
}

TEST_F(MainMenuScene, LockedModesCannotBePressedOnAFirstRun) {
  openMenu();
  click(kMainPlay);
  seconds(2);
  click(kVehiclePlay);
  // The fresh profile has no wins. A refused press returns a result that is not ok, so these calls
  // go to clickPath and not to click(), which would fail the test.
  for (int mode : {1, 2, 3, 4}) {
    SCOPED_TRACE(mode);
    EXPECT_FALSE(sl::ui::clickPath(modeButton(mode)).ok);
    EXPECT_TRUE(shown(modeButton(mode) + "/Lock"));
  }
  EXPECT_TRUE(sl::ui::clickPath(modeButton(0)).ok) << "a new player has levels to win";
}

// A list of clicks from a freshly opened menu, with the panel on top and the number of quits
// expected at the end.
struct PanelTrip {
  const char* name;
  std::vector<std::string> clicks;
  std::string shownAfter;  // the panel that is up at the end
  // The session counts quit requests and the process goes on, so the panel can still be checked
  // after a confirmed quit.
  int quits;
};

TEST_F(MainMenuScene, EveryMenuPanelOpensAndClosesFromItsButtons) {
  const PanelTrip trips[] = {
      {"settings", {"Canvas/MainMenu/Card/Settings", "Canvas/Settings/Card/Back"}, "MainMenu", 0},
      {"store", {"Canvas/MainMenu/Card/Store", "Canvas/Store/Card/Shop/Close"}, "MainMenu", 0},
      {"privacy back", {"Canvas/MainMenu/Card/Privacy", "Canvas/PrivacyPolicy/Card/Back"}, "MainMenu", 0},
      {"privacy accept", {"Canvas/MainMenu/Card/Privacy", "Canvas/PrivacyPolicy/Card/Accept"}, "MainMenu", 0},
      {"privacy decline shows the warning", {"Canvas/MainMenu/Card/Privacy", "Canvas/PrivacyPolicy/Card/Decline"},
       "PrivacyWarning", 0},
      {"accept from the warning",
       {"Canvas/MainMenu/Card/Privacy", "Canvas/PrivacyPolicy/Card/Decline", "Canvas/PrivacyWarning/Card/Accept"},
       "MainMenu", 0},
      {"decline confirmed",
       {"Canvas/MainMenu/Card/Privacy", "Canvas/PrivacyPolicy/Card/Decline", "Canvas/PrivacyWarning/Card/Confirm"},
       "PrivacyWarning", 1},
      {"rate us, not now", {"Canvas/MainMenu/Card/RateUs", "Canvas/RateUs/Card/Star3", "Canvas/RateUs/Card/NotNow"},
       "MainMenu", 0},
      {"quit, no", {"Canvas/MainMenu/Card/Quit", "Canvas/Quit/Card/No"}, "MainMenu", 0},
      {"quit, yes", {"Canvas/MainMenu/Card/Quit", "Canvas/Quit/Card/Yes"}, "Quit", 1},
      {"showroom back", {kMainPlay, "Canvas/VehicleSelection/Back"}, "MainMenu", 0},
      {"showroom store", {kMainPlay, "Canvas/VehicleSelection/Store", "Canvas/Store/Card/Shop/Close"}, "VehicleSelection",
       0},
      {"mode back", {kMainPlay, kVehiclePlay, "Canvas/ModeSelection/Card/Back"}, "VehicleSelection", 0},
      {"level back", {kMainPlay, kVehiclePlay, modeButton(0), "Canvas/LevelSelection/Card/Back"}, "ModeSelection", 0},
  };
  for (const PanelTrip& trip : trips) {
    SCOPED_TRACE(trip.name);
    begin();
    openMenu();
    for (const std::string& path : trip.clicks) {
      click(path);
      // Only this click brings up the short loading panel; the other panels take their next click
      // after a single frame.
      if (path == kMainPlay) seconds(2);
    }
    std::vector<std::string> up;
    // The order matters: when several panels are up, the last one in this list is taken as the one
    // on top. With MainMenu and Quit both up, the result is Quit. A new panel that opens over
    // others belongs after them.
    for (const char* p : {"MainMenu", "VehicleSelection", "ModeSelection", "LevelSelection", "Settings",
                          "PrivacyPolicy", "PrivacyWarning", "RateUs", "Quit", "Store"})
      if (shown(std::string("Canvas/") + p)) up.push_back(p);
    // back() on an empty vector is undefined, so a menu with nothing up must stop the test here.
    ASSERT_FALSE(up.empty());
    EXPECT_EQ(up.back(), trip.shownAfter) << ::testing::PrintToString(up);
    EXPECT_EQ(session_.quits, trip.quits);
  }
}

TEST_F(MainMenuScene, ShowroomSellsForExactlyThePriceAndRefusesWithTooFewCoins) {
  openMenu();
  auto* showroom = component<VehicleSelection>("Canvas/VehicleSelection");
  ASSERT_NE(showroom, nullptr);
  ASSERT_GE(showroom->vehiclesPrice.size(), 3u);
  const int price1 = showroom->vehiclesPrice[1];
  // Exactly the price of vehicle 1: the purchase has to succeed with nothing to spare and leave 0,
  // which also sets up the refusal for vehicle 2.
  PlayerPrefsHandler::Coins = price1;
  click(kMainPlay);
  seconds(2);
  EXPECT_EQ(text("Canvas/VehicleSelection/CoinBox/Coins"), std::to_string(price1));

  click("Canvas/VehicleSelection/Next");
  EXPECT_TRUE(shown("Canvas/VehicleSelection/Buy"));
  EXPECT_FALSE(shown("Canvas/VehicleSelection/Play"));
  EXPECT_EQ(text("Canvas/VehicleSelection/Buy/Price"), std::to_string(price1));
  EXPECT_TRUE(showroom->VehicleArray[1]->activeSelf());
  click("Canvas/VehicleSelection/Buy");
  EXPECT_EQ(PlayerPrefsHandler::Coins, 0);
  EXPECT_TRUE(shown("Canvas/VehicleSelection/Play"));
  EXPECT_EQ(text("Canvas/VehicleSelection/CoinBox/Coins"), "0");

  // Vehicle 2 costs more than the 0 coins left. The refusal must raise the notice and leave the
  // vehicle locked.
  click("Canvas/VehicleSelection/Next");
  click("Canvas/VehicleSelection/Buy");
  EXPECT_TRUE(shown("Canvas/VehicleSelection/NotEnoughCoins"));
  EXPECT_FALSE(VehicleSelection::isUnlocked(2));
  click("Canvas/VehicleSelection/NotEnoughCoins/Card/Ok");
  EXPECT_FALSE(shown("Canvas/VehicleSelection/NotEnoughCoins"));

  // Vehicle 2 is still on show and not owned, so the test steps back to vehicle 1 before Play can
  // choose it.
  click("Canvas/VehicleSelection/Previous");
  click(kVehiclePlay);
  EXPECT_EQ(PlayerPrefsHandler::PlayerSelected, 1) << "the bought vehicle is the one chosen";
}

// The showroom's card names the vehicle on show and fills its three bars
// from the handling values of its play template; every vehicle has a name
// of its own and bars of its own, and a dearer vehicle rates higher.
TEST_F(MainMenuScene, ShowroomCardNamesTheVehicleAndBarsItsHandlingAndPricesRiseWithIt) {
  openMenu();
  click(kMainPlay);
  auto* showroom = component<VehicleSelection>("Canvas/VehicleSelection");
  auto* card = component<VehicleStatsCard>("Canvas/VehicleSelection/Stats");
  ASSERT_NE(showroom, nullptr);
  ASSERT_NE(card, nullptr);
  auto* lists = engine().content().asset<::TemplatesContainer>("data/templates");
  ASSERT_NE(lists, nullptr);
  const std::size_t n = showroom->VehicleArray.size();
  ASSERT_GE(n, 6u);
  ASSERT_EQ(card->vehicleTemplates.size(), n);
  ASSERT_EQ(card->vehicleNames.size(), n);
  // A missing bar reads as -1, so a renamed object shows up as a wrong value instead of a null
  // access.
  auto fill = [&](const char* bar) {
    auto* i = component<sl::ui::Image>(std::string("Canvas/VehicleSelection/Stats/") + bar + "Track/Fill");
    return i ? i->fillAmount() : -1.0f;
  };
  std::set<std::string> names;
  std::set<std::vector<float>> barSets;
  float lastOverall = -1;
  for (std::size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(lists->playerTemplates[i].path);
    if (i > 0) click("Canvas/VehicleSelection/Next");
    // Keeps the loop's index and the vehicle on show in step; after a Next that did not move, the
    // remaining comparisons would be against the wrong template.
    ASSERT_EQ(showroom->vehiclenum, static_cast<int>(i));
    EXPECT_EQ(card->vehicleTemplates[i].path, lists->playerTemplates[i].path);
    const std::string name = text("Canvas/VehicleSelection/Stats/Name");
    EXPECT_EQ(name, card->vehicleNames[i]);
    EXPECT_FALSE(name.empty());
    names.insert(name);
    // The expected bars are worked out from the template's own JSON through handlingOf and
    // barsFor. This tests that the card shows that result for the right vehicle, not the formula
    // itself.
    auto handling = handlingOf(engine().content().json(lists->playerTemplates[i].path));
    ASSERT_TRUE(handling);
    const VehicleBars want = barsFor(*handling);
    EXPECT_FLOAT_EQ(fill("Speed"), want.speed);
    EXPECT_FLOAT_EQ(fill("Acceleration"), want.acceleration);
    EXPECT_FLOAT_EQ(fill("Handling"), want.handling);
    // Equal triples collapse in the set, so two vehicles sharing all three bars leave it smaller
    // than `n`. Sharing one or two bars is allowed.
    barSets.insert({want.speed, want.acceleration, want.handling});
    if (i > 0) {
      EXPECT_GT(want.overall(), lastOverall) << "vehicle " << i << " costs more than vehicle " << i - 1;
    }
    lastOverall = want.overall();
  }
  EXPECT_EQ(names.size(), n) << "every vehicle has a name of its own";
  EXPECT_EQ(barSets.size(), n) << "every vehicle has bars of its own";
  // Back to the first: the card follows.
  click("Canvas/VehicleSelection/Previous");
  // The loop ended on vehicle n - 1, so one step back shows n - 2: with six vehicles, index 4.
  EXPECT_EQ(text("Canvas/VehicleSelection/Stats/Name"), card->vehicleNames[n - 2]);
}

TEST_F(MainMenuScene, SettingsSliderStoresTheVolumeAndTheMasterVolumeFollows) {
  openMenu();
  click("Canvas/MainMenu/Card/Settings");
  auto* slider = component<sl::ui::Slider>("Canvas/Settings/Card/Volume");
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->value(), 1);
  click("Canvas/Settings/Card/Volume");  // pressed in its middle
  // The default of -1 cannot pass for a stored volume, so this fails if the slider moved but
  // nothing was written. The next line checks that the sound player took the value too.
  EXPECT_FLOAT_EQ(sl::Prefs::getFloat("CurrentVolume", -1), 0.5f);
  EXPECT_FLOAT_EQ(sl::SoundPlayer::masterVolume(), 0.5f);

  click("Canvas/Settings/Card/Low");
  // A quality choice has to be both stored and in force, hence the two checks for level 0.
  EXPECT_EQ(sl::Prefs::getInt("CurrentQualitySettings", -1), 0);
  EXPECT_EQ(sl::QualityLevels::global().current(), 0);
  click("Canvas/Settings/Card/Back");
  click("Canvas/MainMenu/Card/Settings");
  EXPECT_FLOAT_EQ(slider->value(), 0.5f) << "reopening shows the stored volume";
}

TEST_F(MainMenuScene, SettingsRebindKeysSwapThemRefuseKeptKeysAndEscapeOnlyCancelsTheWait) {
  openMenu();
  sl::ui::UiSystem ui{engine()};  // for Escape, the UI's back
  // The engine gets the address of a local, and the world outlives the test body, so `ui` must be
  // removed before the body returns. For that reason the body uses EXPECT and no ASSERT of its
  // own: an early return would skip the removal.
  engine().addSystem(&ui);
  click("Canvas/MainMenu/Card/Settings");
  const std::string card = "Canvas/Settings/Card/", prompt = "Canvas/Settings/KeyPrompt";
  // Reads the captions of all seven rows in a fixed order, each followed by a space, which is why
  // the expected strings end in one. A swap or a reset can then be checked across every action at
  // once.
  auto keys = [&] {
    std::string all;
    for (const char* row : {"SteerLeft", "SteerRight", "Gas", "Reverse", "Brake", "Nitro", "FlipBack"})
      all += text(card + "Key" + row + "/Caption") + " ";
    return all;
  };
  // The key goes down for one frame and is up for the next, so each call counts as a new press and
  // leaves no key held for the following one.
  auto press = [&](int code) {
    sl::Input::state().keyDown(code);
    frame();
    sl::Input::state().keyUp(code);
    frame();
  };
  const int m = sl::keys::letter('m');
  EXPECT_EQ(keys(), "A D W S SPACE N R ");

  click(card + "KeyGas");
  EXPECT_TRUE(shown(prompt));
  EXPECT_EQ(text(prompt + "/Card/Action"), "PRESS A KEY FOR GAS");
  press(m);
  EXPECT_FALSE(shown(prompt));
  EXPECT_EQ(keys(), "A D M S SPACE N R ");
  EXPECT_EQ(sl::Prefs::getInt("KeyGas", 0), m);
  EXPECT_EQ(text(card + "KeysStatus"), "GAS: M");

  // Another action's key: the two swap.
  click(card + "KeyNitro");
  // M belongs to gas by now. Nitro takes it and gas gets nitro's old key N, so no two actions end
  // up on one key.
  press(m);
  EXPECT_EQ(keys(), "A D N S SPACE M R ");
  EXPECT_EQ(sl::Prefs::getInt("KeyGas", 0), sl::keys::N);

  // A key with a job of its own is refused and the wait goes on; Escape ends
  // the wait and leaves the settings up.
  click(card + "KeyBrake");
  press(sl::keys::UpArrow);
  EXPECT_TRUE(shown(prompt));
  EXPECT_EQ(text(card + "KeysStatus"), "UP always drives");
  EXPECT_EQ(text(prompt + "/Card/Hint"), "UP always drives; ESC cancels");
  // The flag in the pointer state is the UI's back, which Escape stands for; the UI system acts on
  // it in the frame that follows.
  ui.setPointer({{}, true});
  frame();
  EXPECT_FALSE(shown(prompt));
  EXPECT_TRUE(shown("Canvas/Settings"));
  EXPECT_EQ(keys(), "A D N S SPACE M R ");

  // The touch buttons' choice is stored; the defaults come back whole.
  click(card + "TouchNever");
  EXPECT_EQ(sl::Prefs::getInt("TouchControls", -1), 2);
  click(card + "ResetKeys");
  EXPECT_EQ(keys(), "A D W S SPACE N R ");

  // A broken stored key shows (and drives as) its default, with a log line.
  sl::Prefs::setInt("KeyReverse", 9999);
  click(card + "Back");
  // Cleared after leaving the settings, so that the count below covers only the reopening: one
  // broken key, one line.
  sl::Log::clear();
  click("Canvas/MainMenu/Card/Settings");
  EXPECT_EQ(keys(), "A D W S SPACE N R ");
  EXPECT_EQ(errorsSince(0).size(), 1u) << ::testing::PrintToString(errorsSince(0));
  engine().removeSystem(&ui);
}

TEST_F(MainMenuScene, LevelButtonsShowLocksStarsAndBestTimesAndModeCardsTheirStars) {
  PlayerPrefsHandler::TotalLevelsPlayed = 3;  // opens mode 1
  PlayerPrefsHandler::Coins = 1234;
  // Opens levels 0 to 2 of mode 1. The records below use keys of the form mode_level, so Stars1_0
  // is level 0 of mode 1.
  unlockLevels(1, 3);
  sl::Prefs::setInt("Stars1_0", 3);
  sl::Prefs::setFloat("BestTime1_0", 41.2f);
  sl::Prefs::setInt("Stars1_1", 1);
  sl::Prefs::setInt("Stars0_0", 2);
  openMenu();
  EXPECT_EQ(text("Canvas/MainMenu/CoinBox/Coins"), "1234") << "the main menu shows the coins";
  click(kMainPlay);
  click(kVehiclePlay);
  ASSERT_TRUE(shown("Canvas/ModeSelection"));
  // The total is 15 levels of 3 stars each. Mode 0 has its 2 stars from one level; mode 1 adds 3
  // and 1 to make 4.
  EXPECT_EQ(text(modeButton(0) + "/Stars"), "\u2605 2/45");
  EXPECT_EQ(text(modeButton(1) + "/Stars"), "\u2605 4/45");
  EXPECT_EQ(text(modeButton(3) + "/Stars"), "") << "a locked mode shows its lock, not its stars";
  click(modeButton(1));
  ASSERT_TRUE(shown("Canvas/LevelSelection"));
  EXPECT_EQ(text(levelButton(0) + "/Stars"), "\u2605\u2605\u2605");
  EXPECT_EQ(text(levelButton(0) + "/Best"), "41.20 s");
  // Hollow stars fill the row up to three. This level has a star but no stored time, so its time
  // label must exist and stay blank.
  EXPECT_EQ(text(levelButton(1) + "/Stars"), "\u2605\u2606\u2606");
  EXPECT_EQ(text(levelButton(1) + "/Best"), "");
  EXPECT_EQ(text(levelButton(2) + "/Stars"), "\u2606\u2606\u2606") << "open, not won yet";
  for (int i = 0; i < 15; ++i) EXPECT_EQ(shown(levelButton(i) + "/Lock"), i >= 3) << "lock on level " << i;
  EXPECT_EQ(text(levelButton(5) + "/Stars"), "") << "a locked level shows no stars";
  EXPECT_EQ(text(levelButton(4) + "/Caption"), "5");
}

TEST_F(MainMenuScene, AutoplayClicksIntoTheNewestLevelOnlyWhenAsked) {
  // The off case shows that the menu stays put for the full 30 seconds; in the on case the wait
  // ends as soon as the play scene is loaded.
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "autoplay on" : "autoplay off");
    begin();
    unlockLevels(0, 2);
    // Has to come after begin(), which switches autoplay off, and before the menu is opened.
    setAutoplay(on);
    openMenu();
    seconds(30);
    if (!on) {
      EXPECT_EQ(engine().sceneName(), "MainMenu");
      EXPECT_TRUE(shown("Canvas/MainMenu"));
    } else {
      EXPECT_EQ(engine().sceneName(), "GamePlay");
      EXPECT_EQ(PlayerPrefsHandler::SelectedEnvironment, 0);
      // Two unlocked levels make level 1 the newest.
      EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTEnv.getFor(0), 1);
      EXPECT_EQ(PlayerPrefsHandler::PlayerSelected, 0);
      EXPECT_FALSE(sl::Log::contains("MenuAutoplay: gave up"));
    }
  }
}

// The whole loop through the console's click: menu -> level 0 of
// destruction, won by the autopilot -> next level loaded -> main menu, where
// the won level opened the next one.
TEST_F(MainMenuScene, WinningLevelZeroLeadsToTheNextLevelAndBackToTheMenuWithItUnlocked) {
  openMenu();
  click(kMainPlay);
  seconds(2);
  click(kVehiclePlay);
  click(modeButton(0));
  click(levelButton(0));
  // Asserted in the test body, unlike click(), so a refused press ends the test here instead of
  // failing again at each later step.
  ASSERT_TRUE(sl::ui::clickPath(kLevelPlay).ok);
  frame();
  ASSERT_EQ(engine().sceneName(), "GamePlay");

  ASSERT_NE(play::Autopilot::attach(), nullptr);
  auto* ui = UiObjectsContainer::Instance();
  ASSERT_NE(ui, nullptr);
  const int coinsBefore = PlayerPrefsHandler::Coins;
  bool won = false;
  // Each turn runs 30 frames and counts them as half a second, so the autopilot has 480 turns, or
  // 14,400 frames, to win. The fail panel is checked on every turn to stop at once on a lost
  // level.
  for (double t = 0; t < 240 && !won; t += 0.5) {
    engine().runFrames(30);
    ASSERT_FALSE(ui->levelFailPanel && ui->levelFailPanel->activeInHierarchy()) << "the level failed";
    auto* counter = ui->levelWinPanel ? ui->levelWinPanel->getComponent<LevelWinHandler>() : nullptr;
    // The panel being up is not enough; the loop also waits for `counted` before the coins and
    // progress are compared.
    won = counter && ui->levelWinPanel->activeInHierarchy() && counter->counted;
  }
  ASSERT_TRUE(won);
  EXPECT_GT(PlayerPrefsHandler::Coins, coinsBefore);
  // A count again: 2 means that levels 0 and 1 are open.
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv.getFor(0), 2);
  EXPECT_EQ(PlayerPrefsHandler::TotalLevelsPlayed, 1);

  // Both levels run in a scene named GamePlay, so only a different scene pointer shows that the
  // next one was loaded. The old pointer is compared and never followed, as its scene may be gone
  // by then.
  const sl::Scene* wonScene = engine().loadedScene();
  click("Canvas/LevelWinPanel/Card/Buttons/Next");
  // Allows up to 600 frames, ten seconds of game time, for the change; the assertion after the
  // loop tells a change from a timeout.
  for (int i = 0; i < 600 && engine().loadedScene() == wonScene; ++i) frame();
  ASSERT_NE(engine().loadedScene(), wonScene) << "the next level was not loaded";
  EXPECT_EQ(engine().sceneName(), "GamePlay");
  EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTEnv.getFor(0), 1);

  click("Canvas/HUD/PauseButton");
  click("Canvas/PausePanel/Card/MainMenu");
  frame();
  ASSERT_EQ(engine().sceneName(), "MainMenu");
  click(kMainPlay);
  seconds(2);
  click(kVehiclePlay);
  click(modeButton(0));
  EXPECT_TRUE(shown(levelButton(1) + "/Glow")) << "the newly unlocked level is highlighted";
  EXPECT_TRUE(sl::ui::clickPath(levelButton(1)).ok);
  // One win opens one level: level 1 can be pressed and level 2 still refuses.
  EXPECT_FALSE(sl::ui::clickPath(levelButton(2)).ok);
}

}  // namespace
}  // namespace menus::test

/*
 * Gives the play tests a complete scene they can drive frame by frame without sound or rendering
 * output. SetUp opens a temporary profile, stores the respawn pose and installs the recorder; a
 * test then calls start(), which writes the content, stores the selection and loads the scene.
 * After that the test moves time on with run() or frames(), acts through game(), state() and
 * level(), and reads the outcome from object paths, labels, preferences and the recorded calls.
 * Those accessors go through the scene's shared instances, so they need a start() before them.
 * TearDown takes the recorder out again before the members are destroyed.
 */
#pragma once
// A small "GamePlay" scene with its registries, play controller, HUD and
// panels, plus vehicle, environment, level and city templates, built from
// JSON put into the engine's content. The engine's platform port is in use,
// except that sounds, music, kinematic flags, particle effects, camera
// switches and the quality level are recorded instead.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/graphic.h"
#include "play/game_controller.h"
#include "play/level_controller.h"
#include "play/collider_trigger_handler.h"
#include "play/engine_platform.h"
#include "play/play_types.h"
#include "play/registries.h"
#include "support/temp_profile.h"

namespace play::test {

using sl::Json;

// The vehicle's trigger handler without its air probe, wreck and camera
// steps: it only claims the handler's place and moves the vehicle to the
// stored respawn pose.
struct RespawnProbe : ColliderTriggerHandler {
  void onFirstFrame() override {}
  void onPhysicsStep() override {}
};
// The respawn pose every test starts with.
inline const sl::Vec3 kRespawnAt{11, 22, 33};

// Each list keeps its calls in call order, one entry per call even when a value repeats. Nothing
// clears them between two starts in one test, so a test that wants only later calls must clear the
// list itself.
struct Recorded {
  std::vector<std::string> effects;
  std::vector<std::string> music;
  std::vector<std::pair<std::string, bool>> kinematic;  // object name, flag
  std::vector<std::pair<std::string, bool>> particles;
  std::vector<std::pair<std::string, bool>> cameras;
  std::vector<int> quality;
  // Counts exact name matches; each comparison adds 0 or 1.
  int count(const std::string& effect) const {
    int n = 0;
    for (auto& e : effects) n += e == effect;
    return n;
  }
};

// The engine's port with the recorded steps taken out.
struct RecordingPlatform : EnginePlatform {
  explicit RecordingPlatform(Recorded& r) : rec(r) {}
  // Held by reference, so the Recorded object must outlive this port.
  Recorded& rec;
  void playEffect(const std::string& n) override { rec.effects.push_back(n); }
  void playMusic(const std::string& n) override { rec.music.push_back(n); }
  // Stores the name instead of the object, so that the entry can still be read after a scene
  // reload has destroyed the object.
  void setKinematic(sl::Object& o, bool on) override { rec.kinematic.push_back({o.name(), on}); }
  void setParticles(sl::Object& o, bool on) override { rec.particles.push_back({o.name(), on}); }
  void setCameraOn(sl::Object& o, bool on) override { rec.cameras.push_back({o.name(), on}); }
  void setQualityLevel(int q) override { rec.quality.push_back(q); }
};

class PlayScene : public ::testing::Test {
 protected:
  // Level templates per environment 0..3 (environment 4 has none).
  std::vector<int> levelsPerEnvironment{4, 2, 3, 1};
  // Written into every level template when start() builds the content, so a test that wants
  // another value must set it before start(). The same goes for levelsPerEnvironment.
  int levelReward = 1000;

  void SetUp() override {
    play::registerPlayFlowTypes();
    // The car template asks for its component by this name, so registering the probe under it puts
    // RespawnProbe on the car in place of the full handler.
    sl::TypeRegistry::global().add<RespawnProbe>("ColliderTriggerHandler");
    // Must come before the first preference is written, so that the values land in the temporary
    // profile. If it fails, SetUp ends here and GoogleTest skips the test body.
    ASSERT_TRUE(profile_.open("playflow_"));
    // The pose is made of whole numbers, which a float holds exactly, so respawned() can compare
    // with == after the trip through the preferences.
    sl::Prefs::setFloat("posX", kRespawnAt.x);
    sl::Prefs::setFloat("posY", kRespawnAt.y);
    sl::Prefs::setFloat("posZ", kRespawnAt.z);
    Platform::install(&recorder);
    // The log is shared by the whole process; cleared here so that a search for a message can't
    // find one from an earlier test.
    sl::Log::clear();
  }

  void TearDown() override {
    // Members are destroyed in reverse order, so the recorder goes before the engine. Were it
    // still installed then, a platform call made while the engine shuts down would reach a
    // destroyed object.
    Platform::install(nullptr);
    profile_.close();
  }

  // Points to an object by its path from the root, such as "Level/Start", while tmpl() below names
  // a content key to copy from, such as "test/car".
  static Json ref(const std::string& path) { return Json{{"ref", path}}; }
  static Json tmpl(const std::string& path) { return Json{{"template", path}}; }
  static Json text(const std::string& name, const std::string& value = "") {
    return Json{{"name", name}, {"components", Json::array({Json{{"type", "Text"}, {"text", value}}})}};
  }
  // Sets no components; callers that need some add them to the returned value afterwards, as the
  // "Win" and "Loading" panels do.
  static Json node(const std::string& name, bool active = true, Json children = Json::array()) {
    return Json{{"name", name}, {"active", active}, {"children", children}};
  }

  // Runs on each start(), before the load, so the scene follows the current values of
  // levelsPerEnvironment and levelReward.
  void putContent() {
    auto& c = engine.content();
    c.put("scenes/index", Json::parse(R"({"scenes": ["MainMenu", "GamePlay"]})"));
    c.put("scenes/MainMenu", Json::parse(R"({"objects": [{"name": "Menu"}]})"));
    // "CoinEffect" must stay the first child, since tests reach it with child(0). The "Player" tag
    // is the one a test passes to the finish trigger.
    c.put("test/car", Json::parse(R"({"name": "Car", "tag": "Player",
        "components": [{"type": "ColliderTriggerHandler"}],
        "children": [{"name": "CoinEffect"}]})"));
    c.put("test/cityA", Json::parse(R"({"name": "CityA"})"));
    c.put("test/cityB", Json::parse(R"({"name": "CityB"})"));
    c.put("test/finale", Json::parse(R"({"name": "Finale",
        "components": [{"type": "FinishpointMegaRamp", "pointToInstantiatePlayer": {"ref": "Finale/Place"}}],
        "children": [{"name": "Place", "transform": {"position": [1, 2, 3], "rotation": [0, 45, 0]}}]})"));
    Json envs = Json::array(), lists = Json::object();
    // Five environments but only four level lists: environment 4 can be chosen and built, yet has
    // no level to go with it.
    for (int e = 0; e < 5; ++e) {
      c.put("test/env" + std::to_string(e), Json{{"name", "Env" + std::to_string(e)}});
      envs.push_back(tmpl("test/env" + std::to_string(e)));
    }
    // These names count from 1 while the index counts from 0, so environment 0 takes its levels
    // from "ENV_1_levels".
    const char* listNames[] = {"ENV_1_levels", "ENV_2_levels", "ENV_3_levels", "ENV_4_levels"};
    for (int e = 0; e < 4; ++e) {
      Json list = Json::array();
      // With the default counts of 4, 2, 3 and 1 this writes ten templates, from "test/level0_0"
      // to "test/level3_0".
      for (int l = 0; l < levelsPerEnvironment[static_cast<std::size_t>(e)]; ++l) {
        std::string path = "test/level" + std::to_string(e) + "_" + std::to_string(l);
        c.put(path, levelTemplate(e, l));
        list.push_back(tmpl(path));
      }
      lists[listNames[e]] = list;
    }
    // Starts from the four level lists and adds the other fields beside them, so that one asset
    // holds everything the scene's "templatesContainer" refers to.
    Json templates = lists;
    templates["type"] = "TemplatesContainer";
    templates["playerTemplates"] = Json::array({tmpl("test/car")});
    templates["environmentTemplates"] = envs;
    c.put("data/templates", templates);
    c.put("scenes/GamePlay", gamePlayScene());
  }

  // All templates share the root name "Level", so the same paths work for each; the tag, such as
  // "Level2_1", tells a test which one was built. The start marker is turned by 90 degrees so that
  // a test can tell whether the vehicle took over its rotation. The two city marks lead to two
  // copies of the city.
  Json levelTemplate(int e, int l) const {
    Json lc = {{"type", "LevelController"},
               {"playerPositionToInstantiate", ref("Level/Start")},
               {"CitiesToInstantiate", Json::array({ref("Level/CityMarkA"), ref("Level/CityMarkB")})},
               {"levelCompleteReward", levelReward}};
    return Json{{"name", "Level"},
                {"tag", "Level" + std::to_string(e) + "_" + std::to_string(l)},
                {"components", Json::array({lc})},
                {"children", Json::array({
                    Json{{"name", "Start"}, {"transform", {{"position", {5, 1, 7}}, {"rotation", {0, 90, 0}}}}},
                    Json{{"name", "CityMarkA"}, {"transform", {{"position", {100, 0, 0}}, {"rotation", {0, 30, 0}}}}},
                    Json{{"name", "CityMarkB"}, {"transform", {{"position", {-100, 0, 0}}}}},
                    Json{{"name", "Fail"}, {"components", Json::array({Json{{"type", "LevelFailCollider"}}})}},
                    Json{{"name", "Finish"}, {"components", Json::array({Json{{"type", "WinTrigger"}}})}},
                })}};
  }

  // The components refer to objects by path, and those objects are put together further down.
  // Renaming a node means changing its references here as well, and the paths used in the tests.
  Json gamePlayScene() const {
    Json registries = {
        {"name", "Registries"},
        {"components",
         Json::array({
             Json{{"type", "SceneObjectsContainer"},
                  {"templatesContainer", Json{{"asset", "data/templates"}}},
                  {"destructionCity", tmpl("test/cityA")},
                  {"megaRampCity", tmpl("test/cityB")},
                  {"megaRampFinalShowDown", tmpl("test/finale")},
                  {"megaRampFinalShowDownPoint", ref("FinalePoint")},
                  {"startPointForMegaAndDestruction", ref("StartPoint")},
                  {"VCC", ref("FollowCamera")},
                  {"countDown", ref("CountDown")},
                  {"one", ref("CountDown/One")},
                  {"two", ref("CountDown/Two")},
                  {"three", ref("CountDown/Three")},
                  {"go", ref("CountDown/Go")}},
             Json{{"type", "UiObjectsContainer"},
                  {"gameProgressionHud_Camera", ref("HudCamera")},
                  {"pausePanel", ref("Canvas/Pause")},
                  {"levelWinPanel", ref("Canvas/Win")},
                  {"levelFailPanel", ref("Canvas/Fail")},
                  {"respawnPanel", ref("Canvas/Respawn")},
                  {"rateusPanel", ref("Canvas/RateUs")},
                  {"loadingPanel", ref("Canvas/Loading")},
                  {"drivingCanvas", ref("Canvas/Driving")},
                  {"nosButton", ref("Canvas/NosButton")}},
             Json{{"type", "GameStateHandler"}},
         })}};
    Json game = {{"name", "Game"},
                 {"components",
                  Json::array({Json{{"type", "GameController"},
                                    {"coinCounter", ref("Hud/Coins")},
                                    {"nosBar", ref("Hud/NosBar")},
                                    {"heart_1", ref("Hud/Heart1")},
                                    {"heart_2", ref("Hud/Heart2")},
                                    {"heart_3", ref("Hud/Heart3")},
                                    {"startText", ref("Canvas/Respawn/StartText")},
                                    {"TimeInAir", ref("Hud/TimeInAir")},
                                    {"drivingControls", ref("Hud/Controls")},
                                    {"airTextAnimation", ref("Hud/AirText")},
                                    {"airImageAnimation", ref("Hud/AirImage")}}})}};
    Json hud = node("Hud", true,
                    Json::array({node("Heart1"), node("Heart2"), node("Heart3"), text("Coins", "0"),
                                 text("TimeInAir", "0"), text("AirText", "0"), node("AirImage", false),
                                 node("NosBar"), node("Controls")}));
    // Starts hidden, so that a test can see the win show it. The two buttons are listed again
    // under "buttonsToDisable" and must keep matching names.
    Json win = node("Win", false,
                    Json::array({text("Kills"), text("LevelLine"), text("Air"), text("Total"), text("TwoX"),
                                 node("NextButton"), node("RestartButton")}));
    win["components"] = Json::array({Json{{"type", "LevelWinHandler"},
                                          {"killsRewardText", ref("Canvas/Win/Kills")},
                                          {"levelCompleteRewardText", ref("Canvas/Win/LevelLine")},
                                          {"AirTimeText", ref("Canvas/Win/Air")},
                                          {"totalRewardText", ref("Canvas/Win/Total")},
                                          {"twoXRewardText", ref("Canvas/Win/TwoX")},
                                          {"buttonsToDisable", Json::array({ref("Canvas/Win/NextButton"),
                                                                            ref("Canvas/Win/RestartButton")})}}});
    // The loader sits on the panel itself, with the bar and label it fills as children; the panel
    // stays hidden until something starts a load.
    Json loading = node("Loading", false,
                        Json::array({Json{{"name", "Bar"}, {"components", Json::array({Json{{"type", "Image"}}})}},
                                     text("Label")}));
    loading["components"] = Json::array({Json{{"type", "SceneLoader"},
                                              {"loadingBar_I", ref("Canvas/Loading/Bar")},
                                              {"loadingValue_T", ref("Canvas/Loading/Label")}}});
    // The panels start hidden while "Driving" and "NosButton" start visible, so that showing the
    // former and hiding the latter both appear as changes.
    Json canvas = node("Canvas", true,
                       Json::array({node("Pause", false), win, node("Fail", false),
                                    node("Respawn", false, Json::array({text("StartText")})), node("RateUs", false),
                                    loading, node("Driving"), node("NosButton")}));
    Json countDown = node("CountDown", true,
                          Json::array({node("One", false), node("Two", false), node("Three", false),
                                       node("Go", false)}));
    // "StartPoint" starts hidden so that tests can tell the environments that switch it on from
    // those that don't.
    return Json{{"objects", Json::array({registries, game, hud, canvas, countDown, node("StartPoint", false),
                                         node("FinalePoint"), node("FollowCamera"), node("HudCamera")})}};
  }

  // Stores the selection and loads "GamePlay".
  void start(int environment, int level, int unlocked = -1) {
    putContent();
    sl::Prefs::setInt("SelectedEnvironment", environment);
    sl::Prefs::setInt("SelectedLevelWRTEnv" + std::to_string(environment), level);
    // The default of -1 writes nothing, so a second start() in the same test keeps the unlock
    // count the first run left behind.
    if (unlocked >= 0) sl::Prefs::setInt("UnlockLevelWRTEnv" + std::to_string(environment), unlocked);
    // A failed assertion here leaves only start(); the calling test goes on, so what follows may
    // find no scene.
    ASSERT_TRUE(engine.loadSceneNow("GamePlay"));
  }

  // Frames of a fixed 1/60 s until `seconds` of game time have passed.
  void run(double seconds) {
    // Measured in scaled game time, so a slowed scene takes more frames. At scale 0.0001 a frame
    // adds about 1.67 microseconds, and the guard of 1,000,000 frames ends the loop after some
    // 1.67 s. The guard also stops it when time stands still. The 1e-9 keeps rounding in the sum
    // from costing an extra frame.
    double end = engine.time().gameTime + seconds;
    int guard = 0;
    while (engine.time().gameTime + 1e-9 < end && guard++ < 1000000) engine.frame(1.0 / 60.0);
  }
  // Counts frames whatever the time scale is, which suits waiting for a scene load or a single
  // update.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
  }

  sl::Object* find(const std::string& path) const { return engine.find(path); }
  bool shown(const std::string& path) const {
    sl::Object* o = engine.find(path);
    // Looks at the object's own flag only: a child of a hidden panel can still count as shown. A
    // missing object gives false, so a mistyped path would satisfy a check that something is
    // hidden.
    return o && o->activeSelf();
  }
  std::string label(const std::string& path) const {
    sl::Object* o = engine.find(path);
    auto* t = o ? o->getComponent<sl::ui::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  // Dereferences without a check, so it needs a loaded scene. A reload replaces the controller, so
  // call this again afterwards instead of keeping the reference.
  GameController& game() const { return *GameController::Instance(); }
  GameStateHandler& state() const { return *GameStateHandler::Instance(); }
  LevelController* level() const {
    auto* s = SceneObjectsContainer::Instance();
    // Null when there is no registry; tests that can end up without a level have to check the
    // result.
    return s ? s->currentLevelController_Script() : nullptr;
  }
  int pref(const std::string& key, int def) const { return sl::Prefs::getInt(key, def); }
  // True when the vehicle has been moved to the respawn pose since the last
  // look; puts it off the pose again so the next move shows.
  bool respawned() const {
    // Needs a vehicle: in a scene built without a level playerObject is null and this must not be
    // called.
    sl::Object* car = SceneObjectsContainer::Instance()->playerObject.get();
    const bool moved = car->transform().position() == kRespawnAt;
    car->transform().setPosition({0, 0, 0});
    return moved;
  }

  sl::Engine engine;
  // Must be declared before the recorder, which binds a reference to it when it is constructed.
  Recorded rec;
  RecordingPlatform recorder{rec};

 private:
  sl::test::TempProfile profile_;
};

}  // namespace play::test

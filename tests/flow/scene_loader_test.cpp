// The loading screen's background load, its label and its bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/flow_types.h"
#include "flow/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_types.h"

namespace {

using sl::Json;

// Holds an engine with two known scenes: GamePlay is just one object, and MainMenu is written by
// menu() so that each test can choose the loader's settings.
class Loader : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scenes name their components by type, so these are registered before any scene is
    // loaded.
    sl::ui::registerUiTypes();
    flow::registerFlowTypes();
    sl::Log::clear();
    auto& c = engine.content();
    c.put("scenes/index", Json::parse(R"({"scenes": ["MainMenu", "GamePlay"]})"));
    c.put("scenes/GamePlay", Json::parse(R"({"objects": [{"name": "Level"}]})"));
  }
  // Puts a loading screen into MainMenu and makes it the current scene at once. The settings go
  // into the scene data before loading, so the loader has them when it starts. The pointers are
  // looked up anew on each call, since those of an earlier scene went with it.
  void menu(bool executeInStart, const std::string& target = "GamePlay") {
    Json scene = Json::parse(R"({"objects": [{"name": "Loading", "components": [
        {"type": "SceneLoader", "loadingBar_I": {"ref": "Loading/Bar"}, "loadingValue_T": {"ref": "Loading/Label"}}],
        "children": [{"name": "Bar", "components": [{"type": "Image"}]},
                     {"name": "Label", "components": [{"type": "Text", "text": "idle"}]}]}]})");
    scene["objects"][0]["components"][0]["executeInStart"] = executeInStart;
    scene["objects"][0]["components"][0]["sceneName_s"] = target;
    engine.content().put("scenes/MainMenu", scene);
    ASSERT_TRUE(engine.loadSceneNow("MainMenu"));
    loader = engine.find("Loading")->getComponent<SceneLoader>();
    label = engine.find("Loading/Label")->getComponent<sl::ui::Text>();
    bar = engine.find("Loading/Bar")->getComponent<sl::ui::Image>();
  }
  // Frames until the scene changes (at most n); the label at the end of each.
  std::vector<std::string> framesUntilSwitch(int n) {
    std::vector<std::string> seen;
    // The reference turns empty when the loader is destroyed with its scene. The label belongs to
    // the same scene, so it is read only while the loader lives, and the frame that switches adds
    // no entry.
    sl::Ref<SceneLoader> alive(loader);
    for (int i = 0; i < n && alive; ++i) {
      engine.frame(1.0 / 60.0);
      if (alive) seen.push_back(label->text);
    }
    return seen;
  }
  sl::Engine engine;
  SceneLoader* loader = nullptr;
  sl::ui::Text* label = nullptr;
  sl::ui::Image* bar = nullptr;
};

TEST_F(Loader, WithoutExecuteInStartNothingLoadsUntilAsked) {
  menu(false);
  engine.runFrames(30);
  EXPECT_EQ(engine.sceneName(), "MainMenu");
  EXPECT_EQ(label->text, "idle");
}

TEST_F(Loader, LoadsInTheBackgroundShowsProgressThenSwitches) {
  menu(false);
  loader->LoadScene();
  // Ten frames are only an upper limit. The single entry below means that the first frame showed
  // 0% and the second one already switched.
  std::vector<std::string> seen = framesUntilSwitch(10);
  EXPECT_EQ(engine.sceneName(), "GamePlay");
  EXPECT_NE(engine.find("Level"), nullptr);
  EXPECT_EQ(engine.find("Loading"), nullptr) << "the loading screen went with its scene";
  // At the end of every frame before the switch: a percentage below 90.
  EXPECT_EQ(seen, (std::vector<std::string>{"LOADING... 0%"}));
}

TEST_F(Loader, FirstMeasuredNinetyPercentClearsTheLabelAndAllowsTheSwitchInTheSameFrame) {
  menu(false);
  // Keep the loading screen through the switch to see what it showed last.
  engine.keepAcrossLoads(engine.find("Loading"));
  loader->LoadScene();
  // The first frame shows 0%; the second measures 0.9, empties the label and switches, which
  // leaves the bar at 0.9.
  engine.runFrames(2);
  EXPECT_EQ(engine.sceneName(), "GamePlay");
  EXPECT_EQ(label->text, "");
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.9f);
}

TEST_F(Loader, ExecuteInStartLoadsByItselfAndBoundCallsNameTheScene) {
  menu(true);
  framesUntilSwitch(10);
  EXPECT_EQ(engine.sceneName(), "GamePlay");

  menu(false, "Nowhere");
  // Called by name through the type registry, the way a bound call reaches it. The argument
  // replaces the unusable scene name from the menu, and loading starts without LoadScene.
  ASSERT_TRUE(sl::TypeRegistry::global().call(*loader, "LoadSceneNamed", std::string("GamePlay")));
  EXPECT_EQ(loader->sceneName_s, "GamePlay");
  framesUntilSwitch(10);
  EXPECT_EQ(engine.sceneName(), "GamePlay");
}

TEST_F(Loader, UnknownSceneIsReportedAndTheCurrentSceneStays) {
  menu(false, "Nowhere");
  loader->LoadScene();
  // The loader is never destroyed here, so all ten frames run, long enough for a switch to have
  // shown.
  framesUntilSwitch(10);
  EXPECT_EQ(engine.sceneName(), "MainMenu");
  EXPECT_TRUE(sl::Log::contains("SceneLoader: scene 'Nowhere' could not be loaded"));
}

}  // namespace

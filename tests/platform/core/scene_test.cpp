/*
 * Exercises switching scenes at once, at the end of a frame and in the background, and the ways a
 * load can fail. Setup registers the component types and puts an index and two scenes, Menu and
 * Play, into the engine's content. Tests that need real files point the content root at a
 * temporary folder and forget the stored entries of the same name. A failed load is judged by the
 * last log line and, where a scene was already loaded, by that scene still standing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "platform/core/content.h"
#include "probe.h"

namespace sl::test {
namespace {

// Asks to be kept from its create callback, so the request is in place before any later scene
// switch.
struct Survivor : Behaviour {
  // Static, so it belongs to the class and keeps its value whatever happens to instances or
  // engines.
  static inline int classWide = 0;
  void onCreate() override { Engine::current().keepAcrossLoads(&object()); }
};

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbe();
    TypeRegistry::global().add<Survivor>("Survivor");
    journal().clear();
    auto& c = engine.content();
    // The position in this list is the scene's index: Menu is 0.
    c.put("scenes/index", Json::parse(R"({"scenes": ["Menu", "Play"]})"));
    c.put("scenes/Menu", Json::parse(R"({"objects": [
        {"name": "Keeper", "components": [{"type": "Survivor"}]},
        {"name": "Canvas", "children": [{"name": "Panel", "components": [{"type": "Probe", "label": "menu"}]}]}]})"));
    c.put("scenes/Play", Json::parse(R"({"objects": [
        {"name": "Level", "components": [{"type": "Probe", "label": "play"}]}]})"));
  }
  Engine engine;
};

TEST_F(Scenes, ReloadCreatesSceneObjectsAfreshWhileSurvivorsAndClassWideValuesStay) {
  ASSERT_TRUE(engine.loadSceneNow("Menu"));
  Ref<Object> keeper(engine.find("Keeper"));
  Ref<Object> panel(engine.find("Canvas/Panel"));
  ASSERT_TRUE(keeper);
  ASSERT_TRUE(panel);
  Survivor::classWide = 7;
  engine.loadScene("Menu");
  EXPECT_TRUE(panel) << "the switch waits for the end of the frame";
  engine.frame(1.0 / 60);
  EXPECT_FALSE(panel);
  EXPECT_TRUE(keeper);
  // The old handle is empty, yet the path finds an object again: this Panel was newly built from
  // the same data.
  EXPECT_NE(engine.find("Canvas/Panel"), nullptr);
  EXPECT_EQ(engine.sceneName(), "Menu");
  EXPECT_EQ(engine.sceneIndex(), 0);
  EXPECT_EQ(Survivor::classWide, 7);
  // The reloaded scene's survivor is a second one: two keepers now, as the
  // scene asked; claiming (not this test's subject) is how single ones stay single.
  EXPECT_EQ(engine.findAll<Survivor>().size(), 2u);
}

TEST_F(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  ASSERT_TRUE(engine.loadSceneNow("Menu"));
  auto op = engine.loadSceneInBackground("Play");
  // Set before any frame runs, so the load cannot switch to Play during the five frames below.
  op->allowSwitch = false;
  EXPECT_FLOAT_EQ(op->progress, 0.0f);
  engine.runFrames(5);
  // Progress stops at 0.9 while the switch is held back and reaches 1 only together with the
  // switch.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->done);
  EXPECT_EQ(engine.sceneName(), "Menu");
  op->allowSwitch = true;
  engine.frame(1.0 / 60);
  EXPECT_TRUE(op->done);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(engine.sceneName(), "Play");
  EXPECT_NE(engine.find("Level"), nullptr);
  EXPECT_EQ(engine.find("Canvas"), nullptr);
}

// One failing scene: `name` becomes part of the test's name, so it may hold only letters, digits
// and underscores. `mustMention` is text the log line has to contain.
struct BadCase {
  const char* name;
  const char* scene;
  const char* mustMention;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// BadCase. Without it, the parameter would be printed as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Takes the parameter through WithParamInterface because TestWithParam would bring in a second
// ::testing::Test base beside the one from Scenes.
class BrokenScenes : public Scenes, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BrokenScenes, FailWholeWithTheFileObjectAndFieldNamed) {
  ASSERT_TRUE(engine.loadSceneNow("Play"));
  engine.frame(1.0 / 60);
  // Play's probe has written its own entries by now; clearing them means that anything found later
  // came from the failed load.
  journal().clear();
  // Each case is well-formed JSON whose fault lies in what it describes; broken syntax has its own
  // test below.
  engine.content().put("scenes/Broken", Json::parse(GetParam().scene));
  EXPECT_FALSE(engine.loadSceneNow("Broken"));
  EXPECT_EQ(engine.sceneName(), "Play") << "the old scene stays";
  EXPECT_NE(engine.find("Level"), nullptr);
  EXPECT_TRUE(journal().empty()) << "nothing half-built ran a callback";
  const std::string last = Log::lines().back().text;
  EXPECT_NE(last.find("scenes/Broken.json"), std::string::npos) << last;
  EXPECT_NE(last.find(GetParam().mustMention), std::string::npos) << last;
}

// Each case holds a single fault. The misspelt "lable" is the unknown field itself and must stay
// misspelt. The two reference cases differ: in one there is no object at the path, in the other
// the object exists but carries no Probe. The lambda turns each case's name into the last part of
// the test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenScenes,
    ::testing::Values(
        BadCase{"WrongFieldType", R"({"objects": [{"name": "A", "children": [{"name": "B",
            "components": [{"type": "Probe", "label": 3}]}]}]})", "object 'A/B': field 'Probe.label'"},
        BadCase{"UnknownType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                "unknown component type 'Nope'"},
        BadCase{"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "lable": "x"}]}]})",
                "Probe has no field 'lable'"},
        BadCase{"MissingRefTarget", R"({"objects": [{"name": "A", "children": [{"name": "Btn",
            "components": [{"type": "Wired", "target": {"ref": "A/Nope"}}]}]}]})",
                "object 'A/Btn': field 'Wired.target': no object at 'A/Nope'"},
        BadCase{"RefWithoutTheComponent", R"({"objects": [{"name": "A", "components": [{"type": "Wired",
            "probe": {"ref": "A"}}]}]})", "field 'Wired.probe': object 'A' has no component"},
        BadCase{"CallToUnknownOperation", R"({"objects": [{"name": "A", "components": [{"type": "Probe"},
            {"type": "Wired", "onClick": [{"target": "A", "component": "Probe", "method": "Jump"}]}]}]})",
                "Probe has no operation 'Jump'"},
        BadCase{"MissingTemplate", R"({"objects": [{"name": "A", "children": [{"template": "no/such"}]}]})",
                "object 'A': field 'template': no template 'no/such'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scenes, MalformedJsonIsReportedByFileName) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "sl_scene_test";
  std::filesystem::create_directories(dir / "scenes");
  {
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the load reads it.
    std::ofstream(dir / "scenes" / "index.json") << R"({"scenes": ["Menu"]})";
    // The text breaks off inside the first object, which makes it invalid JSON.
    std::ofstream(dir / "scenes" / "Menu.json") << R"({"objects": [ {"name": "A", )";
  }
  // Setup stored entries under these same names; they are dropped so that the load goes to the
  // files on disk.
  engine.content().forget("scenes/index");
  engine.content().forget("scenes/Menu");
  engine.content().setRoot(dir);
  EXPECT_FALSE(engine.loadSceneNow("Menu"));
  EXPECT_NE(Log::lines().back().text.find("scenes/Menu.json: not valid JSON"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// Files kept for the process's end stay readable where they were handed out,
// and a file asked for afterwards is read again (with what it holds now).
TEST_F(Scenes, FilesKeptUntilExitStayValidAndAreReadAgainWhenAsked) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sl_kept_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "data");
  std::ofstream(dir / "data" / "a.json") << R"({"n": 1})";
  engine.content().setRoot(dir);
  // Bound by reference: a copy would keep its value whatever the content did, and the check below
  // would prove nothing.
  const Json& before = engine.content().json("data/a");
  engine.content().keepFilesUntilExit();
  // The file changes after its first version was handed out, so 1 and 2 tell the kept document
  // from the one read again.
  std::ofstream(dir / "data" / "a.json") << R"({"n": 2})";
  EXPECT_EQ(before["n"], 1) << "what was handed out lives on";
  EXPECT_EQ(engine.content().json("data/a")["n"], 2) << "read again";
  std::filesystem::remove_all(dir);
}

// A file nested far deeper than any scene (30,000 objects, read from disk as
// a player's damaged content would be), and a nest built through template
// copies: both are named load errors, and the old scene stays.
TEST_F(Scenes, ObjectsNestedPastTheLimitAreALoadErrorNotACrash) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sl_deep_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "scenes");
  std::filesystem::create_directories(dir / "deep");
  {
    std::ofstream(dir / "scenes" / "index.json") << R"({"scenes": ["Play", "Deep", "Chain"]})";
    std::ofstream(dir / "scenes" / "Play.json") << R"({"objects": [{"name": "Level"}]})";
    // A named stream stays open until its scope ends; the enclosing block closes it, and so
    // flushes it, before any scene is loaded.
    std::ofstream deep(dir / "scenes" / "Deep.json");
    deep << R"({"objects": [)";
    // Each pass opens an object and its list of children, and the next loop closes both with "]}".
    // The last "]}" ends the scene's own list and object.
    for (int i = 0; i < 30000; ++i) deep << R"({"name": "N", "children": [)";
    for (int i = 0; i < 30000; ++i) deep << "]}";
    deep << "]}";
    // 20 templates, each 20 objects deep, each holding the next: 400 deep.
    for (int t = 0; t < 20; ++t) {
      std::ofstream part(dir / "deep" / ("t" + std::to_string(t) + ".json"));
      for (int i = 0; i < 20; ++i) part << R"({"name": "P", "children": [)";
      // Links each file to the next, so t = 0 writes a child with the template "deep/t1". The last
      // file, t19, gets no link, which ends the chain.
      if (t + 1 < 20) part << R"({"template": "deep/t)" << t + 1 << R"("})";
      for (int i = 0; i < 20; ++i) part << "]}";
    }
    std::ofstream(dir / "scenes" / "Chain.json") << R"({"objects": [{"template": "deep/t0"}]})";
  }
  // Only these two names were stored by setup, and Play now comes from disk as a bare Level. Deep
  // and Chain exist only as files.
  for (const char* p : {"scenes/index", "scenes/Play"}) engine.content().forget(p);
  engine.content().setRoot(dir);
  ASSERT_TRUE(engine.loadSceneNow("Play"));
  for (const char* scene : {"Deep", "Chain"}) {
    // This only requests the switch; the frame that follows attempts the load and fails.
    engine.loadScene(scene);
    engine.frame(1.0 / 60);
    EXPECT_EQ(engine.sceneName(), "Play") << scene << ": the old scene stays";
    EXPECT_NE(engine.find("Level"), nullptr);
    const std::string last = Log::lines().back().text;
    EXPECT_NE(last.find("objects nest deeper than 256 levels"), std::string::npos) << last;
  }
  // With 20 levels in each file, t0 to t11 fill levels 1 to 240 and t12 covers 241 to 260, so
  // level 257 falls inside t12. Depth is therefore counted across template copies, since no single
  // file of the chain comes near 256.
  EXPECT_NE(Log::lines().back().text.find("deep/t12.json"), std::string::npos) << "the file where the limit is passed";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sl::test

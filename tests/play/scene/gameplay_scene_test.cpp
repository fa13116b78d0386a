// The shipped play content: every template of the template lists builds, the
// levels carry what play needs, and a level of environment 0 is won headless
// by the autopilot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "autopilot_run.h"
#include "platform/core/content.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/physics/physics_system.h"
#include "play/autopilot.h"
#include "play/autoplay_layer.h"
#include "play/enemies.h"
#include "play/registries.h"
#include "profile/player_prefs_handler.h"

namespace play::test {
namespace {

class GamePlayContent : public GamePlayRun {
 protected:
  // Every template path of the shipped template lists, with what it is.
  struct Listed {
    std::string path;
    std::string role;  // "vehicle", "environment", "level"
    int environment = -1;
  };
  std::vector<Listed> listed() {
    auto* lists = engine.content().asset<TemplatesContainer>("data/templates");
    EXPECT_NE(lists, nullptr);
    std::vector<Listed> out;
    if (!lists) return out;
    for (auto& t : lists->playerTemplates) out.push_back({t.path, "vehicle"});
    for (auto& t : lists->environmentTemplates) out.push_back({t.path, "environment"});
    for (int e = 0; e < 4; ++e)
      for (auto& t : *lists->levelsOf(e)) out.push_back({t.path, "level", e});
    return out;
  }
};

using sl::test::walk;

TEST_F(GamePlayContent, SceneAndEveryListedTemplateBuildWithWhatPlayNeeds) {
  ASSERT_NO_THROW(engine.content().buildScene("GamePlay"));
  EXPECT_EQ(engine.content().sceneIndex("GamePlay"), 1);

  auto all = listed();
  int vehicles = 0, bikeQuads = 0, levels[4] = {0, 0, 0, 0};
  ASSERT_EQ(std::count_if(all.begin(), all.end(), [](auto& l) { return l.role == "environment"; }), 5);
  for (const Listed& l : all) {
    SCOPED_TRACE(l.path);
    std::unique_ptr<sl::Object> root;
    try {
      root = engine.content().buildTemplate(l.path);
    } catch (const sl::LoadError& e) {
      ADD_FAILURE() << "loader error: " << e.what();
      continue;
    }
    ASSERT_TRUE(root);
    std::map<std::string, int> tags;
    int fails = 0, wins = 0, groups = 0;
    std::vector<sl::Vec3> checkpoints;
    std::vector<sl::Vec3> goals;
    walk(*root, [&](const sl::Object& o) {
      ++tags[o.tag()];
      fails += o.findComponentByTypeName("LevelFailCollider") != nullptr;
      groups += o.findComponentByTypeName("AIGroup") != nullptr;
      const bool win = o.findComponentByTypeName("WinTrigger") != nullptr;
      wins += win;
      // Level templates are copied at the origin: local positions under the root are world positions.
      const sl::Vec3 p = o.transform().position();
      if (o.tag() == "Respawn") checkpoints.push_back(p);
      if (win || o.tag() == "Explosion" || o.tag() == "OtherPoint") goals.push_back(p);
      // Every barrier a player can see is solid.
      const std::string& n = o.name();
      for (const char* kind : {"Rail", "Barrier", "EndWall", "Wall"}) {
        if (n.rfind(kind, 0) != 0 || !o.findComponentByTypeName("MeshRenderer")) continue;
        const auto* c = o.findComponentByTypeName("BoxCollider");
        EXPECT_TRUE(c && !c->typeInfo()->field("trigger")->write(c).get<bool>()) << n << " has no solid collider";
      }
    });
    if (l.role == "vehicle") {
      ++vehicles;
      EXPECT_EQ(root->tag(), "Player");
      ASSERT_GT(root->childCount(), 0u);
      EXPECT_NE(root->child(0)->findComponentByTypeName("ParticleEffect"), nullptr) << "child 0 is the coin effect";
      auto* handler = root->findComponentByTypeName("ColliderTriggerHandler");
      ASSERT_NE(handler, nullptr);
      EXPECT_NE(root->findComponentByTypeName("VehicleController"), nullptr);
      EXPECT_NE(root->findComponentByTypeName("VehicleNitroo"), nullptr);
      bikeQuads += handler->typeInfo()->field("isPlayerBikeQuad")->write(handler).get<bool>();
    } else if (l.role == "level") {
      ++levels[l.environment];
      EXPECT_NE(root->findComponentByTypeName("LevelController"), nullptr);
      auto* path = root->getComponent<AutopilotPath>();
      ASSERT_NE(path, nullptr);
      EXPECT_GE(path->points.size(), 20u);
      EXPECT_EQ(path->tourSeconds, 0) << "a level's line leads to its goal";
      EXPECT_GE(tags["Coin"], 10);
      EXPECT_GE(fails, 1);
      if (l.environment == 3) {
        // The arena is won through its waves: several enemy groups, no finish.
        EXPECT_GE(groups, 2);
        EXPECT_TRUE(goals.empty());
        continue;
      }
      EXPECT_GE(tags["Respawn"], 3);
      ASSERT_EQ(goals.size(), 1u);
      if (l.environment == 1) {
        EXPECT_EQ(tags["OtherPoint"], 1);
      }
      // A fall never sends the player back more than 200 m of course,
      // measured along the racing line.
      std::vector<float> along{0};
      for (std::size_t i = 1; i < path->points.size(); ++i) {
        sl::Vec3 d = path->points[i].position - path->points[i - 1].position;
        along.push_back(along.back() + std::sqrt(d.x * d.x + d.z * d.z));
      }
      auto courseDistance = [&](sl::Vec3 p) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < path->points.size(); ++i)
          if (sl::distance(path->points[i].position, p) < sl::distance(path->points[best].position, p)) best = i;
        return along[best];
      };
      std::vector<float> spots;
      for (sl::Vec3 c : checkpoints) spots.push_back(courseDistance(c));
      std::sort(spots.begin(), spots.end());
      spots.push_back(courseDistance(goals[0]));
      for (std::size_t i = 1; i < spots.size(); ++i)
        EXPECT_LE(spots[i] - spots[i - 1], 210.0f) << "no checkpoint between " << spots[i - 1] << " m and "
                                                   << spots[i] << " m of course";
    }
  }
  EXPECT_GE(vehicles, 3);
  EXPECT_GE(bikeQuads, 1);
  // As many levels per environment as the level selection has buttons.
  for (int e = 0; e < 4; ++e) EXPECT_EQ(levels[e], 15) << "environment " << e;
}

// Plays a level with the autopilot until the reward is paid or it fails.
class AutopilotRun : public GamePlayContent {};

TEST_F(AutopilotRun, WinsTheFirstLevelOfEnvironmentZero) {
  Outcome o = play(0, 0, 0, 240);
  EXPECT_TRUE(o.won) << "failed panel: " << o.failed << " after " << o.seconds << " s";
  EXPECT_EQ(sl::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv.getFor(0), 2);
  EXPECT_EQ(sl::PlayerPrefsHandler::TotalLevelsPlayed, 1);
  EXPECT_GE(o.coins, 1000);
  std::printf("[ autopilot ] env 0 level 0 won=%d in %.1f s of game time, paid %d coins\n", o.won, o.seconds,
              o.coins);
}

// The follow camera shows the vehicle's chase view (its eased field of view).
TEST_F(AutopilotRun, MainCameraShowsTheChaseView) {
  sl::PhysicsSystem physics(engine);
  ASSERT_TRUE(engine.loadSceneNow("GamePlay"));
  sl::Object* cam = engine.find("Main Camera");
  ASSERT_NE(cam, nullptr);
  EXPECT_NE(cam->findComponentByTypeName("ChaseCameraView"), nullptr);
  EXPECT_NE(cam->findComponentByTypeName("FollowCamera"), nullptr);
}

// With the level's navigation mesh built, a spawned grunt walks towards the
// (waiting) player's vehicle.
TEST_F(AutopilotRun, ArenaGruntWalksTheMeshTowardsThePlayer) {
  sl::PlayerPrefsHandler::SelectedEnvironment = 3;
  sl::PlayerPrefsHandler::SelectedLevelWRTEnv = 0;
  sl::PhysicsSystem physics(engine);
  ASSERT_TRUE(engine.loadSceneNow("GamePlay"));
  auto* builder = engine.findFirst<sl::NavMeshBuilder>();
  ASSERT_NE(builder, nullptr) << "a level with an enemy group carries a NavMeshBuilder";
  EnemyChaser* grunt = nullptr;
  while (!grunt && engine.time().gameTime < 15) {
    engine.runFrames(10);
    grunt = engine.findFirst<EnemyChaser>();
  }
  ASSERT_NE(grunt, nullptr) << "no grunt spawned";
  EXPECT_TRUE(builder->built());
  EXPECT_GT(builder->lastTriangleCount(), 0u);
  ASSERT_NE(PlayerDead::Instance(), nullptr);
  sl::Ref<EnemyChaser> ref(grunt);
  const sl::Vec3 player = PlayerDead::Instance()->transform().position();
  const sl::Vec3 from = grunt->transform().position();
  engine.runFrames(120);  // two seconds of game time
  ASSERT_TRUE(ref) << "the grunt is gone";
  const sl::Vec3 to = ref->transform().position();
  EXPECT_GT(sl::distance(from, to), 3.0f) << "the grunt stood still";
  EXPECT_LT(sl::distance(to, player), sl::distance(from, player) - 3.0f) << "the grunt did not close in";
}

TEST_F(GamePlayContent, AutoplayLayerReportsTheWonLevelOnOneLineAndQuits) {
  sl::PlayerPrefsHandler::SelectedEnvironment = 1;
  sl::PlayerPrefsHandler::SelectedLevelWRTEnv = 0;
  sl::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv = 1;
  sl::PlayerPrefsHandler::Coins = 500;
  sl::PhysicsSystem physics(engine);
  std::ostringstream out;
  {
    AutoplayLayer layer(engine, out);
    ASSERT_TRUE(engine.loadSceneNow("GamePlay"));
    while (!engine.quitRequested() && engine.time().gameTime < 300) engine.runFrames(30);
    EXPECT_EQ(layer.outcome(), "won");
    EXPECT_EQ(layer.exitCode(), 0);
  }
  std::string text = out.str();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  sl::Json line = sl::Json::parse(text);
  EXPECT_EQ(line["outcome"], "won");
  EXPECT_EQ(line["environment"], 1);
  EXPECT_EQ(line["level"], 0);
  EXPECT_EQ(line["coins"].get<int>(), sl::PlayerPrefsHandler::Coins - 500);
  EXPECT_GT(line["air_time"].get<float>(), 1.0f) << "the mega ramp is a long jump";
  EXPECT_GT(line["game_seconds"].get<double>(), 5.19);
  bool finale = false;
  for (auto& l : sl::Log::lines()) finale = finale || l.text == "Final Point Mega Ram";
  EXPECT_TRUE(finale) << "environment 1 ends in the mega-ramp finale";
}

// Every shipped level with the first vehicle, and every vehicle on the first
// level, in a fresh scene each.
struct LevelRun {
  int environment, level, vehicle;
};
void PrintTo(const LevelRun& r, std::ostream* os) {
  *os << "env " << r.environment << " level " << r.level << " vehicle " << r.vehicle;
}
class EveryLevel : public AutopilotRun, public ::testing::WithParamInterface<LevelRun> {};

TEST_P(EveryLevel, IsWonByTheAutopilot) {
  const LevelRun r = GetParam();
  Outcome o = play(r.environment, r.level, r.vehicle, 300);
  EXPECT_TRUE(o.won) << "failed panel: " << o.failed << " after " << o.seconds << " s";
  EXPECT_EQ(sl::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv.getFor(r.environment), r.level + 2);
  // Arena levels are won through their waves, not at the first kill: the
  // win comes after the last wave has started.
  if (r.environment == 3) {
    float lastWave = 0;
    for (const AIGroup* g : engine.findAll<AIGroup>()) lastWave = std::max(lastWave, g->initialWaitTimeToStart);
    EXPECT_GT(engine.findAll<AIGroup>().size(), 1u);
    EXPECT_GT(o.seconds, lastWave);
  }
  std::printf("[ autopilot ] env %d level %d vehicle %d won=%d in %.1f s of game time, paid %d coins\n",
              r.environment, r.level, r.vehicle, o.won, o.seconds, o.coins);
}

// Every level of environments 0-3 but the first (won above), one test case
// each so that they run side by side.
std::vector<LevelRun> shippedLevels() {
  std::vector<LevelRun> runs;
  for (int e = 0; e < 4; ++e)
    for (int l = 0; l < 15; ++l)
      if (e != 0 || l != 0) runs.push_back({e, l, 0});
  return runs;
}
std::string levelRunName(const ::testing::TestParamInfo<LevelRun>& info) {
  return "Env" + std::to_string(info.param.environment) + "Level" + std::to_string(info.param.level) + "Vehicle" +
         std::to_string(info.param.vehicle);
}

// Every vehicle of the shipped vehicle list but the first (which drives
// every level above) on the first level of each environment.
std::vector<LevelRun> everyVehicle() {
  std::ifstream in(sl::Content().root() / "data" / "templates.json");
  const sl::Json lists = sl::Json::parse(in, nullptr, false);
  std::size_t count = 0;
  if (lists.is_object() && lists.contains("playerTemplates") && lists["playerTemplates"].is_array())
    count = lists["playerTemplates"].size();
  std::vector<LevelRun> runs;
  for (int e = 0; e < 4; ++e)
    for (int v = 1; v < static_cast<int>(count); ++v) runs.push_back({e, 0, v});
  return runs;
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::ValuesIn(shippedLevels()), levelRunName);
INSTANTIATE_TEST_SUITE_P(Vehicles, EveryLevel, ::testing::ValuesIn(everyVehicle()), levelRunName);

TEST_F(GamePlayContent, TheVehicleListIsReadFromTheContent) {
  auto* lists = engine.content().asset<TemplatesContainer>("data/templates");
  ASSERT_NE(lists, nullptr);
  EXPECT_EQ(everyVehicle().size(), 4 * (lists->playerTemplates.size() - 1));
}

// Free ride has no goal: the autoplay run drives the world's tour for its
// time and ends with "free_ride" and exit code 0, inside the world.
TEST_F(GamePlayContent, AutoplayInFreeRideDrivesTheTourAndEndsAfterItsTime) {
  sl::PlayerPrefsHandler::SelectedEnvironment = 4;
  sl::PlayerPrefsHandler::SelectedLevelWRTEnv = 0;
  sl::PhysicsSystem physics(engine);
  sl::InputSystem input;
  engine.addSystem(&input);
  std::ostringstream out;
  float farthest = 0;
  double tour = 0;
  {
    AutoplayLayer layer(engine, out);
    ASSERT_TRUE(engine.loadSceneNow("GamePlay"));
    auto* path = engine.findFirst<AutopilotPath>();
    ASSERT_NE(path, nullptr);
    tour = path->tourSeconds;
    ASSERT_GT(tour, 0);
    sl::Object* car = engine.findWithTag("Player");
    ASSERT_NE(car, nullptr);
    const sl::Vec3 start = car->transform().position();
    while (!engine.quitRequested() && engine.time().gameTime < tour + 30) {
      engine.runFrames(30);
      if (sl::Object* c = engine.findWithTag("Player")) {
        farthest = std::max(farthest, sl::distance(c->transform().position(), start));
        EXPECT_LT(std::fabs(c->transform().position().x), 500.0f);
        EXPECT_LT(std::fabs(c->transform().position().z), 500.0f);
      }
    }
    EXPECT_EQ(layer.outcome(), "free_ride");
    EXPECT_EQ(layer.exitCode(), 0);
  }
  engine.removeSystem(&input);
  EXPECT_GE(engine.time().gameTime, tour);
  EXPECT_GT(farthest, 150.0f) << "the tour went nowhere";
  sl::Json line = sl::Json::parse(out.str());
  EXPECT_EQ(line["outcome"], "free_ride");
  EXPECT_EQ(line["environment"], 4);
}

}  // namespace
}  // namespace play::test

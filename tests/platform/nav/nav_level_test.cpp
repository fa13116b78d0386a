// The level's navigation mesh, built by NavMeshBuilder from the colliders of
// a scene loaded from JSON, with the physics running as in play.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/content.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_from_colliders.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/nav_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

namespace sl {
namespace {

// A 80 x 80 ground plane; a wall along x = 0 from z = -20 to z = 10, 3 high,
// sized by its object's scale; a ramp rising along +x from (10, 0) to (20, 3)
// onto a deck; a big coin (a trigger); a car on a dynamic body; a lift on a
// kinematic body; a building; an enemy with a NavAgent. The ramp's surface is wound
// facing down, as a hand-written mesh easily is.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Level", "components": [{"type": "NavMeshBuilder", "planeHalfSize": 40}],
   "children": [
    {"name": "Ground", "components": [{"type": "PlaneCollider"}]},
    {"name": "Wall", "transform": {"position": [0, 1.5, -5], "scale": [2, 3, 10]},
     "components": [{"type": "BoxCollider", "size": [0.5, 1, 3]}]},
    {"name": "Ramp", "transform": {"position": [10, 0, 10]},
     "components": [{"type": "MeshCollider",
                     "vertices": [[0, 0, 0], [10, 3, 0], [10, 3, 6], [0, 0, 6]],
                     "triangles": [0, 1, 2, 0, 2, 3]}]},
    {"name": "Deck", "transform": {"position": [23, 1.5, 13]},
     "components": [{"type": "BoxCollider", "size": [6, 3, 6]}]},
    {"name": "Coin", "tag": "Coin", "transform": {"position": [-10, 2, 10]},
     "components": [{"type": "BoxCollider", "trigger": true, "size": [4, 4, 4]}]},
    {"name": "Car", "tag": "Player", "transform": {"position": [10, 1, -10]},
     "components": [{"type": "RigidBody", "mass": 1200},
                    {"type": "BoxCollider", "size": [2, 1.5, 4]}]},
    {"name": "Lift", "transform": {"position": [-15, 1, -15]},
     "components": [{"type": "RigidBody", "isKinematic": true, "useGravity": false},
                    {"type": "BoxCollider", "size": [6, 2, 6]}]},
    {"name": "Building", "transform": {"position": [-28, 5, 28]},
     "components": [{"type": "BoxCollider", "size": [10, 10, 10]}]},
    {"name": "Enemy", "transform": {"position": [-5, 0, -5]},
     "components": [{"type": "NavAgent", "speed": 6}]}
  ]}
]})";

class NavLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerNavTypes();
    NavWorld::clear();
    engine.content().put("scenes/index", Json::parse(R"({"scenes": ["Level", "Empty"]})"));
    engine.content().put("scenes/Level", Json::parse(kLevel));
    engine.content().put("scenes/Empty", Json::parse(R"({"objects": [
      {"name": "Level", "components": [{"type": "NavMeshBuilder", "delayFrames": 0}],
       "children": [{"name": "Coin", "components": [{"type": "BoxCollider", "trigger": true}]}]}]})"));
  }
  void TearDown() override { NavWorld::clear(); }

  // Loads the level and runs frames until its builder has built.
  void loadLevel() {
    ASSERT_TRUE(engine.loadSceneNow("Level"));
    builder = engine.findFirst<NavMeshBuilder>();
    ASSERT_NE(builder, nullptr);
    for (int i = 0; i < 5 && !builder->built(); ++i) engine.frame(1.0 / 60);
    ASSERT_TRUE(builder->built());
  }

  Engine engine;
  PhysicsSystem physics{engine};
  NavMeshBuilder* builder = nullptr;
};

// Lines since `from` that hold `text`, at the given level.
int linesWith(std::size_t from, const std::string& text, LogLevel level) {
  int n = 0;
  for (const LogLine& l : Log::since(from)) n += l.level == level && l.text.find(text) != std::string::npos;
  return n;
}

struct Probe {
  const char* where;
  Vec3 point;
  float maxDistance;
  std::optional<float> groundY;  // the height found, or nothing when no walkable surface is near
};

TEST_F(NavLevelTest, WalkableWhereTheLevelIsAndNotOnOrInObstacles) {
  loadLevel();
  EXPECT_GT(builder->lastTriangleCount(), 0u);
  const Probe probes[] = {
      {"open floor", {-5, 0, 0}, 0.3f, 0.0f},
      {"far floor", {35, 0, -35}, 0.3f, 0.0f},
      {"under the coin (a trigger)", {-10, 0, 10}, 0.3f, 0.0f},
      {"under the car (a dynamic body)", {10, 0, -10}, 0.3f, 0.0f},
      {"inside the wall", {0, 0, -5}, 0.4f, std::nullopt},
      {"on top of the wall", {0, 3, -5}, 0.4f, std::nullopt},
      {"on the lift (a kinematic body)", {-15, 2, -15}, 0.3f, 2.0f},
      {"under the lift", {-15, 0, -15}, 1.0f, std::nullopt},
      {"inside a building", {-28, 0, 28}, 1.0f, std::nullopt},
      {"on the building's roof", {-28, 10, 28}, 0.3f, 10.0f},
      {"half way up the ramp", {15, 1.5f, 13}, 0.5f, 1.5f},
      {"on the deck", {23, 3, 13}, 0.3f, 3.0f},
      {"beyond the ground", {60, 0, 0}, 5.0f, std::nullopt},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.where);
    auto hit = NavWorld::nearestPoint(p.point, p.maxDistance);
    ASSERT_EQ(hit.has_value(), p.groundY.has_value());
    if (hit) {
      // Sampled heights sit up to a cell height plus a cell's rise above a slope.
      EXPECT_NEAR(hit->position.y, *p.groundY, 0.4f);
    }
  }
}

TEST_F(NavLevelTest, PathsGoRoundTheWallAndUpTheRamp) {
  loadLevel();
  NavPath round = NavWorld::findPath({-5, 0, -5}, {5, 0, -5});
  ASSERT_EQ(round.status, NavPath::Status::Complete);
  float length = 0;
  int crossings = 0;
  for (std::size_t i = 1; i < round.corners.size(); ++i) {
    Vec3 a = round.corners[i - 1], b = round.corners[i];
    length += distance(a, b);
    // A leg that crosses x = 0 does so past one of the wall's ends.
    if ((a.x < 0) != (b.x < 0)) {
      ++crossings;
      float z = a.z + (b.z - a.z) * (a.x / (a.x - b.x));
      EXPECT_TRUE(z < -20.0f || z > 10.0f) << "through the wall at z " << z;
    }
  }
  EXPECT_EQ(crossings, 1);
  EXPECT_GT(length, 30.0f) << "round an end, 15 m away";

  NavPath up = NavWorld::findPath({15, 0, 4}, {23, 3, 13});
  ASSERT_EQ(up.status, NavPath::Status::Complete);
  EXPECT_NEAR(up.corners.back().y, 3.0f, 0.25f);
}

TEST_F(NavLevelTest, AnAgentWalksAcrossTheBuiltMesh) {
  loadLevel();
  NavAgent* agent = engine.findFirst<NavAgent>();
  ASSERT_NE(agent, nullptr);
  ASSERT_TRUE(agent->setDestination({5, 0, -5}));
  EXPECT_FALSE(agent->pathPartial());
  for (int i = 0; i < 900 && !agent->arrived(); ++i) {
    engine.frame(1.0 / 60);
    Vec3 p = agent->transform().position();
    EXPECT_FALSE(std::fabs(p.x) < 0.5f && p.z < 10.0f && p.z > -20.0f) << "in the wall at " << p.x << "," << p.z;
  }
  ASSERT_TRUE(agent->arrived());
  EXPECT_NEAR(agent->transform().position().x, 5, 0.3f);
  EXPECT_NEAR(agent->transform().position().z, -5, 0.3f);
}

TEST_F(NavLevelTest, BuildsAFrameAfterItsFirstOrWhenAskedBefore) {
  const std::size_t start = Log::total();
  ASSERT_TRUE(engine.loadSceneNow("Level"));
  builder = engine.findFirst<NavMeshBuilder>();
  ASSERT_NE(builder, nullptr);
  EXPECT_TRUE(NavWorld::scheduled());
  engine.frame(1.0 / 60);  // its first frame
  EXPECT_FALSE(builder->built());
  engine.frame(1.0 / 60);
  EXPECT_TRUE(builder->built());
  EXPECT_FALSE(NavWorld::scheduled());
  EXPECT_EQ(linesWith(start, "Navigation mesh of Level built from", LogLevel::Info), 1);

  // A spawner asking before the first frame gets the level's mesh at once.
  NavWorld::clear();
  ASSERT_TRUE(engine.loadSceneNow("Level"));
  builder = engine.findFirst<NavMeshBuilder>();
  EXPECT_TRUE(NavWorld::nearestPoint({-5, 0, 0}, 0.3f).has_value());
  EXPECT_TRUE(builder->built());
  const std::size_t lines = Log::total();
  engine.runFrames(3);
  EXPECT_EQ(linesWith(lines, "Navigation mesh of", LogLevel::Info), 0) << "built twice";
}

TEST_F(NavLevelTest, AFailedBuildKeepsThePreviousMesh) {
  loadLevel();
  // A level with nothing solid in it.
  std::size_t lines = Log::total();
  ASSERT_TRUE(engine.loadSceneNow("Empty"));
  engine.frame(1.0 / 60);
  EXPECT_FALSE(engine.findFirst<NavMeshBuilder>()->built());
  EXPECT_EQ(linesWith(lines, "Navigation mesh of Level not built: no static colliders found", LogLevel::Error), 1);
  EXPECT_TRUE(NavWorld::nearestPoint({-5, 0, 0}, 0.3f).has_value()) << "the previous mesh is kept";

  // Unusable settings.
  ASSERT_TRUE(engine.loadSceneNow("Level"));
  builder = engine.findFirst<NavMeshBuilder>();
  builder->cellSize = -1;
  lines = Log::total();
  EXPECT_FALSE(builder->build());
  EXPECT_EQ(linesWith(lines, "the previous mesh is kept", LogLevel::Error), 1);
  EXPECT_TRUE(NavWorld::nearestPoint({-5, 0, 0}, 0.3f).has_value());
}

// A level-sized scene: a 600 x 600 ground with 200 crates and blocks in a
// grid. Its build time is in the builder's log line.
TEST_F(NavLevelTest, ALevelSizedSceneBuildsAndEveryBlockStandsInTheWay) {
  Json objects = Json::array();
  objects.push_back(Json::parse(R"({"name": "Ground", "components": [{"type": "PlaneCollider"}]})"));
  std::vector<Vec3> blocks;
  for (int i = 0; i < 200; ++i) {
    Vec3 at{-250.0f + 36.0f * static_cast<float>(i % 15), 2, -250.0f + 36.0f * static_cast<float>(i / 15)};
    blocks.push_back(at);
    objects.push_back({{"name", "Block" + std::to_string(i)},
                       {"transform", {{"position", {at.x, at.y, at.z}}, {"rotation", {0, 7.0f * i, 0}}}},
                       {"components", Json::array({{{"type", "BoxCollider"}, {"size", {8, 4, 3}}}})}});
  }
  Json scene = {{"objects", {{{"name", "Level"},
                              {"components", Json::array({{{"type", "NavMeshBuilder"}, {"delayFrames", 0}}})},
                              {"children", objects}}}}};
  engine.content().put("scenes/Big", scene);
  ASSERT_TRUE(engine.loadSceneNow("Big"));
  engine.frame(1.0 / 60);
  builder = engine.findFirst<NavMeshBuilder>();
  ASSERT_TRUE(builder->built());
  EXPECT_EQ(builder->lastTriangleCount(), 2u + 200u * 12u);
  // Inside every block, even one across a tile's edge, there is no ground.
  for (Vec3 b : blocks) EXPECT_FALSE(NavWorld::nearestPoint({b.x, 0, b.z}, 1.0f).has_value()) << b.x << "," << b.z;
  NavPath across = NavWorld::findPath({-290, 0, -290}, {290, 0, 290});
  EXPECT_EQ(across.status, NavPath::Status::Complete);
}

// The shapes as collected, before any mesh is built.
TEST(NavFromColliders, ShapesAreTakenInWorldSpace) {
  Engine engine;
  // A box under a turned, scaled parent: yaw 90 swaps its x and z extents.
  Object* parent = engine.createObject("Parent");
  parent->transform().setPosition({5, 0, 0});
  parent->transform().setRotation(Quat::euler(0, 90, 0));
  parent->transform().setLocalScale({2, 2, 2});
  Object* child = engine.createObject("Box", parent);
  auto* box = child->addComponent<BoxCollider>();
  box->size = {1, 2, 3};
  box->center = {1, 0, 0};
  NavGeometry g;
  NavCollectCount n = addStaticColliders(*parent, g);
  ASSERT_EQ(n.colliders, 1u);
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi = lo * -1.0f;
  for (std::size_t i = 0; i < g.vertexCount(); ++i) {
    Vec3 v{g.vertexData()[3 * i], g.vertexData()[3 * i + 1], g.vertexData()[3 * i + 2]};
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  EXPECT_NEAR(hi.x - lo.x, 6, 1e-3f);
  EXPECT_NEAR(hi.y - lo.y, 4, 1e-3f);
  EXPECT_NEAR(hi.z - lo.z, 2, 1e-3f);
  EXPECT_NEAR((hi.x + lo.x) / 2, 5, 1e-3f);
  EXPECT_NEAR(std::fabs(hi.z + lo.z) / 2, 2, 1e-3f) << "the centre offset turns with the parent";

  // A lone surface wound facing down is turned over; a closed one is kept as it is.
  auto upTriangles = [](const NavGeometry& geo) {
    int up = 0;
    const auto& v = geo.vertexData();
    const auto& t = geo.indices();
    auto at = [&](int i) { return Vec3{v[3 * i], v[3 * i + 1], v[3 * i + 2]}; };
    for (std::size_t i = 0; i < t.size(); i += 3)
      up += cross(at(t[i + 1]) - at(t[i]), at(t[i + 2]) - at(t[i])).y > 0;
    return up;
  };
  Object* ramp = engine.createObject("Ramp");
  auto* surface = ramp->addComponent<MeshCollider>();
  surface->vertices = {{0, 0, 0}, {10, 3, 0}, {10, 3, 6}, {0, 0, 6}};
  surface->triangles = {0, 1, 2, 0, 2, 3};
  NavGeometry r;
  ASSERT_EQ(addStaticColliders(*ramp, r).colliders, 1u);
  EXPECT_EQ(upTriangles(r), 2);

  // Triggers, dynamic bodies, disabled colliders and inactive objects stay out.
  Object* coin = engine.createObject("Coin");
  coin->addComponent<SphereCollider>()->trigger = true;
  Object* car = engine.createObject("Car");
  car->addComponent<RigidBody>();
  Object* wheel = engine.createObject("Wheel", car);
  wheel->addComponent<CapsuleCollider>();
  Object* off = engine.createObject("Off");
  off->addComponent<BoxCollider>()->setEnabled(false);
  Object* hidden = engine.createObject("Hidden");
  hidden->addComponent<BoxCollider>();
  hidden->setActive(false);
  for (Object* o : {coin, car, off, hidden}) {
    NavGeometry none;
    addStaticColliders(*o, none);
    EXPECT_TRUE(none.empty()) << o->name();
  }
}

}  // namespace
}  // namespace sl

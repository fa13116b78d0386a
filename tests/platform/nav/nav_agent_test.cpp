/*
 * Walks agents over a navigation mesh built from simple boxes and checks their route, speed,
 * stopping and failure cases. The fixture builds the mesh, spawns agents into its own Engine, and
 * lets frames move them towards the destination a test sets. The mesh belongs to NavWorld and not
 * to the engine, so a test has to clear it when done.
 */
#include "platform/nav/nav_agent.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/content.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_world.h"

namespace sl {
namespace {

// A 20 x 20 floor with a wall along x = 0 from z = -10 to z = 4.
NavGeometry walledFloor() {
  // addBox takes a centre and half sizes. The floor's top is therefore at y = 0, and the wall,
  // centred at z = -3 with half size 7, spans z from -10 to 4 and x from -0.5 to 0.5.
  NavGeometry g;
  g.addBox({0, -0.5f, 0}, {10, 0.5f, 10});
  g.addBox({0, 1.5f, -3}, {0.5f, 1.5f, 7});
  return g;
}

class NavAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerNavTypes();
    ASSERT_TRUE(NavWorld::build(walledFloor()));
  }
  void TearDown() override { NavWorld::clear(); }

  NavAgent* spawn(Vec3 at) {
    Object* o = engine.createObject("Enemy");
    o->transform().setPosition(at);
    return o->addComponent<NavAgent>();
  }
  Engine engine;
};

TEST_F(NavAgentTest, WalksRoundTheWallToItsDestination) {
  NavAgent* agent = spawn({-5, 0, -5});
  agent->speed = 5;
  ASSERT_TRUE(agent->setDestination({5, 0, -5}));
  EXPECT_FALSE(agent->pathPartial());
  const float planned = agent->remainingDistance();
  // The straight line is 10 long but the wall blocks it. Going round its end near (0, 4) takes two
  // legs of about 10.3 each, so a route under 20 would have to cross the wall.
  EXPECT_GT(planned, 20.0f);

  Vec3 last = agent->transform().position();
  float walked = 0;
  for (int i = 0; i < 600 && !agent->arrived(); ++i) {
    engine.frame(1.0 / 60);
    Vec3 p = agent->transform().position();
    walked += distance(p, last);
    EXPECT_LE(distance(p, last), 5.0f / 60 + 1e-3f) << "never faster than its speed";
    EXPECT_FALSE(std::fabs(p.x) < 0.5f && p.z < 4.0f) << "through the wall at " << p.x << "," << p.z;
    last = p;
  }
  ASSERT_TRUE(agent->arrived());
  EXPECT_NEAR(agent->transform().position().x, 5, 0.2f);
  EXPECT_NEAR(agent->transform().position().z, -5, 0.2f);
  EXPECT_NEAR(walked, planned, 0.5f);
  // It faced where it went: the last leg heads down -z towards the goal.
  EXPECT_LT(agent->transform().forward().z, 0.0f);
}

TEST_F(NavAgentTest, StopsShortAndHoldsWhileStopped) {
  NavAgent* agent = spawn({-6, 0, 8});
  agent->speed = 4;
  agent->stoppingDistance = 2;
  ASSERT_TRUE(agent->setDestination({6, 0, 8}));
  ASSERT_TRUE(TypeRegistry::global().call(*agent, "Stop"));
  engine.runFrames(30);
  EXPECT_NEAR(agent->transform().position().x, -6, 1e-4f) << "stopped agents keep still";
  ASSERT_TRUE(TypeRegistry::global().call(*agent, "Resume"));
  engine.runSeconds(6);
  EXPECT_TRUE(agent->arrived());
  // The goal is at x = 6 and the stopping distance is 2, so the agent ends near 4. Those 10 units
  // take 2.5 s at speed 4, well within the 6 s.
  EXPECT_NEAR(agent->transform().position().x, 4, 0.2f);
}

TEST_F(NavAgentTest, NoMeshNearMeansNoPathAndNoMove) {
  NavAgent* agent = spawn({50, 0, 50});
  EXPECT_FALSE(agent->setDestination({0, 0, 0}));
  EXPECT_FALSE(agent->hasPath());
  engine.runFrames(10);
  EXPECT_EQ(agent->transform().position(), (Vec3{50, 0, 50}));

  NavAgent* other = spawn({-5, 0, 0});
  EXPECT_FALSE(other->setDestination({0, 40, 0})) << "target far above the floor";
}

TEST_F(NavAgentTest, FieldsComeFromTemplates) {
  engine.content().put("t/enemy", Json::parse(R"({"name": "E",
      "components": [{"type": "NavAgent", "speed": 7.5, "stoppingDistance": 1.5, "turnSpeed": 0}]})"));
  Object* o = engine.instantiate(TemplateRef("t/enemy"));
  NavAgent* a = o->getComponent<NavAgent>();
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->speed, 7.5f);
  EXPECT_FLOAT_EQ(a->stoppingDistance, 1.5f);
  EXPECT_FLOAT_EQ(a->turnSpeed, 0.0f);
}

TEST(NavWorldTest, FailedBuildKeepsTheLevelMeshAndLogs) {
  NavGeometry floor;
  floor.addBox({0, -0.5f, 0}, {10, 0.5f, 10});
  ASSERT_TRUE(NavWorld::build(floor));
  EXPECT_FALSE(NavWorld::build(NavGeometry{}));
  EXPECT_TRUE(Log::contains("Navigation mesh not built: navigation geometry: no triangles"));
  // The floor from the first build still answers after the failed one; only clear() takes it away.
  EXPECT_TRUE(NavWorld::nearestPoint({1, 0, 1}, 1));
  NavWorld::clear();
  EXPECT_FALSE(NavWorld::nearestPoint({1, 0, 1}, 1));
}

}  // namespace
}  // namespace sl

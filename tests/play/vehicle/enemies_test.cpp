// Enemy waves, enemy and player deaths, and the chasing enemy.
#include "vehicle_fixture.h"

#include "profile/player_prefs_handler.h"

namespace vehicle_test {
namespace {

// Fixture for the wave, death and chaser tests. SetUp stores the templates before a test
// instantiates them, then builds the scene and a car that carries its own PlayerDead.
class Enemies : public VehiclePlay {
 protected:
  void SetUp() override {
    VehiclePlay::SetUp();
    // The EnemyDeadAI component is what lets a group track a copy of this template. The rock below
    // has none, so its copies can be told apart from real enemies.
    engine.content().put("test/enemy", sl::Json::parse(R"({"name": "Enemy", "tag": "Boss",
        "components": [{"type": "EnemyDeadAI"}]})"));
    engine.content().put("test/rock", sl::Json::parse(R"({"name": "Rock"})"));
    buildPlayScene();
    buildCar(false);
    playerDead = car->addComponent<PlayerDead>();
  }

  // A group at (0, 0, 50); the car at the origin, facing +z (towards it) unless turned.
  AIGroup* group(std::vector<std::string> templates = {"test/enemy"}) {
    Object* o = engine.createObject("Group");
    o->transform().setPosition({0, 0, 50});
    auto* g = o->addComponent<AIGroup>();
    for (auto& t : templates) g->m_Templates.emplace_back(t);
    return g;
  }
  // Reads the group's children rather than m_AliveAgents, so copies without a death event are
  // counted too. This relies on the group parenting its copies to itself.
  std::vector<Object*> spawned(AIGroup* g) {
    std::vector<Object*> out;
    for (std::size_t i = 0; i < g->object().childCount(); ++i) out.push_back(g->object().child(i));
    return out;
  }

  PlayerDead* playerDead = nullptr;
};

TEST_F(Enemies, SpawnPointsLieOnTheMeshOrUnadjustedWithinTheRadius) {
  // A navigation stub that fails for negative x and otherwise lifts the point to 1.5. The
  // resulting height therefore shows which path a spawn point took: 0 for an unadjusted point, 1.5
  // for one moved onto the mesh.
  port.nav = [](Vec3 p, float d) -> std::optional<Vec3> {
    EXPECT_FLOAT_EQ(d, 10);
    if (p.x < 0) return std::nullopt;
    return Vec3{p.x, 1.5f, p.z};
  };
  AIGroup* g = group();
  // One spawn point is made per permitted live enemy, so 40 gives 40 random points, enough for
  // both signs of x to turn up in practice.
  g->m_MaxCountAtATime = 40;
  // The first step runs the group's start, which fills the spawn points and finds the player.
  steps(1);
  ASSERT_EQ(g->m_SpawnPoints.size(), 40u);
  for (const Vec3& p : g->m_SpawnPoints) {
    EXPECT_LE(std::abs(p.x), 10.0f);
    EXPECT_LE(std::abs(p.z - 50), 10.0f);
    EXPECT_FLOAT_EQ(p.y, p.x < 0 ? 0.0f : 1.5f);
  }
  EXPECT_EQ(g->m_Player.get(), car);
}

TEST_F(Enemies, PlayerHeadingAtTheGroupPreventsSpawnsTurningAwayAllowsThem) {
  AIGroup* g = group();
  // With no initial wait, the player's heading is the one thing that can hold back the first
  // spawn, so an unchanged count after a second is down to the heading.
  g->initialWaitTimeToStart = 0;
  runFor(1);
  EXPECT_EQ(g->maxObjectsToInstantiate, 20) << "the player drives straight at the group";
  // The two yaws bracket the limit. The cosine of 50 degrees is about 0.64 and that of 56 about
  // 0.56, on either side of 0.60 for 53 degrees.
  car->transform().setEulerAngles({0, 50, 0});  // still within about 53 degrees
  runFor(0.2);
  EXPECT_EQ(g->maxObjectsToInstantiate, 20);
  car->transform().setEulerAngles({0, 56, 0});
  // A short run leaves time for a single spawn, because the interval then holds back the next one.
  // The remaining count drops from 20 to 19.
  runFor(0.1);
  EXPECT_EQ(g->maxObjectsToInstantiate, 19);
  ASSERT_EQ(g->m_AliveAgents.size(), 1u);
  Object* enemy = spawned(g).at(0);
  EXPECT_EQ(enemy->name(), "Enemy");
  // The copy must stand on one of the prepared points, within a millimetre. Which one is not
  // fixed, so all of them are compared.
  bool atSpawnPoint = false;
  for (const Vec3& p : g->m_SpawnPoints) atSpawnPoint |= sl::distance(enemy->transform().position(), p) < 1e-3f;
  EXPECT_TRUE(atSpawnPoint);
}

TEST_F(Enemies, FirstSpawnAfterTheInitialWaitThenOnePerIntervalUpToTheLimitAlive) {
  AIGroup* g = group();
  // Lifts the heading check. The car faces the group throughout this test, so without the flag
  // nothing would spawn.
  g->instantiateOnFacingPlayerFlag = true;
  g->m_SpawnInterval = 2;
  // The checks straddle the default wait of 5 s: nobody at 4.9 s, one enemy at 5.1 s.
  runFor(4.9);
  EXPECT_TRUE(g->m_AliveAgents.empty());
  runFor(0.2);
  EXPECT_EQ(g->m_AliveAgents.size(), 1u);
  // At 6.9 s the 2 s interval since the first spawn is not yet over.
  runFor(1.8);
  EXPECT_EQ(g->m_AliveAgents.size(), 1u);
  // By 11.3 s spawns at about 5, 7 and 9 s have filled the three places, and the one due at about
  // 11 s is held back.
  runFor(4.4);
  EXPECT_EQ(g->m_AliveAgents.size(), 3u);
  runFor(10);
  EXPECT_EQ(g->m_AliveAgents.size(), 3u) << "at most three alive at once";
  EXPECT_EQ(g->maxObjectsToInstantiate, 17);
  // The death event takes the enemy off the alive list at once, without waiting for a step. The
  // interval ran out long ago, so the free place is filled almost immediately.
  g->m_AliveAgents.front()->InvokeOnDeadEvent();
  EXPECT_EQ(g->m_AliveAgents.size(), 2u);
  runFor(0.1);
  EXPECT_EQ(g->m_AliveAgents.size(), 3u) << "a death frees a place once the interval is over";
}

TEST_F(Enemies, CopyWithoutDeathEventCountsButNeitherBlocksNorFinishesTheWave) {
  AIGroup* g = group({"test/rock"});
  g->instantiateOnFacingPlayerFlag = true;
  g->initialWaitTimeToStart = 0;
  g->m_SpawnInterval = 0.1f;
  // Five is more than the three allowed alive, so the wave can run out only if untracked copies
  // take up no place. At 0.1 s apart, 2 s is ample for all five.
  g->maxObjectsToInstantiate = 5;
  int finished = 0;
  g->onAiGroupTaskCompletetion.addListener([&] { ++finished; });
  runFor(2);
  EXPECT_EQ(g->maxObjectsToInstantiate, 0);
  EXPECT_EQ(spawned(g).size(), 5u) << "more than three: untracked copies do not block";
  EXPECT_TRUE(g->m_AliveAgents.empty());
  // The completion event comes from a tracked enemy's death. With no such death it stays silent,
  // even though the remaining count has reached 0.
  EXPECT_EQ(finished, 0);
}

TEST_F(Enemies, WaveFinishesOnceWhenTheLastSpawnedEnemyDies) {
  AIGroup* g = group();
  g->instantiateOnFacingPlayerFlag = true;
  g->initialWaitTimeToStart = 0;
  g->m_SpawnInterval = 0.1f;
  g->maxObjectsToInstantiate = 2;
  int finished = 0;
  g->onAiGroupTaskCompletetion.addListener([&] { ++finished; });
  runFor(1);
  ASSERT_EQ(g->m_AliveAgents.size(), 2u);
  // Both pointers are taken before any death, because a death removes its entry from m_AliveAgents
  // and shifts the indices.
  EnemyDeadAI* a = g->m_AliveAgents[0].get();
  EnemyDeadAI* b = g->m_AliveAgents[1].get();
  a->InvokeOnDeadEvent();
  // The count to instantiate is already 0 here, but one enemy still lives, so the wave is not
  // finished.
  EXPECT_EQ(finished, 0);
  b->InvokeOnDeadEvent();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(logged("Wave Finished"), 1u);
  b->InvokeOnDeadEvent();  // a death raised twice
  EXPECT_EQ(finished, 1);
  // The three raises are one from a and two from b. The group ignores the repeat, while the kill
  // counter does not check who died.
  EXPECT_EQ(state->enemiesKilled, 3) << "every raise counts a kill";
}

TEST_F(Enemies, FirstEnemyDeathWinsLaterDeathsOnlyCount) {
  Object* e1 = engine.instantiate(sl::TemplateRef("test/enemy"));
  Object* e2 = engine.instantiate(sl::TemplateRef("test/enemy"));
  steps(1);
  // The baseline is read after a step, so routines begun by the scene's first frame are not
  // mistaken for the win routine.
  const std::size_t routinesBefore = engine.runningRoutines();
  e1->getComponent<EnemyDeadAI>()->InvokeOnDeadEvent();
  EXPECT_EQ(state->enemiesKilled, 1);
  EXPECT_TRUE(state->isGameWin);
  // The unlocked level moves from 1 to 2 at the moment of the win, before the win routine has had
  // a step to run.
  EXPECT_EQ(sl::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv.get(), 2);
  EXPECT_EQ(engine.runningRoutines(), routinesBefore + 1) << "one win routine";
  e2->getComponent<EnemyDeadAI>()->InvokeOnDeadEvent();
  EXPECT_EQ(state->enemiesKilled, 2);
  EXPECT_EQ(engine.runningRoutines(), routinesBefore + 1) << "no second win";
}

// The first two wrecks are answered by respawns and the level goes on; the
// third fails it, and an enemy dying after that does not win it.
TEST_F(Enemies, EnemyDeathAfterAFailureCountsButDoesNotWin) {
  Object* e = engine.instantiate(sl::TemplateRef("test/enemy"));
  steps(1);
  // No steps run between the wrecks, so respawnCount must change inside the call that raises the
  // death.
  for (int wreck = 1; wreck <= 2; ++wreck) {
    playerDead->InvokeOnDeadEvent();
    EXPECT_EQ(levelController->respawnCount, wreck);
    EXPECT_FALSE(state->isGameFailed) << "wreck " << wreck << " was answered by a respawn";
  }
  playerDead->InvokeOnDeadEvent();
  EXPECT_TRUE(state->isGameFailed);
  EXPECT_EQ(logged("position Count 3"), 1u);
  e->getComponent<EnemyDeadAI>()->InvokeOnDeadEvent();
  EXPECT_EQ(state->enemiesKilled, 1);
  EXPECT_FALSE(state->isGameWin);
  // The unlocked level keeps its starting value of 1, which shows that the win path was never
  // entered, not merely that the flag was left unset.
  EXPECT_EQ(sl::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv.get(), 1);
}

TEST_F(Enemies, PlayerDeathAfterAWinDoesNothing) {
  steps(1);
  ASSERT_EQ(PlayerDead::Instance(), playerDead);
  // Brings the win about directly, with no enemy involved, so the player's death afterwards meets
  // a level that is already won.
  ASSERT_TRUE(levelController->CheckIfLevelWin());
  playerDead->InvokeOnDeadEvent();
  EXPECT_FALSE(state->isGameFailed);
  EXPECT_EQ(levelController->respawnCount, 0);
  // The log line is written after the guard, so its absence shows that the death was dropped
  // before any wreck was counted.
  EXPECT_EQ(logged("position Count 1"), 0u);
}

TEST_F(Enemies, ChaserFollowsThePlayerDiesWhenRammedAndWrecksThePlayerWhenTouchedSlowly) {
  engine.content().put("test/chaser", sl::Json::parse(R"({"name": "Chaser", "tag": "Boss",
      "components": [{"type": "EnemyDeadAI"}, {"type": "EnemyChaser", "killSpeed": 9}]})"));
  Object* slowOne = engine.instantiate(sl::TemplateRef("test/chaser"));
  auto* agentA = slowOne->addComponent<FakeAgent>();
  Object* rammed = engine.instantiate(sl::TemplateRef("test/chaser"));
  rammed->addComponent<FakeAgent>();
  // A Ref reads as empty once its object is destroyed, which lets the test ask about the enemy
  // after it is gone.
  sl::Ref<Object> rammedAlive(rammed);
  car->transform().setPosition({4, 0, 9});
  // Long enough for the chaser to refresh its destination after the car has moved. The last
  // recorded destination must be the car's new position.
  runFor(0.6);
  ASSERT_FALSE(agentA->destinations.empty());
  EXPECT_NEAR(sl::distance(agentA->destinations.back(), {4, 0, 9}), 0, 1e-4);

  // The contact arrives from a child of the car, so the chaser has to find the player through the
  // parent.
  Object* bumper = engine.createObject("Bumper", car);
  // 12 is above the killSpeed of 9, so the enemy dies. The later contact at 3 is below it and
  // wrecks the player instead.
  body->speed = 12;
  rammed->getComponent<EnemyChaser>()->triggerEntered(*bumper);
  EXPECT_EQ(state->enemiesKilled, 1);
  EXPECT_TRUE(state->isGameWin);
  EXPECT_TRUE(rammed->getComponent<FakeAgent>()->stopped);
  rammed->getComponent<EnemyChaser>()->triggerEntered(*bumper);
  // The chaser guards against repeated contacts itself. EnemyDeadAI would count a second raise.
  EXPECT_EQ(state->enemiesKilled, 1) << "a dead enemy dies once";
  // The rammed enemy stays for a while after its death and must be gone within 2.1 s.
  runFor(2.1);
  EXPECT_FALSE(rammedAlive);

  body->speed = 3;
  slowOne->getComponent<EnemyChaser>()->triggerEntered(*engine.createObject("Crate"));
  EXPECT_EQ(logged("position Count 1"), 0u) << "only the player counts";
  state->isGameWin = false;  // let the player's death through the guard
  slowOne->getComponent<EnemyChaser>()->triggerEntered(*bumper);
  EXPECT_EQ(logged("position Count 1"), 1u);
  // The first wreck is answered by a respawn: the level is not left failed.
  EXPECT_FALSE(state->isGameFailed);
  EXPECT_EQ(state->enemiesKilled, 1);
}

// A minion (no death event of its own) rammed at speed counts a kill but
// does not win the level; a grunt rammed after it does.
TEST_F(Enemies, RammedMinionCountsAKillWithoutWinningTheLevel) {
  // Without EnemyDeadAI the chaser has to count the kill on its own, and nothing raises the event
  // that leads to a win.
  engine.content().put("test/minion", sl::Json::parse(R"({"name": "Minion",
      "components": [{"type": "EnemyChaser", "killSpeed": 9}]})"));
  engine.content().put("test/grunt", sl::Json::parse(R"({"name": "Grunt",
      "components": [{"type": "EnemyDeadAI"}, {"type": "EnemyChaser", "killSpeed": 9}]})"));
  Object* minion = engine.instantiate(sl::TemplateRef("test/minion"));
  minion->addComponent<FakeAgent>();
  Object* grunt = engine.instantiate(sl::TemplateRef("test/grunt"));
  grunt->addComponent<FakeAgent>();
  steps(1);
  Object* bumper = engine.createObject("Bumper", car);
  body->speed = 12;
  minion->getComponent<EnemyChaser>()->triggerEntered(*bumper);
  minion->getComponent<EnemyChaser>()->triggerEntered(*bumper);
  EXPECT_EQ(state->enemiesKilled, 1) << "a dead minion counts once";
  EXPECT_FALSE(state->isGameWin);
  grunt->getComponent<EnemyChaser>()->triggerEntered(*bumper);
  EXPECT_EQ(state->enemiesKilled, 2);
  EXPECT_TRUE(state->isGameWin);
}

TEST_F(Enemies, GroupFieldsAndOperationsComeFromData) {
  engine.content().put("test/group", sl::Json::parse(R"({"name": "G",
      "components": [{"type": "AIGroup", "maxObjectsToInstantiate": 4, "m_GroupRadius": 6,
                      "m_MaxCountAtATime": 2, "m_SpawnInterval": 12, "instantiateOnFacingPlayerFlag": true,
                      "initialWaitTimeToStart": 1, "m_Templates": [{"template": "test/enemy"}]}]})"));
  Object* o = engine.instantiate(sl::TemplateRef("test/group"));
  auto* g = o->getComponent<AIGroup>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->maxObjectsToInstantiate, 4);
  EXPECT_FLOAT_EQ(g->m_GroupRadius, 6);
  EXPECT_EQ(g->m_MaxCountAtATime, 2);
  // This field and the next are absent from the JSON, so they show the defaults that survive
  // loading.
  EXPECT_TRUE(g->m_EnableSpawning);
  EXPECT_TRUE(g->m_MakeAgentsChildren);
  // Just past the 1 s wait one enemy has spawned, and the 12 s interval rules out a second. That
  // takes the remaining count from 4 to 3.
  runFor(1.1);
  EXPECT_EQ(g->m_SpawnPoints.size(), 2u);
  EXPECT_EQ(g->maxObjectsToInstantiate, 3);
  EnemyDeadAI* e = g->m_AliveAgents.at(0).get();
  // Calls the method by its registered name, as data would, and the group must react just as it
  // does to a direct call.
  ASSERT_TRUE(sl::TypeRegistry::global().call(*e, "InvokeOnDeadEvent"));
  EXPECT_TRUE(g->m_AliveAgents.empty());
}

}  // namespace
}  // namespace vehicle_test

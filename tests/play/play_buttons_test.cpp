// Pause, resume, restart, next level, level skip, main menu and rate-us.
#include "flow/scene_loader.h"
#include "play_fixture.h"

namespace play::test {
namespace {

using Buttons = PlayScene;

TEST_F(Buttons, PauseCrawlsAtATenThousandthAndResumeRestores) {
  start(0, 0);
  frames(1);
  ASSERT_TRUE(sl::TypeRegistry::global().call(game(), "PauseButtonPressed"));
  EXPECT_FLOAT_EQ(engine.time().scale, 0.0001f);
  EXPECT_TRUE(shown("Canvas/Pause"));
  EXPECT_FALSE(shown("Canvas/Driving"));
  const double before = engine.time().gameTime;
  // Sixty frames of 1/60 s are one second of real time, which at scale 0.0001 adds about 0.0001 s
  // of game time: above zero, yet well under the 0.001 limit below.
  frames(60);
  EXPECT_GT(engine.time().gameTime, before) << "scaled time still advances, very slowly";
  EXPECT_LT(engine.time().gameTime - before, 0.001);
  ASSERT_TRUE(sl::TypeRegistry::global().call(game(), "ResumeButtonPressed"));
  EXPECT_FLOAT_EQ(engine.time().scale, 1.0f);
  EXPECT_FALSE(shown("Canvas/Pause"));
  EXPECT_TRUE(shown("Canvas/Driving"));
}

TEST_F(Buttons, RestartReloadsTheLevelWithFreshValues) {
  start(0, 1);
  frames(1);
  game().CoinsCollection();
  level()->LevelFail();
  GameController* old = &game();
  // Set off normal first, so that the check for 1.0 proves the restart itself resets the time
  // scale.
  engine.time().scale = 0.25f;
  game().RestartButtonPressed();
  EXPECT_FLOAT_EQ(engine.time().scale, 1.0f);
  EXPECT_TRUE(shown("Canvas/Loading"));
  // The loading panel shows at once, but the scene is replaced during later frames. The checks
  // below therefore have to go through the new instances, not through pointers taken before.
  frames(4);
  EXPECT_EQ(engine.sceneName(), "GamePlay");
  ASSERT_NE(GameController::Instance(), nullptr);
  EXPECT_NE(GameController::Instance(), old);
  EXPECT_EQ(state().enemiesKilled, 0);
  EXPECT_FALSE(state().isGameFailed);
  EXPECT_EQ(game().heartImage, 3);
  EXPECT_EQ(level()->respawnCount, 0);
  EXPECT_EQ(label("Hud/Coins"), "0");
  EXPECT_EQ(SceneObjectsContainer::Instance()->currentLevelControllerObject->tag(), "Level0_1");
}

// One button press: the stored selection and unlock count before it, and the values both must have
// afterwards.
struct NextCase { int environment, level, unlocked; bool skip; int nextLevel, unlockedAfter; };
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NextCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const NextCase& c, std::ostream* os) {
  *os << (c.skip ? "skip" : "next") << "_env" << c.environment << "_level" << c.level << "_unlocked" << c.unlocked;
}
class Next : public PlayScene, public ::testing::WithParamInterface<NextCase> {};

TEST_P(Next, MovesOnClampsAtTheLastLevelAndSkipUnlocksTheNewest) {
  const NextCase& c = GetParam();
  start(c.environment, c.level, c.unlocked);
  frames(1);
  // Read after the start, so that only the button press can make a difference; it must stay the
  // same for "next" as well as for a skip.
  const int total = pref("TotalLevelsPlayed", 0);
  if (c.skip) game().LevelSkip();
  else game().NextButtonPressed();
  EXPECT_EQ(pref("SelectedLevelWRTEnv" + std::to_string(c.environment), 0), c.nextLevel);
  EXPECT_EQ(pref("UnlockLevelWRTEnv" + std::to_string(c.environment), 1), c.unlockedAfter);
  EXPECT_EQ(pref("TotalLevelsPlayed", 0), total) << "a skip does not count as played";
  // The preferences change at once; these frames let the scene reload, so that the tag shows that
  // the new selection was really built.
  frames(4);
  ASSERT_NE(SceneObjectsContainer::Instance()->currentLevelControllerObject.get(), nullptr);
  EXPECT_EQ(SceneObjectsContainer::Instance()->currentLevelControllerObject->tag(),
            "Level" + std::to_string(c.environment) + "_" + std::to_string(c.nextLevel));
}

// Levels count from 0 while the unlocked value is a count. With 2 unlocked the newest is level 1,
// so skipping it gives 3; skipping level 0 with 3 unlocked leaves 3. Environment 2 has three
// templates, so level 2 is its last.
INSTANTIATE_TEST_SUITE_P(Cases, Next,
                         ::testing::Values(NextCase{0, 0, 1, false, 1, 1},    // next
                                           NextCase{2, 2, 3, false, 2, 3},    // last level of env 2 stays
                                           NextCase{0, 1, 2, true, 2, 3},     // skip the newest: unlocks
                                           NextCase{0, 0, 3, true, 1, 3}));   // skip an older one: only moves

TEST_F(Buttons, MainMenuLoadsTheMenuAtOnceAndRateUsCloses) {
  start(0, 3);
  frames(1);
  find("Canvas/RateUs")->setActive(true);
  game().RateUsClose();
  EXPECT_FALSE(shown("Canvas/RateUs"));
  engine.time().scale = 0.0001f;
  game().MainMenuButtonPressed();
  EXPECT_FLOAT_EQ(engine.time().scale, 1.0f);
  EXPECT_TRUE(shown("Canvas/Loading"));
  frames(1);
  EXPECT_EQ(engine.sceneName(), "MainMenu");
}

TEST_F(Buttons, RespawnPutsTheControlsBackAndTimeToNormal) {
  start(0, 0);
  frames(1);
  find("Canvas/Respawn")->setActive(true);
  find("Canvas/Fail")->setActive(true);
  find("Canvas/Driving")->setActive(false);
  engine.time().scale = 0.25f;
  // Drops the flags recorded since the start, so that the exact comparison below sees only what
  // the respawn itself sets.
  rec.kinematic.clear();
  game().RespawnPlayerPosition();
  // The start put the car at the level's marker (5, 1, 7), so finding it at the respawn pose means
  // this call moved it.
  EXPECT_TRUE(respawned());
  EXPECT_FALSE(shown("Canvas/Respawn"));
  EXPECT_FALSE(shown("Canvas/Fail"));
  EXPECT_TRUE(shown("Canvas/Driving"));
  EXPECT_EQ(rec.kinematic, (std::vector<std::pair<std::string, bool>>{{"Car", false}}));
  EXPECT_FLOAT_EQ(engine.time().scale, 1.0f);
}

}  // namespace
}  // namespace play::test

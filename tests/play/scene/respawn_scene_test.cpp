// A fall in real play: past the first checkpoint of environment 0's first
// level, the car dropped into the level's fail volume loses a heart, is put
// back at the checkpoint's pose the car's trigger handler stored, and the
// autopilot still wins the level from there.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "autopilot_run.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "play/enemies.h"
#include "play/game_controller.h"
#include "play/level_controller.h"
#include "play/level_starters.h"
#include "play/registries.h"
#include "profile/profile_keys.h"

namespace play::test {
namespace {

namespace keys = sl::profile_keys;

// The respawn pose in the preference store, if one was stored.
struct StoredPose {
  bool stored = false;
  sl::Vec3 position{}, euler{};
};
StoredPose storedPose() {
  StoredPose p;
  for (const char* k : {keys::PosX, keys::PosY, keys::PosZ, keys::RotX, keys::RotY, keys::RotZ})
    if (!sl::Prefs::has(k)) return p;
  p.stored = true;
  p.position = {sl::Prefs::getFloat(keys::PosX), sl::Prefs::getFloat(keys::PosY), sl::Prefs::getFloat(keys::PosZ)};
  p.euler = {sl::Prefs::getFloat(keys::RotX), sl::Prefs::getFloat(keys::RotY), sl::Prefs::getFloat(keys::RotZ)};
  return p;
}

class RealRespawn : public GamePlayRun {};

TEST_F(RealRespawn, AFallPastTheFirstCheckpointCostsAHeartAndRestartsThereAndTheLevelIsStillWon) {
  start(0, 0, 0);
  sl::Object* controls = engine.find("DrivingCanvas/Controls");
  ASSERT_NE(controls, nullptr);
  ASSERT_TRUE(sl::test::runUntilShown(engine, *controls, 10)) << "the countdown never handed over the controls";
  sl::Object* car = engine.findWithTag("Player");
  ASSERT_NE(car, nullptr);
  GameController* game = GameController::Instance();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->heartImage, 3);
  ASSERT_FALSE(storedPose().stored) << "a fresh profile has no checkpoint yet";

  // The level's fail volume and its checkpoints.
  auto* levels = SceneObjectsContainer::Instance();
  ASSERT_NE(levels, nullptr);
  LevelController* level = levels->currentLevelController_Script();
  ASSERT_NE(level, nullptr);
  const sl::Object* failVolume = nullptr;
  std::vector<const sl::Object*> checkpoints;
  sl::test::walk(level->object(), [&](const sl::Object& o) {
    if (!failVolume && o.findComponentByTypeName("LevelFailCollider")) failVolume = &o;
    if (o.tag() == "Respawn") checkpoints.push_back(&o);
  });
  ASSERT_NE(failVolume, nullptr) << "no LevelFailCollider under the level";
  ASSERT_FALSE(checkpoints.empty());

  // The autopilot drives until the car passes the first checkpoint.
  for (int i = 0; i < 60 * 120 && !storedPose().stored; ++i) engine.runFrames(1);
  const StoredPose pose = storedPose();
  ASSERT_TRUE(pose.stored) << "the car reached no checkpoint; it is at z " << car->transform().position().z;
  const sl::Object* passed = nullptr;
  for (const sl::Object* c : checkpoints)
    if (sl::distance(c->transform().position(), pose.position) < 1e-3f) passed = c;
  ASSERT_NE(passed, nullptr) << "the stored pose is no checkpoint's";
  EXPECT_LT(sl::angleBetween(sl::Quat::euler(pose.euler), passed->transform().rotation()), 0.5f);

  // Drive on a little, then drop into the fail volume (speed kept, as in a fall).
  engine.runFrames(60);
  ASSERT_TRUE(storedPose().stored);
  ASSERT_EQ(game->heartImage, 3) << "no heart lost before the fall";
  const StoredPose before = storedPose();
  car->transform().setPosition(failVolume->transform().position());
  int frames = 0;
  while (game->heartImage == 3 && frames < 60 * 3) {
    engine.runFrames(1);
    ++frames;
  }
  ASSERT_EQ(game->heartImage, 2) << "the fail volume cost no heart";
  EXPECT_LT(sl::distance(car->transform().position(), before.position), 0.5f)
      << "the car is not back at the checkpoint: it is at " << car->transform().position().x << ", "
      << car->transform().position().y << ", " << car->transform().position().z;
  EXPECT_LT(sl::angleBetween(car->transform().rotation(), sl::Quat::euler(before.euler)), 2.0f);
  bool counted = false;
  for (auto& l : sl::Log::lines()) counted = counted || l.text == "position Count 1";
  EXPECT_TRUE(counted) << "the level's fail routine did not run";

  // The level goes on: controls up, no fail panel, and the car stays on the course.
  engine.runFrames(60 * 3);
  auto* ui = UiObjectsContainer::Instance();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(controls->activeInHierarchy());
  EXPECT_FALSE(ui->levelFailPanel && ui->levelFailPanel->activeInHierarchy());
  EXPECT_FALSE(ui->respawnPanel && ui->respawnPanel->activeInHierarchy());
  EXPECT_EQ(game->heartImage, 2) << "the car fell again right after the respawn";
  EXPECT_GT(car->transform().position().y, before.position.y - 5.0f) << "the car sank below the checkpoint";

  const Outcome o = runUntilOutcome(300);
  EXPECT_TRUE(o.won) << "failed panel: " << o.failed << " after " << o.seconds << " s";
  EXPECT_EQ(game->heartImage, 2);
  EXPECT_EQ(sl::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv.getFor(0), 2);
  std::printf("[ respawn ] env 0 level 0 won=%d in %.1f s of game time after a fall at z %.1f\n", o.won, o.seconds,
              before.position.z);
}


// A wreck by an enemy in the Arena (the player's death event, as a grunt
// touched too slowly raises it) costs a heart and puts the car back; the
// level stays winnable and losable: the autopilot still wins it, and a second
// wreck costs another heart.
TEST_F(RealRespawn, AWreckInTheArenaCostsAHeartAndTheLevelIsStillWon) {
  start(3, 0, 0);
  sl::Object* controls = engine.find("DrivingCanvas/Controls");
  ASSERT_NE(controls, nullptr);
  ASSERT_TRUE(sl::test::runUntilShown(engine, *controls, 10)) << "the countdown never handed over the controls";
  GameController* game = GameController::Instance();
  ASSERT_NE(game, nullptr);
  ASSERT_NE(PlayerDead::Instance(), nullptr);
  ASSERT_EQ(game->heartImage, 3);
  engine.runFrames(60);

  PlayerDead::Instance()->InvokeOnDeadEvent();
  engine.runFrames(60 * 3);
  EXPECT_EQ(game->heartImage, 2) << "the wreck cost no heart";
  PlayerDead::Instance()->InvokeOnDeadEvent();
  engine.runFrames(60 * 3);
  EXPECT_EQ(game->heartImage, 1) << "a second wreck after the respawn cost no heart";

  const Outcome o = runUntilOutcome(300);
  EXPECT_TRUE(o.won) << "failed panel: " << o.failed << " after " << o.seconds << " s, hearts " << game->heartImage;
  EXPECT_EQ(sl::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv.getFor(3), 2);
}

}  // namespace
}  // namespace play::test

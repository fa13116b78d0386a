// Wins, failures, hearts, the respawn offer and the outcome starters.
#include "play/level_starters.h"
#include "play_fixture.h"

namespace play::test {
namespace {

using Outcome = PlayScene;

TEST_F(Outcome, WinningTheNewestLevelUnlocksTheNextExactlyOnce) {
  // Environment 1, level 0. The unlock count is stored per environment and reads as 1 when nothing
  // has been saved.
  start(1, 0);
  frames(1);
  level()->LevelWin();
  EXPECT_EQ(pref("UnlockLevelWRTEnv1", 1), 2);
  EXPECT_EQ(pref("TotalLevelsPlayed", 0), 1);
  // The same win reported again must neither unlock another level nor count as another one played.
  level()->LevelWin();
  EXPECT_EQ(pref("UnlockLevelWRTEnv1", 1), 2);
  EXPECT_EQ(pref("TotalLevelsPlayed", 0), 1);
  EXPECT_EQ(pref("UnlockLevelWRTEnv0", 1), 1) << "other environments keep their values";
}

struct WinCase { int level; bool rateUs; };
// GoogleTest picks this up by its name and prints the level instead of the raw bytes of the
// parameter.
void PrintTo(const WinCase& c, std::ostream* os) { *os << "level" << c.level; }
class WinPanels : public PlayScene, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinPanels, RateUsAfterOneFrameOnTheFourthLevelAndTheWinPanelOneSecondLater) {
  start(0, GetParam().level, 4);
  frames(1);
  level()->LevelWin();
  frames(2);
  EXPECT_EQ(shown("Canvas/RateUs"), GetParam().rateUs);
  EXPECT_FALSE(shown("Canvas/Driving"));
  EXPECT_FALSE(shown("Canvas/Win"));
  // 0.95 s and then 0.1 s more put the panel's one-second delay between two checks.
  run(0.95);
  EXPECT_FALSE(shown("Canvas/Win"));
  run(0.1);
  EXPECT_TRUE(shown("Canvas/Win"));
  ASSERT_FALSE(rec.kinematic.empty());
  // The car is made kinematic, so physics no longer moves it behind the win panel.
  EXPECT_EQ(rec.kinematic.back(), (std::pair<std::string, bool>{"Car", true}));
}

// Levels count from 0, so 3 is the fourth, the one that asks for a rating.
INSTANTIATE_TEST_SUITE_P(Levels, WinPanels, ::testing::Values(WinCase{3, true}, WinCase{2, false}, WinCase{0, false}));

TEST_F(Outcome, ThreeFallsCostTwoHeartsThenOfferARespawnAndStartCountingAgain) {
  start(0, 0);
  frames(1);
  sl::Object* failObj = find("Level/Fail");
  ASSERT_NE(failObj, nullptr);
  auto* fail = failObj->getComponent<LevelFailCollider>();
  fail->entered("Coin");  // not the player: nothing
  EXPECT_EQ(level()->respawnCount, 0);
  fail->entered("Player");
  frames(1);
  EXPECT_EQ(game().heartImage, 2);
  EXPECT_FALSE(shown("Hud/Heart3"));
  EXPECT_TRUE(respawned());
  fail->entered("Player");
  frames(1);
  EXPECT_EQ(game().heartImage, 1);
  EXPECT_TRUE(respawned());
  EXPECT_TRUE(shown("Canvas/Driving"));
  fail->entered("Player");
  // Two frames here where the earlier falls took one, so that the offer has time to come up.
  frames(2);
  EXPECT_EQ(game().heartImage, 0) << "the third fall takes the last heart";
  EXPECT_FALSE(shown("Hud/Heart1"));
  EXPECT_TRUE(shown("Canvas/Respawn"));
  // The count went 1, 2 and is back at 0, so the next three falls follow the same course.
  EXPECT_EQ(level()->respawnCount, 0);
  EXPECT_FALSE(shown("Canvas/Driving"));
  EXPECT_FALSE(respawned()) << "the third fall offers a respawn instead";
  for (const char* line : {"position Count 1", "position Count 2", "position Count 3"})
    EXPECT_EQ(sl::Log::count(line), 1u) << line;
  // The rewarded respawn: back at the checkpoint, full hearts, a longer offer next time.
  game().RespawnPlayerPosition();
  // Moving the car back does not refill anything here: the hearts and the 5 s for the next offer
  // are set separately, as part of the revive.
  game().heartImage = 3;
  game().timeLeft = 5;
  frames(1);
  EXPECT_FALSE(shown("Canvas/Respawn"));
  EXPECT_TRUE(shown("Canvas/Driving"));
  fail->entered("Player");
  fail->entered("Player");
  frames(1);
  // Two falls take the three hearts down to 1, which also shows that the fall count began again
  // after the offer.
  EXPECT_EQ(game().heartImage, 1) << "after the offer the next two falls cost a heart each";
}

// What the player sees must agree in every frame: a heart drawn means the
// level goes on; the respawn offer and the failed panel ("Out of hearts!")
// come only with no heart drawn. Walked through falls, the offer running
// out, and a revive bought on a second offer.
TEST_F(Outcome, HeartsTheOfferAndTheFailedPanelAgreeInEveryFrame) {
  start(0, 0);
  frames(1);
  int checked = 0;
  auto heartsDrawn = [&] { return int(shown("Hud/Heart1")) + int(shown("Hud/Heart2")) + int(shown("Hud/Heart3")); };
  // Steps frame by frame, because a single frame with the wrong mix is what the player would see
  // as a flicker. A failed ASSERT leaves this lambda but not the test.
  auto check = [&](int n, const char* when) {
    for (int i = 0; i < n; ++i) {
      frames(1);
      const bool offer = shown("Canvas/Respawn"), failed = shown("Canvas/Fail");
      ASSERT_FALSE(offer && failed) << when;
      if (offer || failed) ASSERT_EQ(heartsDrawn(), 0) << when << (offer ? ": offer" : ": failed panel");
      else ASSERT_GT(heartsDrawn(), 0) << when;
      ++checked;
    }
  };
  check(5, "driving");
  level()->LevelFail();
  check(30, "after the first fall");
  EXPECT_EQ(heartsDrawn(), 2);
  level()->LevelFail();
  check(30, "after the second fall");
  EXPECT_EQ(heartsDrawn(), 1);
  level()->LevelFail();
  // Four seconds cover the whole 3 s offer and the change to the failed panel after it.
  check(60 * 4, "the offer running out");
  EXPECT_TRUE(shown("Canvas/Fail"));
  // A revive bought on the failed level's offer puts three hearts back with the car.
  start(0, 0);
  frames(1);
  for (int i = 0; i < 3; ++i) level()->LevelFail();
  check(30, "the offer");
  ASSERT_TRUE(shown("Canvas/Respawn"));
  game().RespawnPlayerPosition();
  game().heartImage = 3;
  game().timeLeft = 5;
  check(60 * 2, "after the revive");
  EXPECT_EQ(heartsDrawn(), 3);
  // The full walk checks 5 + 30 + 30 + 240 + 30 + 120 = 455 frames. A far smaller number would
  // mean that a check had ended early.
  EXPECT_GT(checked, 400);
}

TEST_F(Outcome, RespawnOfferCountsDownThenShowsTheFailedPanelWithGameOver) {
  start(0, 0);
  frames(1);
  // All three falls come within one frame, with no time in between for the routines that answer
  // them.
  for (int i = 0; i < 3; ++i) level()->LevelFail();
  std::vector<std::string> texts;
  int framesFailShownDuringOffer = 0;
  while (shown("Canvas/Respawn")) {
    frames(1);
    if (shown("Canvas/Respawn") && shown("Canvas/Fail")) ++framesFailShownDuringOffer;
    std::string t = label("Canvas/Respawn/StartText");
    // A text is noted only when it differs from the last one, so the list holds the steps of the
    // countdown and not one entry per frame.
    if (texts.empty() || texts.back() != t) texts.push_back(t);
    // Bounds the loop: an offer that failed to close would otherwise keep the test running for
    // ever.
    ASSERT_LT(engine.time().gameTime, 10.0);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"3", "2", "1", "0"}));
  // Not one frame with the failed panel under the offer: it comes when the
  // countdown runs out.
  EXPECT_EQ(framesFailShownDuringOffer, 0) << "the failed panel is hidden while the offer is shown";
  EXPECT_TRUE(shown("Canvas/Fail"));
  EXPECT_EQ(rec.count("GameOver"), 1);
  EXPECT_LT(game().timeLeft, 0.0f);
}

TEST_F(Outcome, AnOfferClosedWithinItsFirstSecondLeavesTheFailedPanelToTheFailRoutine) {
  start(0, 0);
  frames(1);
  for (int i = 0; i < 3; ++i) level()->LevelFail();
  frames(1);
  ASSERT_TRUE(shown("Canvas/Respawn"));
  // With the offer closed by hand its countdown cannot bring up the failed panel; that is left to
  // the routine started by the third failure.
  find("Canvas/Respawn")->setActive(false);  // closed by a button of the scene
  run(0.5);
  EXPECT_FALSE(shown("Canvas/Fail"));
  // 0.5 s and then 0.6 s more lie on either side of that routine's one-second wait.
  run(0.6);
  EXPECT_TRUE(shown("Canvas/Fail")) << "1 s after the third failure";
}

TEST_F(Outcome, ARevivePaidOnTheOfferWithinItsFirstSecondKeepsTheLevelGoing) {
  // The reward dispatch's revive, at once and a little later in the offer's first second.
  for (double after : {0.0, 0.4}) {
    SCOPED_TRACE(after);
    start(0, 0);
    frames(1);
    for (int i = 0; i < 3; ++i) level()->LevelFail();
    // Both delays fall within the second that the fail routine waits, so it is still pending when
    // the revive arrives.
    run(after);
    game().RespawnPlayerPosition();
    game().heartImage = 3;
    game().timeLeft = 5;
    // Runs past the moment at which the pending routine would have acted: even revived at once,
    // the level is 1.5 s on by the end.
    run(1.5);
    EXPECT_TRUE(shown("Canvas/Driving")) << "the fail routine took the controls away after the revive";
    EXPECT_FALSE(shown("Canvas/Fail")) << "the level failed after the revive";
    EXPECT_EQ(level()->respawnCount, 0);
  }
}

TEST_F(Outcome, AfterARewardedRespawnTheNextOfferStartsFromFiveSeconds) {
  start(0, 0);
  frames(1);
  for (int i = 0; i < 3; ++i) level()->LevelFail();
  frames(1);
  game().RespawnPlayerPosition();
  game().heartImage = 3;
  game().timeLeft = 5;
  for (int i = 0; i < 3; ++i) level()->LevelFail();
  frames(1);
  // A fresh level's first offer counts from 3. The 5 written by the revive is kept through the
  // next three falls.
  EXPECT_EQ(label("Canvas/Respawn/StartText"), "5");
}

TEST_F(Outcome, GuardedStartersActOnlyOnceForTheFirstOutcome) {
  start(0, 0);
  frames(1);
  level()->EnemiesDeathCallBack();
  EXPECT_TRUE(state().isGameWin);
  EXPECT_EQ(pref("UnlockLevelWRTEnv0", 1), 2);
  // Once the level is won, a death must change neither the failed flag nor the respawn count.
  level()->PlayerDeathCallBack();  // after a win: nothing
  EXPECT_FALSE(state().isGameFailed);
  EXPECT_EQ(level()->respawnCount, 0);
  level()->EnemiesDeathCallBack();
  EXPECT_EQ(pref("TotalLevelsPlayed", 0), 1);
  // With the outcome settled both guards refuse, whichever way it went.
  EXPECT_FALSE(level()->CheckIfLevelFailed());
  EXPECT_FALSE(level()->CheckIfLevelWin());
}

// The first two deaths are answered by respawns and the level goes on; the
// third fails it and blocks a later win.
TEST_F(Outcome, TheThirdPlayerDeathFailsAndBlocksALaterWin) {
  start(0, 0);
  frames(1);
  // Deaths go through the guarded starter, which must let a second and third one in. That works
  // only if the failed flag is clear again after each respawn.
  level()->PlayerDeathCallBack();
  EXPECT_EQ(level()->respawnCount, 1);
  EXPECT_FALSE(state().isGameFailed) << "a death answered by a respawn left the level failed";
  level()->PlayerDeathCallBack();
  EXPECT_EQ(level()->respawnCount, 2);
  EXPECT_FALSE(state().isGameFailed);
  level()->PlayerDeathCallBack();
  EXPECT_TRUE(state().isGameFailed);
  // The failed flag now blocks the win, so no level is unlocked and the saved count keeps its
  // default of 1.
  level()->EnemiesDeathCallBack();
  EXPECT_FALSE(state().isGameWin);
  EXPECT_EQ(pref("UnlockLevelWRTEnv0", 1), 1);
}

TEST_F(Outcome, FinishVolumeWinsHalfASecondAfterThePlayerEnters) {
  start(0, 0);
  frames(1);
  auto* finish = find("Level/Finish")->getComponent<WinTrigger>();
  EXPECT_EQ(finish->LcCall.get(), nullptr) << "looked up only 2 s after creation";
  finish->entered("Coin");
  // The trigger has not found the level controller yet, so the delayed win cannot depend on that
  // lookup having run.
  finish->entered("Player");  // before the lookup: the win still counts
  // 0.45 s and 0.1 s enclose the half second between entering and winning.
  run(0.45);
  EXPECT_EQ(pref("UnlockLevelWRTEnv0", 1), 1);
  run(0.1);
  EXPECT_EQ(pref("UnlockLevelWRTEnv0", 1), 2);
  EXPECT_EQ(rec.kinematic.front(), (std::pair<std::string, bool>{"Car", true}));
  // About 2.55 s after the start the lookup at 2 s has been made, and the win panel, due a second
  // after the win, is up.
  run(2.0);
  EXPECT_EQ(finish->LcCall.get(), level());
  EXPECT_TRUE(shown("Canvas/Win"));
}

TEST_F(Outcome, MegaRampFinalePlacesTheVehicleReleasesItAndWins) {
  start(1, 0);
  frames(1);
  auto* scene = SceneObjectsContainer::Instance();
  sl::Object* finale = engine.instantiate(scene->megaRampFinalShowDown, {}, sl::Quat::identity());
  ASSERT_NE(finale, nullptr);
  // Drops what was recorded while the level started, so the exact lists compared below hold the
  // finale's own calls.
  rec.kinematic.clear();
  frames(1);
  EXPECT_TRUE(sl::Log::contains("Final Point Mega Ram"));
  sl::Object* car = scene->playerObject.get();
  // The finale moves the existing player car to its own spot and heading instead of creating
  // another car.
  EXPECT_EQ(car->transform().position(), (sl::Vec3{1, 2, 3}));
  EXPECT_NEAR(car->transform().eulerAngles().y, 45.0f, 1e-3);
  // By now the car has been released to physics, but the win must still be outstanding.
  run(0.37);
  EXPECT_EQ(rec.kinematic, (std::vector<std::pair<std::string, bool>>{{"Car", false}}));
  EXPECT_EQ(pref("UnlockLevelWRTEnv1", 1), 1);
  // About 1.2 s into the finale the HUD camera has been switched on and the win has unlocked the
  // next level.
  run(0.85);
  EXPECT_EQ(rec.cameras, (std::vector<std::pair<std::string, bool>>{{"HudCamera", true}}));
  EXPECT_EQ(pref("UnlockLevelWRTEnv1", 1), 2);
}

}  // namespace
}  // namespace play::test

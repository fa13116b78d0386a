// A won level keeps its records and stars, and the level-complete panel shows
// them: the stars of the run, its time and air time beside the best, and
// "NEW RECORD" only when the run beat a stored record.
#include "play/level_records_panel.h"
#include "play_fixture.h"

namespace play::test {
namespace {

class LevelRecords : public PlayScene {
 protected:
  // Plays level 0 of environment 0 once: "Go", `seconds` of racing with
  // `coins` picked up and `air` seconds in the air, the win, the panel.
  void playOnce(double seconds, int coins, float air) {
    start(0, 0);
    frames(1);
    auto* panel = find("Canvas/Win")->addComponent<LevelRecordsPanel>();
    for (int i = 1; i <= 3; ++i) {
      sl::Object* star = engine.createObject("Lit" + std::to_string(i));
      star->setActive(false);
      panel->stars.emplace_back(star);
    }
    panel->timeText.reset(engine.createObject("RunTime")->addComponent<sl::ui::Text>());
    panel->airText.reset(engine.createObject("RunAir")->addComponent<sl::ui::Text>());
    panel->targetsText.reset(engine.createObject("Targets")->addComponent<sl::ui::Text>());
    sl::Object* badge = engine.createObject("NewRecord");
    badge->setActive(false);
    panel->newRecord.reset(badge);
    level()->starTime = 20;
    level()->starCoins = 8;
    run(5.3);  // the countdown: the race clock starts at "Go"
    ASSERT_GT(game().raceStartTime, 5.0);
    run(seconds - game().raceTime());
    for (int i = 0; i < coins; ++i) game().CoinsCollection();
    game().levelTimer = air;
    level()->LevelWin();
    run(1.2);
    ASSERT_TRUE(shown("Canvas/Win"));
    litStars = 0;
    for (int i = 1; i <= 3; ++i) litStars += shown("Lit" + std::to_string(i));
    newRecord = shown("NewRecord");
  }
  int litStars = 0;
  bool newRecord = false;
};

TEST_F(LevelRecords, AWinKeepsTheRecordsAndThePanelShowsStarsAndNewRecords) {
  playOnce(12, 9, 2.5f);
  EXPECT_NEAR(sl::Prefs::getFloat("BestTime0_0", -1), 12.0, 0.02);
  EXPECT_FLOAT_EQ(sl::Prefs::getFloat("BestAir0_0", -1), 2.5f);
  EXPECT_EQ(sl::Prefs::getInt("Stars0_0", -1), 3);
  EXPECT_EQ(litStars, 3);
  EXPECT_FALSE(newRecord) << "the first win beats no record";
  EXPECT_EQ(label("RunTime"), "TIME 12.00 s   BEST 12.00 s");
  EXPECT_EQ(label("RunAir"), "AIR 2.50 s   BEST 2.50 s");
  EXPECT_EQ(label("Targets"), "\u2605 20.00 s or less   \u2605 8 coins");

  // Slower, with the coins: two stars this time, the records stay.
  playOnce(25, 8, 1.0f);
  EXPECT_EQ(litStars, 2);
  EXPECT_FALSE(newRecord);
  EXPECT_EQ(label("RunTime"), "TIME 25.00 s   BEST 12.00 s");
  EXPECT_EQ(sl::Prefs::getInt("Stars0_0", -1), 3);

  // Faster: a new record, shown as such.
  playOnce(9, 0, 0.5f);
  EXPECT_EQ(litStars, 2);
  EXPECT_TRUE(newRecord);
  EXPECT_NEAR(sl::Prefs::getFloat("BestTime0_0", -1), 9.0, 0.02);
  EXPECT_FLOAT_EQ(sl::Prefs::getFloat("BestAir0_0", -1), 2.5f);
}

TEST_F(LevelRecords, APanelShownWithoutAWinShowsNoStars) {
  start(0, 0);
  frames(1);
  auto* panel = find("Canvas/Win")->addComponent<LevelRecordsPanel>();
  sl::Object* star = engine.createObject("Lit1");
  panel->stars.emplace_back(star);
  panel->timeText.reset(engine.createObject("RunTime")->addComponent<sl::ui::Text>());
  find("Canvas/Win")->setActive(true);
  frames(1);
  EXPECT_FALSE(shown("Lit1"));
  EXPECT_EQ(label("RunTime"), "");
}

}  // namespace
}  // namespace play::test

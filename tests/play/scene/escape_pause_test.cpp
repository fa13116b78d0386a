// Escape in the shipped play scene, pressed through the UI back path as the
// app's input layer reports it: it pauses while driving, resumes from the
// pause panel, does nothing during the countdown, and a panel over the road
// (win, failed, respawn offer) keeps it from pausing the game behind it.
#include <gtest/gtest.h>

#include "first_level_scene.h"
#include "play/registries.h"

namespace play::test {
namespace {

constexpr float kPausedScale = 0.0001f;

class EscapeInPlay : public FirstLevelScene {
 protected:
  void SetUp() override {
    FirstLevelScene::SetUp();
    if (HasFatalFailure()) return;
    containers = UiObjectsContainer::Instance();
    ASSERT_NE(containers, nullptr);
    pausePanel = containers->pausePanel.get();
    ASSERT_NE(pausePanel, nullptr);
  }

  // Runs frames until the countdown hands over the driving controls (the
  // controls are shown in the scene as loaded, until the countdown starts).
  void driveOff() {
    for (int i = 0; i < 60 && controls->activeInHierarchy(); ++i) engine.runFrames(1);
    ASSERT_TRUE(sl::test::runUntilShown(engine, *controls, 10)) << "the countdown never showed the driving controls";
    ASSERT_FLOAT_EQ(engine.time().scale, 1.0f);
  }
  // Escape goes down for one frame, as the input layer reports it to the UI.
  void pressEscape() {
    ui.setPointer({{}, true});
    engine.runFrames(1);
  }
  bool paused() const { return pausePanel->activeInHierarchy(); }

  UiObjectsContainer* containers = nullptr;
  sl::Object* pausePanel = nullptr;
};

TEST_F(EscapeInPlay, PausesWhileDrivingAndResumesFromThePausePanel) {
  driveOff();
  pressEscape();
  EXPECT_TRUE(paused());
  EXPECT_FLOAT_EQ(engine.time().scale, kPausedScale);
  EXPECT_FALSE(containers->drivingCanvas->activeInHierarchy()) << "the driving controls hide under the pause panel";

  pressEscape();
  EXPECT_FALSE(paused());
  EXPECT_FLOAT_EQ(engine.time().scale, 1.0f);
  EXPECT_TRUE(controls->activeInHierarchy()) << "resuming gives the controls back";

  // And the road pauses again: the pause panel's Escape is gone with it.
  pressEscape();
  EXPECT_TRUE(paused());
}

TEST_F(EscapeInPlay, DoesNothingDuringTheCountdown) {
  engine.runFrames(60);
  ASSERT_FALSE(controls->activeInHierarchy()) << "still counting down";
  const float scale = engine.time().scale;
  pressEscape();
  EXPECT_FALSE(paused());
  EXPECT_FLOAT_EQ(engine.time().scale, scale);
  // The countdown still hands over the controls.
  driveOff();
}

// A panel shown over the road takes Escape from the road, even while the
// driving controls behind it are still shown (the frame before a win or a
// failure hides them).
TEST_F(EscapeInPlay, PanelsOverTheRoadKeepEscapeFromPausing) {
  driveOff();
  struct Case {
    const char* name;
    sl::Object* panel;
  };
  const Case cases[] = {{"level win", containers->levelWinPanel.get()},
                        {"level failed", containers->levelFailPanel.get()},
                        {"respawn offer", containers->respawnPanel.get()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.panel, nullptr);
    play::setShown(c.panel, true);
    pressEscape();
    EXPECT_FALSE(paused());
    EXPECT_FLOAT_EQ(engine.time().scale, 1.0f);
    EXPECT_TRUE(c.panel->activeInHierarchy()) << "Escape leaves the panel up";
    play::setShown(c.panel, false);
  }
  // With the panels gone, Escape pauses the road again.
  pressEscape();
  EXPECT_TRUE(paused());
}

}  // namespace
}  // namespace play::test

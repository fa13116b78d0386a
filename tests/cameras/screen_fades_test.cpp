// The screen fades: the one-shot fade from black and the two-way key fade.
// Their clocks run in the drawing pass of every frame, drawn or not, so the
// opacity is followed here without rendering.
#include "cameras/engine_platform.h"
#include "cameras/screen_fades.h"
#include "cameras_fixture.h"
#include "platform/render/texture.h"

namespace cameras::test {
namespace {

using Fades = CamerasScene;

// Frames of a quarter second: fade clocks land on exact times.
constexpr double kQuarter = 0.25;

// The four steps of 0.25 s cover the one-second curve exactly, so the last value is the end key
// itself and not a point beyond it. Opacity is already 1 before any frame has run, so the scene is
// hidden from the start.
TEST_F(Fades, FadeCameraFollowsItsCurveFromBlackToClearInOneSecond) {
  auto* f = make("Fade")->addComponent<FadeCamera>();
  EXPECT_FLOAT_EQ(f->_alpha, 1);
  // Hermite values of the keys (0, 1), (0.6, 0.7, -1.8, -1.2), (1, 0).
  const float want[] = {0.996528f, 0.847222f, 0.408203f, 0.0f};
  // The first value comes from the segment 0 to 0.6 at t = 0.25 / 0.6 = 0.4167: 0.6238 * 1 +
  // 0.3762 * 0.7, plus 0.1013 * 1.8 * 0.6 for the slope arriving at the middle key, gives 0.9965.
  // The third lies in the next segment and uses the leaving slope, -1.2.
  for (int i = 0; i < 4; ++i) {
    frames(1, kQuarter);
    EXPECT_NEAR(f->_alpha, want[i], 1e-4f) << "at " << (i + 1) * kQuarter << " s";
  }
  EXPECT_TRUE(f->_done);
  frames(2, kQuarter);
  EXPECT_FLOAT_EQ(f->_time, 1) << "once done the clock stops";
}

// The fade is over after four frames; the fifth shows that a restart also works from the resting
// state. One frame and then three more add up to a full second again, so the restarted clock keeps
// nothing of the first run.
TEST_F(Fades, RedoFadeAfterTheEndStartsOpaqueAgainAndResetDoesTheSame) {
  auto* f = make("Fade")->addComponent<FadeCamera>();
  frames(5, kQuarter);
  ASSERT_TRUE(f->_done);
  f->RedoFade();
  EXPECT_FALSE(f->_done);
  EXPECT_FLOAT_EQ(f->_alpha, 1);
  EXPECT_FLOAT_EQ(f->_time, 0);
  frames(1, kQuarter);
  EXPECT_NEAR(f->_alpha, 0.996528f, 1e-4f);
  frames(3, kQuarter);
  EXPECT_TRUE(f->_done);
  f->Reset();
  EXPECT_FALSE(f->_done);
  EXPECT_FLOAT_EQ(f->_alpha, 1);
}

// The pixel is written before the clock moves and so trails the opacity by one pass: after two
// frames _alpha is 0.8472 while the pixel still holds 0.9965. The tolerance is one step of an
// 8-bit channel.
TEST_F(Fades, FadeCameraPixelCarriesTheOpacityBeforeTheStep) {
  auto* f = make("Fade")->addComponent<FadeCamera>();
  frames(1, kQuarter);
  ASSERT_TRUE(f->_texture);
  EXPECT_FLOAT_EQ(f->_texture->getPixel(0, 0).a, 1) << "the first pass draws fully black";
  frames(1, kQuarter);
  EXPECT_NEAR(f->_texture->getPixel(0, 0).a, 0.996528f, 1.0f / 255);
}

// The key fade's curve: (0, 1), (0.5, 0.5, -1.5, -1.5), (1, 0).
TEST_F(Fades, CameraFadeRunsToOpaqueOnAPressAndBackOnTheNext) {
  auto* f = make("Fade")->addComponent<CameraFade>();
  frames(3, kQuarter);
  EXPECT_FLOAT_EQ(f->alpha, 0) << "clear until the key is pressed";
  EXPECT_EQ(f->direction, 0);

  // A run towards opaque reads the curve backwards, from 1 s down to 0. The pass that sees the
  // press already takes a step, so the first value is the curve at 0.75 s, 0.15625.
  sl::Input::state().tapKey(32);
  const float toOpaque[] = {0.15625f, 0.5f, 0.84375f, 1.0f};
  for (int i = 0; i < 4; ++i) {
    frames(1, kQuarter);
    EXPECT_NEAR(f->alpha, toOpaque[i], 1e-4f) << "pass " << i + 1;
  }
  EXPECT_EQ(f->direction, 0) << "stays opaque";
  frames(4, kQuarter);
  EXPECT_FLOAT_EQ(f->alpha, 1);
  EXPECT_FLOAT_EQ(f->texture->getPixel(0, 0).a, 1);

  // From opaque the same curve is read forwards with direction 1, so one step lands on its value
  // at 0.25 s, 0.84375.
  sl::Input::state().tapKey(32);
  frames(1, kQuarter);
  EXPECT_EQ(f->direction, 1);
  EXPECT_NEAR(f->alpha, 0.84375f, 1e-4f);
  frames(3, kQuarter);
  EXPECT_FLOAT_EQ(f->alpha, 0);
  EXPECT_EQ(f->direction, 0);
}

TEST_F(Fades, CameraFadeIgnoresAPressWhileItRuns) {
  auto* f = make("Fade")->addComponent<CameraFade>();
  auto& in = sl::Input::state();
  frames(1, kQuarter);
  in.keyDown(32);
  frames(1, kQuarter);
  in.keyUp(32);
  frames(1, kQuarter);
  // The run has reached 0.5 here. A press that turned it round would send the opacity back down;
  // instead the third step goes on to 0.84375 and the fourth ends at 1.
  in.keyDown(32);  // pressed again mid-fade
  frames(1, kQuarter);
  EXPECT_EQ(f->direction, -1) << "still running towards opaque";
  EXPECT_NEAR(f->alpha, 0.84375f, 1e-4f);
  in.keyUp(32);
  frames(1, kQuarter);
  EXPECT_FLOAT_EQ(f->alpha, 1);
  EXPECT_EQ(f->direction, 0);
}

// Each frame moves the clock by 0.25 * 2 = 0.5 s, so two frames span the curve. Here the pixel
// already holds the opacity reached in the same pass, unlike the FadeCamera pixel.
TEST_F(Fades, CameraFadeTakesHalfAsLongAtSpeedScaleTwoInItsOwnColour) {
  auto* f = make("Fade")->addComponent<CameraFade>();
  f->speedScale = 2;
  f->fadeColor = {1, 0, 0, 0.2f};
  frames(1, kQuarter);
  sl::Input::state().tapKey(32);
  frames(1, kQuarter);
  EXPECT_NEAR(f->alpha, 0.5f, 1e-4f) << "half of the curve in one quarter second";
  frames(1, kQuarter);
  EXPECT_FLOAT_EQ(f->alpha, 1) << "opaque after half a second instead of one";
  EXPECT_EQ(f->direction, 0);
  const sl::Color px = f->texture->getPixel(0, 0);
  EXPECT_NEAR(px.r, 1, 1e-2f);
  EXPECT_NEAR(px.g, 0, 1e-2f);
  EXPECT_NEAR(px.a, 1, 1e-2f) << "the colour's own alpha is not used";
}

TEST_F(Fades, CameraFadeStartingOpaqueFadesToClearOnTheFirstPress) {
  auto* f = make("Fade")->addComponent<CameraFade>();
  // Set ahead of the first frame, after which the opacity reads 1 with no key pressed.
  f->startFadedOut = true;
  frames(1, kQuarter);
  EXPECT_FLOAT_EQ(f->alpha, 1);
  sl::Input::state().tapKey(32);
  frames(4, kQuarter);
  EXPECT_FLOAT_EQ(f->alpha, 0);
  EXPECT_EQ(f->direction, 0);
}

// The engine's port, except that it draws: it keeps the opacity of every
// quad stretched over the screen.
struct DrawingPort : EnginePlatform {
  std::vector<float> drawn;
  bool drawOverScreen(const sl::Texture& t) override {
    drawn.push_back(t.getPixel(0, 0).a);
    return true;
  }
};

class DrawnFades : public CamerasScene {
 protected:
  // The port is a member of the fixture, so TearDown must uninstall it before the fixture is
  // destroyed, or the platform would keep a dangling pointer. Each test gets a new fixture and
  // with it an empty list.
  void SetUp() override {
    CamerasScene::SetUp();
    Platform::install(&port);
  }
  void TearDown() override {
    Platform::install(nullptr);
    CamerasScene::TearDown();
  }
  DrawingPort port;
};

TEST_F(DrawnFades, FadeCameraDrawsEveryPassUntilClearThenNothing) {
  make("Fade")->addComponent<FadeCamera>();
  frames(6, kQuarter);
  ASSERT_EQ(port.drawn.size(), 4u) << "four passes to clear, none after";
  EXPECT_FLOAT_EQ(port.drawn[0], 1) << "opaque black first";
  EXPECT_NEAR(port.drawn[3], 0.408203f, 1.0f / 255);
}

TEST_F(DrawnFades, CameraFadeAtZeroDrawsNothingAndOpaqueItDrawsEveryPass) {
  auto* f = make("Fade")->addComponent<CameraFade>();
  frames(3, kQuarter);
  EXPECT_TRUE(port.drawn.empty()) << "clear: nothing drawn";
  sl::Input::state().tapKey(32);
  // The first of the six passes still finds opacity 0 and draws nothing, which leaves five quads.
  frames(6, kQuarter);
  EXPECT_FLOAT_EQ(f->alpha, 1);
  ASSERT_EQ(port.drawn.size(), 5u) << "from the second pass of the fade on";
  EXPECT_FLOAT_EQ(port.drawn.back(), 1);
}

}  // namespace
}  // namespace cameras::test

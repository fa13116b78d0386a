/*
 * Draws small scenes into a 160 by 120 offscreen picture and checks the pixels read back. The
 * context and renderer are costly to share by value, so they live in static members for the whole
 * suite, and SetUp makes the context current and begins a frame before each test. A test then
 * passes its items to renderView, may lay a screen quad on top, and reads the result with grab.
 * Draw items point at their meshes and materials, which must stay alive until the view is drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/render/mesh_builders.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"

namespace sl {
namespace {

// One offscreen context and renderer for the whole suite.
class OffscreenRender : public ::testing::Test {
 protected:
  // The static pointer takes over ownership from the result of tryCreate. If that is null no
  // renderer is made either, and the assertion in SetUp stops each test before it uses the null
  // pointers.
  static void SetUpTestSuite() {
    context_ = OffscreenContext::tryCreate(160, 120).release();
    if (context_) renderer_ = new Renderer();
  }
  static void TearDownTestSuite() {
    // The renderer goes first, so that any GL objects it frees still have their context.
    delete renderer_;
    delete context_;
    renderer_ = nullptr;
    context_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(context_, nullptr) << "no EGL offscreen context";
    context_->makeCurrent();
    renderer_->beginFrame(*context_);
  }

  // The identity rotation looks along +z, so a test places what should be seen at a larger z than
  // the camera.
  static CameraView lookingForward(Vec3 pos) {
    CameraView cam;
    cam.position = pos;
    cam.rotation = Quat::identity();
    cam.fieldOfView = 60;
    return cam;
  }

  Image grab() const { return context_->readPixels(); }

  static OffscreenContext* context_;
  static Renderer* renderer_;
};
OffscreenContext* OffscreenRender::context_ = nullptr;
Renderer* OffscreenRender::renderer_ = nullptr;

// Uses limits instead of an exact colour, because lighting changes the shade of a lit material.
bool isRed(Pixel p) { return p.r > 120 && p.g < 60 && p.b < 60; }

TEST_F(OffscreenRender, SkyGroundAndARedBoxInTheCentre) {
  Mesh ground(meshes::plane({400, 400}, 4));
  Mesh box(meshes::box({2, 2, 2}));
  Material groundMat;
  groundMat.color = {0.35f, 0.55f, 0.30f, 1};
  Material red;
  red.color = {0.9f, 0.05f, 0.05f, 1};
  std::vector<DrawItem> items = {{&ground, &groundMat, Mat4::identity()},
                                 {&box, &red, Mat4::translation({0, 2, 0})}};
  Environment env;
  // The camera and the box's centre are both at x = 0 and height 2, so the box covers the middle
  // pixel (80, 60).
  renderer_->renderView(lookingForward({0, 2, -10}), env, items);
  Image img = grab();

  EXPECT_TRUE(isRed(img.pixel(80, 60))) << "centre";
  // Row 0 is the top of the picture, so row 2 shows sky and row 117 of 120 shows the ground near
  // the camera.
  Pixel sky = img.pixel(80, 2);
  EXPECT_GT(sky.b, sky.r) << "sky at the top is blue";
  EXPECT_GT(sky.b, 150);
  Pixel ground1 = img.pixel(80, 117);
  EXPECT_GT(ground1.g, ground1.r) << "ground at the bottom is green";
  EXPECT_GT(ground1.g, ground1.b);
}

TEST_F(OffscreenRender, WorldIsNotMirrored) {
  Mesh box(meshes::box({1, 1, 1}));
  Material red;
  red.color = {0.9f, 0.05f, 0.05f, 1};
  // Unlit, so the count of red pixels does not depend on how the faces are turned to the light.
  red.lit = false;
  // +x is right and +y is up on screen for a camera looking along +z.
  std::vector<DrawItem> items = {{&box, &red, Mat4::translation({3, 2, 0})}};
  renderer_->renderView(lookingForward({0, 0, -10}), {}, items);
  Image img = grab();
  int redRight = 0, redLeft = 0, redTop = 0, redBottom = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (isRed(img.pixel(x, y))) {
        (x >= 80 ? redRight : redLeft)++;
        (y < 60 ? redTop : redBottom)++;
      }
  EXPECT_GT(redRight, 20);
  EXPECT_EQ(redLeft, 0);
  EXPECT_GT(redTop, 20);
  EXPECT_EQ(redBottom, 0);
}

TEST_F(OffscreenRender, ACameraDrawsOnlyIntoItsViewportAndCullsWhatIsBehind) {
  Mesh box(meshes::box({1, 1, 1}));
  Material red;
  red.color = {1, 0, 0, 1};
  std::vector<DrawItem> behind = {{&box, &red, Mat4::translation({0, 0, -20})}};
  CameraView full = lookingForward({0, 0, 0});
  full.clear = CameraView::Clear::Color;
  full.clearColor = {0, 0, 1, 1};
  // Clears the counters so that the exact numbers below cover this one view.
  renderer_->resetStats();
  renderer_->renderView(full, {}, behind);
  EXPECT_EQ(renderer_->stats().culled, 1);
  EXPECT_EQ(renderer_->stats().drawCalls, 0);

  // The second view starts at 0.5 * 160 = 80, so pixel 150 turns green while pixel 10 must keep
  // the blue of the first. A clear that ignored the viewport would paint over both.
  CameraView right = full;
  right.clearColor = {0, 1, 0, 1};
  right.viewportX = 0.5f;
  right.viewportW = 0.5f;
  renderer_->renderView(right, {}, {});
  Image img = grab();
  EXPECT_EQ(img.pixel(10, 60), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(img.pixel(150, 60), (Pixel{0, 255, 0, 255}));
}

TEST_F(OffscreenRender, HalfOpaqueFadeQuadOverWhiteReadsHalfGrey) {
  CameraView white = lookingForward({0, 0, 0});
  white.clear = CameraView::Clear::Color;
  white.clearColor = Color::white();
  renderer_->renderView(white, {}, {});
  auto fade = std::make_shared<Texture>(1, 1);
  // Black at alpha 0.5 over white leaves 255 * 0.5 = 127.5 in each channel; the tolerance of 2
  // covers rounding.
  fade->setPixel(0, 0, {0, 0, 0, 0.5f});
  fade->apply();
  renderer_->drawScreenQuad(fade.get(), 0, 0, static_cast<float>(renderer_->width()),
                            static_cast<float>(renderer_->height()));
  Image img = grab();
  // The first, middle and last pixels together show that the quad reaches both corners.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{80, 60}, std::pair{159, 119}}) {
    Pixel p = img.pixel(x, y);
    EXPECT_NEAR(p.r, 127, 2);
    EXPECT_NEAR(p.g, 127, 2);
    EXPECT_NEAR(p.b, 127, 2);
  }
}

TEST_F(OffscreenRender, ScreenQuadUsesPixelsFromTheTopLeft) {
  CameraView black = lookingForward({0, 0, 0});
  black.clear = CameraView::Clear::Color;
  black.clearColor = Color::black();
  renderer_->renderView(black, {}, {});
  // The quad covers rows 0 to 29. Counted from the bottom it would cover rows 90 to 119 instead,
  // and both checks below would fail.
  renderer_->drawScreenQuad(nullptr, 0, 0, 40, 30, {1, 1, 0, 1});
  Image img = grab();
  EXPECT_EQ(img.pixel(5, 5), (Pixel{255, 255, 0, 255}));
  EXPECT_EQ(img.pixel(5, 100), (Pixel{0, 0, 0, 255}));
}

TEST_F(OffscreenRender, TextureOffsetShiftsTheMainTexture) {
  // Left half red, right half green; a full-screen quad in front of the camera.
  Image two(2, 1);
  two.setPixel(0, 0, {255, 0, 0, 255});
  two.setPixel(1, 0, {0, 255, 0, 255});
  auto tex = Texture::fromImage(two, TextureOptions{true, false, false, 1});
  Mesh quad(meshes::quad({20, 20}));
  Material m;
  m.lit = false;
  m.texture = tex;
  std::vector<DrawItem> items = {{&quad, &m, Mat4::translation({0, 0, 5})}};
  CameraView cam = lookingForward({0, 0, 0});
  renderer_->renderView(cam, {}, items);
  Pixel before = grab().pixel(60, 60);
  // Half the width of a two-pixel picture is one pixel, so the sampled colour changes to the other
  // one. The item points at this material, so changing it here is enough for the next view.
  m.textureOffset = {0.5f, 0};
  renderer_->renderView(cam, {}, items);
  Pixel after = grab().pixel(60, 60);
  EXPECT_NE(before, after);
  // Either order is accepted, since only the swap matters and not which half is seen first.
  EXPECT_TRUE((before.r == 255 && after.g == 255) || (before.g == 255 && after.r == 255));
}

TEST_F(OffscreenRender, TransparentMaterialBlendsOverWhatIsBehind) {
  Mesh quad(meshes::quad({20, 20}));
  Material back, front;
  back.lit = front.lit = false;
  back.color = {1, 0, 0, 1};
  front.color = {0, 0, 1, 0.5f};
  front.blend = BlendMode::Alpha;
  // Listed front first: the renderer still draws the opaque one first.
  std::vector<DrawItem> items = {{&quad, &front, Mat4::translation({0, 0, 5})},
                                 {&quad, &back, Mat4::translation({0, 0, 8})}};
  renderer_->renderView(lookingForward({0, 0, 0}), {}, items);
  Pixel p = grab().pixel(80, 60);
  // Blue at alpha 0.5 over full red leaves about half of 255 in both channels.
  EXPECT_NEAR(p.r, 127, 3);
  EXPECT_NEAR(p.b, 128, 3);
}

TEST_F(OffscreenRender, ScreenshotRoundTripsThroughPng) {
  CameraView cam = lookingForward({0, 0, 0});
  cam.clear = CameraView::Clear::Color;
  cam.clearColor = {0.2f, 0.4f, 0.6f, 1};
  renderer_->renderView(cam, {}, {});
  auto path = std::filesystem::temp_directory_path() / "sl_render_shot.png";
  ASSERT_TRUE(context_->screenshot(path.string()));
  Image back = decodeImageFile(path.string());
  // Removed before the assertions, which could end the test early and leave the file behind.
  std::filesystem::remove(path);
  ASSERT_EQ(back.width, 160);
  ASSERT_EQ(back.height, 120);
  EXPECT_EQ(back.pixel(3, 3), grab().pixel(3, 3));
  // A directory that does not exist must give false instead of a reported success.
  EXPECT_FALSE(context_->screenshot("/nonexistent-dir/x.png"));
}

}  // namespace
}  // namespace sl

namespace sl {
namespace {

// The lit pixels' extent across and down the picture.
std::pair<int, int> litExtent(const Image& img) {
  // The limits start inside out, so the first lit pixel sets all four. A picture with no lit pixel
  // gives negative extents, for example -1 - 160 + 1 = -160 across.
  int x0 = img.width, x1 = -1, y0 = img.height, y1 = -1;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.pixel(x, y).r > 80) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  return {x1 - x0 + 1, y1 - y0 + 1};
}

TEST_F(OffscreenRender, AStreakIsDrawnLongAlongItsMotionAndThinAcrossIt) {
  CameraView cam = lookingForward({0, 0, -10});
  cam.clear = CameraView::Clear::Color;
  cam.clearColor = {0, 0, 0, 1};
  auto draw = [&](Vec3 stretch, Vec3 at = {}) {
    // SetUp begins only one frame, and this lambda draws several pictures in one test, so each
    // gets a frame of its own.
    renderer_->beginFrame(*context_);
    BillboardBatch batch;
    batch.blend = BlendMode::Additive;
    Billboard b;
    b.position = at;
    b.size = 0.6f;
    b.stretch = stretch;
    batch.billboards.push_back(b);
    renderer_->renderView(cam, Environment{}, {}, {batch});
    return litExtent(grab());
  };
  // No stretch gives the plain dot that the streaks are measured against.
  const auto [dotW, dotH] = draw({});
  const auto [wideW, wideH] = draw({6, 0, 0});
  const auto [tallW, tallH] = draw({0, 6, 0});
  const auto [awayW, awayH] = draw({0, 0, 6});
  EXPECT_NEAR(dotW, dotH, 2) << "a dot is round";
  EXPECT_GT(wideW, 4 * wideH) << "a streak along x";
  EXPECT_NEAR(wideH, dotH, 3) << "as thin as the dot";
  EXPECT_GT(tallH, 4 * tallW) << "a streak along y";
  // Seen end on, the length lies along the line of sight and hardly shows in the picture.
  EXPECT_LT(awayW, 2 * dotW) << "moving straight away it stays a short blob";
  // Off to the side, moving along the view axis (speed lines rushing past):
  // seen from the camera it runs outwards, across the picture.
  const auto [sideW, sideH] = draw({0, 0, 6}, {3, 0, 0});
  // The end nearer the camera lands further from the middle of the picture than the far end, which
  // spreads the streak along x.
  EXPECT_GT(sideW, 3 * sideH) << "a streak off the axis heading along it";
}

}  // namespace
}  // namespace sl

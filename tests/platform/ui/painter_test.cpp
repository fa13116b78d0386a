/*
 * Draws quads and text through a Painter into an offscreen GL framebuffer, then checks the pixels
 * read back. SetUp creates the context and binds its framebuffer before the Painter is made, since
 * GL work needs a current context. The tests clear, draw between begin and end, and only then
 * read. Rectangles and sampled points are in window coordinates, with y down.
 */
#include <gtest/gtest.h>

#include "platform/render/gl.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/font.h"
#include "platform/ui/painter.h"
#include "platform/ui/text_layout.h"

namespace sl::ui {
namespace {

class PainterTest : public ::testing::Test {
 protected:
  static constexpr int W = 320, H = 180;
  void SetUp() override {
    gl = OffscreenContext::tryCreate(W, H);
    // A skip here keeps the test body from running, but TearDown still runs, with painter null.
    if (!gl) GTEST_SKIP() << "no offscreen GL";
    gl->bindFramebuffer();
    painter = std::make_unique<Painter>();
    ASSERT_TRUE(painter->ok()) << painter->error();
  }
  // The painter goes while the context still exists, so any GL objects it owns can still be
  // deleted.
  void TearDown() override { painter.reset(); }
  void clear(Color c) {
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  void expectPixel(int x, int y, int r, int g, int b, int tol = 2) {
    const Pixel p = gl->readPixels().pixel(x, y);
    EXPECT_NEAR(p.r, r, tol) << "at " << x << "," << y;
    EXPECT_NEAR(p.g, g, tol) << "at " << x << "," << y;
    EXPECT_NEAR(p.b, b, tol) << "at " << x << "," << y;
  }
  std::unique_ptr<OffscreenContext> gl;
  std::unique_ptr<Painter> painter;
};

TEST_F(PainterTest, QuadDrawsInItsWindowRectangleOnly) {
  clear({0, 0, 1, 1});
  painter->begin(W, H);
  // Covers x 40..140 and y 20..70, so each point below lies 5 pixels inside or outside an edge.
  painter->quad({40, 20, 100, 50}, nullptr, {1, 0, 0, 1});
  painter->end();
  expectPixel(45, 25, 255, 0, 0);    // near its top-left corner (window y down)
  expectPixel(135, 65, 255, 0, 0);   // near its bottom-right corner
  expectPixel(35, 25, 0, 0, 255);    // left of it
  expectPixel(45, 75, 0, 0, 255);    // below it
}

TEST_F(PainterTest, HalfOpaqueBlackOverWhiteReadsHalfGrey) {
  clear({1, 1, 1, 1});
  auto fade = Texture::solid({0, 0, 0, 0.5f});
  painter->begin(W, H);
  painter->quad({0, 0, float(W), float(H)}, fade.get(), Color::white());
  painter->end();
  // White under black at alpha 0.5 leaves 255 * 0.5 = 127.5; the wider tolerance takes up
  // rounding.
  expectPixel(W / 2, H / 2, 128, 128, 128, 3);
  expectPixel(0, 0, 128, 128, 128, 3);
}

TEST_F(PainterTest, TexturePixelChangeShowsAfterApply) {
  auto t = Texture::solid({0, 1, 0, 1});
  // Both rounds draw the same texture object, so the second fails if the painter or texture keeps
  // showing the pixels from before apply().
  for (int round = 0; round < 2; ++round) {
    clear({0, 0, 0, 1});
    painter->begin(W, H);
    painter->quad({0, 0, float(W), float(H)}, t.get(), Color::white());
    painter->end();
    if (round == 0) {
      expectPixel(10, 10, 0, 255, 0);
      t->setPixel(0, 0, {1, 0, 1, 1});
      t->apply();
    } else {
      expectPixel(10, 10, 255, 0, 255);
    }
  }
}

TEST_F(PainterTest, PictureRowsKeepTheirOrder) {
  // Top row red, bottom row blue: drawn upright in window space.
  Texture t(1, 2, TextureOptions::screen());
  t.setPixel(0, 0, {1, 0, 0, 1});
  t.setPixel(0, 1, {0, 0, 1, 1});
  clear({0, 0, 0, 1});
  painter->begin(W, H);
  painter->quad({0, 0, float(W), float(H)}, &t, Color::white());
  painter->end();
  // The two rows meet at window y 90, so samples at 5 and 175 are well clear of the seam.
  expectPixel(W / 2, 5, 255, 0, 0);
  expectPixel(W / 2, H - 5, 0, 0, 255);
}

TEST_F(PainterTest, TextInksInsideItsBoxOnly) {
  const Font* font = Fonts::bold();
  ASSERT_NE(font, nullptr);
  clear({0, 0, 0, 1});
  TextStyle style;
  style.size = 40;
  // Canvas box at scale 1: x 20..300, y (up) 60..120 -> window rows 60..120.
  const TextLayout t = layoutText(*font, "GO", {20, 60, 280, 60}, style);
  std::vector<PaintVertex> v;
  for (const auto& q : t.quads) {
    // The flip to y down makes s.y the glyph's top edge, which is paired with v0. Each glyph
    // becomes two triangles, a-b-c and a-c-d.
    const Rect s = canvasToScreen(q.rect, 1, H);
    const PaintVertex a{s.x, s.y, q.u0, q.v0, 1, 1, 1, 1}, b{s.xMax(), s.y, q.u1, q.v0, 1, 1, 1, 1},
        c{s.xMax(), s.yMax(), q.u1, q.v1, 1, 1, 1, 1}, d{s.x, s.yMax(), q.u0, q.v1, 1, 1, 1, 1};
    v.insert(v.end(), {a, b, c, a, c, d});
  }
  painter->begin(W, H);
  painter->triangles(painter->fontTexture(*font), v);
  painter->end();
  int inked = 0, outside = 0;
  const Image frame = gl->readPixels();
  // Samples every second pixel each way. The accepted area is the box widened by 5 pixels, and one
  // bright sample beyond it fails the test.
  for (int y = 0; y < H; y += 2)
    for (int x = 0; x < W; x += 2) {
      if (frame.pixel(x, y).r > 128) (y >= 55 && y <= 125 && x >= 15 && x <= 305 ? inked : outside)++;
    }
  EXPECT_GT(inked, 50);
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace sl::ui

#include <gtest/gtest.h>

#include "platform/render/gl.h"
#include "platform/render/offscreen_context.h"
#include "platform/ui/overlay.h"
#include "platform/ui/painter.h"
#include "ui_scene_fixture.h"

namespace sl::test {
namespace {

// A drawing-pass behaviour that lays a 1 x 1 texture over the whole window,
// as a screen fade does.
struct FadeQuad : Behaviour {
  TexturePtr texture = Texture::solid({0, 0, 0, 0.5f});
  int drawn = 0;
  void onDraw() override {
    const ui::Rect all{0, 0, float(ui::Overlay::screenWidth()), float(ui::Overlay::screenHeight())};
    if (ui::Overlay::drawTexture(all, *texture)) ++drawn;
  }
};

class UiDraw : public UiScene {
 protected:
  static constexpr int W = 320, H = 180;  // a quarter of the reference canvas
  void SetUp() override {
    UiScene::SetUp();
    gl = OffscreenContext::tryCreate(W, H);
    if (!gl) GTEST_SKIP() << "no offscreen GL";
    gl->bindFramebuffer();
    uiSystem.setScreenSize(W, H);
    ASSERT_TRUE(uiSystem.enableDrawing());
  }
  void TearDown() override {
    uiSystem.disableDrawing();
    UiScene::TearDown();
  }
  void frame() {
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    engine.frame(1.0 / 60);
  }
  void expectPixel(float canvasX, float canvasY, int r, int g, int b, int tol = 3) {
    const Vec2 p = at(canvasX, canvasY);
    const Pixel px = gl->readPixels().pixel(int(p.x), int(p.y));
    EXPECT_NEAR(px.r, r, tol) << "canvas " << canvasX << "," << canvasY;
    EXPECT_NEAR(px.g, g, tol) << "canvas " << canvasX << "," << canvasY;
    EXPECT_NEAR(px.b, b, tol) << "canvas " << canvasX << "," << canvasY;
  }
  std::unique_ptr<OffscreenContext> gl;
};

TEST_F(UiDraw, ImagesDrawInTheirRectsInTreeOrder) {
  frame();
  expectPixel(520, 330, 255, 0, 0);    // Play's red image
  expectPixel(820, 330, 0, 255, 0);    // Shop, drawn over Play's right end
  expectPixel(100, 100, 255, 255, 255);  // nothing there
  expectPixel(520, 200, 0, 0, 255);    // Cover over Locked
  // Locked is not interactable: its white image takes the disabled tint.
  ui::ControlColors defaults;
  expectPixel(740, 200, int(defaults.disabled.r * defaults.disabled.a * 255 + (1 - defaults.disabled.a) * 255),
              int(defaults.disabled.g * defaults.disabled.a * 255 + (1 - defaults.disabled.a) * 255),
              int(defaults.disabled.b * defaults.disabled.a * 255 + (1 - defaults.disabled.a) * 255));
}

TEST_F(UiDraw, FillAmountCropsTheImage) {
  auto* img = engine.find("Canvas/Play")->getComponent<ui::Image>();
  img->fillMethod = ui::FillMethod::Horizontal;
  img->setFillAmount(0.5f);  // x 490..640 shows
  frame();
  expectPixel(520, 330, 255, 0, 0);
  expectPixel(700, 330, 255, 255, 255);
}

TEST_F(UiDraw, DrawingPassQuadCoversSceneAndUi) {
  auto* fade = engine.find("Menu")->addComponent<FadeQuad>();
  frame();
  EXPECT_EQ(fade->drawn, 1);
  expectPixel(100, 100, 128, 128, 128);  // white under half-opaque black
  expectPixel(520, 330, 128, 0, 0);      // the red button is darkened too
}

TEST_F(UiDraw, DrawingPassTakesTexturesMadeElsewhere) {
  // A GL texture from another part of the engine, known only by its GL name.
  auto green = Texture::solid({0, 1, 0, 1});
  const unsigned name = green->id();
  ASSERT_NE(name, 0u);
  struct Quad : Behaviour {
    unsigned gl = 0;
    void onDraw() override { ui::Overlay::drawGlTexture({0, 0, 80, 45}, gl, 1, 1); }
  };
  engine.find("Menu")->addComponent<Quad>()->gl = name;
  frame();
  expectPixel(40, 700, 0, 255, 0);      // window top-left corner
  expectPixel(640, 100, 255, 255, 255);  // elsewhere untouched
}

TEST_F(UiDraw, LabelTextInksInsideItsButton) {
  engine.find("Canvas/Play")->getComponent<ui::Image>()->color = {0, 0, 0, 1};
  engine.find("Canvas/Shop")->setActive(false);
  frame();
  int white = 0;
  const Image shot = gl->readPixels();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const bool inButton = x >= 123 && x < 197 && y >= 78 && y < 102;
      if (inButton && shot.pixel(x, y).r > 200) ++white;
    }
  EXPECT_GT(white, 10) << "the white label shows on the black button";
}

}  // namespace
}  // namespace sl::test

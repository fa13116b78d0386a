/*
 * Opens a real window, draws one view that is only a green clear, and reads a pixel back. It then
 * pushes made-up key and quit events into SDL's queue and checks what pollEvents does with them.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace sl {
namespace {

// Needs a display (run under xvfb-run); skipped without one.
TEST(Window, DrawsReadsBackAndTogglesFullscreenOnF11) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  WindowOptions o;
  o.width = 320;
  o.height = 240;
  o.vsync = false;
  auto w = Window::tryCreate(o);
  ASSERT_TRUE(w);
  EXPECT_GT(w->width(), 0);
  Renderer r;
  r.beginFrame(*w);
  CameraView cam;
  cam.clear = CameraView::Clear::Color;
  cam.clearColor = {0, 1, 0, 1};
  r.renderView(cam, {}, {});
  // Read before present, since a back buffer's contents are undefined after a swap.
  EXPECT_EQ(w->readPixels().pixel(10, 10), (Pixel{0, 255, 0, 255}));
  w->present();

  int seen = 0;
  w->addEventListener([&](const SDL_Event& e) { seen += e.type == SDL_KEYDOWN; });
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  SDL_PushEvent(&key);
  EXPECT_TRUE(w->pollEvents());
  EXPECT_EQ(seen, 1) << "the event still reaches the input layer";
  EXPECT_TRUE(w->fullscreen());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // Polling returns true while the window should go on and false once a quit arrives.
  EXPECT_FALSE(w->pollEvents());
  EXPECT_TRUE(w->closeRequested());
}

}  // namespace
}  // namespace sl

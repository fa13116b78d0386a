// The display layer in a window (needs a display: the test script runs the
// suite under a virtual X server; skipped without one).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <SDL.h>

#include "platform/app/display_layer.h"
#include "platform/app/run_ui_system.h"
#include "platform/core/content.h"
#include "platform/core/engine.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/input/key_codes.h"
#include "platform/render/image.h"
#include "platform/render/render_system.h"
#include "platform/render/render_types.h"
#include "platform/render/window.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_types.h"
#include "street_scene.h"

namespace sl {
namespace {

// Plays window events through SDL's own queue and checks what comes out at the other end: the key
// state, the text of a UI object, a picture and the engine's quit flag. A display layer is started
// on an engine that has the street scene loaded. Events pushed with SDL_PushEvent wait until the
// next frame, where beforeFrame() runs ahead of engine.frame(), so checks on their effect come
// after a frame.
void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

TEST(DisplayLayerWindow, EventsReachInputAndUiResizeFollowsAndCloseQuits) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  registerRenderTypes();
  ui::registerUiTypes();
  Engine engine;
  InputSystem input;
  Input::state().reset();
  engine.addSystem(&input);
  engine.content().put("scenes/index", Json::parse(R"({"scenes": ["Street"]})"));
  engine.content().put("scenes/Street", Json::parse(test::kStreetScene));
  ASSERT_TRUE(engine.loadSceneNow("Street"));

  DisplayLayer layer(engine, false);
  std::string error;
  if (!layer.start(error)) GTEST_SKIP() << error;
  ASSERT_TRUE(layer.opensWindow());
  layer.setFrameRunner([&] {
    layer.beforeFrame();
    engine.frame(1.0 / 60.0);
  });
  auto frame = [&] {
    layer.beforeFrame();
    engine.frame(1.0 / 60.0);
  };

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_LALT;
  push(key);
  frame();
  EXPECT_TRUE(Input::keyPressed(keys::LeftAlt));

  // A click on the green button, in window points from the top left.
  int pw = 0, ph = 0;
  SDL_GetWindowSize(layer.window()->handle(), &pw, &ph);
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  // Scales the button's place in the 1280 x 720 picture to the real window size: a 640 x 360
  // window gives (100, 310).
  down.button.x = 200 * pw / 1280;
  down.button.y = 620 * ph / 720;
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  push(down);
  push(up);
  frame();
  // Press and release were queued together, and the click needs a second frame because the press
  // is held for one first.
  frame();
  EXPECT_EQ(engine.find("Canvas/Status")->getComponent<ui::Text>()->text, "clicked");

  const auto shot = std::filesystem::temp_directory_path() / ("sl-window-" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(layer.screenshot(shot.string(), error)) << error;
  Image img = decodeImageFile(shot.string());
  // Removed before the checks on the picture, so a failing one leaves no file behind.
  std::filesystem::remove(shot);
  ASSERT_FALSE(img.empty());
  const Pixel mid = img.pixel(img.width / 2, img.height / 2);
  EXPECT_GT(mid.r, 120);
  EXPECT_LT(mid.g, 60);

  SDL_SetWindowSize(layer.window()->handle(), 800, 600);
  // A resize may arrive late, so this waits up to 250 x 20 ms, about 5 seconds.
  for (int i = 0; i < 250 && layer.ui()->screenSize().x != static_cast<float>(layer.window()->width()); ++i) {
    SDL_Delay(20);
    frame();
  }
  EXPECT_EQ(layer.ui()->screenSize().x, static_cast<float>(layer.window()->width()));
  EXPECT_EQ(layer.ui()->screenSize().y, static_cast<float>(layer.window()->height()));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  frame();
  EXPECT_TRUE(engine.quitRequested());
  engine.removeSystem(&input);
}

}  // namespace
}  // namespace sl

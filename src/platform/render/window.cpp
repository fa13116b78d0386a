/*
 * Opens an SDL window with a GL 3.3 core context and turns SDL's event queue into window state and
 * listener calls. The constructor starts SDL, creates window and context, then begins a GL
 * lifetime generation, the number textures compare to know whether their GL names still hold. The
 * destructor undoes these steps in reverse. Once pollEvents() has set closeRequested_, it stays
 * set.
 */
#include "platform/render/window.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/render/gl.h"
#include "platform/render/gl_lifetime.h"
#include "platform/syslib/libraries.h"

namespace sl {

Window::Window(const WindowOptions& o) {
  if (std::string why; !sdlLibrary().available(why)) throw std::runtime_error("SDL video could not start: " + why);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
    throw std::runtime_error(std::string("SDL video could not start: ") + SDL_GetError());
  // The attributes have to be set before SDL_CreateWindow, which picks the pixel format from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, o.msaaSamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, o.msaaSamples > 0 ? o.msaaSamples : 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                             o.height, flags);
  if (!window_ && o.msaaSamples > 0) {
    // Multisampling is a nicety; try again without it.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                               o.height, flags);
  }
  if (!window_) {
    // The reason is copied before the clean-up, whose own SDL calls could replace it. A throwing
    // constructor gets no destructor call, so each failure path releases by hand what was made
    // before it.
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    throw std::runtime_error("SDL could not open a window: " + why);
  }
  gl_ = SDL_GL_CreateContext(window_);
  if (!gl_) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    throw std::runtime_error("SDL could not create a GL 3.3 core context: " + why);
  }
  SDL_GL_MakeCurrent(window_, gl_);
  generation_ = gl_lifetime::begin();
  setVsync(o.vsync);
  if (o.fullscreen) setFullscreen(true);
}

Window::~Window() {
  // The generation ends before the context goes, because ~Texture() compares against it to decide
  // whether to call glDeleteTextures.
  gl_lifetime::end(generation_);
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

std::unique_ptr<Window> Window::tryCreate(const WindowOptions& options) {
  try {
    return std::make_unique<Window>(options);
  } catch (const std::exception& e) {
    Log::error(std::string("No game window: ") + e.what());
    return nullptr;
  }
}

void Window::makeCurrent() { SDL_GL_MakeCurrent(window_, gl_); }

void Window::bindFramebuffer() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width(), height());
}

// Measured in pixels, not window units: on a display scaled by 2, a 1280 wide window can report
// 2560, which is what glViewport needs.
int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void Window::present() { SDL_GL_SwapWindow(window_); }

bool Window::pollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT ||
        (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
         e.window.windowID == SDL_GetWindowID(window_)))
      closeRequested_ = true;
    // Key repeats are skipped, or holding F11 would keep flipping the mode. The listeners below
    // still receive the key.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
    // Gamepads are opened as they are plugged in so their events arrive.
    if (e.type == SDL_CONTROLLERDEVICEADDED && SDL_IsGameController(e.cdevice.which)) {
      // In this event the number is a device index, as SDL_GameControllerOpen expects. The pad
      // stays open in pads_ until the destructor closes it.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
    }
    // Listeners run in the order they were added and must not add another from inside the call,
    // since growing the vector invalidates this loop.
    for (auto& fn : listeners_) fn(e);
  }
  return !closeRequested_;
}

void Window::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::error(std::string("Fullscreen could not be changed: ") + SDL_GetError());
    return;
  }
  // Changed only on success, so toggleFullscreen() flips from the mode last really set.
  fullscreen_ = on;
}

void Window::setVsync(bool on) {
  // Adaptive vsync first, plain vsync when the driver has no adaptive mode.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

}  // namespace sl

#pragma once
// The game window: SDL2 with a GL 3.3 core context, resizable, vsync, and
// a fullscreen toggle on F11. Events are handed to listeners (the input
// layer) after the window has looked at the ones it handles itself.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/render/context.h"

namespace sl {

struct WindowOptions {
  std::string title = "Stuntline";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  int msaaSamples = 0;
};

class Window : public GraphicsContext {
 public:
  // Throws std::runtime_error naming the failing step.
  explicit Window(const WindowOptions& options = {});
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Creates one, or returns nullptr and writes the reason to the log.
  static std::unique_ptr<Window> tryCreate(const WindowOptions& options = {});

  void makeCurrent() override;
  void bindFramebuffer() override;
  int width() const override;
  int height() const override;
  void present() override;
  bool visible() const override { return true; }

  // Reads all pending events: F11 toggles fullscreen, resizes update the
  // framebuffer size, and every event goes to the listeners. Returns false
  // once the window was asked to close.
  bool pollEvents();
  using EventListener = std::function<void(const SDL_Event&)>;
  void addEventListener(EventListener fn) { listeners_.push_back(std::move(fn)); }

  void setFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  void toggleFullscreen() { setFullscreen(!fullscreen_); }
  void setVsync(bool on);
  void setTitle(const std::string& title);
  bool closeRequested() const { return closeRequested_; }
  SDL_Window* handle() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  bool fullscreen_ = false;
  bool closeRequested_ = false;
  unsigned generation_ = 0;
  std::vector<EventListener> listeners_;
  std::vector<SDL_GameController*> pads_;
};

}  // namespace sl

#pragma once
// The run layer that shows the game and plays its sound.
//
// Windowed (no --headless): an SDL window with a GL 3.3 context, the render
// system drawing every frame into it, the UI drawing on top, sound through
// the sound mixer to the speakers, and the window's events fed into the
// input layer and the UI.
// Headless: an offscreen EGL context of 1280 x 720 that draws only the
// frames a screenshot asks for, and a silent sound device. When no offscreen
// context can be made the run goes on without drawing; screenshots then fail
// with an error. With --audio-out the headless sound goes through the sound
// mixer stepped by the run's clock (each frame mixes up to the run's real
// time) into the WAV file.
//
// Either way the console's `screenshot FILE` writes the next frame as a PNG
// and replies once it is written.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/run_layer.h"

namespace sl {

class Engine;
class System;
class RenderSystem;
class RunUiSystem;
class SdlEventFeed;
class Window;

class DisplayLayer : public RunLayer {
 public:
  DisplayLayer(Engine& engine, bool headless, std::filesystem::path audioOut = {});
  ~DisplayLayer() override;
  DisplayLayer(const DisplayLayer&) = delete;
  DisplayLayer& operator=(const DisplayLayer&) = delete;

  // False (with `error`) when a window was asked for and none could be opened.
  bool start(std::string& error);

  bool opensWindow() const override { return window_ != nullptr; }
  void beforeFrame() override;
  void setFrameRunner(std::function<void()> runFrame) override { runFrame_ = std::move(runFrame); }

  // Writes the next frame to `file`: runs frames until it is written.
  bool screenshot(const std::string& file, std::string& error);

  RenderSystem* renderSystem() { return render_.get(); }
  RunUiSystem* ui() { return ui_.get(); }
  Window* window() { return window_; }

 private:
  bool startSound(std::string& error);
  void readInputSettings();
  void updateWindowSize();
  void runFrame();

  Engine& engine_;
  bool headless_;
  std::filesystem::path audioOut_;
  std::unique_ptr<System> soundClock_;  // steps a headless mix, when there is one
  std::unique_ptr<RenderSystem> render_;
  std::unique_ptr<RunUiSystem> ui_;
  std::unique_ptr<SdlEventFeed> feed_;
  Window* window_ = nullptr;  // owned by the render system
  std::function<void()> runFrame_;
  bool systemsAdded_ = false;
};

// The starter for main's table of layers.
std::unique_ptr<RunLayer> startDisplayLayer(Engine& engine, const RunOptions& options, std::string& error);

}  // namespace sl

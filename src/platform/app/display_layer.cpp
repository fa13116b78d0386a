#include "platform/app/display_layer.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "platform/app/console.h"
#include "platform/app/run_ui_system.h"
#include "platform/app/sdl_event_feed.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/mixer_audio_device.h"
#include "platform/core/content.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_state.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"

namespace sl {

namespace {
constexpr int kHeadlessWidth = 1280;
constexpr int kHeadlessHeight = 720;
// A screenshot is written at the end of the next drawn frame; a few frames
// more cover a frame that was already being drawn when it was asked for.
constexpr int kScreenshotFrames = 3;

// At the end of every frame, mixes the stepped sound up to the run's real time.
class SoundClock : public System {
 public:
  SoundClock(Engine& engine, MixerAudioDevice* device) : engine_(engine), device_(device) {}
  void endFrame() override {
    if (&AudioDevice::current() == device_) device_->advanceTo(engine_.time().realTime);
  }

 private:
  Engine& engine_;
  MixerAudioDevice* device_;  // owned by the current-device slot while it is current
};
}  // namespace

DisplayLayer::DisplayLayer(Engine& engine, bool headless, std::filesystem::path audioOut)
    : engine_(engine), headless_(headless), audioOut_(std::move(audioOut)) {}

DisplayLayer::~DisplayLayer() {
  Console::setScreenshotHandler({});
  Console::addCommand("render", {});
  // The run may have ended its engine first (so the scene's GPU objects went
  // while their context lived); only a living engine is told.
  if (systemsAdded_ && Engine::hasCurrent() && &Engine::current() == &engine_) {
    engine_.removeSystem(ui_.get());
    engine_.removeSystem(render_.get());
    if (soundClock_) engine_.removeSystem(soundClock_.get());
  }
  ui_.reset();      // the UI's painter first, while the context lives
  render_.reset();  // then the context (and the window)
  AudioDevice::install(nullptr);
}

bool DisplayLayer::start(std::string& error) {
  if (headless_) {
    // The offscreen GL context is made for the first screenshot: frames
    // nobody looks at are not drawn.
    render_ = RenderSystem::headlessOnDemand(kHeadlessWidth, kHeadlessHeight);
  } else {
    std::unique_ptr<Window> window = Window::tryCreate();
    if (!window) {
      error = "no game window could be opened (is there a display?); run with --headless to play without one";
      return false;
    }
    // Without a display SDL falls back to its offscreen video driver: a
    // window nobody sees. That is only wanted when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string_view(driver) == "offscreen" && !(asked && std::string_view(asked) == "offscreen")) {
      error = "no display to open the game window on; run with --headless to play without one";
      return false;
    }
    window_ = window.get();
    render_ = std::make_unique<RenderSystem>(std::move(window), false);
    if (!render_->renderer()) {
      error = "the game window has no working OpenGL 3.3 renderer";
      return false;
    }
  }
  if (!startSound(error)) return false;

  ui_ = std::make_unique<RunUiSystem>(engine_, Input::state(), render_.get());
  ui_->setScreenSize(render_->width(), render_->height());
  if (render_->renderer()) {
    render_->context()->makeCurrent();
    if (!ui_->enableDrawing()) Log::error("The UI is not drawn");
  }
  // The UI draws after the 3D scene, and sees this frame's input.
  engine_.addSystem(render_.get());
  engine_.addSystem(ui_.get());
  if (soundClock_) engine_.addSystem(soundClock_.get());
  systemsAdded_ = true;

  if (window_) {
    feed_ = std::make_unique<SdlEventFeed>(Input::state(), ui_.get());
    readInputSettings();
    updateWindowSize();
    window_->addEventListener([this](const SDL_Event& e) {
      if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                        e.window.event == SDL_WINDOWEVENT_RESIZED)) {
        updateWindowSize();
      }
      feed_->handle(e);
      if (e.type == SDL_QUIT) engine_.quit();
    });
  }

  Console::setScreenshotHandler(
      [this](const std::string& file, std::string& why) { return screenshot(file, why); });
  // What the last drawn frame cost the renderer: draws and triangles of the
  // views and of the shadow map, what was left out, and the batches.
  Console::addCommand("render", [this](std::string_view args) {
    if (!args.empty()) throw std::invalid_argument("render takes no arguments");
    Json out = {{"drawing", render_->renderer() != nullptr}};
    if (const Renderer* r = render_->renderer()) {
      const RenderStats& s = r->stats();
      out["drawCalls"] = s.drawCalls;
      out["triangles"] = s.triangles;
      out["culled"] = s.culled;
      out["shadowDrawCalls"] = s.shadowDrawCalls;
      out["shadowTriangles"] = s.shadowTriangles;
      out["shadowCulled"] = s.shadowCulled;
    }
    const RenderSystem::BatchStats b = render_->batchStats();
    out["batches"] = {{"groups", b.groups},
                      {"mergedMeshes", b.mergedMeshes},
                      {"mergedRenderers", b.mergedRenderers},
                      {"instancedDraws", b.instancedDraws},
                      {"instancedCopies", b.instancedCopies}};
    return out;
  });
  return true;
}

bool DisplayLayer::startSound(std::string& error) {
  if (headless_ && audioOut_.empty()) {
    AudioDevice::install(std::make_unique<SilentAudioDevice>());
    return true;
  }
  MixerAudioDevice::Options o;
  o.stepped = headless_;
  o.capture = audioOut_;
  auto mixer = std::make_unique<MixerAudioDevice>(o);
  if (!mixer->open()) {
    if (!audioOut_.empty()) {
      error = "--audio-out " + audioOut_.string() + ": " + mixer->error();
      return false;
    }
    Log::error("No sound: " + mixer->error());
    AudioDevice::install(std::make_unique<SilentAudioDevice>());
    return true;
  }
  if (o.stepped) soundClock_ = std::make_unique<SoundClock>(engine_, mixer.get());
  AudioDevice::install(std::move(mixer));
  return true;
}

void DisplayLayer::readInputSettings() {
  Content& content = engine_.content();
  if (!content.exists("settings/input")) return;
  try {
    feed_->applySettings(content.json("settings/input"));
  } catch (const std::exception& e) {
    Log::error(std::string("settings/input: ") + e.what());
  }
}

void DisplayLayer::updateWindowSize() {
  int pw = 0, ph = 0;
  SDL_GetWindowSize(window_->handle(), &pw, &ph);
  feed_->setWindowSize(pw, ph, window_->width(), window_->height());
}

void DisplayLayer::beforeFrame() {
  // Events first, so the input system applies them in the frame that follows.
  if (window_ && !window_->pollEvents()) engine_.quit();
}

void DisplayLayer::runFrame() {
  if (runFrame_) {
    runFrame_();
  } else {
    beforeFrame();
    engine_.frame(1.0 / 60.0);
  }
}

bool DisplayLayer::screenshot(const std::string& file, std::string& error) {
  if (render_ && !render_->renderer()) {
    if (render_->ensureRenderer()) {
      render_->context()->makeCurrent();
      if (!ui_->enableDrawing()) Log::error("The UI is not drawn");
    } else {
      Log::error("Headless run without rendering: no offscreen GL context could be made (EGL); "
                 "screenshots will fail");
    }
  }
  if (!render_ || !render_->renderer()) {
    error = "screenshot not written: this run has no rendering (no GL context)";
    return false;
  }
  // The answer may come after this call gave up, so it is shared.
  struct Outcome {
    bool done = false;
    bool ok = false;
  };
  auto outcome = std::make_shared<Outcome>();
  render_->requestScreenshot(file, [outcome](bool ok) {
    outcome->done = true;
    outcome->ok = ok;
  });
  for (int i = 0; i < kScreenshotFrames && !outcome->done; ++i) runFrame();
  if (!outcome->done) {
    error = "screenshot not written: no frame was drawn";
    return false;
  }
  if (!outcome->ok) {
    error = "screenshot could not be written to " + file;
    return false;
  }
  return true;
}

std::unique_ptr<RunLayer> startDisplayLayer(Engine& engine, const RunOptions& options, std::string& error) {
  auto layer = std::make_unique<DisplayLayer>(engine, options.headless, options.audioOut);
  if (!layer->start(error)) return nullptr;
  return layer;
}

}  // namespace sl

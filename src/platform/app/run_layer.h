#pragma once
// What a run of the game is asked to do (the command line), and the layers
// that plug into a run: a window with its renderer, the UI, an autopilot.
// A layer adds its systems to the engine and registers its console hooks
// when it starts; the executable lists the layers of the build in one table.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace sl {

class Engine;

struct RunOptions {
  bool headless = false;
  bool autoplay = false;
  bool offline = false;
  std::filesystem::path profileDir;  // empty: the default profile directory
  std::uint64_t seed = 1;
  std::string script;                // "" none, "-" standard input, else a file
  std::string scene;                 // the first scene; empty: the game's own first scene
  long long frames = -1;             // -1: no limit
  std::string screenshot;            // taken at the end of the run
  std::filesystem::path audioOut;    // a WAV of everything the sound mixer mixed; empty: none
  std::filesystem::path contentDir;  // --content: where the content is; empty: look for it
  std::string servicesBase;          // --services: base address of the studio's services; empty: the setting
  bool version = false;              // --version: print the version and end
  bool notifications = false;        // --notifications: print the profile's pending notifications and end
  std::filesystem::path contentRoot; // the content folder the run uses
  std::string ads = "watch";         // ad policy: watch, close-early, no-fill, never-init
};

class RunLayer {
 public:
  virtual ~RunLayer() = default;
  // A window the player plays in (windowed runs need one).
  virtual bool opensWindow() const { return false; }
  // Drives the menus and the car by itself (--autoplay needs one).
  virtual bool drivesAutoplay() const { return false; }
  // Runs before every frame of the run (a window reads its events here).
  virtual void beforeFrame() {}
  // How the run steps one whole frame (its clock and its layers): a layer
  // that must run a frame itself, as a screenshot does, goes through this.
  virtual void setFrameRunner(std::function<void()> runFrame) {}
};

// Starts a layer for a run. Returns nullptr with `error` empty when the layer
// has nothing to do in this run, nullptr with `error` set when it failed.
using RunLayerStarter = std::unique_ptr<RunLayer> (*)(Engine& engine, const RunOptions& options, std::string& error);

}  // namespace sl

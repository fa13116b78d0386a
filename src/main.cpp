// stuntline: the game. Windowed play, headless play and the automation console.
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/app/command_line.h"
#include "platform/app/console.h"
#include "platform/app/display_layer.h"
#include "platform/app/run_layer.h"
#include "platform/ads/ads_layer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/notify/notification_delivery.h"
#include "platform/physics/physics_system.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/click.h"
#include "flow/scene_names.h"
#include "game/content_lookup.h"
#include "platform/web/services.h"
#include "platform/web/web_client.h"
#include "platform/web/web_settings.h"
#include "game/register_types.h"
#include "menus/menu_autoplay.h"
#include "play/autoplay_layer.h"
#include "profile/save_failure_notice.h"

namespace {

using namespace sl;

// Layers that plug into a run (window and renderer, UI, autopilot), in the
// order they start. A layer's library adds its starter to this table.
const std::vector<RunLayerStarter> kLayers = {
    &startDisplayLayer,         // window or offscreen renderer, UI, sound
    &ads::startAdsLayer,        // the house ad network and its screens (--ads)
    &play::startAutoplayLayer,  // --autoplay
};

constexpr double kFixedStep = 1.0 / 60.0;

// The running program, for the timers that show notifications while the
// game is closed ("" when the system does not say).
std::filesystem::path ownExecutable() {
  std::error_code ec;
  std::filesystem::path p = App::executablePath(nullptr);
  return std::filesystem::is_regular_file(p, ec) ? p : std::filesystem::path();
}

// --notifications: the profile's pending notifications, one JSON line.
int printPendingNotifications(const RunOptions& o) {
  std::filesystem::path dir = o.profileDir.empty() ? PrefStore::defaultProfileDir() : o.profileDir;
  // A profile that was never played holds nothing; asking makes none.
  std::error_code ec;
  if (!std::filesystem::exists(dir / PrefStore::kFileName, ec)) {
    std::cout << "[]\n";
    return 0;
  }
  std::string error;
  auto store = PrefStore::open(dir, error);
  if (!store) {
    std::cerr << "stuntline: " << error << "\n";
    return 1;
  }
  std::cout << NotificationDelivery::pendingJson(*store).dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
  return 0;
}

void loadInputSettings(Engine& engine) {
  if (!engine.content().exists("settings/input")) return;
  try {
    const Json& j = engine.content().json("settings/input");
    if (auto it = j.find("mouseAxisScale"); it != j.end() && it->is_number())
      Input::state().setMouseAxisScale(it->get<float>());
  } catch (const std::exception& e) {
    Log::error(std::string("input settings: ") + e.what());
  }
}

class Run {
 public:
  explicit Run(RunOptions o) : opt_(std::move(o)) {}
  // Everything else ends as usual (layers, scenes, the store and sound close
  // properly); only the content's parsed files are left to the process's end.
  ~Run() { engine_.content().keepFilesUntilExit(); }

  int start() {
    App::loadSettings(opt_.contentRoot);
    App::setOffline(opt_.offline);
    WebSettings::load(opt_.contentRoot);
    Services::load(opt_.contentRoot);
    if (!opt_.servicesBase.empty()) Services::setBase(opt_.servicesBase);

    std::filesystem::path dir = opt_.profileDir.empty() ? PrefStore::defaultProfileDir() : opt_.profileDir;
    std::string error;
    auto store = PrefStore::open(dir, error);
    if (!store) {
      // Playing on without the profile would lose the player's progress.
      std::cerr << "stuntline: " << error << "\n";
      return 1;
    }
    Prefs::use(std::move(store));
    NotificationDelivery::start({App::name(), App::identifier(), opt_.contentRoot / "icons", dir, ownExecutable()});
    registerNotificationCommands();
    // A write that fails from now on is told to the player on the screen.
    saveNotice_ = std::make_unique<SaveFailureNotice>(engine_);

    game::registerGameTypes();
    engine_.content().setRoot(opt_.contentRoot);
    engine_.random().seed(opt_.seed);
    engine_.setFrameCostsMeasured(true);  // the console's `stats`
    engine_.addSystem(&input_);
    physics_ = std::make_unique<PhysicsSystem>(engine_);  // it joins the engine's frame itself
    loadInputSettings(engine_);
    App::setQuitHandler([this] { engine_.quit(); });
    // The console's click goes through the UI's own press and release.
    Console::setClickHandler([](Object& target, std::string& why) {
      ui::ClickResult r = ui::clickObject(&target, target.path());
      why = r.error;
      return r.ok;
    });

    for (RunLayerStarter startLayer : kLayers) {
      std::string why;
      auto layer = startLayer(engine_, opt_, why);
      if (!layer && !why.empty()) {
        std::cerr << "stuntline: " << why << "\n";
        return 1;
      }
      if (layer) {
        layer->setFrameRunner([this] { frame(); });
        window_ = window_ || layer->opensWindow();
        autopilot_ = autopilot_ || layer->drivesAutoplay();
        layers_.push_back(std::move(layer));
      }
    }
    if (!opt_.headless && !window_) {
      std::cerr << "stuntline: this build has no window; run with --headless\n";
      return 1;
    }
    if (opt_.autoplay && !autopilot_) {
      std::cerr << "stuntline: this build has no autopilot; --autoplay is not available\n";
      return 1;
    }

    // The menus download at their start: libcurl (and the many libraries it
    // brings) loads while the first scene does, on a thread of its own. (Not
    // sooner: while a library loads, no other thread can start, and the
    // layers start theirs.) Downloads wait for a reachable internet, so a run
    // without one never loads it.
    if (App::internetReachable()) webLibrary_ = WebClient::openLibraryEarly();
    // With --autoplay the menus click themselves through to a level.
    menus::setAutoplay(opt_.autoplay);
    // The first scene is one of the content's scenes; a run without it has
    // nothing to play or test, so it ends with an error, headless or not.
    if (engine_.content().sceneIndex(opt_.scene) < 0) {
      std::cerr << "stuntline: --scene " << opt_.scene << " is not in the scene list of the content at "
                << opt_.contentRoot.string() << "\n";
      return 1;
    }
    if (!engine_.loadSceneNow(opt_.scene)) {
      std::cerr << "stuntline: the first scene " << opt_.scene << " could not be loaded (see the log)\n";
      return 1;
    }
    return -1;
  }

  int play() {
    Console console(engine_, [this] { frame(); });
    if (!opt_.script.empty()) {
      if (opt_.script == "-") {
        console.run(std::cin, std::cout);
      } else {
        std::ifstream in(opt_.script);
        if (!in) {
          std::cerr << "stuntline: cannot read script " << opt_.script << "\n";
          return 1;
        }
        console.run(in, std::cout);
      }
      if (opt_.frames >= 0) runFrames(framesBeforeShot());
    } else if (opt_.frames >= 0) {
      runFrames(framesBeforeShot());
    } else {
      while (!stop()) frame();
    }
    if (!opt_.screenshot.empty()) {
      if (auto reply = console.execute("screenshot " + opt_.screenshot); !(*reply)["ok"].get<bool>()) {
        std::cerr << "stuntline: " << (*reply)["error"].get<std::string>() << "\n";
        return 1;
      }
    }
    // An autoplay run says by its exit code whether the level was won.
    if (opt_.autoplay) {
      if (play::AutoplayLayer* a = play::autoplayLayer()) return a->exitCode();
    }
    return 0;
  }

 private:
  bool stop() const { return engine_.quitRequested() || App::quitRequested(); }
  void runFrames(long long n) {
    for (long long i = 0; i < n && !stop(); ++i) frame();
  }
  // The screenshot at the end runs a frame of its own: with --frames N it is
  // the N-th frame.
  long long framesBeforeShot() const {
    return !opt_.screenshot.empty() && opt_.frames > 0 ? opt_.frames - 1 : opt_.frames;
  }
  // Headless runs step a fixed 1/60 s; windowed runs follow the wall clock.
  void frame() {
    for (auto& layer : layers_) layer->beforeFrame();
    engine_.frame(opt_.headless ? kFixedStep : realClock_.tick());
  }

  // The layers end before the engine (they leave its frame while it lives;
  // scene GPU objects outliving their context are released safely); the
  // input and physics systems end after it, so the scene's colliders leave
  // a living physics world.
  RunOptions opt_;
  std::unique_ptr<BackgroundOpen> webLibrary_;
  InputSystem input_;
  RealClock realClock_;
  std::unique_ptr<PhysicsSystem> physics_;
  Engine engine_;
  std::unique_ptr<SaveFailureNotice> saveNotice_;
  std::vector<std::unique_ptr<RunLayer>> layers_;
  bool window_ = false, autopilot_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  // A timer of the user's service manager showing a notification.
  if (argc > 1 && std::string(argv[1]) == "--deliver-notification")
    return runHandedOffDelivery(std::vector<std::string>(argv + 2, argv + argc));
  bool help = false;
  std::string error;
  auto options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), help, error);
  if (help) {
    std::cout << kUsage;
    return 0;
  }
  if (!options) {
    std::cerr << "stuntline: " << error << "\n" << kUsage;
    return 2;
  }
  options->contentRoot = game::findContent(options->contentDir, App::executablePath(argv[0]), game::thisBuild(), error);
  if (options->contentRoot.empty()) {
    std::cerr << "stuntline: " << error << "\n";
    return 1;
  }
  if (options->version) {
    // The version is the content's, as the game reports it everywhere.
    if (!App::loadSettings(options->contentRoot) || App::version().empty()) {
      std::cerr << "stuntline: no version in " << (options->contentRoot / "settings" / "app.json").string() << "\n";
      return 1;
    }
    std::cout << "stuntline " << App::version() << "\n";
    return 0;
  }
  // A run opens on the menus unless --scene names another scene.
  if (options->scene.empty()) options->scene = flow::kMenuScene;
  if (options->notifications) return printPendingNotifications(*options);
  int rc = 0;
  {
    Run run(*options);
    rc = run.start();
    if (rc < 0) rc = run.play();
  }
  // The notifications handed to the service manager are all there before the game ends.
  NotificationDelivery::stop();
  return rc;
}

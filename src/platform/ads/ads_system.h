#pragma once
// The advertising layer in the frame loop. It owns the house network and its
// worker, the event queue and the screens that show ads. In step 1 of every
// frame it moves the network's clock to the frame's real time, lets the
// worker answer what is due, runs the shown ad's clock (and, in headless
// runs, the simulated player), and then delivers every queued ad event and
// executor step, before any behaviour's frame step. While a full-screen ad
// is in front the game is paused and events wait until it closes.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ads/ad_screens.h"
#include "platform/ads/event_queue.h"
#include "platform/ads/house_network.h"
#include "platform/ads/house_settings.h"
#include "platform/core/engine.h"

namespace sl {
class Texture;
}

namespace sl::ads {

// Registers the layer's component types (the ad screens' controls).
void registerAdTypes();

class AdsSystem : public System {
 public:
  struct Options {
    AdPolicy policy = AdPolicy::Watch;
    // Headless runs: a simulated player acts on full-screen ads by the policy.
    bool simulatedPlayer = false;
  };

  // Joins the engine's frame; leaves it when destroyed.
  AdsSystem(Engine& engine, HouseSettings settings, Catalogue catalogue, std::filesystem::path contentRoot,
            Options options);
  // The settings and catalogue of a content folder.
  static std::unique_ptr<AdsSystem> fromContent(Engine& engine, const std::filesystem::path& contentRoot,
                                                Options options);
  ~AdsSystem() override;
  AdsSystem(const AdsSystem&) = delete;
  AdsSystem& operator=(const AdsSystem&) = delete;

  // The system of the run (the newest that still lives), or nullptr.
  static AdsSystem* current();

  Engine& engine() { return engine_; }
  HouseNetwork& network() { return *network_; }
  AdScreens& screens() { return *screens_; }
  EventQueue& events() { return events_; }
  const Options& options() const { return options_; }

  // The creative's picture as a texture, made once on the main loop
  // (nullptr when its picture could not be read).
  std::shared_ptr<Texture> pictureOf(const std::shared_ptr<const LoadedCreative>& creative);
  // Opens a click-through address through the application's opener; false
  // when it was refused or could not be started.
  bool openAddress(const std::string& address);
  // Replaces the opener (tests); it gets the address.
  void setAddressOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }

  // Step 1 of a frame.
  void beginFrame() override;
  // Delivers queued events now (unless the game is paused); what a frame's
  // step 1 does after the clock. Returns how many ran.
  std::size_t deliver();

 private:
  Engine& engine_;
  Options options_;
  EventQueue events_;
  std::unique_ptr<HouseNetwork> network_;
  std::unique_ptr<AdScreens> screens_;
  std::map<const LoadedCreative*, std::weak_ptr<Texture>> pictures_;
  std::function<bool(const std::string&)> opener_;
  AdsSystem* previous_ = nullptr;
};

}  // namespace sl::ads

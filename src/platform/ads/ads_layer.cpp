/*
 * Turns the run's options into an ad system and wraps it in a layer whose lifetime is the system's
 * lifetime.
 */
#include "platform/ads/ads_layer.h"

#include "platform/ads/ads_system.h"
#include "platform/core/log.h"

namespace sl::ads {

namespace {

class AdsLayer : public RunLayer {
 public:
  explicit AdsLayer(std::unique_ptr<AdsSystem> system) : system_(std::move(system)) {}

 private:
  std::unique_ptr<AdsSystem> system_;
};

}  // namespace

std::unique_ptr<RunLayer> startAdsLayer(Engine& engine, const RunOptions& options, std::string& error) {
  // An empty option keeps Watch; an unknown word fills the error and returns nullptr before any
  // system is made.
  AdPolicy policy = AdPolicy::Watch;
  if (!options.ads.empty() && !parsePolicy(options.ads, policy)) {
    error = "--ads needs watch, close-early, no-fill or never-init, not '" + options.ads + "'";
    return nullptr;
  }
  AdsSystem::Options o;
  o.policy = policy;
  o.simulatedPlayer = options.headless;
  auto system = AdsSystem::fromContent(engine, options.contentRoot, o);
  Log::info(std::string("ads: house network, policy ") + policyName(policy) +
            (o.simulatedPlayer ? ", simulated player" : ""));
  // Destroying the returned layer takes the ad system out of the engine's frame.
  return std::make_unique<AdsLayer>(std::move(system));
}

}  // namespace sl::ads

#pragma once
// The advertising layer's entry points: initialisation, the main-thread
// executor, the request configuration, the pause-on-background switch and
// the mediation adapter's consent. They act on the ad system of the run
// (AdsSystem); without one, initialisation never completes and nothing
// loads.
#include <functional>
#include <optional>
#include <string>

#include "platform/ads/ad_types.h"

namespace sl::ads {

class AdService {
 public:
  AdService() = delete;

  // Starts initialisation; `onComplete` runs on the main loop when the
  // network is ready. The app id form is for callers that name their app.
  static void initialize(std::function<void(const InitStatus&)> onComplete);
  static void initialize(const std::string& appId, std::function<void(const InitStatus&)> onComplete);
  static bool initializeStarted() { return initializeStarted_; }

  // Runs `step` on the main loop in a later frame, before the behaviours'
  // frame step. Safe from any thread.
  static void runOnMainThread(std::function<void()> step);

  // Whether the game pauses while it is in the background (the layer pauses
  // it behind a full-screen ad either way; kept for callers that set it).
  static void setPauseOnBackground(bool on) { pauseOnBackground_ = on; }
  static bool pauseOnBackground() { return pauseOnBackground_; }

  static void setRequestConfiguration(RequestConfiguration c) { configuration_ = std::move(c); }
  static const RequestConfiguration& requestConfiguration() { return configuration_; }

  // The mediation adapter of the partner network: the user's consent.
  static void setMediationConsent(bool consent) { consent_ = consent; }
  static std::optional<bool> mediationConsent() { return consent_; }

  // Back to the state of a fresh run (tests).
  static void reset();

 private:
  static inline bool initializeStarted_ = false;
  static inline bool pauseOnBackground_ = false;
  static inline RequestConfiguration configuration_;
  static inline std::optional<bool> consent_;
};

}  // namespace sl::ads

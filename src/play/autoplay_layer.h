#pragma once
// The --autoplay layer of a run: in every load of "GamePlay" it puts an
// Autopilot on the player's vehicle's road; a run started on "MainMenu" goes
// straight to "GamePlay" with the stored vehicle, environment and level. When
// the level-complete counter has paid (or the failed panel shows) it writes
// one JSON line to standard output and asks the engine to quit:
//   {"outcome": "won", "environment": E, "level": L, "coins": PAID,
//    "kills": N, "air_time": A, "game_seconds": T}
// In a world without a goal (free ride, whose racing line is a tour), the
// run ends once the tour's time is up, with the outcome "free_ride".
// When progress could not be stored during the run, the outcome is "error"
// (with "level_outcome" and "error" saying what happened) and the exit code
// is not 0.
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/app/run_layer.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "play/autopilot.h"

namespace play {

class AutoplayLayer : public sl::RunLayer, public sl::System {
 public:
  AutoplayLayer(sl::Engine& engine, std::ostream& out);
  ~AutoplayLayer() override;
  bool drivesAutoplay() const override { return true; }

  void sceneChanged() override;
  void endFrame() override;

  // "" while playing, then "won", "failed", "free_ride" or "error".
  const std::string& outcome() const { return outcome_; }
  // What the executable should exit with: 0 after a win or a finished tour, 1 otherwise.
  int exitCode() const { return outcome_ == "won" || outcome_ == "free_ride" ? 0 : 1; }

 private:
  sl::Engine& engine_;
  std::ostream& out_;
  std::string outcome_;
  bool inPlay_ = false;
  sl::Ref<AutopilotPath> tour_;  // the level's racing line, once found
  int coinsAtStart_ = 0;
  std::size_t failedWritesAtStart_;  // in the whole run, menus included
  double startTime_ = 0;
};

// The run layer's starter: nothing to do unless --autoplay is given.
std::unique_ptr<sl::RunLayer> startAutoplayLayer(sl::Engine& engine, const sl::RunOptions& options,
                                                 std::string& error);
// The layer of the running process, if one was started (for the exit code).
AutoplayLayer* autoplayLayer();

}  // namespace play

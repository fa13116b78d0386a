#pragma once
// The queue between the ad network's thread and the main loop. Anything may
// post from any thread; only the main loop delivers, so every ad event and
// every step handed to the main-thread executor runs there, in the order
// posted.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace sl::ads {

class EventQueue {
 public:
  using Step = std::function<void()>;

  // Any thread.
  void post(Step step);
  std::size_t pending() const;

  // Main loop: runs the steps that were posted before this call, in order.
  // Steps posted while delivering wait for the next delivery. After each
  // step `keepGoing` is asked; when it says no, the rest stay queued, in
  // order, ahead of anything posted later.
  std::size_t deliver(const std::function<bool()>& keepGoing = {});
  // Drops everything queued (the run is ending).
  void clear();

 private:
  mutable std::mutex mutex_;
  std::deque<Step> steps_;
};

}  // namespace sl::ads

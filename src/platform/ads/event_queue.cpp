/*
 * Holds steps under a mutex until deliver() runs them on the calling thread.
 */
#include "platform/ads/event_queue.h"

#include <utility>

namespace sl::ads {

void EventQueue::post(Step step) {
  if (!step) return;
  std::lock_guard<std::mutex> lock(mutex_);
  steps_.push_back(std::move(step));
}

std::size_t EventQueue::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return steps_.size();
}

std::size_t EventQueue::deliver(const std::function<bool()>& keepGoing) {
  std::deque<Step> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taking the whole queue at once leaves the mutex free while steps run, so a step may itself
    // call post().
    batch.swap(steps_);
  }
  std::size_t ran = 0;
  while (!batch.empty()) {
    Step step = std::move(batch.front());
    batch.pop_front();
    step();
    ++ran;
    if (keepGoing && !keepGoing() && !batch.empty()) {
      // Put the rest back in front of what was posted meanwhile.
      std::lock_guard<std::mutex> lock(mutex_);
      // If A has run, B and C are left and D was posted meanwhile, pushing C and then B to the
      // front gives B, C, D.
      for (auto it = batch.rbegin(); it != batch.rend(); ++it) steps_.push_front(std::move(*it));
      break;
    }
  }
  return ran;
}

void EventQueue::clear() {
  // Declared before the lock, so the dropped steps are destroyed after the mutex is released.
  std::deque<Step> dropped;
  std::lock_guard<std::mutex> lock(mutex_);
  dropped.swap(steps_);
}

}  // namespace sl::ads

#pragma once
// An ad event: listeners added in code, raised in the order added. Events
// are raised on the main loop only (the layer queues everything the network
// reports and the frame loop delivers it), so listeners need no lock.
#include <functional>
#include <vector>

namespace sl::ads {

template <class... Args>
class AdEvent {
 public:
  using Listener = std::function<void(Args...)>;
  AdEvent& operator+=(Listener fn) {
    listeners_.push_back(std::move(fn));
    return *this;
  }
  void clear() { listeners_.clear(); }
  std::size_t size() const { return listeners_.size(); }
  // Calls the listeners of the moment; one added meanwhile waits for the next raise.
  void raise(Args... args) const {
    const auto snapshot = listeners_;
    for (const auto& fn : snapshot)
      if (fn) fn(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace sl::ads

#pragma once
// Bound calls (target object, component class, operation, argument) as scene
// data writes them for buttons, and bindable events: listeners without
// arguments, the bound ones first, then those added in code, in order added.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/ref.h"

namespace sl {

class Object;
using Arg = std::variant<std::monostate, int, float, std::string, bool>;

struct BoundCall {
  Ref<Object> target;
  std::string component;
  std::string method;
  Arg arg;
};

// Calls each bound call in order; a call whose target is gone is skipped.
class CallList {
 public:
  std::vector<BoundCall> calls;
  void invoke() const;
  bool empty() const { return calls.empty(); }
};

class Event {
 public:
  CallList bound;
  void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return bound.calls.size() + listeners_.size(); }
  void invoke() const;

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace sl

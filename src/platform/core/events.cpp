#include "platform/core/events.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/type_registry.h"

namespace sl {

void CallList::invoke() const {
  // Copy first: a call may change this list (a panel rebinding its button).
  std::vector<BoundCall> snapshot = calls;
  for (const auto& c : snapshot) {
    Object* o = c.target.get();
    if (!o) continue;
    Component* comp = o->findComponentByTypeName(c.component);
    if (!comp) {
      Log::error("bound call: " + o->path() + " has no " + c.component);
      continue;
    }
    TypeRegistry::global().call(*comp, c.method, c.arg);
  }
}

void Event::invoke() const {
  bound.invoke();
  std::vector<std::function<void()>> snapshot = listeners_;
  for (auto& fn : snapshot)
    if (fn) fn();
}

}  // namespace sl

/*
 * Connects components to the engine that runs them. State such as the enabled flag is kept in the
 * component and the engine is told of changes, while delayed calls and routines are passed
 * straight to the current engine with this behaviour as their owner. Those forwarding calls need a
 * current engine; the destructor and setEnabled check for one first.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

namespace sl {

Component::~Component() {
  // Components freed outside the engine's destruction (an engine torn down
  // whole) leave its lists here.
  if (listed_ && Engine::hasCurrent()) Engine::current().unlist(*this);
}

Transform& Component::transform() const { return object_->transform(); }

const std::string& Component::typeName() const {
  static const std::string none;
  return type_ ? type_->name : none;
}

// The engine hears only of real changes, and only once the object is in a scene. Before that just
// the flag changes, which lets a loader set it on a component not yet attached.
void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (object_ && object_->scene() && Engine::hasCurrent()) Engine::current().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !removed_ && object_ && object_->activeInHierarchy();
}

Behaviour::~Behaviour() = default;

void Behaviour::invoke(std::string_view operation, float delay) {
  // The -1 stands where invokeRepeating passes its rate.
  Engine::current().invoke(*this, operation, delay, -1.0f);
}
void Behaviour::invokeRepeating(std::string_view operation, float delay, float rate) {
  Engine::current().invoke(*this, operation, delay, rate);
}
// The forms without a name pass an empty one to the engine.
void Behaviour::cancelInvoke() { Engine::current().cancelInvoke(*this, {}); }
void Behaviour::cancelInvoke(std::string_view operation) { Engine::current().cancelInvoke(*this, operation); }
bool Behaviour::isInvoking() const { return Engine::current().isInvoking(*this, {}); }
bool Behaviour::isInvoking(std::string_view operation) const {
  return Engine::current().isInvoking(*this, operation);
}
RoutineHandle Behaviour::startRoutine(Routine routine) {
  return Engine::current().startRoutine(*this, std::move(routine));
}
void Behaviour::stopRoutine(const RoutineHandle& h) { Engine::current().stopRoutine(h); }
void Behaviour::stopAllRoutines() { Engine::current().stopRoutines(*this); }

}  // namespace sl

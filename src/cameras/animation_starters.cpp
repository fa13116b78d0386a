/*
 * Starts animations and ends object lifetimes, reaching animators through cameras::platform() and
 * not directly. The timed classes hand invoke the same method names that describe registers as
 * ops, so a renamed method needs both places changed.
 */
#include "cameras/animation_starters.h"

#include "cameras/platform_port.h"
#include "platform/physics/collider.h"

namespace {
// A missing object or one without an animator is passed over silently.
void setAnimatorOn(sl::Object* o, bool on) {
  if (!o) return;
  if (sl::Component* a = cameras::platform().animatorOf(*o)) cameras::platform().setAnimatorEnabled(*a, on);
}
}  // namespace

// ---- PropsAnimationHandler ----------------------------------------------------

void PropsAnimationHandler::onFirstFrame() { setAnimatorOn(objectAnim.get(), false); }

// Entering again just enables the animator once more, as nothing here turns it off after the first
// frame.
void PropsAnimationHandler::onTriggerEnter(sl::Collider& other) {
  if (other.object().compareTag("Player")) setAnimatorOn(objectAnim.get(), true);
}

void PropsAnimationHandler::describe(sl::TypeBuilder<PropsAnimationHandler>& t) {
  t.field("objectAnim", &PropsAnimationHandler::objectAnim);
}

// ---- WaitAndAnimate -----------------------------------------------------------

void WaitAndAnimate::onFirstFrame() {
  // Without a repeat time the call comes once: a zero period would repeat
  // in every frame for ever.
  if (repeateTime > 0)
    invokeRepeating("Animate", waitTime, repeateTime);
  else
    invoke("Animate", waitTime);
}

void WaitAndAnimate::Animate() {
  sl::Animator* a = _animator.get();
  // An inactive object misses this call only; the timer runs on. With waitTime 2 and repeateTime 3
  // the calls come at 2, 5 and 8 s.
  if (a && a->object().activeInHierarchy()) cameras::platform().setAnimatorTrigger(*a, "Animate");
}

void WaitAndAnimate::describe(sl::TypeBuilder<WaitAndAnimate>& t) {
  t.field("_animator", &WaitAndAnimate::_animator)
      .field("waitTime", &WaitAndAnimate::waitTime)
      .field("repeateTime", &WaitAndAnimate::repeateTime)
      .op("Animate", &WaitAndAnimate::Animate);
}

// ---- DisableAfterTime ---------------------------------------------------------

void DisableAfterTime::onEnable() { invoke("DisableThisObject", waitTime); }

// Switching the object on again runs onEnable, which starts a new countdown.
void DisableAfterTime::DisableThisObject() { object().setActive(false); }

void DisableAfterTime::describe(sl::TypeBuilder<DisableAfterTime>& t) {
  t.field("waitTime", &DisableAfterTime::waitTime).op("DisableThisObject", &DisableAfterTime::DisableThisObject);
}

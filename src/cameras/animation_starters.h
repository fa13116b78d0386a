#pragma once
// Animations and lifetimes started by the player's arrival or by a timer:
// - PropsAnimationHandler: `objectAnim`'s animator stays off until a collider
//   tagged "Player" enters this object's trigger volume; then it runs for good;
// - WaitAndAnimate: sets the animator trigger "Animate" after `waitTime` and
//   then every `repeateTime` seconds, whenever the animator's object is active;
// - DisableAfterTime: switches its own object off `waitTime` seconds after
//   each time it is switched on.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/render/animator.h"

class PropsAnimationHandler : public sl::Behaviour {
 public:
  sl::Ref<sl::Object> objectAnim;

  void onFirstFrame() override;
  void onTriggerEnter(sl::Collider& other) override;
  static void describe(sl::TypeBuilder<PropsAnimationHandler>& t);
};

class WaitAndAnimate : public sl::Behaviour {
 public:
  sl::Ref<sl::Animator> _animator;
  float waitTime = 0;
  float repeateTime = 0;

  void onFirstFrame() override;
  void Animate();
  static void describe(sl::TypeBuilder<WaitAndAnimate>& t);
};

class DisableAfterTime : public sl::Behaviour {
 public:
  float waitTime = 0;

  void onEnable() override;
  void DisableThisObject();
  static void describe(sl::TypeBuilder<DisableAfterTime>& t);
};

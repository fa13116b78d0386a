#pragma once
// A boost pad on the road: the player's vehicle driving over it is pushed
// forward along its own heading, by `push` metres per second but never past
// `topSpeed`. The pad only pushes; what the vehicle makes of the speed (a
// longer jump) is the course's business.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace sl {
class Object;
}

namespace play {

class BoostPad : public sl::Behaviour {
 public:
  float push = 8;       // metres per second added
  float topSpeed = 40;  // metres per second the push stops at

  void onTriggerEnter(sl::Collider& other) override;
  // The object of a collider that entered the pad.
  void entered(sl::Object& other);
  static void describe(sl::TypeBuilder<BoostPad>& t);
};

}  // namespace play

/*
 * Pushes the player's vehicle forward when it enters the pad and ignores everything else.
 */
#include "play/boost_pad.h"

#include <algorithm>

#include "platform/core/object.h"
#include "play/platform_port.h"
#include "play/vehicle_probes.h"

namespace play {

void BoostPad::onTriggerEnter(sl::Collider& other) {
  if (sl::Object* o = platform().colliderObject(other)) entered(*o);
}

void BoostPad::entered(sl::Object& other) {
  sl::Object* player = playerOf(&other);
  if (!player) return;
  sl::Component* body = platform().rigidBodyOf(*player);
  if (!body) return;
  // At 35 m/s the default pad adds min(8, 5) = 5. Above 40 the result is negative, and the check
  // below keeps the pad from braking.
  const float add = std::min(push, topSpeed - platform().bodySpeed(*body));
  if (add > 0) platform().addRelativeForce(*body, {0, 0, add}, PushMode::VelocityChange);
}

void BoostPad::describe(sl::TypeBuilder<BoostPad>& t) {
  t.field("push", &BoostPad::push).field("topSpeed", &BoostPad::topSpeed);
}

}  // namespace play

/*
 * Feeds a vehicle's physics events to the shared probe and respawn steps: contact with an object
 * tagged "Respawn" stores its pose, and PlayerNewPosision moves the vehicle there.
 */
#include "play/respawn_player.h"

#include "play/platform_port.h"
#include "play/vehicle_probes.h"

void RespawnPlayer::onCreate() {
  // peek() reads the holder without claiming, so a duplicate leaves the first instance registered.
  RespawnPlayer* held = instance.peek();
  if (held && held != this) {
    sl::engine().destroyImmediate(&object());
    return;
  }
  instance.claim(this);
}

void RespawnPlayer::onPhysicsStep() { play::probeAir(transform(), airValue); }

void RespawnPlayer::onTriggerEnter(sl::Collider& other) {
  if (sl::Object* o = play::platform().colliderObject(other)) triggerEntered(*o);
}

void RespawnPlayer::triggerEntered(sl::Object& other) {
  if (other.tag() == "Respawn") play::storeRespawnPose(other.transform());
}

void RespawnPlayer::PlayerNewPosision() { play::moveToRespawnPose(transform()); }

void RespawnPlayer::describe(sl::TypeBuilder<RespawnPlayer>& t) {
  t.field("airValue", &RespawnPlayer::airValue).op("PlayerNewPosision", &RespawnPlayer::PlayerNewPosision);
}

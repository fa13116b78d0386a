/*
 * Holds steps that vehicle behaviours share. The air probe reports through the play state, while
 * the respawn pose passes from checkpoint to vehicle through six float preferences.
 */
#include "play/vehicle_probes.h"

#include "play/registries.h"
#include "profile/player_prefs_handler.h"
#include "play/platform_port.h"

namespace play {

void probeAir(const sl::Transform& from, float length) {
  GameStateHandler* state = GameStateHandler::Instance();
  if (!state) return;
  state->isPlayerInAir = false;
  // After a win the flag stays false even in mid-air, because the line above has already cleared
  // it.
  if (!platform().raycastDown(from.position(), length) && !state->isGameWin) state->isPlayerInAir = true;
}

namespace keys = sl::profile_keys;

void storeRespawnPose(const sl::Transform& checkpoint) {
  const sl::Vec3 p = checkpoint.position();
  const sl::Vec3 r = checkpoint.eulerAngles();
  sl::Prefs::setFloat(keys::PosX, p.x);
  sl::Prefs::setFloat(keys::PosY, p.y);
  sl::Prefs::setFloat(keys::PosZ, p.z);
  sl::Prefs::setFloat(keys::RotX, r.x);
  sl::Prefs::setFloat(keys::RotY, r.y);
  sl::Prefs::setFloat(keys::RotZ, r.z);
}

void moveToRespawnPose(sl::Transform& t) {
  // Each of the six values falls back to this default separately, so a partly stored pose mixes
  // stored and default numbers.
  const float d = keys::kPoseDefault;
  t.setPosition({sl::Prefs::getFloat(keys::PosX, d), sl::Prefs::getFloat(keys::PosY, d),
                 sl::Prefs::getFloat(keys::PosZ, d)});
  t.setEulerAngles({sl::Prefs::getFloat(keys::RotX, d), sl::Prefs::getFloat(keys::RotY, d),
                    sl::Prefs::getFloat(keys::RotZ, d)});
}

sl::Object* playerOf(sl::Object* o) {
  // The walk starts at the object itself and ends above the root; null input gives null.
  for (; o; o = o->parent())
    if (o->compareTag("Player")) return o;
  return nullptr;
}

}  // namespace play

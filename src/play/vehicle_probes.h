#pragma once
// Steps shared by the vehicle's behaviours: the downward air probe and the
// respawn pose kept in the preference store ("posX".."rotZ").
#include "platform/core/object.h"

namespace play {

// The air probe of one physics step: clears isPlayerInAir of the play state,
// then sets it when nothing lies below `from` within `length` and the level
// has not been won. Without a play state it does nothing.
void probeAir(const sl::Transform& from, float length);

// Stores the checkpoint's world position and Euler angles as the respawn pose.
void storeRespawnPose(const sl::Transform& checkpoint);
// Moves `t` to the stored pose: position first, then rotation (default 0).
void moveToRespawnPose(sl::Transform& t);

// The object tagged "Player" that `o` belongs to: itself or an ancestor (a
// vehicle's colliders may sit on child objects of its tagged root).
sl::Object* playerOf(sl::Object* o);
inline bool isPlayer(sl::Object* o) { return playerOf(o) != nullptr; }

}  // namespace play

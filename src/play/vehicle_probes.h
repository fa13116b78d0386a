#pragma once
// Steps shared by the vehicle's behaviours: the downward air probe and the
// respawn pose kept in the preference store ("posX".."rotZ").
#include <string>

#include <type_traits>

#include "platform/core/object.h"

namespace play {

// The profile's selected environment.
int selectedEnvironment();

// The air probe of one physics step: clears isPlayerInAir of the play state,
// then sets it when nothing lies below `from` within `length` and the level
// has not been won. Without a play state it does nothing.
void probeAir(const sl::Transform& from, float length);

// Stores the checkpoint's world position and Euler angles as the respawn pose.
void storeRespawnPose(const sl::Transform& checkpoint);
// Moves `t` to the stored pose: position first, then rotation (default 0).
void moveToRespawnPose(sl::Transform& t);

// The tag of the other side of a trigger contact ("" when unknown).
std::string tagOf(const sl::Object* o);

// The object tagged "Player" that `o` belongs to: itself or an ancestor (a
// vehicle's colliders may sit on child objects of its tagged root).
sl::Object* playerOf(sl::Object* o);
inline bool isPlayer(sl::Object* o) { return playerOf(o) != nullptr; }

// The scene object behind a registry field, whether the field holds the
// object itself or a component on it.
template <class R>
sl::Object* objectOf(const R& ref) {
  auto* p = ref.get();
  if (!p) return nullptr;
  if constexpr (std::is_base_of_v<sl::Object, std::remove_pointer_t<decltype(p)>>) return p;
  else return &p->object();
}

// Shows or hides an object through a weak handle; nothing when it is gone.
inline void show(const sl::Ref<sl::Object>& o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace play

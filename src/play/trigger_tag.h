#pragma once
// The tag of the other side of a trigger contact. The collider type comes
// from the physics layer; until that layer is part of the build, trigger
// volumes of level play receive no contacts and are driven through their
// entered()/left() steps directly.
#include <string>

#if __has_include("platform/physics/collider.h")
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#define PLAY_HAS_COLLIDERS 1
namespace play {
inline const std::string& otherTag(sl::Collider& other) { return other.object().tag(); }
}  // namespace play
#else
#define PLAY_HAS_COLLIDERS 0
#endif

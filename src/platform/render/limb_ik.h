#pragma once
// Two-joint limbs reaching for a goal: an upper joint (hip, shoulder), a
// middle joint (knee, elbow) and an end (foot, hand), each a transform of a
// rig. The middle joint bends so the end lands on the goal when the goal is
// within reach; beyond reach the limb points straight at it.
#include "platform/core/math.h"

namespace sl {

class Transform;

// The shortest rotation that turns direction `from` onto `to` (identity for a
// zero direction).
Quat rotationBetween(Vec3 from, Vec3 to);

// Moves the limb so its end is as close to `goal` as the limb's lengths
// allow. `bendAxis` (world) is used when the limb is straight and its own
// bend plane is undefined.
void reachWithLimb(Transform& upper, Transform& middle, Transform& end, Vec3 goal, Vec3 bendAxis);

}  // namespace sl

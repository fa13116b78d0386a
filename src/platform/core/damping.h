#pragma once
// A critically damped approach towards a goal: the value and its velocity
// behave like a spring that settles in about `smoothTime` seconds without
// oscillating. The caller keeps the velocity from one step to the next. There
// is no speed limit; a goal that stands still is never overshot.
#include "platform/core/math.h"

namespace sl {

// One step of `dt` seconds. A step of no time (or less) changes nothing; a
// smooth time of zero or less is taken as a very short one, so the value
// arrives at once instead of dividing by zero.
float dampTowards(float current, float goal, float& velocity, float smoothTime, float dt);
Vec3 dampTowards(Vec3 current, Vec3 goal, Vec3& velocity, float smoothTime, float dt);

}  // namespace sl

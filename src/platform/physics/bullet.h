#pragma once
// Bullet headers, in one place (they are compiled as system headers, so
// their own warnings stay out of our build).
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

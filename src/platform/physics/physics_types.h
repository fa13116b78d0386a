#pragma once
// Plain types of the physics layer that need no Bullet header: poses, what a
// collision object belongs to, broad-phase groups and touching pairs.
#include "platform/core/math.h"

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btRigidBody;
class btTriangleIndexVertexArray;

namespace sl::physics {

struct Pose {
  Vec3 position{};
  Quat rotation{};
};

// Broad-phase groups. Static triggers never pair with static solids (a
// static plane's box is infinite, so it would pair with every pickup) and
// triggers never pair with each other; rays only see the solid groups.
namespace group {
constexpr int kDynamic = 1;
constexpr int kStatic = 2;
constexpr int kKinematic = 4;
constexpr int kStaticTrigger = 16;
constexpr int kMovingTrigger = 64;
constexpr int kSolid = kDynamic | kStatic | kKinematic;
constexpr int kTriggers = kStaticTrigger | kMovingTrigger;
constexpr int kAll = -1;
}  // namespace group

// What a collision object belongs to, kept in its user pointer. The
// component layer fills `owner` with its own record; tests may leave it null.
struct ObjectInfo {
  void* owner = nullptr;
  bool trigger = false;
  bool body = false;  // owner is a body whose compound children are colliders
};

// Two collision objects that touch (an exact contact at distance <= 0) after
// a step, at least one of them a trigger. Child indices name the touching
// child of a compound shape (-1 for a plain shape).
struct TouchingPair {
  const btCollisionObject* a = nullptr;
  int childA = -1;
  const btCollisionObject* b = nullptr;
  int childB = -1;
};

class PhysicsWorld;

}  // namespace sl::physics

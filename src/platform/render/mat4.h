#pragma once
// 4x4 matrices for rendering, stored column-major as GL wants them.
// World space follows the engine: y up, +z forward, +x right. The view
// matrix flips z so that GL's clip space (looking down -z) sees the world
// the right way round.
#include "platform/core/math.h"

namespace sl {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 identity() { return {}; }
  static Mat4 translation(Vec3 t);
  static Mat4 scaling(Vec3 s);
  static Mat4 rotation(Quat q);
  // Translation * rotation * scale.
  static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
  // Perspective projection; vertical field of view in degrees.
  static Mat4 perspective(float fovYDegrees, float aspect, float near, float far);
  // Pixel-space projection with (0, 0) at the top-left corner.
  static Mat4 screenOrtho(float width, float height);
  // View matrix of a camera at `position` turned by `rotation` (its forward is +z).
  static Mat4 view(Vec3 position, Quat rotation);

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  Mat4 operator*(const Mat4& o) const;
  Vec3 transformPoint(Vec3 p) const;    // with the perspective divide
  Vec3 transformDirection(Vec3 d) const;
  Mat4 inverse() const;                 // identity when singular
  Mat4 transposed() const;
  float determinant3() const;           // of the upper-left 3x3 (negative when mirrored)
  Vec3 translationPart() const { return {m[12], m[13], m[14]}; }
};

}  // namespace sl

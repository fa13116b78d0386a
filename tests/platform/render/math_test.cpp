/*
 * Checks the matrix conventions by moving known points and looking at where they land: trs scales,
 * then rotates, then translates, and view space looks along negative z. The sign of the
 * determinant and the inverse of a singular matrix are checked as well.
 */
#include <gtest/gtest.h>

#include "platform/render/mat4.h"
#include "support/expect_math.h"

namespace sl {
namespace {

using test::expectNear;

TEST(Mat4, TrsMatchesQuaternionRotation) {
  Quat q = Quat::euler(20, 75, -10);
  Mat4 m = Mat4::trs({1, 2, 3}, q, {2, 2, 2});
  Vec3 p{0.5f, -1, 4};
  expectNear(m.transformPoint(p), Vec3{1, 2, 3} + q * (p * 2.0f));
  expectNear(m.inverse().transformPoint(m.transformPoint(p)), p);
}

TEST(Mat4, ViewLooksAlongForwardWithRightOnTheRight) {
  // A camera turned by yaw 90 looks along +x; its right is -z.
  Quat q = Quat::euler(0, 90, 0);
  Mat4 v = Mat4::view({0, 0, 0}, q);
  Vec3 ahead = v.transformPoint({10, 0, 0});
  EXPECT_LT(ahead.z, 0) << "GL sees what is ahead at negative z";
  Vec3 right = v.transformPoint({0, 0, -5});
  EXPECT_GT(right.x, 0) << "the camera's right maps to +x, not mirrored";
  Vec3 above = v.transformPoint({0, 3, 0});
  EXPECT_GT(above.y, 0);
}

TEST(Mat4, MirroringShowsInTheDeterminant) {
  EXPECT_GT(Mat4::trs({}, Quat::euler(10, 20, 30), {1, 2, 3}).determinant3(), 0);
  // One negative factor is enough to flip the sign: -1 * 1 * 1 = -1.
  EXPECT_LT(Mat4::scaling({-1, 1, 1}).determinant3(), 0);
}

TEST(Mat4, SingularInverseIsIdentity) {
  // A zero factor makes the determinant 0, so no true inverse exists and the identity is expected
  // exactly.
  Mat4 z = Mat4::scaling({0, 1, 1});
  Mat4 inv = z.inverse();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(inv.m[i], Mat4::identity().m[i]);
}

}  // namespace
}  // namespace sl

#include "platform/render/limb_ik.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"

namespace sl {

namespace {

float angleOf(Vec3 a, Vec3 b) {
  return std::acos(std::clamp(dot(a.normalized(), b.normalized()), -1.0f, 1.0f)) * kRad2Deg;
}

}  // namespace

Quat rotationBetween(Vec3 from, Vec3 to) {
  Vec3 f = from.normalized(), t = to.normalized();
  if (f.sqrLength() == 0 || t.sqrLength() == 0) return Quat::identity();
  float c = dot(f, t);
  if (c > 0.99999f) return Quat::identity();
  if (c < -0.99999f) {
    // Opposite: any axis at right angles will do.
    Vec3 axis = cross(f, Vec3::right());
    if (axis.sqrLength() < 1e-6f) axis = cross(f, Vec3::up());
    return Quat::axisAngle(axis.normalized(), 180);
  }
  return Quat::axisAngle(cross(f, t).normalized(), std::acos(std::clamp(c, -1.0f, 1.0f)) * kRad2Deg);
}

void reachWithLimb(Transform& upper, Transform& middle, Transform& end, Vec3 goal, Vec3 bendAxis) {
  const Vec3 a = upper.position(), b = middle.position(), c = end.position();
  const float lab = distance(a, b), lbc = distance(b, c);
  if (lab < 1e-5f || lbc < 1e-5f) return;
  constexpr float kSlack = 1e-3f;
  const float lat = std::clamp(distance(a, goal), std::fabs(lab - lbc) + kSlack, lab + lbc - kSlack);

  // 1. The middle joint bends so the limb spans the goal's distance: the
  //    angle at the middle joint follows from the three lengths.
  Vec3 axis = cross(c - a, b - a);
  if (axis.sqrLength() < 1e-8f) axis = bendAxis;
  axis = axis.normalized();
  if (axis.sqrLength() == 0) return;
  const float now = angleOf(a - b, c - b);
  const float cosWanted = (lab * lab + lbc * lbc - lat * lat) / (2 * lab * lbc);
  const float wanted = std::acos(std::clamp(cosWanted, -1.0f, 1.0f)) * kRad2Deg;
  // Turning about `axis` by a positive angle opens the middle joint.
  middle.setRotation(Quat::axisAngle(axis, wanted - now) * middle.rotation());

  // 2. The upper joint turns the whole limb onto the goal.
  upper.setRotation(rotationBetween(end.position() - a, goal - a) * upper.rotation());
}

}  // namespace sl

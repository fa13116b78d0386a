#include "platform/core/math.h"

namespace sl {

namespace {
// About an axis of length 1. (No turn, the common case of Euler angles, is
// answered without the sine and cosine: sin(+-0) = +-0 and cos(+-0) = 1.)
Quat unitAxisAngle(Vec3 a, float degrees) {
  float h = degrees * kDeg2Rad * 0.5f;
  float s = h == 0 ? h : std::sin(h);
  return {a.x * s, a.y * s, a.z * s, h == 0 ? 1.0f : std::cos(h)};
}
}  // namespace

Quat Quat::axisAngle(Vec3 axis, float degrees) { return unitAxisAngle(axis.normalized(), degrees); }

Quat Quat::euler(Vec3 d) {
  // (The axes are of length 1 already: normalising them again would give them back unchanged.)
  Quat qx = unitAxisAngle({1, 0, 0}, d.x);
  Quat qy = unitAxisAngle({0, 1, 0}, d.y);
  Quat qz = unitAxisAngle({0, 0, 1}, d.z);
  return qy * qx * qz;
}

static float wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 359.9995f) r = 0;
  return r;
}

Vec3 Quat::eulerAngles() const {
  Quat q = normalized();
  // For q = qy * qx * qz the rotation matrix element m12 = -sin(x).
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sinX) > 0.99999f) {
    // Gimbal lock: fold z into y.
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRad2Deg;
    ez = 0;
  } else {
    ex = std::asin(sinX) * kRad2Deg;
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRad2Deg;
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRad2Deg;
  }
  return {wrap360(ex), wrap360(ey), wrap360(ez)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqrLength() < 1e-12f) return {};
  Vec3 r = cross(up, f);
  if (r.sqrLength() < 1e-12f) {
    // Up is parallel to forward: any perpendicular will do.
    r = cross(std::fabs(f.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 0, 1}, f);
  }
  r = r.normalized();
  Vec3 u = cross(f, r);
  // Columns of the rotation matrix: r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

float angleBetween(Quat a, Quat b) {
  Quat d = a.inverse() * b;
  float w = std::clamp(std::fabs(d.normalized().w), 0.0f, 1.0f);
  return 2.0f * std::acos(w) * kRad2Deg;
}

Quat slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  float c = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (c < 0) { b = {-b.x, -b.y, -b.z, -b.w}; c = -c; }
  if (c > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}.normalized();
  }
  float th = std::acos(c);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace sl

/*
 * Builds, inverts and blends rotations held as quaternions, and rounds float colours to bytes.
 * Angles come in and go out in degrees, with radians used only inside.
 */
#include "platform/math.h"

#include <algorithm>

namespace mu {

// A quaternion holds half the angle: 90 degrees about y gives (0, 0.7071, 0, 0.7071).
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // Applied z first, then x, then y: q = qy * qx * qz.
  return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

// Brings -90 to 270, and snaps values within 0.0001 of 360 to 0 so that rounding noise does not
// read as a full turn.
static float Wrap360(float d) {
  d = std::fmod(d, 360.f);
  if (d < 0) d += 360.f;
  if (d >= 360.f - 1e-4f) d = 0;
  return d;
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): rotation matrix of y * x * z.
  float sx = 2.f * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin would return NaN.
  sx = Clamp(sx, -1.f, 1.f);
  float ex, ey, ez;
  // With x near 90 or -90 degrees, y and z turn about the same axis, so z is set to 0 and y takes
  // the whole turn.
  if (std::fabs(sx) > 0.9999f) {
    ex = std::asin(sx);
    ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z));
    ez = 0;
  } else {
    ex = std::asin(sx);
    ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y));
    ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z));
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-9f) return Identity();
  return {x / l, y / l, z / l, w / l};
}

float Quat::Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  d = std::min(d, 1.f);
  return 2.f * std::acos(d) * kRad2Deg;
}

Quat Quat::Slerp(const Quat& a, const Quat& b0, float t) {
  Quat b = b0;
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // Negating one end takes the shorter way round.
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  // Nearly equal rotations would divide by a sine close to zero, so they are blended linearly.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  float th = std::acos(d), s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Color32 Color32::FromColor(Color c) {
  // Clamped, then rounded to nearest: 0.5 gives 127.5, stored as 128.
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.f)); };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

}  // namespace mu

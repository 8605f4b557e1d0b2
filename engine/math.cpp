/*
 * Builds rotations from Euler angles or an axis, turns them back into angles, composes them and
 * applies them to vectors. Euler and EulerAngles rely on the same axis order, so a change to one
 * needs the matching change in the other.
 */
#include "engine/math.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
}  // namespace

Quat Quat::Euler(Vec3 deg) {
  const float cx = std::cos(deg.x * kDegToRad / 2), sx = std::sin(deg.x * kDegToRad / 2);
  const float cy = std::cos(deg.y * kDegToRad / 2), sy = std::sin(deg.y * kDegToRad / 2);
  const float cz = std::cos(deg.z * kDegToRad / 2), sz = std::sin(deg.z * kDegToRad / 2);
  Quat q;
  q.w = cy * cx * cz + sy * sx * sz;
  q.x = cy * sx * cz + sy * cx * sz;
  q.y = sy * cx * cz - cy * sx * sz;
  q.z = cy * cx * sz - sy * sx * cz;
  return q;
}

Quat Quat::AngleAxis(float deg, Vec3 axis) {
  const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  // Written as a negated test so that a NaN length also gives the identity.
  if (!(length > 0)) return Identity();
  const float half = deg * kDegToRad / 2;
  // Dividing by the length here spares callers normalising: 90 degrees about (0, 2, 0) gives s of
  // about 0.354 and y of about 0.707.
  const float s = std::sin(half) / length;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Vec3 Quat::EulerAngles() const {
  const float sinx = 2 * (w * x - y * z);
  // Rounding can push the sine slightly past 1, where asin would return NaN, so the pitch is
  // pinned to 90 degrees with the sine's sign.
  float ex = std::fabs(sinx) >= 1 ? std::copysign(90.0f, sinx) : std::asin(sinx) * kRadToDeg;
  float ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y)) * kRadToDeg;
  float ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z)) * kRadToDeg;
  auto wrap = [](float a) { return a < 0 ? a + 360.0f : a; };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

// The right-hand rotation applies first: (a * b).Rotate(v) matches a.Rotate(b.Rotate(v)).
Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::Rotate(Vec3 v) const {
  const Vec3 u{x, y, z};
  auto cross = [](Vec3 a, Vec3 b) { return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; };
  // Two cross products replace the full product q v q⁻¹; the shortcut holds only for a unit
  // quaternion.
  const Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

}  // namespace engine

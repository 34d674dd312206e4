#pragma once
// Vector arithmetic on scene points, for the scene model's own sources. One copy, because
// the unity build compiles several of them in one unit.

#include "viewer3d/core/scene_geometry.h"

#include <cmath>

namespace zov::viewer3d {

inline Vec3 add(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 sub(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 scaled(const Vec3& a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline double dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(const Vec3& a) {
    return std::sqrt(dot(a, a));
}
// Multiplied by the reciprocal of the length; a zero vector stays as it is.
inline Vec3 normalised(const Vec3& a) {
    const double l = length(a);
    return l > 0 ? scaled(a, 1 / l) : a;
}

} // namespace zov::viewer3d

#pragma once
// Plane bearings and distances in the network's axis convention: `x` first, `y`
// second coordinate, bearings from the +y axis towards the +x axis.
#include <cmath>
#include <numbers>

namespace zov::zovnet {

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The angle brought into [0, 2π).
inline double normalisedAngle(double angle) {
    double a = std::fmod(angle, kTwoPi);
    if (a < 0.0)
        a += kTwoPi;
    if (a >= kTwoPi)
        a -= kTwoPi;
    return a;
}

// The angle brought into [−π, π).
inline double centredAngle(double angle) {
    double a = normalisedAngle(angle);
    if (a >= std::numbers::pi)
        a -= kTwoPi;
    return a;
}

// Two points closer than this on both axes count as one place (as the library's
// bearing routine decides).
inline constexpr double kSamePlace = 0.00001;

inline bool samePlace(double x1, double y1, double x2, double y2) {
    return std::abs(x2 - x1) < kSamePlace && std::abs(y2 - y1) < kSamePlace;
}

// Bearing from point 1 to point 2 in [0, 2π); 0 for points at the same place.
inline double bearing(double x1, double y1, double x2, double y2) {
    if (samePlace(x1, y1, x2, y2))
        return 0.0;
    return normalisedAngle(std::atan2(x2 - x1, y2 - y1));
}

inline double planeDistance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

} // namespace zov::zovnet

#pragma once
// Small checks and angle steps that several of the constructions share.

#include "base/core/undefined_values.h"

#include <cmath>
#include <numbers>

namespace zov::kuz::construct::helpers {

// A value that is a number and not the missing-value marker.
inline bool finite(double v) {
    return std::isfinite(v) && v != base::undefinedReal;
}

// The angle (radians) brought into [0, 2 pi).
inline double normalised(double angle) {
    angle = std::fmod(angle, 2 * std::numbers::pi);
    return angle < 0 ? angle + 2 * std::numbers::pi : angle;
}

} // namespace zov::kuz::construct::helpers

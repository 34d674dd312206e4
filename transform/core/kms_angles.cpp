#include "transform/core/kms_angles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zov::transform {

namespace {

double integerPart(double x) {
    return std::trunc(x);
}
double fractionPart(double x) {
    return x - std::trunc(x);
}

} // namespace

double angleToRadians(double packed, std::string_view format) {
    double degrees = packed;
    if (format == "GMS") {
        const double a = packed * 0.0001;
        const double d = integerPart(a + angleEpsilon);
        const double b = (a - d) * 100;
        const double m = integerPart(b + angleEpsilon);
        const double c = (b - m) * 100;
        const double s = integerPart(c + angleEpsilon);
        degrees = d + m / 60 + s / 3600 + (c - s) / 3600;
    } else if (format == "GM") {
        const double a = packed * 0.01;
        const double d = integerPart(a + angleEpsilon);
        const double b = (a - d) * 100;
        const double m = integerPart(b + angleEpsilon);
        degrees = d + m / 60 + (b - m) / 60;
    }
    return degrees * std::numbers::pi / 180;
}

// The fraction is taken of the guarded value too: the written rule takes it of the bare value,
// so 55 degrees held as 54.99999999999999 would give 55 degrees and 60 minutes (556000).
// Negative angles are split by their magnitude and keep their sign.

double radiansToAngle(double radians, std::string_view format) {
    const double g = radians * 180 / std::numbers::pi;
    const double sign = g < 0 ? -1 : 1;
    const double guarded = std::abs(g) + angleEpsilon;
    const double d = integerPart(guarded);
    if (format == "GMS") {
        const double m = fractionPart(guarded) * 60;
        const double wholeMinutes = integerPart(m + angleEpsilon);
        const double s = std::max(0.0, m - wholeMinutes) * 60;
        return sign * (d * 10000 + wholeMinutes * 100 + s);
    }
    if (format == "GM")
        return sign * (d * 100 + fractionPart(guarded) * 60);
    return g;
}

void radiansToDegMinSec(double radians, double& degrees, double& minutes, double& seconds) {
    const double g = radians * 180 / std::numbers::pi;
    const double sign = g < 0 ? -1 : 1;
    const double guarded = std::abs(g) + angleEpsilon;
    degrees = sign * integerPart(guarded);
    const double m = fractionPart(guarded) * 60;
    minutes = integerPart(m + angleEpsilon);
    seconds = std::max(0.0, m - minutes) * 60;
}

void radiansToDegMin(double radians, double& degrees, double& minutes) {
    const double g = radians * 180 / std::numbers::pi;
    const double sign = g < 0 ? -1 : 1;
    const double guarded = std::abs(g) + angleEpsilon;
    degrees = sign * integerPart(guarded);
    minutes = fractionPart(guarded) * 60;
}

double packedAngle(std::string_view format, double degrees, double minutes, double seconds) {
    if (format == "GMS")
        return degrees * 10000 + minutes * 100 + seconds;
    if (format == "GM")
        return degrees * 100 + minutes;
    return degrees;
}

} // namespace zov::transform

#pragma once
// The packed angle formats of geographic coordinates in zovkms: "GMS" degrees * 10000 +
// minutes * 100 + seconds (553015.5 is 55 degrees 30 minutes 15.5 seconds), "GM" degrees * 100
// + minutes (5530.25), "G" decimal degrees (any other format text counts as "G"). The library
// takes radians. Every integer part is taken after adding 1e-10, so that a value just below a
// whole number through representation error (55 degrees as 54.99999999999) keeps its digits.

#include <string_view>

namespace zov::transform {

inline constexpr double angleEpsilon = 1e-10;

double angleToRadians(double packed, std::string_view format);
double radiansToAngle(double radians, std::string_view format);
// Whole degrees and minutes, seconds with their fraction.
void radiansToDegMinSec(double radians, double& degrees, double& minutes, double& seconds);
// Whole degrees, minutes with their fraction.
void radiansToDegMin(double radians, double& degrees, double& minutes);
// The packed value of the typed parts of the degrees-minutes(-seconds) fields.
double packedAngle(std::string_view format, double degrees, double minutes, double seconds);

} // namespace zov::transform

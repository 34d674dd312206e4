#pragma once
// The Leica SKI ASCII export (SUB3SKIC): four header lines, then one point line per
// point of a point catalogue in geodetic (latitude, longitude, height), cartesian or
// grid form, with the point class in columns 77-78. It is the coordinate file that
// SUB3SKIA reads back.
//
// A geodetic value is split into degrees, minutes and seconds after rounding to the
// six decimals of the seconds, so 59.9999999 seconds never show as 60; a negative
// latitude or longitude is written as its size with "S" or "W".

#include <cstdint>
#include <string>
#include <string_view>

namespace zov::zovconv::ski {

enum class CoordinateForm { Geodetic, Cartesian, Grid, Other };

// "1", "2" and "3" (trailing blanks ignored); anything else is Other.
CoordinateForm coordinateForm(std::string_view text);

inline constexpr std::string_view kEllipsoid = "WGS 1984";
inline constexpr std::string_view kProjection = "undefined";

// The four header lines.
std::string headerLines(CoordinateForm form);

// The point line, written up to its last non-blank character; empty when the point
// is left out (no height and a plane coordinate missing).
std::string pointLine(CoordinateForm form, std::string_view pointNumber, double x, double y,
                      double z);

// Converts the point catalogue open on `catalogueChannel`; returns the number of
// points read.
std::int64_t exportPoints(int catalogueChannel, int skiChannel, CoordinateForm form);

} // namespace zov::zovconv::ski

#pragma once
// The fixed-width number formats of every file the desktop programs write. A number is
// right-justified in its width and never cut (a wider value widens the line); an
// undefined value becomes dashes of the width. Output never depends on the locale.

#include "base/core/undefined_values.h"

#include <string>
#include <string_view>

namespace zov::base {

// Decimals of the six field kinds; the project's kelu.par sets them (entries 49, 169,
// 124, 47, 46 and 48), these are the defaults.
struct FormatDecimals {
    int coordinate = 3;
    int geographic = 5;
    int height = 3;
    int angle = 4;
    int instrumentHeight = 2;
    int distance = 3;
};

// Process-wide decimals; set on the main thread when the project parameters are read.
void setFormatDecimals(const FormatDecimals& decimals);
const FormatDecimals& formatDecimals();

// Decimals from the texts of kelu.par entries 49, 169, 124, 47, 46 and 48. Each text
// must be an integer (blanks around it allowed); anything else gives that entry's
// default, and the result is clamped to 0..12, so no entry text ever reaches a format.
FormatDecimals decimalsFromEntries(std::string_view e49, std::string_view e169,
                                   std::string_view e124, std::string_view e47,
                                   std::string_view e46, std::string_view e48);

inline constexpr int maxFormatDecimals = 12;

// Coordinate decimals that keep 1 mm in a project of the coordinate system `systemName`
// (kelu.par entry 2): degrees ("GEO") need at least 8, as half a unit of the 8th decimal
// of a degree is at most 0.56 mm; a system of metres keeps `decimals`.
inline constexpr int geographicCoordinateDecimals = 8;
int coordinateDecimalsOf(std::string_view systemName, int decimals);

std::string formatCoordinate(double x);           // width 12, coordinate decimals
std::string formatGeographicCoordinate(double x); // width 12, geographic decimals
std::string formatHeight(double x);               // width 12, height decimals
std::string formatHeightOrZero(double x);         // as formatHeight; undefined gives "0.0"
std::string formatAngle(double x);                // width 8, angle decimals
std::string formatInstrumentHeight(double x);     // width 6, instrument-height decimals
std::string formatDistance(double x);             // width 9, distance decimals

// "%<width>.<decimals>f"; undefined (and NaN or infinity) gives width dashes. A negative
// width counts as 0; decimals are clamped to 0..100.
std::string formatReal(double x, int width, int decimals);
// "%<width>d"; undefinedInteger gives width dashes.
std::string formatInteger(int i, int width);

// The same, appended to a line being built (no temporary strings).
void appendReal(std::string& out, double x, int width, int decimals);
void appendInteger(std::string& out, int i, int width);

} // namespace zov::base

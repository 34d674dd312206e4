#pragma once
// Reduction of a grid distance to the ground distance per coordinate system, and the
// conversion of coordinates between UTM and the Danish systems S34J, S34S and S45B.

#include <string>
#include <string_view>
#include <vector>

namespace zov::base {

// Ground distance between two map points. The first coordinate of each point is the one
// measured across the projection (the easting-like one), negated in the model for the axis
// orders "NE" and "EN". S34J, S34S and S45B use their quadratic scale model, LOK and LOKXY
// are not reduced, the other systems with projection constants use Simpson's rule over
// the scale factor; a system without constants (F54, GEO, ...) gives the grid distance.
double groundDistance(double x1, double y1, double x2, double y2, std::string_view systemName,
                      std::string_view axisOrder);
// The same for the project's system (settings()).
double groundDistance(double x1, double y1, double x2, double y2);

// Mean scale factor of the quadratic model (S34J, S34S, S45B) between two first coordinates;
// 1 for any other system.
double meanScaleFactor(double e1, double e2, std::string_view systemName,
                       std::string_view axisOrder);
double meanScaleFactor(double e1, double e2);

// A bivariate polynomial table as the conversion uses it (indexed from 0): T[0] the degree N;
// with K = (N+1)(N+2)/2, T[1..K] the coefficients of the first output, T[K+1] the reference
// value of the first input, T[K+2..2K+1] those of the second output, T[2K+2] the reference of
// the second input. False (outputs untouched) when the table's size does not match its degree.
bool evaluateConversionTable(const std::vector<double>& table, double first, double second,
                             double& firstOut, double& secondOut);

// System pairs of convertUtmS34.
enum class UtmS34Pair { Utm32S34J = 1, Utm32S34S = 2, Utm33S45B = 3 };

inline constexpr int conversionOk = 0;
// Outside the source box, or outside the areas of use of the two systems.
inline constexpr int conversionOutsideArea = -1;
inline constexpr int conversionNotAvailable =
    -2; // the Danish PROJ definitions are not on PROJ's search path

// Converts one pair (first = northing-like, second = easting-like) from UTM on ED50 to the
// Danish system (direction > 0) or back (direction < 0) through PROJ and the Danish
// definitions: UTM32 on ED50 ("DK:UTM32_ED50_L") with S34J and S34S, UTM33 on ED50 of
// Bornholm ("DK:UTM33_ED50_B") with S45B, held to the areas of use of both systems by the
// transformation library's own rule (danish_area_route.h): a point in Sweden, Skåne or
// Mecklenburg is refused, not answered kilometres off. The definitions are the shipped ones
// (share/zov/proj beside the program's folder) unless setDanishDefinitionFolders names
// others; PROJ's own search path comes after them. Outputs are written only on conversionOk.
int convertUtmS34(double& firstOut, double& secondOut, int pair, double first, double second,
                  int direction);

// Folders searched before PROJ's own in place of the shipped definitions (for tests and for
// a configured folder); empty: the shipped ones again. Resets the conversions so that the next
// call looks again.
void setDanishDefinitionFolders(const std::vector<std::string>& folders);
// True when the Danish definitions can be loaded.
bool danishDefinitionsAvailable();

} // namespace zov::base

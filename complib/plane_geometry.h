#pragma once
// Plane geometry on points given as two arrays of four coordinates: first
// coordinates and second coordinates, point i at element i − 1.

#include <array>
#include <cstdint>

namespace zov::complib {

using FourCoordinates = std::array<double, 4>;

// Circle through points 1, 2 and 3. Status 0 done; 1 two points that define a
// chord coincide (outputs and arrays untouched); 2 the points lie on a line.
// On success element 1 of both arrays holds the midpoint of chord 1-2 and
// element 4 that of chord 2-3.
void _circle_(FourCoordinates& first, FourCoordinates& second, double& centreFirst,
              double& centreSecond, double& radius, std::int32_t& status);

// Intersection of line 1-2 with line 3-4 (it may lie outside both segments).
// Status 1 when a line's two points coincide, 2 when the lines are parallel;
// the outputs are then unchanged.
void _intll_(const FourCoordinates& first, const FourCoordinates& second, double& crossFirst,
             double& crossSecond, std::int32_t& status);

// Foot of the perpendicular from point 3 onto the line through points 1 and 2;
// element 4 receives point 3 moved by the line's direction turned a quarter turn.
// When points 1 and 2 coincide the line is that point, and the foot is point 1.
void _projp_(FourCoordinates& first, FourCoordinates& second, double& footFirst,
             double& footSecond);

} // namespace zov::complib

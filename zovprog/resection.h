#pragma once
// Resections of an unknown station from sights to known points, for the stations of
// the polar detail survey that cannot be adjusted: two points with their directions
// and at least one horizontal distance, or three points with their directions only.
//
// Coordinates in catalogue order (Y first, X second); directions in the run's angle
// unit; distances horizontal, in metres; missing values are −999.999.

#include <array>
#include <cstdint>

namespace zov::zovprog {

// Two known points P1, P2. Status 0 computed, 1 not computed: coincident points
// (no message), a missing direction or both distances missing (each with its
// message), or a triangle that cannot be formed. With one distance the triangle is
// ambiguous when that distance is longer than the base line P1-P2: the acute angle
// is taken and a warning is sent. With both distances the angle at P2 comes from
// the cosine rule, so an obtuse angle is found as such.
void _skr_t1_(const std::array<double, 2>& first, const std::array<double, 2>& second,
              const std::array<double, 2>& directions, const std::array<double, 2>& distances,
              double& stationFirst, double& stationSecond, std::int32_t& status);

// Three known points P1, P2, P3 by directions only (exact for consistent
// directions). The directions come back in radians reduced to the first: 0,
// ω2 − ω1, ω3 − ω1. Status 1 without a message for a missing direction, coincident
// points, or a station on the circle through the points (no unique solution).
void _skr_t2_(const std::array<double, 3>& first, const std::array<double, 3>& second,
              std::array<double, 3>& directions, double& stationFirst, double& stationSecond,
              std::int32_t& status);

} // namespace zov::zovprog

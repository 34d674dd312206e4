#pragma once
// Free station: a station of unknown position placed by a least-squares resection
// from its horizontal directions and distances to known points, with the station's
// Y, X and the orientation of its circle as the three unknowns, weighted by the
// a-priori standard errors of the parameters (entries 12 to 15).

#include <array>
#include <cstdint>
#include <vector>

namespace zov::zovprog {

// One sight to a known point as the adjustment sees it: the point (Y, X, height),
// the direction and zenith angle in the run's angle unit and the slope distance in
// metres; any of them may be missing (−999.999).
struct FreeStationSight {
    double first = 0, second = 0, height = 0;
    double direction = 0, slopeDistance = 0, zenith = 0;
};

inline constexpr int kFreeStationPoints = 10;

// Inverts the n × n matrix `a` (n ≤ 3, stored by columns with leading dimension 3)
// into `b` by Gauss-Jordan elimination with full pivoting. False, with `b` left as
// it was, when the matrix is singular (a pivot that is zero against the matrix's
// largest element).
bool _matinv_(const std::array<double, 9>& a, std::array<double, 9>& b, int n);

// The horizontal distance in the projection plane of a slope distance between two
// ends: |sin z|·s, times the projection scale in scale mode "4", reduced to sea level
// from the mean of the known heights when entry 170 holds JA. A missing zenith angle
// becomes π/2 (and comes back so).
double _getvafs_(double slopeDistance, double& zenithRadians, double first1, double second1,
                 double height1, double first2, double second2, double height2);

struct FreeStationResult {
    std::int32_t status = 1;          // 0 solved
    double meanErrorUnit = -999.999;  // m0; missing without redundancy (f = 3)
    double meanErrorFirst = -999.999; // metres
    double meanErrorSecond = -999.999;
    double orientation = 0; // radians
    int equations = 0;      // f
    int solutions = 0;
};

// Adjusts the station from provisional `first`, `second` (metres, in and out). At most
// 10 points with coordinates and 9 solutions; a system without a direction on its
// first point, without enough equations or with a singular normal matrix is refused
// with " Fejl i beregning af udjævning !". `directionRepetitions` and
// `distanceRepetitions` multiply the weights.
FreeStationResult _friopst_(double& first, double& second, double height,
                            const std::vector<FreeStationSight>& sights, int directionRepetitions,
                            int distanceRepetitions);

} // namespace zov::zovprog

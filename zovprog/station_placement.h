#pragma once
// Placing a station of the polar detail survey and its orientation, scale and height:
// a known point, a resection from two or three known points, a Helmert
// transformation of its sights, a free-station adjustment, or local coordinates; then
// the weighted mean orientation (across the zero direction), the distance scale and
// the deviations of every sight to a known point.

#include "zovprog/polar_station.h"

#include <string>

namespace zov::zovprog {

struct PlacementOptions {
    std::int32_t unknownStations = 0;     // argument 6: 1 Helmert, 2 free station
    bool correctInstrumentHeight = false; // argument 4 = 1
    std::string localValues;              // argument 15 (128 characters)
    std::int32_t searchCount = 0;         // entries of the point table that count as known
};

enum class PlacementResult {
    Placed,  // go on with the detail points
    Dropped, // the fit or the adjustment failed: no detail points, no listing
    EndRun,  // the station coincides with a known point
};

PlacementResult placeStation(PolarStation& station, PointTable& table,
                             const PlacementOptions& options);

} // namespace zov::zovprog

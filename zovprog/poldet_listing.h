#pragma once
// The result listing of the polar detail survey: per station how it was placed, the
// fit to the known points, the deviations of the sights to them, the scale, the
// instrument height, the observations and the coordinates; at the end of the run in
// catalogue modes "2" and "3" the list of the new points.

#include "zovprog/polar_station.h"

namespace zov::zovprog {

// One station; the first station of the run also writes the listing head.
// `tableCount` is the number of points in the point table.
void _udskriv_(PolarStation& station, std::int32_t tableCount);

// " Koordinatliste (Nye punkter):" with the entries after `fixedCount`.
void listNewPoints(std::int32_t fixedCount, std::int32_t count);

} // namespace zov::zovprog

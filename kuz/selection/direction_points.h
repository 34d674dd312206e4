#pragma once
// "Dan &retningspunkt": a direction point (digit 7) beside every selected single point
// that lies near a line, turned parallel or perpendicular to that line.

#include "kuz/construct/geometry_work.h"
#include "kuz/model/snapping.h"

namespace zov::kuz::selection {

using construct::GeometryWork;

// The direction points without the prompts; `snap` is the main window's snap state,
// which the search uses with point snapping off, line snapping on and the search radius
// `maxDistance` (the caller's state is not changed). A point that lies on its line has
// no direction and gets none. Returns the number made.
int directionPointsWith(GeometryWork& work, const SnapState& snap, double maxDistance,
                        double offset, bool perpendicular);
// `directionPoints`: prompts " Maks. afstand til linie: ", " Afstand til retningspunkt: "
// and the choice of direction; the count, or nothing when cancelled. The handler
// reports "<count> retningspunkter dannet !".
std::optional<int> directionPoints(GeometryWork& work, const SnapState& snap);

} // namespace zov::kuz::selection

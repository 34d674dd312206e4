#pragma once
// The one rule that holds a transformation to the areas of the Danish polynomial systems
// (danish_areas.h), for the transformation library and the editor's own conversion alike.
// A transformation with areas runs in two halves through ETRS89 geographic coordinates: the
// position between them picks the regions of both sides (ED50: Denmark west of Bornholm, or
// Bornholm) or refuses the point, the same whichever system it comes from; and a point given
// in a system with an area is taken only when that system's steps take the position back to
// it within a millimetre (outside its polynomials, a point may reach a position inside the
// area all the same).

#include "base/core/danish_areas.h"

#include <proj.h>

#include <cstddef>

namespace zov::base {

// One region of one side: its half of the transformation (from the system into ETRS89
// geographic coordinates on the from-side, out of them on the to-side), on the from-side the
// way back into the system (null: not checked), and its area.
struct AreaRegion {
    PJ* half = nullptr;
    PJ* back = nullptr;
    GeographicArea area{};
};

struct AreaRoute {
    const AreaRegion* from = nullptr;
    std::size_t fromCount = 0;
    const AreaRegion* to = nullptr;
    std::size_t toCount = 0;
    bool fromGeographic = false; // the from-side's coordinates are radians
};

// The point through the first from-region whose area holds the position it reaches (and
// that takes it back), and out through the first to-region whose area holds it; false when
// none does or PROJ refuses a step. Clears an error PROJ has left on a half before its use.
bool transformThroughAreas(const AreaRoute& route, const PJ_COORD& in, PJ_COORD& out);

// One PROJ step run forward: false on PROJ's error or a result that is not finite.
bool runForward(PJ* pj, const PJ_COORD& in, PJ_COORD& out);

} // namespace zov::base

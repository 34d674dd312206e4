#pragma once
#include "zovnet/network_model.h"

namespace zov::zovnet {

struct ReducedDistance {
    double distance = kMissing; // the distance compared with the plane coordinates
    double klinie = 1.0;        // projection scale correction of the line
    double hfaktor = 0.0;       // height factor of the line (mean height / earth radius)
};

// Reduces a slope distance (metres) between table entries `first` and `second` to
// the plane of the coordinates: horizontal by |sin zenith|, scaled by the projection
// at the line (parameter 73) and reduced from the line's mean height to the geoid
// (parameter 72). A missing zenith angle counts as horizontal and is replaced by
// π/2 in `zenith`. A line with an end without height uses the network's mean height
// (`hmfaktor`).
ReducedDistance _getafs_(const NetworkRecords& net, double slopeDistance, double& zenith, int first,
                         int second);

} // namespace zov::zovnet

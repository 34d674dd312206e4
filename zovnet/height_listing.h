#pragma once
#include "zovnet/height_network.h"
#include "zovnet/network_model.h"

namespace zov::zovnet {

// Puts the height network's points into listing order: the overdetermined new points,
// the new points seen once, then the fixed points, each group by point number
// (shorter numbers first, then character order). Returns the overdetermined count;
// the points seen once get the count 2.
int sortHeightPoints(HeightNetwork& h);

// The end of a height run: orders the points, writes the new points on the catalogue
// `channel` (0: none) and, while the result listing is open, the height section of the
// listing: systems, file overview, fixed and new points with the standard errors of
// their heights, statistics, and every station's zenith angles and height differences
// with their residuals. Paper width 72 gets the 80-column observation lines.
void _hudskr_(const NetworkRecords& net, HeightNetwork& h, int channel);

} // namespace zov::zovnet

#pragma once
#include "zovnet/network_model.h"

namespace zov::zovnet {

// The provisional-coordinate stage of a plane run: every new point without plane
// coordinates gets them from the observations, by polar points from oriented
// stations, resection, side intersection and forward intersection, repeated until
// nothing more is found. Each point found gets `kendt` and its `metode`.
// Expects data control's order (new points first) and `kendt` set for the points
// that have coordinates. A new point that nothing reaches stops the run with its
// message (`lstop`).
void _net2_(NetworkRecords& net);

} // namespace zov::zovnet

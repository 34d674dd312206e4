#pragma once
#include "zovnet/network_model.h"

namespace zov::zovnet {

// The data control of a plane run. Expects the loaded point table (fixed points
// first, `nfast` of them, then `nforel` provisional points) and the stations. Links
// every station and sight to the table, adds the points only the observations name,
// drops the loaded points nothing uses, deals with new points seen by one sight only
// (option 7), checks that there is something to compute, rotates the table so that
// the `nny` new points stand first, marks `kendt`, and lets coordinate observations
// give provisional coordinates. A finding that stops the run is sent with its
// message and sets `lstop`.
//
// A network without any given coordinates becomes a local free network: the first
// station's point is placed at (1000, 1000, 1000) and the first station oriented
// with its directions as bearings.
void _net1_(NetworkRecords& net);

} // namespace zov::zovnet

#pragma once
#include "zovnet/network_model.h"

namespace zov::zovnet {

// The listing stage of a plane run: the systems, the catalogue overview, the fixed
// points, the adjusted new points with their standard errors, the statistics, the
// coordinate observations and every sight of every station with its residuals, all
// through the result listing of the run (nothing is written while it is closed).
// Expects the records as the adjustment left them (new points in listing order,
// `npkt` of them over-determined). Paper width 72 gets the 80-column tables.
void _net5_(const NetworkRecords& net);

} // namespace zov::zovnet

#pragma once
// The parallel of a picked line string or area (mode 926): offset points at a
// perpendicular distance from each segment, inner corners where the offset lines of
// their two segments meet. With extended ends the parallel reaches |d| beyond both ends
// of an open object; as a buffer, the parallel and its reverse on the other side form
// one closed ring around the line.

#include "kuz/construct/geometry_work.h"

#include <vector>

namespace zov::kuz::selection {

using construct::GeometryWork;

// `parallelCopy`: the parallel at distance `offset` (positive: to the left of the
// direction of travel) of the object starting at `first`, appended behind the last
// point. Returns the new points; empty after "Kun liniefølger/flader" when the object
// has no end.
std::vector<punkttype*> parallelCopy(GeometryWork& work, const punkttype* first, bool extendEnds,
                                     bool reverse, double offset);
// Mode 926 after the pick: prompts " Parallel afstand: " (offers 5) and " Buffer J/N ?".
bool parallelCopyMode(GeometryWork& work, const punkttype* first);

} // namespace zov::kuz::selection

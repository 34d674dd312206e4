#pragma once
// Area division and centroid of an area collected by measureAreaPolygon into
// work.workPolygon (vertices 1 to n of the Parts, the last repeating the first).

#include "kuz/construct/geometry_work.h"

#include <optional>

namespace zov::kuz::construct {

// Reverses a clockwise polygon in place (the orientation step); true when reversed.
bool orientCounterClockwise(std::vector<PolygonVertex>& polygon);

// `polygonCentroid`: the centroid of the polygon (after the orientation step). Nothing
// for a polygon without area.
std::optional<PlanePoint> polygonCentroid(std::vector<PolygonVertex>& polygon);

// The centroid command (mode 914): a single point at the centroid of work.workPolygon.
punkttype* centroidPoint(GeometryWork& work);

// `splitAreaByKnownValue` (mode 913): asks "Kendt areal" / "Kendt parallelafstand" and
// the value, then divides. `k` is the picked side's start index (0-based) in
// work.workPolygon.
bool splitAreaByKnownValue(GeometryWork& work, int k);
// The same with the dialog's values: divide off `value` m² (byArea) or cut at `value`
// m from the side. Creates the dividing line; false with the message when there is no
// solution.
// The area iteration gives up after `maxSteps` steps ("Løsning ikke fundet").
inline constexpr int maxDivisionSteps = 10000;
bool splitAreaWith(GeometryWork& work, int k, bool byArea, double value,
                   int maxSteps = maxDivisionSteps);

} // namespace zov::kuz::construct

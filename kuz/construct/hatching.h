#pragma once
// Hatching of selected areas with parallel two-point lines referred to each area's
// longest side, and the cutting of a picked line or area by a cutting line.

#include "kuz/construct/geometry_work.h"

namespace zov::kuz::construct {

// The hatch values of the prompts.
struct HatchOptions {
    double spacing = 2;     // " Linie-afstand : ", between neighbouring hatch lines
    int angleGon = 50;      // " Linie-vinkel (50/100): ", to the longest side
    double minLength = 0.5; // " Min skrav.lgd. : "
};

// `hatchArea` ("Skra&vér flade"): prompts, then hatches. The number of lines made.
int hatchArea(GeometryWork& work);
int hatchAreaWith(GeometryWork& work, const HatchOptions& options);

// `splitObjectByLine` (modes 936 and 102/6): inserts the crossings of the cutting line
// pickedPoint1 -> pickedPoint2 into the object that starts at `first`, and adds the
// pieces of the cutting line inside it as lines. The number of lines added.
int splitObjectByLine(GeometryWork& work, punkttype* first);

// `pointInBufferPolygon`: odd-even test against closed rings (half-open edges).
bool pointInRings(const std::vector<std::vector<PlanePoint>>& rings, double x, double y);

} // namespace zov::kuz::construct

#pragma once
// Outer rings and holes of an area object, one rule for every exchange format. An area in
// the model is a run of rings (each ended by digit 6, the last by 8) in whatever order the
// data came in: a shapefile gives the outer ring first, older catalogues often the hole
// first. Which ring is a hole is read from the geometry, as GIS readers do: a ring inside
// an odd number of other rings is a hole of the smallest outer ring around it, every other
// ring is an island of its own.

#include <cstddef>
#include <vector>

namespace zov::kuz {

struct RingPoint {
    double x = 0, y = 0;
    bool operator==(const RingPoint&) const = default;
};
using Ring = std::vector<RingPoint>;

// One polygon: its outer ring and its holes, as indexes into the rings given.
struct AreaPolygon {
    std::size_t outer = 0;
    std::vector<std::size_t> holes;
};

// Twice the signed area (counter-clockwise positive, x to the right, y up).
double ringArea2(const Ring& ring);
// The ring without a last vertex that repeats the first.
Ring openRing(Ring ring);
// The polygons of an area's rings (each ring open or closed). Rings with fewer than three
// distinct vertices are left out.
std::vector<AreaPolygon> nestRings(const std::vector<Ring>& rings);

} // namespace zov::kuz

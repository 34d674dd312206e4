#pragma once
// The computations of the construction-points dialog: the intersection of two lines,
// each moved sideways by a parallel distance (801, and the extensions 802/803); the
// horizontal and vertical angle between two lines (804); the corner cut by an arc (810)
// or a chord (811); the forward intersection from two stations (812). Model plane
// coordinates; angles in the project's unit. Parallel lines or rays, coinciding points
// and values that are no numbers give nothing (the dialog says "Fejl i beregning"),
// never a point at infinity.

#include "kuz/construct/geometry_work.h"

#include <array>
#include <optional>

namespace zov::kuz::construct {

// Line 1 runs P1 -> P2, line 2 P3 -> P4 (for 812: station, sighting point).
using FourPoints = std::array<PlanePoint3, 4>;

// A line moved by `distance` along its direction + 90 degrees (negative: the other side).
std::array<PlanePoint, 2> parallelLine(PlanePoint a, PlanePoint b, double distance);

struct LineIntersection {
    PlanePoint x;
    std::array<PlanePoint, 4> movedLines; // start and end of moved line 1, then line 2
};
// 801-803: the intersection of the two lines moved by p1 and p2.
std::optional<LineIntersection> shiftedLineIntersection(const FourPoints& p, double p1, double p2);

// "&Gem" of 802 (line 1) and 803 (both lines): the vertex of each picked segment nearer to
// the intersection is moved onto it; with `keepShorter` and the intersection between the
// segment's ends the farther one, keeping the shorter piece. `vertices` are the model
// points under the picked segments (1, 2 of line 1; 3, 4 of line 2); a line without both
// is left alone. Heights stay. Lists "Efter skæring: " and the four vertices. The number
// of vertices moved.
int extendToIntersection(GeometryWork& work, const LineIntersection& cut,
                         const std::array<punkttype*, 4>& vertices, bool bothLines,
                         bool keepShorter1, bool keepShorter2);

struct LineAngles {
    double horizontal = 0;          // in the project's unit
    std::optional<double> vertical; // nothing when a line has no defined heights or length
};
// 804: pi - the turn from line 1 to line 2 (180 degrees for lines running on), and the
// difference of their slopes.
std::optional<LineAngles> anglesBetweenLines(const FourPoints& p);

// 812: rays from P1 at a1 from the direction P1-P2 and from P3 at a2 from P3-P4 (the
// project's unit; under the NE order the directions are turned by -90 degrees, as the
// angles are measured in that order).
std::optional<PlanePoint> forwardIntersection(const FourPoints& p, double a1, double a2,
                                              std::string_view axisOrder);

struct CornerCut {
    PlanePoint corner;
    PlanePoint first, middle, last; // 810: T2, arc middle A, T1; 811: Q1, -, Q2
};
// 810: the arc of `radius` (> 0) tangent to both lines at their corner.
std::optional<CornerCut> cornerArc(const FourPoints& p, double radius);
// 811: the chord of `length` (> 0) at equal distances from the corner.
std::optional<CornerCut> cornerChord(const FourPoints& p, double length);

// "&Gem" of 810 without "Modif. objekt" and of 811: the arc (digits 3, 3, 9) or the
// chord (1, 9) as a new object. The number of points made.
int storeCornerCut(GeometryWork& work, const CornerCut& cut, bool arc);

// "&Gem" of 810 with "Modif. objekt": the picked segments' shared corner vertex (vertex 1
// or 2 of line 1 that is also vertex 3 or 4 of line 2) moves onto the tangent point
// nearer its predecessor and becomes an arc vertex (3); the arc's middle and the other
// tangent point follow it in the list (the last with digit 1), numbered after their
// predecessors, with the corner's code, origin and height. Segments that share no vertex
// change nothing. The number of points made.
int modifyCornerObject(GeometryWork& work, const CornerCut& cut,
                       const std::array<punkttype*, 4>& pickedVertices);

} // namespace zov::kuz::construct

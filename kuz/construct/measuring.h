#pragma once
// Measuring: the area of picked points, the area and length of a picked object (arcs
// and circles counted as such) and the collection of an area's polygon that area
// division and the centroid start from.

#include "kuz/construct/geometry_work.h"

#include <optional>
#include <string>
#include <vector>

namespace zov::kuz::construct {

// What a measuring command found; `shown` holds the lines of the information window
// (with their leading blanks).
struct Measurement {
    double area = 0;
    double perimeter = 0;
    double length2D = 0;
    double length3D = 0;
    int count = 0;
    std::vector<std::string> shown;
};

// `areaOfPickedPoints`: the polygon of the drawing in progress (the clicked points,
// unclosed). Refuses fewer than three; asks " Opret ny flade J/N ?" and makes the area
// of renumbered vertices on yes. The draw list is cleared.
std::optional<Measurement> areaOfPickedPoints(GeometryWork& work);

enum class MeasureMode { Area = 1, Length = 2 };
// `measureObject`: the object of the picked vertex. Nothing for a single point or a
// refusal.
std::optional<Measurement> measureObject(GeometryWork& work, MeasureMode mode,
                                         const punkttype* hit);

// `measureAreaPolygon`: fills work.workPolygon with the object of `hit` (closed by a
// copy of its first vertex) and reports its area. `pickedIndex` is the index of the
// picked vertex in the polygon (0-based). Nothing when refused.
std::optional<Measurement> measureAreaPolygon(GeometryWork& work, const punkttype* hit,
                                              int& pickedIndex);

// The area of one three-point arc A, M, B beyond its chord, signed: positive when M lies
// to the right of A->B (outside a counter-clockwise ring). The central angle is the
// arc's real one, also beyond half a circle. Zero for collinear points.
double arcSegmentArea(PlanePoint a, PlanePoint m, PlanePoint b);

// The three running sums of the distance window: plane, spatial and reduced ("sand").
struct DistanceSums {
    double plane = 0, spatial = 0, ground = 0;
};

struct DistanceLeg {
    double plane = 0;
    double ground = 0;
    std::optional<double> spatial; // both heights defined
    double direction = 0;          // P1 to P2 in the project's unit, [0, full circle)
};
// The leg P1 -> P2 (model plane and heights); the sums grow by it. The direction is
// turned by -90 degrees under the NE order, as the read-out shows it.
DistanceLeg measureLeg(const PlanePoint3& p1, const PlanePoint3& p2, std::string_view axisOrder,
                       DistanceSums& sums);

} // namespace zov::kuz::construct

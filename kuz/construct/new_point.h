#pragma once
// The computations of the new-point dialog (construction types 701 circle intersection,
// 702 orthogonal, 703 polar): a new point from two base points and two values, the two
// values back from an approximate pick, and storing the point with its result lines.
// Positions are model plane coordinates (xp, yp); angles in the project's unit.

#include "kuz/construct/geometry_work.h"
#include "platform/cp1252.h"

#include <optional>
#include <string>

namespace zov::kuz::construct {

enum class NewPointKind { CircleIntersection = 701, Orthogonal = 702, Polar = 703 };

struct NewPointBase {
    PlanePoint p1, p2;
    std::string axisOrder = "NW";
};

// The new point for the values s1, s2 (701: distances from P1 and P2; 702: chainage and
// perpendicular offset, positive to the left; 703: distance from P1 and the angle from
// the direction P1-P2). For 701 the candidate nearer to `lastPick` is taken (the right
// one when both are equally near); circles that do not cut in two points, coinciding
// base points or values that are no finite numbers give nothing.
std::optional<PlanePoint> constructNewPoint(NewPointKind kind, const NewPointBase& base, double s1,
                                            double s2, PlanePoint lastPick);
// The two values of a pick at `pick` (the inverse of constructNewPoint); nothing when the
// base points coincide.
std::optional<std::array<double, 2>> newPointValuesFrom(NewPointKind kind, const NewPointBase& base,
                                                        PlanePoint pick);
// The two values as the value fields show them, the same after a pick and while the
// mouse moves: distances with the coordinate decimals, the polar angle with the angle
// decimals, without blanks.
std::array<std::string, 2> newPointValueTexts(NewPointKind kind,
                                              const std::array<double, 2>& values);

namespace texts {
using namespace zov::platform::literals;
inline constexpr std::string_view noIntersection = "Skæring ikke fundet"_cp;
inline constexpr std::string_view pickBasePointsFirst = "Udpeg først udgangs-punkter"_cp;
inline constexpr std::string_view computationFailed = "Fejl i beregning";
} // namespace texts

// The name of a construction as its result header and the dialog caption.
std::string newPointName(NewPointKind kind);

// What "&Gem" stores and lists: the fields as the dialog shows them.
struct NewPointFields {
    std::string p1Number, p2Number;
    std::array<std::string, 3> p1Fields, p2Fields; // listed first, second, height
    std::string value1, value2;                    // the texts of the two value fields
    std::string number, code;
    double x = 0, y = 0, z = undefinedReal; // the new point, model plane and height
    const punkttype* snapped = nullptr;     // the model point the pick snapped onto
};
// Inserts the new point after the last point and writes the result block. The new point.
punkttype* storeNewPoint(GeometryWork& work, NewPointKind kind, const NewPointFields& fields);

} // namespace zov::kuz::construct

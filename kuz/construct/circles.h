#pragma once
// Circles and arcs from picks: the centre of the circle through three points, a circle
// from its centre and a point, an arc through two points with a radius, the
// intersections of two circles, their common tangent, and the intersections of a circle
// with a line. A circle object is three vertices on the circle with the digits 3, 3, 8;
// its circle is the one through its first vertex and the next two.
//
// Each returns true when it created something; refusals show their message.

#include "kuz/construct/geometry_work.h"

#include <optional>

namespace zov::kuz::construct {

// The circle of a circle object starting at `first`: nothing when the object has fewer
// than three vertices or they are collinear.
struct CircleGeometry {
    PlanePoint centre;
    double radius = 0;
    std::array<const punkttype*, 3> vertices{};
};
std::optional<CircleGeometry> circleOfObject(const Model& model, const punkttype* first);

// `circleCentreFrom3Points` (mode 12/4): from work.circlePoints and work.pickedNumbers.
bool circleCentreFrom3Points(GeometryWork& work);
// `circleFromCentreAndPoint` (mode 12/8): centre pickedPoint1, point pickedPoint2.
bool circleFromCentreAndPoint(GeometryWork& work);
// `arcFromTwoPointsAndRadius` (mode 12/10): prompts " Radius: " and calls the next one.
bool arcFromTwoPointsAndRadius(GeometryWork& work);
// The arc from pickedPoint1 to pickedPoint2 with `radius` (negative: the other side).
bool arcFromTwoPointsWithRadius(GeometryWork& work, double radius);
// `circleCircleIntersection` (mode 905): the first vertices of two circle objects.
bool circleCircleIntersection(GeometryWork& work, const punkttype* circle1,
                              const punkttype* circle2);
// `circleTangents` (mode 915): as above; pickedPoint3 and pickedPoint4 are where the
// circles were picked, choosing the tangent.
bool circleTangents(GeometryWork& work, const punkttype* circle1, const punkttype* circle2);
// `circleLineIntersection` (mode 12/18): the circle object and the line pickedPoint1 to
// pickedPoint2.
bool circleLineIntersection(GeometryWork& work, const punkttype* circle);

// "&Gem" of the radius window: the circle about pickedPoint1 with radius `r` (> 0);
// false and nothing made otherwise.
bool circleWithRadius(GeometryWork& work, double r);

} // namespace zov::kuz::construct

#pragma once
// Points derived from existing ones: the mid point of two points, the centre line of
// two lines, a straight line fitted through the selection, and the enclosing polygon
// around the visible points.

#include "kuz/construct/geometry_work.h"

#include <optional>

namespace zov::kuz::construct {

// How the height of a derived point is chosen (the main form's `help_int`): 0 the
// active height, 1 the first point's, 2 the second's, 3 their mean, 4 the lower, 5 the
// higher. An undefined height takes no part: the other one is used, or the result is
// undefined when both are.
double derivedHeight(int heightMode, double activeHeight, double z1, double z2);

// `midPoint`: a single point midway between a and b.
punkttype* midPoint(GeometryWork& work, const punkttype& a, const punkttype& b, int heightMode);

// `centreLine`: points midway between mutually nearest vertices of the two lines
// starting at first1 and first2, with the first line's digits. The number made.
int centreLine(GeometryWork& work, const punkttype* first1, const punkttype* first2,
               int heightMode);

// The straight line through points (`linearRegression`): an orthogonal fit, so that
// lines in every direction fit alike. Nothing when the points do not define a direction.
struct LineFit {
    PlanePoint centre;    // the mean of the points
    PlanePoint direction; // unit vector along the line
    double correlation = 0;
    std::vector<PlanePoint> fitted; // each point projected onto the line
};
std::optional<LineFit> linearRegression(const std::vector<PlanePoint>& points);

// `fitLineToSelected` ("&Linie tilpasning"): 3 to 50 selected points; " Accepter J/N ?"
// then " Flyt J/N ?" (move them, or add fitted copies with the same numbers).
bool fitLineToSelected(GeometryWork& work);
inline constexpr int maxFittedPoints = 50;

// `enclosingPolygon` ("Omfangs&polygon"): prompts " Max. afstand: " and " Min. vinkel: ".
bool enclosingPolygon(GeometryWork& work);
// The same with the dialog's values (distance, minimum angle in degrees).
bool enclosingPolygonWith(GeometryWork& work, double maxDistance, double minAngleDegrees);

} // namespace zov::kuz::construct

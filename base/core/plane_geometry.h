#pragma once
// Plane geometry of the graphic commands: distances and directions, intersections of lines
// and circles, perpendicular feet, polar and chainage/offset points, corner chords and
// fillets, inside tests, the project's angle units and the table-driven fast sine.
//
// Points are passed as separate reals in the program's own order (first, second coordinate).
// A direction is in radians measured from the first axis toward the second; a bearing is
// measured from the second axis toward the first (a step d along bearing b adds d sin b to
// the first and d cos b to the second coordinate). Degenerate input is reported by status
// outputs; outputs are left untouched whenever a status says failure.

#include <array>
#include <string_view>

namespace zov::base {

double minReal(double a, double b);
double maxReal(double a, double b);
int minInteger(int a, int b);
int maxInteger(int a, int b);

double distance2D(double x1, double y1, double x2, double y2);
double squaredDistance2D(double x1, double y1, double x2, double y2);

// 1 above 1e-10, -1 below -1e-10, else 0.
int signWithTolerance(double v);
// -1 for a negative value, else 1.
int signOf(double v);
// Sign of (a - p) x (b - p); 0 only for an exact zero.
int orientationSign(double px, double py, double ax, double ay, double bx, double by);
// signWithTolerance of the same cross product.
int sideOfLine(double px, double py, double ax, double ay, double bx, double by);

// Strictly inside the rectangle of the two corners (either order).
bool insideIntRect(int px, int py, int x1, int y1, int x2, int y2);
// Inside the box of the two corners widened by realTolerance.
bool insideBox(double px, double py, double x1, double y1, double x2, double y2);
// Inside the triangle or on its edges and corners.
bool insideTriangle(double px, double py, double ax, double ay, double bx, double by, double cx,
                    double cy);

// Direction of (du, dv) in (-pi/2, 3pi/2). When both components are within 1e-4 of zero,
// nullFlag is 1 and the result 0 (the program's test for two coincident points).
double directionAngle(int& nullFlag, double du, double dv);
// arctan(dv/du), plus pi for du < 0, signOf(dv) pi/2 for du exactly 0; no null test.
double directionOf(double du, double dv);

// x += distance sin(direction); y += distance cos(direction).
void polarOffset(double& x, double& y, double direction, double distance);
// The point at `distance` from (x0, y0) in the direction orientation + direction.
void polarPoint(double& x, double& y, double x0, double y0, double distance, double orientation,
                double direction);
// The point at `chainage` along a->b, moved |offset| to the left (positive offset, a quarter
// turn beyond the line's direction) or to the right; an undefined offset counts as 0.
void stationOffsetPoint(double& x, double& y, double ax, double ay, double bx, double by,
                        double chainage, double offset);

// Two lines: line 1 from point 1 to point 2, line 2 from point 3 to point 4.
struct LinePair {
    std::array<double, 4> first{};  // first coordinates of points 1-4
    std::array<double, 4> second{}; // second coordinates of points 1-4
};

// Intersection of the two infinite lines. status 0 found; 1 a line's points coincide;
// 2 parallel (directions within 1e-6 rad modulo pi).
void lineIntersection(const LinePair& lines, double& x, double& y, int& status);
// Foot of the perpendicular from p onto the infinite line a-b; nothing written when a and b
// coincide within 1e-4 in both coordinates. True when written.
bool perpendicularFoot(double ax, double ay, double bx, double by, double px, double py, double& x,
                       double& y);
// Circle through three points; collinear = 1 (nothing else written) when twice the triangle's
// area is at most 1e-4.
void circleThroughPoints(const std::array<double, 3>& first, const std::array<double, 3>& second,
                         double& cx, double& cy, double& radius, int& collinear);
// Intersections of the line p1-p2 with a circle. status 1 when p1 and p2 coincide, 2 when the
// line misses or touches the circle.
void lineCircleIntersection(double x1, double y1, double x2, double y2, double cx, double cy,
                            double radius, double& firstX, double& firstY, double& secondX,
                            double& secondY, int& status);

// The points p on line 1 and q on line 2 at the same distance from their intersection such
// that the chord p-q has `length`. The result does not depend on how the figure is rotated.
// status as lineIntersection.
void cornerChordPoints(const LinePair& lines, double length, double& px, double& py, double& qx,
                       double& qy, int& status);
// Centre of the circle of `radius` tangent to both lines and its tangent points on them.
// status as lineIntersection.
void cornerFillet(const LinePair& lines, double radius, double& cx, double& cy, double& t1x,
                  double& t1y, double& t2x, double& t2y, int& status);

// Angles in the unit named by `unit` ("400 GON", "360 GRAD", "RAD", "360 GMS"; any other
// text counts as gon). "360 GMS" values are packed sexagesimal degrees DDD.MMSSsss.
// angleToRadians adds 2 pi once to a negative result.
double angleToRadians(double value, std::string_view unit);
double radiansToAngle(double radians, std::string_view unit);
// The same in the project's unit (settings().angleUnitName).
double angleToRadians(double value);
double radiansToAngle(double radians);

// Sine from a 513-entry table, linear near the zero crossings (error up to about pi/1024).
double fastSine(double x);
double fastCosine(double x);
// Builds the table (done by the first fastSine call; building twice is harmless).
void buildSineTable();
// Width of the linear zone in bins (41).
int sineLinearZone();

} // namespace zov::base

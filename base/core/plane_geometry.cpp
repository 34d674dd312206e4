#include "base/core/plane_geometry.h"

#include "base/core/project_settings.h"
#include "base/core/text.h"

#include <cmath>
#include <cstdint>
#include <mutex>

namespace zov::base {

namespace {

constexpr double kPi = 3.14159265358979323846;

double cross(double px, double py, double ax, double ay, double bx, double by) {
    return (ax - px) * (by - py) - (ay - py) * (bx - px);
}

// Folds an angle into (-pi, pi].
double foldHalfTurn(double a) {
    a = std::fmod(a, 2 * kPi);
    if (a <= -kPi)
        a += 2 * kPi;
    else if (a > kPi)
        a -= 2 * kPi;
    return a;
}

// Bearing of the vector from (x1, y1) to (x2, y2).
double bearing(double x1, double y1, double x2, double y2) {
    int nullFlag = 0;
    return directionAngle(nullFlag, y2 - y1, x2 - x1);
}

} // namespace

double minReal(double a, double b) {
    return a < b ? a : b;
}
double maxReal(double a, double b) {
    return a > b ? a : b;
}
int minInteger(int a, int b) {
    return a < b ? a : b;
}
int maxInteger(int a, int b) {
    return a > b ? a : b;
}

double distance2D(double x1, double y1, double x2, double y2) {
    return std::sqrt(squaredDistance2D(x1, y1, x2, y2));
}

double squaredDistance2D(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return dx * dx + dy * dy;
}

int signWithTolerance(double v) {
    if (v > 1e-10)
        return 1;
    if (v < -1e-10)
        return -1;
    return 0;
}

int signOf(double v) {
    return v < 0 ? -1 : 1;
}

int orientationSign(double px, double py, double ax, double ay, double bx, double by) {
    const double c = cross(px, py, ax, ay, bx, by);
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

int sideOfLine(double px, double py, double ax, double ay, double bx, double by) {
    return signWithTolerance(cross(px, py, ax, ay, bx, by));
}

bool insideIntRect(int px, int py, int x1, int y1, int x2, int y2) {
    const bool inX = (px > x1 && px < x2) || (px > x2 && px < x1);
    const bool inY = (py > y1 && py < y2) || (py > y2 && py < y1);
    return inX && inY;
}

bool insideBox(double px, double py, double x1, double y1, double x2, double y2) {
    return px >= minReal(x1, x2) - realTolerance && px <= maxReal(x1, x2) + realTolerance &&
           py >= minReal(y1, y2) - realTolerance && py <= maxReal(y1, y2) + realTolerance;
}

bool insideTriangle(double px, double py, double ax, double ay, double bx, double by, double cx,
                    double cy) {
    const int s1 = orientationSign(px, py, bx, by, cx, cy);
    const int s2 = orientationSign(px, py, ax, ay, bx, by);
    const int s3 = orientationSign(px, py, cx, cy, ax, ay);
    const bool hasPositive = s1 > 0 || s2 > 0 || s3 > 0;
    const bool hasNegative = s1 < 0 || s2 < 0 || s3 < 0;
    return !(hasPositive && hasNegative);
}

double directionAngle(int& nullFlag, double du, double dv) {
    nullFlag = 0;
    if (std::fabs(du) <= 1e-4 && std::fabs(dv) <= 1e-4) {
        nullFlag = 1;
        return 0.0;
    }
    // Only an exact zero takes the axis direction: snapping every vector within 0.1 mm of
    // the second axis to it turned short base lines by up to a milliradian.
    if (du == 0)
        return dv > 0 ? kPi / 2 : 3 * kPi / 2;
    double a = std::atan(dv / du);
    if (du < 0)
        a += kPi;
    return a;
}

double directionOf(double du, double dv) {
    if (du > 0)
        return std::atan(dv / du);
    if (du < 0)
        return std::atan(dv / du) + kPi;
    return signOf(dv) * kPi / 2;
}

void polarOffset(double& x, double& y, double direction, double distance) {
    x += distance * std::sin(direction);
    y += distance * std::cos(direction);
}

void polarPoint(double& x, double& y, double x0, double y0, double distance, double orientation,
                double direction) {
    x = x0 + distance * std::cos(orientation + direction);
    y = y0 + distance * std::sin(orientation + direction);
}

void stationOffsetPoint(double& x, double& y, double ax, double ay, double bx, double by,
                        double chainage, double offset) {
    int nullFlag = 0;
    const double h = directionAngle(nullFlag, bx - ax, by - ay);
    if (isUndefinedReal(offset))
        offset = 0.0;
    const double m = offset > 0 ? h + kPi / 2 : h - kPi / 2;
    x = ax + chainage * std::cos(h) + std::fabs(offset) * std::cos(m);
    y = ay + chainage * std::sin(h) + std::fabs(offset) * std::sin(m);
}

void lineIntersection(const LinePair& l, double& x, double& y, int& status) {
    int null1 = 0;
    int null2 = 0;
    const double d1 = directionAngle(null1, l.first[1] - l.first[0], l.second[1] - l.second[0]);
    const double d2 = directionAngle(null2, l.first[3] - l.first[2], l.second[3] - l.second[2]);
    if (null1 || null2) {
        status = 1;
        return;
    }
    // Directions are defined modulo pi for a line; fold the whole difference, not only
    // once, so that lines straddling the -pi/2 / 3pi/2 seam are still seen as parallel.
    double diff = std::fmod(std::fabs(d1 - d2), kPi);
    if (diff > kPi / 2)
        diff = kPi - diff;
    if (diff <= 1e-6) {
        status = 2;
        return;
    }
    const double u1 = l.first[1] - l.first[0];
    const double v1 = l.second[1] - l.second[0];
    const double u2 = l.first[3] - l.first[2];
    const double v2 = l.second[3] - l.second[2];
    const double det = u1 * v2 - v1 * u2;
    if (det == 0.0) {
        status = 2;
        return;
    }
    const double t = ((l.first[2] - l.first[0]) * v2 - (l.second[2] - l.second[0]) * u2) / det;
    x = l.first[0] + t * u1;
    y = l.second[0] + t * v1;
    status = 0;
}

bool perpendicularFoot(double ax, double ay, double bx, double by, double px, double py, double& x,
                       double& y) {
    const double du = bx - ax;
    const double dv = by - ay;
    if (std::fabs(du) <= 1e-4 && std::fabs(dv) <= 1e-4)
        return false;
    const double t = ((px - ax) * du + (py - ay) * dv) / (du * du + dv * dv);
    x = ax + t * du;
    y = ay + t * dv;
    return true;
}

void circleThroughPoints(const std::array<double, 3>& f, const std::array<double, 3>& s, double& cx,
                         double& cy, double& radius, int& collinear) {
    const double twiceArea = 2 * ((f[1] - f[0]) * (s[2] - s[1]) - (s[1] - s[0]) * (f[2] - f[1]));
    if (std::fabs(twiceArea) <= 1e-4) {
        collinear = 1;
        return;
    }
    collinear = 0;
    // Worked relative to the first point: squares of national-grid coordinates (about
    // 4e13) leave too few digits for a circle of a metre.
    const double bx = f[1] - f[0], by = s[1] - s[0];
    const double qx = f[2] - f[0], qy = s[2] - s[0];
    const double b2 = bx * bx + by * by;
    const double q2 = qx * qx + qy * qy;
    const double d = 2 * (bx * qy - by * qx);
    cx = f[0] + (qy * b2 - by * q2) / d;
    cy = s[0] + (bx * q2 - qx * b2) / d;
    radius = std::hypot(cx - f[0], cy - s[0]);
}

void lineCircleIntersection(double x1, double y1, double x2, double y2, double cx, double cy,
                            double radius, double& firstX, double& firstY, double& secondX,
                            double& secondY, int& status) {
    int nullFlag = 0;
    directionAngle(nullFlag, x2 - x1, y2 - y1);
    if (nullFlag) {
        status = 1;
        return;
    }
    const double length = distance2D(x1, y1, x2, y2);
    const double ux = (x2 - x1) / length;
    const double uy = (y2 - y1) / length;
    const double t = (cx - x1) * ux + (cy - y1) * uy;
    const double d = std::fabs((cx - x1) * uy - (cy - y1) * ux);
    if (std::fabs(radius) <= d) {
        status = 2;
        return;
    }
    const double s = std::sqrt(radius * radius - d * d);
    firstX = x1 + (t + s) * ux;
    firstY = y1 + (t + s) * uy;
    secondX = x1 + (t - s) * ux;
    secondY = y1 + (t - s) * uy;
    status = 0;
}

void cornerChordPoints(const LinePair& l, double length, double& px, double& py, double& qx,
                       double& qy, int& status) {
    double sx = 0;
    double sy = 0;
    lineIntersection(l, sx, sy, status);
    if (status != 0)
        return;
    const double b1 = bearing(l.first[0], l.second[0], l.first[1], l.second[1]);
    const double b2 = bearing(l.first[2], l.second[2], l.first[3], l.second[3]);
    // The half angle between the lines, from the turn folded into (-pi, pi]: the bearings
    // themselves lie in (-pi/2, 3pi/2), and their raw difference would flip the chord to the
    // other side of the corner for some rotations of the same figure.
    const double half = foldHalfTurn(b2 - b1) / 2;
    const double dist = (length / 2) / std::sin(half);
    px = sx;
    py = sy;
    polarOffset(px, py, b1, dist);
    qx = sx;
    qy = sy;
    polarOffset(qx, qy, b2, dist);
}

void cornerFillet(const LinePair& l, double radius, double& cx, double& cy, double& t1x,
                  double& t1y, double& t2x, double& t2y, int& status) {
    const double length1 = distance2D(l.first[0], l.second[0], l.first[1], l.second[1]);
    const double length2 = distance2D(l.first[2], l.second[2], l.first[3], l.second[3]);
    LinePair shifted;
    stationOffsetPoint(shifted.first[0], shifted.second[0], l.first[0], l.second[0], l.first[1],
                       l.second[1], 0.0, radius);
    stationOffsetPoint(shifted.first[1], shifted.second[1], l.first[0], l.second[0], l.first[1],
                       l.second[1], length1, radius);
    stationOffsetPoint(shifted.first[2], shifted.second[2], l.first[2], l.second[2], l.first[3],
                       l.second[3], 0.0, -radius);
    stationOffsetPoint(shifted.first[3], shifted.second[3], l.first[2], l.second[2], l.first[3],
                       l.second[3], length2, -radius);
    double x = 0;
    double y = 0;
    lineIntersection(shifted, x, y, status);
    if (status != 0)
        return;
    cx = x;
    cy = y;
    perpendicularFoot(l.first[0], l.second[0], l.first[1], l.second[1], x, y, t1x, t1y);
    perpendicularFoot(l.first[2], l.second[2], l.first[3], l.second[3], x, y, t2x, t2y);
}

namespace {

enum class AngleUnit { Gon, Degrees, Radians, PackedDegrees };

AngleUnit unitOf(std::string_view unit) {
    if (unit.find("360 GMS") != std::string_view::npos)
        return AngleUnit::PackedDegrees;
    // "360 GRAD" contains the word RAD too: it is degrees.
    if (unit.find("360 GRAD") != std::string_view::npos)
        return AngleUnit::Degrees;
    if (unit.find("RAD") != std::string_view::npos)
        return AngleUnit::Radians;
    return AngleUnit::Gon;
}

double halfTurnOf(AngleUnit unit) {
    switch (unit) {
    case AngleUnit::Degrees:
        return 180.0;
    case AngleUnit::Radians:
        return kPi;
    default:
        return 200.0;
    }
}

} // namespace

double angleToRadians(double value, std::string_view unitName) {
    const AngleUnit unit = unitOf(unitName);
    double r = 0;
    if (unit == AngleUnit::PackedDegrees) {
        const double a = std::fabs(value);
        const double d = std::trunc(a + 1e-10);
        const double m = std::trunc((a - d + 1e-10) * 100);
        const double s = (a * 100 - std::trunc(a * 100 + 1e-10)) * 100;
        r = (d + (m * 60 + s) / 3600) * kPi / 180;
        if (value < 0)
            r = -r;
    } else {
        r = value * kPi / halfTurnOf(unit);
    }
    if (r < 0)
        r += 2 * kPi;
    return r;
}

double radiansToAngle(double radians, std::string_view unitName) {
    const AngleUnit unit = unitOf(unitName);
    if (unit == AngleUnit::PackedDegrees) {
        const double g = radians * 180 / kPi;
        const double d = std::trunc(g + 1e-13);
        const double t = (g - d) * 3600;
        const double m = std::trunc(std::trunc(t + 1e-13) / 60);
        return d + (m * 100 + (t - m * 60)) * 1e-4;
    }
    return radians * halfTurnOf(unit) / kPi;
}

double angleToRadians(double value) {
    return angleToRadians(value, settings().angleUnitName);
}
double radiansToAngle(double radians) {
    return radiansToAngle(radians, settings().angleUnitName);
}

namespace {

struct SineTable {
    std::array<double, 513> values{};
    int linearZone = 0;
};

const SineTable& sineTable() {
    static const SineTable table = [] {
        SineTable t;
        for (int i = 0; i <= 512; ++i)
            t.values[i] = std::sin((i + 0.5) * kPi / 512);
        int bins = 0;
        while (bins < 512) {
            const double c = (bins + 0.5) * kPi / 512;
            if (!(std::fabs(c - std::sin(c)) < kPi / 1024))
                break;
            ++bins;
        }
        t.linearZone = bins - 2;
        return t;
    }();
    return table;
}

} // namespace

void buildSineTable() {
    (void)sineTable();
}

int sineLinearZone() {
    return sineTable().linearZone;
}

double fastSine(double x) {
    if (!std::isfinite(x))
        return std::nan("");
    const SineTable& table = sineTable();
    double a = std::fabs(x);
    // Whole turns do not change the value; dropping them keeps the bin count in range.
    if (a > 1e9)
        a = std::fmod(a, 2 * kPi);
    const auto n = static_cast<std::int64_t>(a * 512 / kPi);
    const int k = static_cast<int>(n % 512);
    const bool evenHalfTurn = (n / 512) % 2 == 0;
    const double sign = (x >= 0) == evenHalfTurn ? 1.0 : -1.0;
    const int z = table.linearZone;
    if (k > z && k < 512 - z)
        return sign * table.values[k];
    const double q = a / kPi;
    double w = std::fabs((q - std::trunc(q)) * kPi);
    if (w > kPi / 2)
        w = std::fabs(kPi - w);
    return sign * w;
}

double fastCosine(double x) {
    return fastSine(x + kPi / 2);
}

} // namespace zov::base

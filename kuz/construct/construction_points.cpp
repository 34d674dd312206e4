/*
 * Computes intersections, angles and corner cuts of two lines given by four points, and writes the
 * results into the model. The calculating functions leave the model alone, and those returning an
 * optional leave it empty for unusable input. shiftedLineIntersection supplies what
 * extendToIntersection applies; cornerArc and cornerChord supply storeCornerCut, and an arc can
 * also go to modifyCornerObject. Directions are radians from the x axis towards the y axis.
 */
#include "kuz/construct/construction_points.h"

#include "base/core/plane_geometry.h"
#include "kuz/construct/construct_helpers.h"
#include "kuz/model/point_numbering.h"
#include "platform/cp1252.h"

#include <cmath>
#include <numbers>

namespace zov::kuz::construct {

using namespace zov::platform::literals;

namespace {
using helpers::finite;
using helpers::normalised;
using std::numbers::pi;

bool finite(PlanePoint p) {
    return finite(p.x) && finite(p.y);
}

double directionOrZero(PlanePoint a, PlanePoint b, bool& null) {
    int flag = 0;
    const double t = base::directionAngle(flag, b.x - a.x, b.y - a.y);
    null = flag != 0;
    return t;
}

base::LinePair pairOf(PlanePoint a, PlanePoint b, PlanePoint c, PlanePoint d) {
    base::LinePair l;
    l.first = {a.x, b.x, c.x, d.x};
    l.second = {a.y, b.y, c.y, d.y};
    return l;
}

// Cuts the whole lines through a-b and c-d, so the point may lie outside both segments. Missing
// coordinates are stopped before they enter the calculation.
std::optional<PlanePoint> intersect(PlanePoint a, PlanePoint b, PlanePoint c, PlanePoint d) {
    if (!finite(a) || !finite(b) || !finite(c) || !finite(d))
        return std::nullopt;
    double x = 0, y = 0;
    int status = 0;
    base::lineIntersection(pairOf(a, b, c, d), x, y, status);
    if (status != 0 || !std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    return PlanePoint{x, y};
}

PlanePoint plane(const PlanePoint3& p) {
    return {p.x, p.y};
}
} // namespace

// Moves both points at a right angle to a-b, towards its direction plus pi/2; a negative distance
// goes the other way. (0,0)-(10,0) with distance 2 becomes (0,2)-(10,2).
std::array<PlanePoint, 2> parallelLine(PlanePoint a, PlanePoint b, double distance) {
    bool null = false;
    const double t = directionOrZero(a, b, null) + pi / 2;
    const double dx = distance * std::cos(t), dy = distance * std::sin(t);
    return {PlanePoint{a.x + dx, a.y + dy}, PlanePoint{b.x + dx, b.y + dy}};
}

// Heights play no part. Line (0,0)-(10,0) shifted by 2 becomes y = 2, line (5,-5)-(5,5) shifted by
// 1 becomes x = 4, and the cut is (4,2).
std::optional<LineIntersection> shiftedLineIntersection(const FourPoints& p, double p1, double p2) {
    if (!finite(p1) || !finite(p2))
        return std::nullopt;
    const auto l1 = parallelLine(plane(p[0]), plane(p[1]), p1);
    const auto l2 = parallelLine(plane(p[2]), plane(p[3]), p2);
    const auto x = intersect(l1[0], l1[1], l2[0], l2[1]);
    if (!x)
        return std::nullopt;
    return LineIntersection{*x, {l1[0], l1[1], l2[0], l2[1]}};
}

int extendToIntersection(GeometryWork& work, const LineIntersection& cut,
                         const std::array<punkttype*, 4>& vertices, bool bothLines,
                         bool keepShorter1, bool keepShorter2) {
    int moved = 0;
    auto extend = [&](int line, bool keepShorter) {
        punkttype* a = vertices[2 * line];
        punkttype* b = vertices[2 * line + 1];
        if (!a || !b)
            return;
        // Distances are measured on the shifted lines, because the cut lies on those and not
        // necessarily on the stored ones.
        const PlanePoint s = cut.movedLines[2 * line], e = cut.movedLines[2 * line + 1];
        double d1 = std::hypot(cut.x.x - s.x, cut.x.y - s.y);
        double d2 = std::hypot(cut.x.x - e.x, cut.x.y - e.y);
        const double d12 = std::hypot(e.x - s.x, e.y - s.y);
        // Normally the end nearer the cut moves. When the cut lies inside the line, the swap makes
        // the farther end move instead, leaving the shorter piece. On a line from 0 to 10 cut at
        // 7, d1 = 7 and d2 = 3 leave 0-7, but 7-10 with keepShorter. A cut at 14 lengthens the
        // line to 0-14 either way.
        if (keepShorter && d12 > d1 && d12 > d2)
            std::swap(d1, d2);
        punkttype* target = d1 >= d2 ? b : a;
        target->xp = cut.x.x;
        target->yp = cut.x.y;
        ++moved;
    };
    extend(0, keepShorter1);
    if (bothLines)
        extend(1, keepShorter2);
    if (moved) {
        work.model.dataChanged = true;
        work.model.pointsEdited();
    }
    writeResultLine(work, "Efter skæring: "_cp);
    static constexpr std::array<std::string_view, 4> labels{
        "1. linie 1. pkt.: ", "1. linie 2. pkt.: ", "2. linie 1. pkt.: ", "2. linie 2. pkt.: "};
    for (int i = 0; i < 4; ++i)
        if (const punkttype* v = vertices[i])
            writeResultPoint(work, labels[i], v->pktnr.view(), v->xp, v->yp, v->zp);
    return moved;
}

std::optional<LineAngles> anglesBetweenLines(const FourPoints& p) {
    bool null1 = false, null2 = false;
    for (const auto& q : p)
        if (!finite(plane(q)))
            return std::nullopt;
    const double t1 = directionOrZero(plane(p[0]), plane(p[1]), null1);
    const double t2 = directionOrZero(plane(p[2]), plane(p[3]), null2);
    if (null1 || null2)
        return std::nullopt;
    double d = t2 - t1;
    if (d < 0)
        d += 2 * pi;
    if (d > pi)
        d = 2 * pi - d;
    LineAngles out;
    out.horizontal = base::radiansToAngle(pi - d);
    auto slope = [](const PlanePoint3& a, const PlanePoint3& b) -> std::optional<double> {
        if (!finite(a.z) || !finite(b.z))
            return std::nullopt;
        const double len = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) +
                                     (b.z - a.z) * (b.z - a.z));
        if (len < 1e-9)
            return std::nullopt;
        // The clamp keeps rounding from pushing the ratio past 1, where asin gives NaN.
        return std::asin(std::clamp((b.z - a.z) / len, -1.0, 1.0));
    };
    const auto a1 = slope(p[0], p[1]);
    const auto a2 = slope(p[2], p[3]);
    if (a1 && a2) {
        double v = *a2 - *a1;
        // The sign is taken off and put back, so radiansToAngle gets no negative value.
        out.vertical = v < 0 ? -base::radiansToAngle(-v) : base::radiansToAngle(v);
    }
    return out;
}

// The first point of each line is the station, and the angle is added to the direction towards the
// second. Outside the "NE" order, stations (0,0) and (10,0) both sighting along +x, with angles
// equal to pi/4 and 3 pi/4, give (5,5). The 100 only fixes a second point on each ray; a cut
// behind a station is accepted too.
std::optional<PlanePoint> forwardIntersection(const FourPoints& p, double a1, double a2,
                                              std::string_view axisOrder) {
    if (!finite(a1) || !finite(a2))
        return std::nullopt;
    bool null1 = false, null2 = false;
    double t1 = directionOrZero(plane(p[0]), plane(p[1]), null1);
    double t2 = directionOrZero(plane(p[2]), plane(p[3]), null2);
    if (null1 || null2)
        return std::nullopt;
    if (axisOrder == "NE") {
        t1 -= pi / 2;
        t2 -= pi / 2;
    }
    t1 = normalised(t1);
    t2 = normalised(t2);
    const double r1 = t1 + base::angleToRadians(a1);
    const double r2 = t2 + base::angleToRadians(a2);
    const PlanePoint s1 = plane(p[0]), s2 = plane(p[2]);
    return intersect(s1, {s1.x + 100 * std::cos(r1), s1.y + 100 * std::sin(r1)}, s2,
                     {s2.x + 100 * std::cos(r2), s2.y + 100 * std::sin(r2)});
}

namespace {
// The lines oriented from their far ends towards the corner, and exchanged where needed
// so that the corner's inside lies left of line 1 and right of line 2 (the side on which
// cornerFillet puts the centre).
std::optional<std::pair<base::LinePair, PlanePoint>> orientedCorner(const FourPoints& p) {
    std::array<PlanePoint, 4> q{plane(p[0]), plane(p[1]), plane(p[2]), plane(p[3])};
    const auto c = intersect(q[0], q[1], q[2], q[3]);
    if (!c)
        return std::nullopt;
    auto away = [&](PlanePoint& a, PlanePoint& b) {
        if (std::hypot(a.x - c->x, a.y - c->y) < std::hypot(b.x - c->x, b.y - c->y))
            std::swap(a, b);
    };
    away(q[0], q[1]);
    away(q[2], q[3]);
    bool n1 = false, n2 = false;
    const double t1 = normalised(directionOrZero(q[0], q[1], n1));
    const double t2 = normalised(directionOrZero(q[2], q[3], n2));
    double turn = t2 - t1;
    if (turn < 0)
        turn += 2 * pi;
    if (turn < pi) {
        std::swap(q[0], q[2]);
        std::swap(q[1], q[3]);
    }
    return std::make_pair(pairOf(q[0], q[1], q[2], q[3]), *c);
}
} // namespace

std::optional<CornerCut> cornerArc(const FourPoints& p, double radius) {
    if (!finite(radius) || radius <= 0)
        return std::nullopt;
    const auto oc = orientedCorner(p);
    if (!oc)
        return std::nullopt;
    double mx = 0, my = 0, t1x = 0, t1y = 0, t2x = 0, t2y = 0;
    int status = 0;
    base::cornerFillet(oc->first, radius, mx, my, t1x, t1y, t2x, t2y, status);
    if (status != 0 || !std::isfinite(mx) || !std::isfinite(my))
        return std::nullopt;
    bool null = false;
    const double u = directionOrZero({mx, my}, {t2x, t2y}, null);
    const double v = directionOrZero({mx, my}, {t1x, t1y}, null);
    double z = v - u;
    if (z < 0)
        z += 2 * pi;
    // Folding loses the side of the arc, so u + z/2 and u - z/2 are both tried and the point
    // nearer the corner wins. With corner (0,0), centre (2,2), T2 (2,0) and T1 (0,2), z becomes
    // pi/2 and the candidates are about (3.41,0.59) and (0.59,0.59); the second is taken.
    if (z >= pi)
        z = 2 * pi - z;
    // The middle of the arc lies towards the corner, between the two tangent points.
    PlanePoint a{mx + radius * std::cos(u + z / 2), my + radius * std::sin(u + z / 2)};
    const PlanePoint b{mx + radius * std::cos(u - z / 2), my + radius * std::sin(u - z / 2)};
    const PlanePoint c = oc->second;
    if (std::hypot(b.x - c.x, b.y - c.y) < std::hypot(a.x - c.x, a.y - c.y))
        a = b;
    return CornerCut{c, {t2x, t2y}, a, {t1x, t1y}};
}

std::optional<CornerCut> cornerChord(const FourPoints& p, double length) {
    if (!finite(length) || length <= 0)
        return std::nullopt;
    const auto oc = orientedCorner(p);
    if (!oc)
        return std::nullopt;
    double px = 0, py = 0, qx = 0, qy = 0;
    int status = 0;
    base::cornerChordPoints(oc->first, length, px, py, qx, qy, status);
    if (status != 0 || !std::isfinite(px) || !std::isfinite(qx))
        return std::nullopt;
    // The middle is left empty, so store this result with `arc` false; modifyCornerObject would
    // read the middle as a point.
    return CornerCut{oc->second, {px, py}, {}, {qx, qy}};
}

int storeCornerCut(GeometryWork& work, const CornerCut& cut, bool arc) {
    if (arc) {
        insertNewPointAt(work, '3', false, cut.first.x, cut.first.y);
        insertNewPointAt(work, '3', false, cut.middle.x, cut.middle.y);
        insertNewPointAt(work, '9', false, cut.last.x, cut.last.y);
        return 3;
    }
    insertNewPointAt(work, '1', false, cut.first.x, cut.first.y);
    insertNewPointAt(work, '9', false, cut.last.x, cut.last.y);
    return 2;
}

int modifyCornerObject(GeometryWork& work, const CornerCut& cut,
                       const std::array<punkttype*, 4>& pickedVertices) {
    // The corner is found by pointer, not position: both picked lines must share the same vertex,
    // otherwise nothing changes.
    punkttype* corner = nullptr;
    for (punkttype* v : {pickedVertices[0], pickedVertices[1]})
        if (v && !corner && (v == pickedVertices[2] || v == pickedVertices[3]))
            corner = v;
    if (!corner)
        return 0;
    Model& m = work.model;
    // The corner moves onto the tangent point nearer the vertex before it (T2 when
    // equally near); the arc runs on from there.
    PlanePoint onto = cut.first, other = cut.last;
    // With the previous vertex at (0,10), first (2,0) and last (0,2), the distances are about 10.2
    // and 8, so the corner goes to (0,2) and the object does not double back.
    if (const punkttype* before = corner->prev) {
        const double d2 = std::hypot(cut.first.x - before->xp, cut.first.y - before->yp);
        const double d1 = std::hypot(cut.last.x - before->xp, cut.last.y - before->yp);
        if (d1 < d2)
            std::swap(onto, other);
    }
    corner->xp = onto.x;
    corner->yp = onto.y;
    setPointGeometry(m.codes(), *corner, 3);
    punkttype* at = corner;
    int made = 0;
    for (const PlanePoint& q : {cut.middle, other}) {
        // The new* fields describe the point to insert, so they are set before each insertPoint.
        // Registering the number at once keeps the second point from getting it again.
        const std::string number = work.numbers.firstFree(nextPointNumber(m, at->pktnr.view()));
        m.newPointNr = number;
        m.newPointCode = corner->pkode;
        m.newPointOrigin = corner->oprind;
        m.newXp = q.x;
        m.newYp = q.y;
        m.newZp = corner->zp;
        m.insertPoint(at);
        work.numbers.add(number);
        m.dataExtents.extend(q.x, q.y, corner->zp);
        ++made;
    }
    setPointGeometry(m.codes(), *at, 1);
    m.dataChanged = true;
    m.blocksStale = true;
    m.pointsEdited();
    return made;
}

} // namespace zov::kuz::construct

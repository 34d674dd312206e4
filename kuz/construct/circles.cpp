#include "kuz/construct/circles.h"

#include "base/core/plane_geometry.h"
#include "kuz/model/point_numbering.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <cmath>
#include <numbers>

namespace zov::kuz::construct {

using namespace zov::platform::literals;
using std::numbers::pi;

namespace {

// Two picks closer than this are one point.
constexpr double coincident = 1e-4;

std::optional<std::pair<PlanePoint, double>> circleThrough(const std::array<PlanePoint, 3>& p) {
    double cx = 0, cy = 0, r = 0;
    int collinear = 0;
    base::circleThroughPoints({p[0].x, p[1].x, p[2].x}, {p[0].y, p[1].y, p[2].y}, cx, cy, r,
                              collinear);
    if (collinear != 0)
        return std::nullopt;
    return std::make_pair(PlanePoint{cx, cy}, r);
}

void listCircle(GeometryWork& work, const std::string& prefix, const CircleGeometry& c) {
    static const char* const nth[3] = {"1. pkt.: ", "2. pkt.: ", "3. pkt.: "};
    for (int i = 0; i < 3; ++i) {
        const punkttype* v = c.vertices[static_cast<std::size_t>(i)];
        writeResultPoint(work, prefix + nth[i], v->pktnr.view(), v->xp, v->yp, undefinedReal);
    }
}

// w(phi) = (sin phi, cos phi): a step along a bearing.
PlanePoint along(PlanePoint c, double r, double bearing) {
    return {c.x + r * std::sin(bearing), c.y + r * std::cos(bearing)};
}

punkttype* newSinglePoint(GeometryWork& work, std::string_view label, PlanePoint p) {
    writeResultLine(work, label);
    return insertNewPointAt(work, '0', false, p.x, p.y);
}

} // namespace

std::optional<CircleGeometry> circleOfObject(const Model&, const punkttype* first) {
    CircleGeometry g;
    const punkttype* p = first;
    for (std::size_t i = 0; i < 3; ++i) {
        while (p && p->slettet != 0)
            p = p->next;
        if (!p)
            return std::nullopt;
        g.vertices[i] = p;
        p = p->next;
    }
    const auto c = circleThrough({PlanePoint{g.vertices[0]->xp, g.vertices[0]->yp},
                                  PlanePoint{g.vertices[1]->xp, g.vertices[1]->yp},
                                  PlanePoint{g.vertices[2]->xp, g.vertices[2]->yp}});
    if (!c)
        return std::nullopt;
    g.centre = c->first;
    g.radius = c->second;
    return g;
}

bool circleCentreFrom3Points(GeometryWork& work) {
    const auto c = circleThrough(work.circlePoints);
    if (!c) {
        // Three points on one line have no circle; nothing is made.
        platform::ui().showError("Punkterne ligger på en ret linie !"_cp);
        return false;
    }
    work.circleCentre = c->first;
    work.circleRadius = c->second;
    static const char* const nth[3] = {"1. pkt.: ", "2. pkt.: ", "3. pkt.: "};
    for (std::size_t i = 0; i < 3; ++i)
        writeResultPoint(work, nth[i], work.pickedNumbers[i], work.circlePoints[i].x,
                         work.circlePoints[i].y, undefinedReal);
    writeResultLine(work, "Radius: " + resultNumber(c->second));
    insertNewPointAt(work, '0', false, c->first.x, c->first.y);
    return true;
}

bool circleFromCentreAndPoint(GeometryWork& work) {
    const PlanePoint centre{work.pickedPoint1.x, work.pickedPoint1.y};
    const double r = std::hypot(work.pickedPoint2.x - centre.x, work.pickedPoint2.y - centre.y);
    if (r < coincident) {
        platform::ui().showError("Radius skal være større end 0 !"_cp);
        return false;
    }
    if (!platform::ui().accept(" Radius = " + resultNumber(r) + " m\n Opret ny cirkel J/N ?"))
        return false;
    writeResultLine(work, "Radius: " + resultNumber(r));
    const PlanePoint v[3] = {
        {centre.x + r, centre.y}, {centre.x, centre.y + r}, {centre.x - r, centre.y}};
    const char digits[3] = {'3', '3', '8'};
    static const char* const labels[3] = {
        "Cirkel 1. pkt.: ", "Cirkel 2. pkt.: ", "Cirkel 3. pkt.: "};
    for (int i = 0; i < 3; ++i) {
        const std::string number =
            i == 0 ? numberAfterLastPoint(work)
                   : work.numbers.firstFree(nextPointNumber(work.model, work.lastNewNumber));
        work.lastNewNumber = number;
        appendPoint(work, number, activeCodeWith(work, digits[i]), v[i].x, v[i].y,
                    work.activeHeight);
        writeResultPoint(work, labels[i], number, v[i].x, v[i].y, work.activeHeight);
    }
    return true;
}

bool arcFromTwoPointsAndRadius(GeometryWork& work) {
    const auto radius = platform::ui().promptReal("", " Radius: ", 1.0);
    if (!radius)
        return false;
    return arcFromTwoPointsWithRadius(work, *radius);
}

bool arcFromTwoPointsWithRadius(GeometryWork& work, double radius) {
    platform::UiPort& ui = platform::ui();
    const PlanePoint p1{work.pickedPoint1.x, work.pickedPoint1.y}, p2 = work.pickedPoint2;
    const double R = std::fabs(radius);
    const double e = std::hypot(p2.x - p1.x, p2.y - p1.y) / 2;
    if (e < coincident / 2) {
        ui.showError("Punkterne er sammenfaldende !");
        return false;
    }
    if (e > R) {
        ui.showError("Fejl: radius for lille !");
        return false;
    }
    double alpha = std::acos(std::min(1.0, e / R));
    if (radius < 0)
        alpha = -alpha;
    const double theta = std::atan2(p2.y - p1.y, p2.x - p1.x);
    const PlanePoint c{p1.x + R * std::cos(theta + alpha), p1.y + R * std::sin(theta + alpha)};
    const double a1 = std::atan2(p1.y - c.y, p1.x - c.x);
    const double a2 = std::atan2(p2.y - c.y, p2.x - c.x);
    double sweep = a2 - a1;
    if (sweep < 0)
        sweep += 2 * pi;
    if (sweep >= pi)
        sweep = 2 * pi - sweep;
    const double s = radius > 0 ? a1 : a2;
    const PlanePoint m{c.x + R * std::cos(s + sweep / 2), c.y + R * std::sin(s + sweep / 2)};
    work.reuseNumber = work.pickedNumbers[0];
    insertNewPointAt(work, '3', !work.pickedNumbers[0].empty(), p1.x, p1.y);
    insertNewPointAt(work, '3', false, m.x, m.y);
    work.reuseNumber = work.pickedNumbers[1];
    insertNewPointAt(work, '9', !work.pickedNumbers[1].empty(), p2.x, p2.y);
    work.reuseNumber.clear();
    writeResultLine(work, "Radius: " + resultNumber(radius));
    return true;
}

namespace {
bool twoCircles(GeometryWork& work, const punkttype* circle1, const punkttype* circle2,
                CircleGeometry& c1, CircleGeometry& c2) {
    const auto g1 = circleOfObject(work.model, circle1);
    const auto g2 = circleOfObject(work.model, circle2);
    if (!g1 || !g2) {
        platform::ui().showError("Der er ikke udpeget en cirkel !");
        return false;
    }
    c1 = *g1;
    c2 = *g2;
    work.pickedPoint1 = {c1.centre.x, c1.centre.y, undefinedReal};
    work.pickedPoint2 = c2.centre;
    listCircle(work, "1. Cirkel, ", c1);
    listCircle(work, "2. Cirkel, ", c2);
    return true;
}
} // namespace

bool circleCircleIntersection(GeometryWork& work, const punkttype* circle1,
                              const punkttype* circle2) {
    CircleGeometry c1, c2;
    if (!twoCircles(work, circle1, circle2, c1, c2))
        return false;
    const double r1 = c1.radius, r2 = c2.radius;
    const double d = std::hypot(c2.centre.x - c1.centre.x, c2.centre.y - c1.centre.y);
    if (d <= std::fabs(r1 - r2) || d >= r1 + r2) {
        platform::ui().showError("Ingen skæring !"_cp);
        return false;
    }
    const double a = (r1 * r1 - r2 * r2) / (2 * d) + d / 2;
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    const double th = std::atan2(c2.centre.y - c1.centre.y, c2.centre.x - c1.centre.x);
    const PlanePoint base{c1.centre.x + a * std::cos(th), c1.centre.y + a * std::sin(th)};
    newSinglePoint(work, "1. skæringspunkt:"_cp,
                   {base.x - h * std::sin(th), base.y + h * std::cos(th)});
    newSinglePoint(work, "2. skæringspunkt:"_cp,
                   {base.x + h * std::sin(th), base.y - h * std::cos(th)});
    return true;
}

bool circleTangents(GeometryWork& work, const punkttype* circle1, const punkttype* circle2) {
    CircleGeometry g1, g2;
    if (!twoCircles(work, circle1, circle2, g1, g2))
        return false;
    const PlanePoint c1 = g1.centre, c2 = g2.centre;
    const double r1 = g1.radius, r2 = g2.radius;
    const double d = std::hypot(c2.x - c1.x, c2.y - c1.y);
    const int s3 =
        base::sideOfLine(work.pickedPoint3.x, work.pickedPoint3.y, c1.x, c1.y, c2.x, c2.y);
    const int s4 =
        base::sideOfLine(work.pickedPoint4.x, work.pickedPoint4.y, c1.x, c1.y, c2.x, c2.y);
    const bool cross = s3 != s4;
    // Circles inside one another have no tangent at all, and overlapping or touching
    // circles have no cross tangent: the formula would give a line that touches neither.
    if (d < std::fabs(r1 - r2) || d < coincident || (cross && d <= r1 + r2)) {
        platform::ui().showError("Cirklerne har ingen fælles tangent !"_cp);
        return false;
    }
    const double beta = std::atan2(c2.x - c1.x, c2.y - c1.y);
    // w(beta - pi/2) points to the left of c1->c2, the side sideOfLine calls +1: the
    // first of each pair of tangents is the one on that side, so a pick on the left
    // gets the tangent on the left (the picks choose the tangent beside them).
    PlanePoint t1, t2;
    if (cross) {
        const double root = std::sqrt(std::fabs(d * d - (r1 + r2) * (r1 + r2)));
        const double gamma = root == 0 ? pi / 2 : std::atan((r1 + r2) / root);
        if (s3 == 1) {
            t1 = along(c1, r1, beta + gamma - pi / 2);
            t2 = along(c2, -r2, beta + gamma - pi / 2);
        } else {
            t1 = along(c1, -r1, beta - gamma - pi / 2);
            t2 = along(c2, r2, beta - gamma - pi / 2);
        }
    } else {
        const double root = std::sqrt(std::fabs(d * d - (r1 - r2) * (r1 - r2)));
        double delta = root == 0 ? pi / 2 : std::atan(std::fabs(r1 - r2) / root);
        if (r1 < r2)
            delta = -delta;
        if (s3 == 1) {
            t1 = along(c1, r1, beta + delta - pi / 2);
            t2 = along(c2, r2, beta + delta - pi / 2);
        } else {
            t1 = along(c1, -r1, beta - delta - pi / 2);
            t2 = along(c2, -r2, beta - delta - pi / 2);
        }
    }
    const std::string n1 = numberAfterLastPoint(work);
    appendPoint(work, n1, activeCodeWith(work, '1'), t1.x, t1.y, work.activeHeight);
    writeResultPoint(work, "1. tangentpunkt: ", n1, t1.x, t1.y, work.activeHeight);
    const std::string n2 = numberAfterLastPoint(work);
    appendPoint(work, n2, activeCodeWith(work, '9'), t2.x, t2.y, work.activeHeight);
    writeResultPoint(work, "2. tangentpunkt: ", n2, t2.x, t2.y, work.activeHeight);
    return true;
}

bool circleLineIntersection(GeometryWork& work, const punkttype* circle) {
    platform::UiPort& ui = platform::ui();
    const auto g = circleOfObject(work.model, circle);
    if (!g) {
        ui.showError("Der er ikke udpeget en cirkel !");
        return false;
    }
    work.circleCentre = g->centre;
    work.circleRadius = g->radius;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int status = 0;
    base::lineCircleIntersection(work.pickedPoint1.x, work.pickedPoint1.y, work.pickedPoint2.x,
                                 work.pickedPoint2.y, g->centre.x, g->centre.y, g->radius, x1, y1,
                                 x2, y2, status);
    if (status == 1) {
        ui.showError("Punkterne er sammenfaldende !");
        return false;
    }
    if (status != 0) {
        ui.showError("Ingen skæring !"_cp);
        return false;
    }
    newSinglePoint(work, "Skæringspunkt I:"_cp, {x1, y1});
    if (std::hypot(x2 - x1, y2 - y1) > 0.0001)
        newSinglePoint(work, "Skæringspunkt II:"_cp, {x2, y2});
    return true;
}

bool circleWithRadius(GeometryWork& work, double r) {
    if (!std::isfinite(r) || r <= 0)
        return false;
    work.pickedPoint2 = {work.pickedPoint1.x + r, work.pickedPoint1.y};
    return circleFromCentreAndPoint(work);
}

} // namespace zov::kuz::construct

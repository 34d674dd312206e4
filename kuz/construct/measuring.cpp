#include "kuz/construct/measuring.h"

#include "base/core/ground_distance.h"
#include "base/core/plane_geometry.h"
#include "base/core/spatial_geometry.h"
#include "kuz/construct/construct_helpers.h"
#include "kuz/model/result_list.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <cmath>
#include <numbers>

namespace zov::kuz::construct {

using namespace zov::platform::literals;
using std::numbers::pi;

namespace {

double direction(PlanePoint from, PlanePoint to) {
    return std::atan2(to.y - from.y, to.x - from.x);
}

using helpers::normalised;

struct Circle {
    PlanePoint centre;
    double radius = 0;
    bool ok = false;
};

Circle circleThrough(PlanePoint a, PlanePoint b, PlanePoint c) {
    Circle out;
    int collinear = 0;
    base::circleThroughPoints({a.x, b.x, c.x}, {a.y, b.y, c.y}, out.centre.x, out.centre.y,
                              out.radius, collinear);
    out.ok = collinear == 0;
    return out;
}

// The unsigned area between the arc A, M, B and its chord, by the arc's own central
// angle: the inscribed angle at M tells the minor arc (90 degrees or more) from the
// major one.
double unsignedSegment(PlanePoint a, PlanePoint m, PlanePoint b, const Circle& c) {
    const double r = c.radius;
    const double h = std::hypot(b.x - a.x, b.y - a.y) / 2;
    const double inscribed = normalised(direction(m, a) - direction(m, b));
    const int t = inscribed >= pi / 2 && inscribed <= 3 * pi / 2 ? 1 : -1;
    double phi = std::fabs(direction(c.centre, b) - direction(c.centre, a));
    if (phi > pi && t > 0)
        phi = 2 * pi - phi;
    if (phi < pi && t < 0)
        phi = 2 * pi - phi;
    const double d = r * r - h * h > 0 ? std::sqrt(r * r - h * h) : 0;
    return std::fabs(r * (r / 2) * phi - d * h * t);
}

// -1 when M lies to the left of A->B (inside a counter-clockwise ring), else +1.
int arcSide(PlanePoint a, PlanePoint m, PlanePoint b) {
    return std::sin(direction(a, m) - direction(a, b)) > 0 ? -1 : 1;
}

PlanePoint at(const punkttype& p) {
    return {p.xp, p.yp};
}

void showLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) {
        if (!text.empty())
            text += "\r\n";
        text += l;
    }
    platform::ui().showInfo(text);
}

std::vector<punkttype> drawList(const Model& m) {
    std::vector<punkttype> out;
    for (const punkttype* v = m.drawHead; v; v = v->next)
        out.push_back(*v);
    return out;
}

// One vertex of a ring as the area routines read it.
struct RingVertex {
    double x = 0, y = 0, z = 0;
    int gkod = 1;
};

struct RingMeasure {
    double area = 0; // the ring's enclosed area, arcs included (never negative)
    double length2D = 0, length3D = 0;
    bool arc = false;
};

// The rings of an area: each ends at a vertex with digit 6 or at the last vertex, and is
// closed back to its own first vertex (a ring closed explicitly gets no second closing
// side).
std::vector<std::vector<RingVertex>> ringsOf(const std::vector<RingVertex>& vertices) {
    std::vector<std::vector<RingVertex>> rings;
    std::vector<RingVertex> ring;
    const auto close = [&] {
        if (ring.empty())
            return;
        const RingVertex& f = ring.front();
        const RingVertex& l = ring.back();
        if (ring.size() == 1 || l.x != f.x || l.y != f.y) {
            RingVertex c = f;
            c.gkod = 8;
            ring.push_back(c);
        }
        rings.push_back(std::move(ring));
        ring.clear();
    };
    for (const RingVertex& v : vertices) {
        ring.push_back(v);
        if (v.gkod == 6)
            close();
    }
    close();
    return rings;
}

// Area and lengths of one closed ring (its last vertex repeats the first). The sums run
// relative to the ring's first vertex, so national-grid coordinates keep their digits.
RingMeasure measureRing(const std::vector<RingVertex>& w) {
    RingMeasure r;
    if (w.empty())
        return r;
    const double ox = w[0].x, oy = w[0].y;
    const auto local = [&](const RingVertex& v) { return PlanePoint{v.x - ox, v.y - oy}; };
    double chords = 0;
    for (std::size_t i = 1; i < w.size(); ++i)
        chords += (local(w[i - 1]).x + local(w[i]).x) * (w[i].y - w[i - 1].y) / 2;
    double sum = 0, correction = 0;
    std::size_t previous = 0;
    for (std::size_t i = 1; i < w.size(); ++i) {
        if (w[i].gkod == 3 && i + 1 < w.size() && w[i + 1].gkod != 3) {
            const PlanePoint a = local(w[previous]), m = local(w[i]), b = local(w[i + 1]);
            const Circle c = circleThrough(a, m, b);
            if (c.ok) {
                // The arc's side counts against the ring's own orientation, so a
                // clockwise ring measures as its counter-clockwise twin.
                int s = arcSide(a, m, b);
                if (chords < 0)
                    s = -s;
                correction += s * unsignedSegment(a, m, b, c);
                r.arc = true;
                continue; // the previous vertex stays the arc's start
            }
        }
        const RingVertex& p = w[previous];
        sum += (local(p).x + local(w[i]).x) * (w[i].y - p.y) / 2;
        r.length2D += std::hypot(w[i].x - p.x, w[i].y - p.y);
        r.length3D += base::distance3D({p.x, p.y, p.z}, {w[i].x, w[i].y, w[i].z});
        previous = i;
    }
    r.area = std::fabs(sum) + correction;
    return r;
}

// Half-open crossing count of the ring's chords.
bool insideRing(PlanePoint q, const std::vector<RingVertex>& ring) {
    bool inside = false;
    for (std::size_t i = 1; i < ring.size(); ++i) {
        const RingVertex& a = ring[i - 1];
        const RingVertex& b = ring[i];
        if ((a.y > q.y) != (b.y > q.y)) {
            const double x = a.x + (q.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (x > q.x)
                inside = !inside;
        }
    }
    return inside;
}

// An area of one or more rings: a ring inside an odd number of the others is a hole,
// whichever way round it runs. The lengths are those of every ring.
RingMeasure measureRings(const std::vector<RingVertex>& vertices) {
    const auto rings = ringsOf(vertices);
    RingMeasure total;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        const RingMeasure m = measureRing(rings[i]);
        int depth = 0;
        // A point of the ring off the other rings: the middle of its first side.
        const PlanePoint q{(rings[i][0].x + rings[i][1].x) / 2,
                           (rings[i][0].y + rings[i][1].y) / 2};
        for (std::size_t j = 0; j < rings.size(); ++j)
            if (j != i && insideRing(q, rings[j]))
                ++depth;
        total.area += depth % 2 == 0 ? m.area : -m.area;
        total.length2D += m.length2D;
        total.length3D += m.length3D;
        total.arc = total.arc || m.arc;
    }
    return total;
}
} // namespace

double arcSegmentArea(PlanePoint a, PlanePoint m, PlanePoint b) {
    const Circle c = circleThrough(a, m, b);
    if (!c.ok)
        return 0;
    return arcSide(a, m, b) * unsignedSegment(a, m, b, c);
}

std::optional<Measurement> areaOfPickedPoints(GeometryWork& work) {
    Model& model = work.model;
    platform::UiPort& ui = platform::ui();
    const std::vector<punkttype> v = drawList(model);
    // The pick holds the clicked points themselves (no closing copy): three make a
    // triangle, and all of them count.
    if (v.size() < 3) {
        ui.showError("For få punkter defineret !"_cp);
        model.clearDrawVertices();
        return std::nullopt;
    }
    writeResultHeader(work, "Arealberegning");
    double sum = 0;
    PlanePoint previous = at(v[0]);
    writeResultPoint(work, "Pkt.: ", v[0].pktnr.view(), v[0].xp, v[0].yp, v[0].zp);
    for (std::size_t i = 1; i < v.size(); ++i) {
        sum += (previous.x + v[i].xp) * (v[i].yp - previous.y) / 2;
        writeResultPoint(work, "Pkt.: ", v[i].pktnr.view(), v[i].xp, v[i].yp, v[i].zp);
        previous = at(v[i]);
    }
    sum += (previous.x + v[0].xp) * (v[0].yp - previous.y) / 2;
    Measurement r;
    r.area = std::fabs(sum);
    r.count = static_cast<int>(v.size());
    r.shown = {" Antal = " + std::to_string(r.count), " Areal = " + areaText(r.area)};
    for (const auto& l : r.shown)
        writeResultLine(work, l);
    if (ui.accept(r.shown[0] + "\n" + r.shown[1] + "\n" + " Opret ny flade J/N ?"))
        drawListToObject(work, false, true);
    model.clearDrawVertices();
    return r;
}

std::optional<Measurement> measureObject(GeometryWork& work, MeasureMode mode,
                                         const punkttype* hit) {
    Model& model = work.model;
    platform::UiPort& ui = platform::ui();
    if (!hit || hit->gkod == 0)
        return std::nullopt;
    model.clearDrawVertices();
    writeResultHeader(work, "Arealberegning (flade)");
    if (work.results && work.results->resultListOpen() && work.results->resultListActive()) {
        const auto heading = ui.promptText("", "Overskrift til Resultat fil", "");
        if (heading && !heading->empty())
            writeResultLine(work, *heading);
    }
    model.pickedObjectNo = objectNumberOf(model, hit);
    bool closed = false;
    model.copyObjectToDrawList(hit, closed);
    const std::vector<punkttype> v = drawList(model);
    model.clearDrawVertices();
    if (mode == MeasureMode::Area) {
        if (!closed) {
            ui.showError("Areal skal være en flade !"_cp);
            return std::nullopt;
        }
        if (v.size() < 4) {
            ui.showError("For få punkter defineret !"_cp);
            return std::nullopt;
        }
    }
    if (v.empty())
        return std::nullopt;
    Measurement r;
    bool circle = false, arc = false;
    if (v.size() == 4 && v[1].gkod == 3) {
        const Circle c = circleThrough(at(v[0]), at(v[1]), at(v[2]));
        if (c.ok) {
            circle = true;
            writeResultLine(work, "Cirkel");
            r.area = pi * c.radius * c.radius;
            r.perimeter = 2 * pi * c.radius;
            r.length2D = r.perimeter;
            r.length3D = r.perimeter;
        }
    }
    if (!circle) {
        std::vector<RingVertex> ring;
        for (std::size_t i = 0; i < v.size(); ++i) {
            writeResultPoint(work, "Pkt.: ", v[i].pktnr.view(), v[i].xp, v[i].yp, v[i].zp);
            if (i + 1 < v.size() && v[i + 1].gkod == 3 && i > 0)
                writeResultLine(work, "Cirkelbue");
            // An area's list ends with a copy of its first vertex; the rings close
            // themselves, each back to its own first vertex.
            if (!(closed && i + 1 == v.size()))
                ring.push_back({v[i].xp, v[i].yp, v[i].zp, v[i].gkod});
        }
        RingMeasure m;
        if (closed) {
            m = measureRings(ring);
        } else {
            // A line: its own vertices, not closed.
            m = measureRing(ring);
            m.area = 0;
        }
        arc = m.arc;
        r.area = m.area;
        r.length2D = m.length2D;
        r.length3D = m.length3D;
        r.perimeter = r.length2D;
    }
    if (mode == MeasureMode::Area) {
        r.count = static_cast<int>(v.size()) - 1;
        r.shown = {" Antal     = " + std::to_string(r.count),
                   circle || arc ? std::string(" ")
                                 : " Omkreds   = " + resultNumber(r.perimeter) + " m",
                   " Areal     = " + areaText(r.area)};
    } else {
        r.count = static_cast<int>(v.size());
        r.shown = {" Antal     = " + std::to_string(r.count),
                   std::string(" Længde    = "_cp) + resultNumber(r.length2D) + " m",
                   std::string(" 3D længde = "_cp) + resultNumber(r.length3D) + " m"};
    }
    for (const auto& l : r.shown)
        writeResultLine(work, l);
    showLines(r.shown);
    return r;
}

std::optional<Measurement> measureAreaPolygon(GeometryWork& work, const punkttype* hit,
                                              int& pickedIndex) {
    Model& model = work.model;
    platform::UiPort& ui = platform::ui();
    work.workPolygon.clear();
    pickedIndex = -1;
    const std::vector<punkttype*> object = objectOf(model, hit);
    if (object.size() + 1 > static_cast<std::size_t>(maxWorkPolygonVertices)) {
        ui.showError("Der er for mange punkter i fladen ! > " +
                     std::to_string(maxWorkPolygonVertices - 1));
        return std::nullopt;
    }
    for (const punkttype* p : object) {
        if (p == hit)
            pickedIndex = static_cast<int>(work.workPolygon.size());
        work.workPolygon.push_back({p->xp, p->yp, p->gkod});
    }
    if (!object.empty())
        work.workPolygon.push_back(work.workPolygon.front());
    auto& w = work.workPolygon;
    if (w.size() <= 3) {
        ui.showError("For få punkter defineret !"_cp);
        return std::nullopt;
    }
    // The rings from the object itself: the polygon's closing copy of the first vertex
    // would join the last ring to the first one.
    std::vector<RingVertex> vertices;
    for (const punkttype* p : object)
        vertices.push_back({p->xp, p->yp, 0, p->gkod});
    const RingMeasure m = measureRings(vertices);
    Measurement r;
    r.area = m.area;
    r.perimeter = m.length2D;
    r.count = static_cast<int>(w.size()) - 1;
    r.shown = {" Antal   = " + std::to_string(r.count),
               " Omkreds = " + resultNumber(r.perimeter) + " m", " Areal   = " + areaText(r.area)};
    for (const auto& l : r.shown)
        writeResultLine(work, l);
    showLines(r.shown);
    return r;
}

DistanceLeg measureLeg(const PlanePoint3& p1, const PlanePoint3& p2, std::string_view axisOrder,
                       DistanceSums& sums) {
    DistanceLeg leg;
    leg.plane = std::hypot(p2.x - p1.x, p2.y - p1.y);
    leg.ground = base::groundDistance(p1.x, p1.y, p2.x, p2.y);
    if (p1.z != undefinedReal && p2.z != undefinedReal)
        leg.spatial = std::sqrt(leg.plane * leg.plane + (p2.z - p1.z) * (p2.z - p1.z));
    int null = 0;
    double t = base::directionAngle(null, p2.x - p1.x, p2.y - p1.y);
    if (axisOrder == "NE")
        t -= std::numbers::pi / 2;
    t = std::fmod(t, 2 * std::numbers::pi);
    if (t < 0)
        t += 2 * std::numbers::pi;
    leg.direction = base::radiansToAngle(t);
    sums.plane += leg.plane;
    sums.ground += leg.ground;
    if (leg.spatial)
        sums.spatial += *leg.spatial;
    return leg;
}

} // namespace zov::kuz::construct

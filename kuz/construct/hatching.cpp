#include "kuz/construct/hatching.h"

#include "base/core/plane_geometry.h"
#include "base/core/project_settings.h"
#include "kuz/model/point_numbering.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>

namespace zov::kuz::construct {

using namespace zov::platform::literals;
using base::realTolerance;

namespace {

using Ring = std::vector<PlanePoint>;

// The crossings of the line p + t h with the sides of the rings, as parameters t. An
// edge counts when its ends lie on different sides, one end's side taken as closed: a
// line through a vertex crosses once there, a line touching a corner not at all or
// twice on one spot.
std::vector<double> lineCrossings(const std::vector<Ring>& rings, PlanePoint p, PlanePoint h) {
    std::vector<double> out;
    const auto side = [&](PlanePoint q) { return (q.x - p.x) * h.y - (q.y - p.y) * h.x; };
    for (const Ring& r : rings)
        for (std::size_t i = 0; i < r.size(); ++i) {
            const PlanePoint a = r[i], b = r[(i + 1) % r.size()];
            const double sa = side(a), sb = side(b);
            if ((sa >= 0) == (sb >= 0))
                continue;
            const double f = sa / (sa - sb);
            const PlanePoint x{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
            out.push_back((x.x - p.x) * h.x + (x.y - p.y) * h.y);
        }
    std::sort(out.begin(), out.end());
    return out;
}

struct HatchObject {
    std::vector<Ring> rings;
    PlanePoint longestA, longestB;
    double longest = -1;
    bool closed = false;
};

punkttype* insertAfter(GeometryWork& work, punkttype* after, std::string_view number,
                       std::string_view code, std::string_view origin, double x, double y,
                       double z) {
    Model& m = work.model;
    m.newPointNr = number;
    m.newPointCode = code;
    m.newPointOrigin = origin;
    m.newXp = x;
    m.newYp = y;
    m.newZp = z;
    m.insertPoint(after);
    m.dataChanged = true;
    m.blocksStale = true;
    m.pointsEdited();
    m.dataExtents.extend(x, y, z);
    work.numbers.add(number);
    return after;
}

} // namespace

bool pointInRings(const std::vector<Ring>& rings, double x, double y) {
    bool inside = false;
    for (const Ring& r : rings)
        for (std::size_t i = 0; i < r.size(); ++i) {
            const PlanePoint a = r[i], b = r[(i + 1) % r.size()];
            if ((a.y > y) != (b.y > y) && a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x) > x)
                inside = !inside;
        }
    return inside;
}

int hatchArea(GeometryWork& work) {
    platform::UiPort& ui = platform::ui();
    if (work.model.selectedCount == 0) {
        ui.showError("Der er ikke valgt punkter !");
        return 0;
    }
    HatchOptions o;
    const auto spacing = ui.promptReal("", " Linie-afstand : ", 2);
    if (!spacing)
        return 0;
    o.spacing = *spacing;
    while (true) {
        const auto angle = ui.promptInteger("", " Linie-vinkel (50/100): ", 50);
        if (!angle)
            return 0;
        if (*angle == 50 || *angle == 100) {
            o.angleGon = *angle;
            break;
        }
    }
    const auto minLength = ui.promptReal("", " Min skrav.lgd. : ", 0.5);
    if (!minLength)
        return 0;
    o.minLength = *minLength;
    return hatchAreaWith(work, o);
}

int hatchAreaWith(GeometryWork& work, const HatchOptions& o) {
    platform::UiPort& ui = platform::ui();
    Model& model = work.model;
    if (model.selectedCount == 0) {
        ui.showError("Der er ikke valgt punkter !");
        return 0;
    }
    if (!(o.spacing >= 0.001) || (o.angleGon != 50 && o.angleGon != 100)) {
        ui.showError("Linie-afstanden skal være mindst 0.001 !"_cp);
        return 0;
    }
    // The selected areas, ring by ring, with their longest side.
    std::vector<HatchObject> objects;
    HatchObject current;
    Ring ring;
    int previous = 9;
    const auto closeRing = [&]() {
        if (ring.size() >= 3) {
            const PlanePoint a = ring.back(), b = ring.front();
            const double l = std::hypot(b.x - a.x, b.y - a.y);
            if (l > current.longest && l > 0.01) {
                current.longest = l;
                current.longestA = a;
                current.longestB = b;
            }
            current.rings.push_back(ring);
        }
        ring.clear();
    };
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0 || !p->selected)
            continue;
        if (endsSelectionObject(previous)) {
            current = HatchObject{};
            ring.clear();
        }
        if (!ring.empty()) {
            const double l = std::hypot(p->xp - ring.back().x, p->yp - ring.back().y);
            if (l > current.longest) {
                current.longest = l;
                current.longestA = ring.back();
                current.longestB = {p->xp, p->yp};
            }
        }
        ring.push_back({p->xp, p->yp});
        if (p->gkod == 6) {
            closeRing();
        } else if (p->gkod == 8) {
            closeRing();
            current.closed = true;
            objects.push_back(current);
        }
        previous = p->gkod;
    }
    int made = 0;
    for (const HatchObject& obj : objects) {
        if (obj.longest <= 0 || obj.rings.empty())
            continue;
        const PlanePoint u{(obj.longestB.x - obj.longestA.x) / obj.longest,
                           (obj.longestB.y - obj.longestA.y) / obj.longest};
        const PlanePoint left{-u.y, u.x};
        const double s2 = std::sqrt(0.5);
        // The hatch direction, and across it the direction in which the lines follow
        // one another at the typed spacing.
        const PlanePoint h =
            o.angleGon == 100 ? left : PlanePoint{(u.x + left.x) * s2, (u.y + left.y) * s2};
        const PlanePoint across{h.y, -h.x};
        double lo = 0, hi = 0;
        bool first = true;
        for (const Ring& r : obj.rings)
            for (const PlanePoint& q : r) {
                const double t =
                    (q.x - obj.longestA.x) * across.x + (q.y - obj.longestA.y) * across.y;
                lo = first ? t : std::min(lo, t);
                hi = first ? t : std::max(hi, t);
                first = false;
            }
        // Lines through the longest side's start and every spacing from it, over the
        // area's whole extent.
        const long from = static_cast<long>(std::ceil(lo / o.spacing));
        const long to = static_cast<long>(std::floor(hi / o.spacing));
        if (to - from > 1000000) {
            ui.showError("Der er for mange skraveringslinier ! > 1000000");
            return made;
        }
        for (long k = from; k <= to; ++k) {
            const double offset = static_cast<double>(k) * o.spacing;
            // A line along the outermost vertices would only run along the boundary.
            if (offset - lo < 1e-9 || hi - offset < 1e-9)
                continue;
            const PlanePoint p{obj.longestA.x + offset * across.x,
                               obj.longestA.y + offset * across.y};
            const auto t = lineCrossings(obj.rings, p, h);
            for (std::size_t i = 0; i + 1 < t.size(); i += 2) {
                if (t[i + 1] - t[i] <= o.minLength)
                    continue;
                appendPoint(work, numberAfterLastPoint(work), activeCodeWith(work, '1'),
                            p.x + t[i] * h.x, p.y + t[i] * h.y, 0);
                appendPoint(work, numberAfterLastPoint(work), activeCodeWith(work, '9'),
                            p.x + t[i + 1] * h.x, p.y + t[i + 1] * h.y, 0);
                ++made;
            }
        }
    }
    if (made > 0)
        model.dataChanged = true;
    return made;
}

int splitObjectByLine(GeometryWork& work, punkttype* first) {
    Model& model = work.model;
    const PlanePoint s{work.pickedPoint1.x, work.pickedPoint1.y}, e = work.pickedPoint2;
    const double se = std::hypot(e.x - s.x, e.y - s.y);
    if (!first || se < realTolerance) {
        platform::ui().showError("Skærelinien har ingen længde !"_cp);
        return 0;
    }
    struct Record {
        double key;
        double x, y, z;
    };
    std::vector<Record> records{{0, s.x, s.y, 0}};
    std::vector<Ring> rings;
    Ring ring;
    punkttype* ringStart = first;
    const auto nextOf = [](punkttype* p) {
        for (p = p->next; p && p->slettet != 0; p = p->next) {
        }
        return p;
    };
    bool inserted = false; // v is a crossing just made: it is in the records already
    for (punkttype* v = first; v;) {
        ring.push_back({v->xp, v->yp});
        const int g = v->gkod;
        punkttype* w = g == 1 ? nextOf(v) : (g == 8 || g == 6) ? ringStart : nullptr;
        punkttype* after = nextOf(v);
        if (w && w != v) {
            base::LinePair lines;
            lines.first = {s.x, e.x, v->xp, w->xp};
            lines.second = {s.y, e.y, v->yp, w->yp};
            double x = 0, y = 0;
            int status = 0;
            base::lineIntersection(lines, x, y, status);
            const double vw = std::hypot(w->xp - v->xp, w->yp - v->yp);
            const double vx = std::hypot(x - v->xp, y - v->yp);
            if (status == 0 && std::hypot(x - s.x, y - s.y) < se &&
                std::hypot(x - e.x, y - e.y) < se && vx < vw &&
                std::hypot(x - w->xp, y - w->yp) < vw && vx > realTolerance) {
                const double z = isUndefinedReal(v->zp) || isUndefinedReal(w->zp)
                                     ? undefinedReal
                                     : v->zp + vx / vw * (w->zp - v->zp);
                const std::string number =
                    work.numbers.firstFree(nextPointNumber(model, v->pktnr.view()));
                // On the closing side of a ring the new vertex takes over the ring's end
                // digit, so the ring still closes at its last vertex.
                const std::string code(v->pkode.view());
                if (g == 8 || g == 6)
                    setPointGeometry(model.codes(), *v, 1);
                punkttype* at = v;
                punkttype* x0 = insertAfter(work, at, number, code, v->oprind.view(), x, y, z);
                records.push_back({0, x, y, z});
                v = x0;
                inserted = true;
                continue;
            }
            if (!inserted && status == 0 && vx <= realTolerance &&
                std::hypot(x - s.x, y - s.y) < se && std::hypot(x - e.x, y - e.y) < se)
                records.push_back({0, v->xp, v->yp, v->zp});
        }
        if (g == 6 || g == 8) {
            rings.push_back(ring);
            ring.clear();
            ringStart = after;
        }
        if (g != 1 && g != 2 && g != 3 && g != 6)
            break;
        v = after;
        inserted = false;
    }
    if (!ring.empty())
        rings.push_back(ring);
    records.push_back({0, e.x, e.y, 0});
    for (Record& r : records)
        r.key = std::hypot(r.x - s.x, r.y - s.y);
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.key < b.key; });
    const int inside = pointInRings(rings, s.x, s.y) ? 1 : 0;
    int made = 0;
    for (std::size_t n = 0; n + 1 < records.size(); ++n) {
        if ((inside + static_cast<int>(n)) % 2 == 0)
            continue;
        const Record &a = records[n], &b = records[n + 1];
        appendPoint(work, numberAfterLastPoint(work), activeCodeWith(work, '1'), a.x, a.y, a.z);
        appendPoint(work, numberAfterLastPoint(work), activeCodeWith(work, '9'), b.x, b.y, b.z);
        ++made;
    }
    model.dataChanged = true;
    return made;
}

} // namespace zov::kuz::construct

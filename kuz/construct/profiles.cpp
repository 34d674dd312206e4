#include "kuz/construct/profiles.h"

#include "base/core/number_format.h"
#include "base/core/plane_geometry.h"
#include "base/core/project_settings.h"
#include "base/core/spatial_geometry.h"
#include "base/core/text.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/terrain.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zov::kuz::construct {

using namespace zov::platform::literals;
using base::realTolerance;
using std::numbers::pi;

namespace {

std::vector<punkttype*> selectedPoints(const Model& model) {
    std::vector<punkttype*> out;
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->slettet == 0 && p->selected)
            out.push_back(p);
    return out;
}

std::string distanceText(double s) {
    return base::trimBlanks(base::formatReal(s, 12, base::formatDecimals().distance));
}

void reportWithoutHeight(int skipped) {
    if (skipped > 0)
        platform::ui().showError(std::to_string(skipped) +
                                 " punkter uden kote er ikke med i profilet.");
}

// A profile point: height 0, origin as given (empty: the default origin).
punkttype* profilePoint(GeometryWork& work, const std::string& number, const std::string& code,
                        double x, double y, const std::string& origin) {
    punkttype* p = appendPoint(work, number, code, x, y, 0);
    if (!origin.empty())
        p->oprind = origin.substr(0, 10);
    return p;
}

const punkttype* nextUndeleted(const punkttype* p) {
    for (p = p->next; p && p->slettet != 0; p = p->next) {
    }
    return p;
}

} // namespace

std::optional<double> askHeightScale() {
    platform::UiPort& ui = platform::ui();
    const auto k = ui.promptReal("", " Z-skalering : ", 1.0);
    if (!k)
        return std::nullopt;
    if (!ui.accept(" Z-skalering : " + resultNumber(*k) +
                   " m\nProfil placeres med origo i (0,0)\n Opret profil J/N ?"))
        return std::nullopt;
    return k;
}

int lengthProfile(GeometryWork& work, double k) {
    const PlanePoint p1{work.pickedPoint1.x, work.pickedPoint1.y}, p2 = work.pickedPoint2;
    const double length = std::hypot(p2.x - p1.x, p2.y - p1.y);
    if (length < 1e-4) {
        platform::ui().showError("Profillinien har ingen længde !"_cp);
        return 0;
    }
    int made = 0, skipped = 0;
    for (const punkttype* p : selectedPoints(work.model)) {
        if (isUndefinedReal(p->zp)) {
            ++skipped;
            continue;
        }
        double fx = 0, fy = 0;
        base::perpendicularFoot(p1.x, p1.y, p2.x, p2.y, p->xp, p->yp, fx, fy);
        double s = std::hypot(fx - p1.x, fy - p1.y);
        if (length < std::hypot(fx - p2.x, fy - p2.y))
            s = -s;
        const std::string number = numberAfterLastPoint(work);
        const char digit = geometryDigit(work.model, *p);
        profilePoint(work, number,
                     makePointCode(work.model.codes(), work.model.activeCode, digit, '0'), -s,
                     k * p->zp, "");
        work.lastNewNumber = number;
        ++made;
    }
    reportWithoutHeight(skipped);
    return made;
}

int objectProfile(GeometryWork& work, double k) {
    int made = 0, skipped = 0;
    double s = 0;
    const punkttype* previous = nullptr;
    for (const punkttype* p : selectedPoints(work.model)) {
        if (previous)
            s += std::hypot(p->xp - previous->xp, p->yp - previous->yp);
        previous = p;
        if (isUndefinedReal(p->zp)) {
            ++skipped;
            continue;
        }
        const char digit = geometryDigit(work.model, *p);
        // The diagram keeps the numbers of the points it shows.
        profilePoint(work, std::string(p->pktnr.view()),
                     makePointCode(work.model.codes(), work.model.activeCode, digit, '0'), -s,
                     k * p->zp, distanceText(-s));
        ++made;
    }
    reportWithoutHeight(skipped);
    return made;
}

namespace {

using LineVertexPair = std::pair<const punkttype*, const punkttype*>;

std::vector<LineVertexPair> selectedSegments(const Model& model) {
    std::vector<LineVertexPair> out;
    for (const punkttype* a : selectedPoints(model))
        if (a->gkod == 1)
            if (const punkttype* b = nextUndeleted(a))
                out.emplace_back(a, b);
    return out;
}

// The margin around a section's box: the crossing test takes a point computed on both
// lines, which rounding may put a little outside either box.
constexpr double boxMargin = 0.001;

} // namespace

SelectedSegments::SelectedSegments(const Model& model) : m_segments(selectedSegments(model)) {
    m_seen.assign(m_segments.size(), 0);
    if (m_segments.empty())
        return;
    double xmin = m_segments[0].first->xp, xmax = xmin, ymin = m_segments[0].first->yp, ymax = ymin,
           length = 0;
    for (const auto& [a, b] : m_segments) {
        xmin = std::min({xmin, a->xp, b->xp});
        xmax = std::max({xmax, a->xp, b->xp});
        ymin = std::min({ymin, a->yp, b->yp});
        ymax = std::max({ymax, a->yp, b->yp});
        length += std::abs(b->xp - a->xp) + std::abs(b->yp - a->yp);
    }
    // Cells of about a segment's size, at most about four a segment.
    const double n = double(m_segments.size());
    m_size = std::max(length / n, 1e-3);
    while (((xmax - xmin) / m_size + 1) * ((ymax - ymin) / m_size + 1) > 4 * n + 16)
        m_size *= 1.5;
    m_x0 = xmin - boxMargin;
    m_y0 = ymin - boxMargin;
    m_columns = int((xmax - xmin + 2 * boxMargin) / m_size) + 1;
    m_rows = int((ymax - ymin + 2 * boxMargin) / m_size) + 1;
    const auto cellsOf = [&](const LineVertexPair& s, auto&& visit) {
        const int i0 = cell(std::min(s.first->xp, s.second->xp), m_x0, m_columns);
        const int i1 = cell(std::max(s.first->xp, s.second->xp), m_x0, m_columns);
        const int j0 = cell(std::min(s.first->yp, s.second->yp), m_y0, m_rows);
        const int j1 = cell(std::max(s.first->yp, s.second->yp), m_y0, m_rows);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                visit(std::size_t(j) * std::size_t(m_columns) + std::size_t(i));
    };
    m_start.assign(std::size_t(m_columns) * std::size_t(m_rows) + 1, 0);
    for (const LineVertexPair& s : m_segments)
        cellsOf(s, [&](std::size_t c) { ++m_start[c + 1]; });
    for (std::size_t c = 1; c < m_start.size(); ++c)
        m_start[c] += m_start[c - 1];
    m_entries.resize(m_start.back());
    std::vector<std::size_t> filled(m_start.begin(), m_start.end() - 1);
    for (std::uint32_t k = 0; k < m_segments.size(); ++k)
        cellsOf(m_segments[k], [&](std::size_t c) { m_entries[filled[c]++] = k; });
}

int SelectedSegments::cell(double v, double origin, int count) const {
    return clampedCell((v - origin) / m_size, count);
}

std::vector<LineVertexPair> SelectedSegments::near(PlanePoint a, PlanePoint b) {
    std::vector<std::uint32_t> found;
    if (!m_segments.empty()) {
        ++m_query;
        const int i0 = cell(std::min(a.x, b.x) - boxMargin, m_x0, m_columns);
        const int i1 = cell(std::max(a.x, b.x) + boxMargin, m_x0, m_columns);
        const int j0 = cell(std::min(a.y, b.y) - boxMargin, m_y0, m_rows);
        const int j1 = cell(std::max(a.y, b.y) + boxMargin, m_y0, m_rows);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const std::size_t c = std::size_t(j) * std::size_t(m_columns) + std::size_t(i);
                for (std::size_t e = m_start[c]; e < m_start[c + 1]; ++e)
                    if (m_seen[m_entries[e]] != m_query) {
                        m_seen[m_entries[e]] = m_query;
                        found.push_back(m_entries[e]);
                    }
            }
    }
    std::sort(found.begin(), found.end());
    std::vector<LineVertexPair> out;
    out.reserve(found.size());
    for (const std::uint32_t k : found)
        out.push_back(m_segments[k]);
    return out;
}

int crossSection(GeometryWork& work, bool diagram, double k, PlanePoint3 end, PlanePoint3 start,
                 SelectedSegments* segments) {
    const double sectionLength = std::hypot(end.x - start.x, end.y - start.y);
    if (sectionLength < realTolerance)
        return 0;
    struct Crossing {
        double x, y, z;
        bool taken = false;
    };
    std::vector<Crossing> crossings;
    for (const auto& [a, b] : segments ? segments->near({start.x, start.y}, {end.x, end.y})
                                       : selectedSegments(work.model)) {
        base::LinePair lines;
        lines.first = {a->xp, b->xp, start.x, end.x};
        lines.second = {a->yp, b->yp, start.y, end.y};
        double x = 0, y = 0;
        int status = 0;
        base::lineIntersection(lines, x, y, status);
        if (status != 0)
            continue;
        const double ab = std::hypot(b->xp - a->xp, b->yp - a->yp);
        const double ax = std::hypot(x - a->xp, y - a->yp);
        if (!(std::hypot(x - start.x, y - start.y) < sectionLength &&
              std::hypot(x - end.x, y - end.y) < sectionLength && ax < ab &&
              std::hypot(x - b->xp, y - b->yp) < ab))
            continue;
        const double z = isUndefinedReal(a->zp) || isUndefinedReal(b->zp)
                             ? undefinedReal
                             : a->zp + ax / ab * (b->zp - a->zp);
        crossings.push_back({x, y, z});
    }
    const std::string noNumber = "----------";
    int made = 0;
    const auto vertex = [&](double s, double z, char digit) {
        if (isUndefinedReal(z))
            return; // a diagram vertex needs a height
        profilePoint(work, noNumber, activeCodeWith(work, digit), -s, k * z, distanceText(s));
        ++made;
    };
    if (diagram)
        vertex(0, start.z, '1');
    double s = 0;
    PlanePoint current{start.x, start.y};
    const Crossing* last = nullptr;
    for (std::size_t n = 0; n < crossings.size(); ++n) {
        Crossing* nearest = nullptr;
        double best = 999999;
        for (Crossing& c : crossings) {
            const double d = std::hypot(c.x - current.x, c.y - current.y);
            if (!c.taken && d < best) {
                best = d;
                nearest = &c;
            }
        }
        if (!nearest)
            break;
        nearest->taken = true;
        current = {nearest->x, nearest->y};
        s += best;
        if (best < realTolerance && last)
            continue; // the same place as the crossing before
        last = nearest;
        if (diagram) {
            vertex(s, nearest->z, '1');
        } else {
            profilePoint(work, noNumber, activeCodeWith(work, '1'), nearest->x, nearest->y,
                         distanceText(s));
            work.model.pointTail->zp = nearest->z;
            ++made;
        }
    }
    if (diagram)
        vertex(s + std::hypot(end.x - current.x, end.y - current.y), end.z, '9');
    return made;
}

int stationLine(GeometryWork& work, const punkttype* first) {
    platform::UiPort& ui = platform::ui();
    const auto interval = ui.promptReal("", " Interval (0=>Kun knækpunkter): "_cp, 0.0);
    if (!interval)
        return 0;
    const auto offset = ui.promptReal("", " Start offset: ", 0.0);
    if (!offset)
        return 0;
    const auto choice = ui.choose("Valg", {"2D", "3D"}, 0);
    return stationLineWith(work, first, *interval, *offset, !choice || *choice == 1);
}

namespace {

// One pass along the line: counts the points (`dry`) or makes them. A dry pass stops
// once the count passes maxStationPoints.
struct StationWalk {
    GeometryWork& work;
    bool spatial;
    bool verticesOnly;
    bool dry;
    long made = 0;
    bool fullCircle = false;

    void point(double station, double x, double y, double z) {
        ++made;
        if (dry)
            return;
        const std::string number = distanceText(station);
        appendPoint(work, number, activeCodeWith(work, '1'), x, y, spatial ? z : work.activeHeight);
        work.lastNewNumber = number;
    }
    bool full() const { return dry && made > maxStationPoints; }

    void run(const std::vector<const punkttype*>& v, double interval, double offset);
};

double length3D(const punkttype& a, const punkttype& b, bool spatial) {
    if (!spatial)
        return std::hypot(b.xp - a.xp, b.yp - a.yp);
    return base::distance3D({a.xp, a.yp, a.zp}, {b.xp, b.yp, b.zp});
}

void StationWalk::run(const std::vector<const punkttype*>& v, double interval, double offset) {
    double p = offset, t = 0;
    for (std::size_t i = 0; i + 1 < v.size() && !full();) {
        const punkttype& a = *v[i];
        const punkttype& n = *v[i + 1];
        double L = length3D(a, n, spatial);
        if (L <= realTolerance) {
            ++i;
            continue;
        }
        if (a.gkod == 3 && i + 2 < v.size()) {
            const punkttype& n2 = *v[i + 2];
            double cx = 0, cy = 0, R = 0;
            int collinear = 0;
            base::circleThroughPoints({a.xp, n.xp, n2.xp}, {a.yp, n.yp, n2.yp}, cx, cy, R,
                                      collinear);
            if (collinear == 0) {
                const double startAngle = std::atan2(a.yp - cy, a.xp - cx);
                double sweep = std::atan2(n2.yp - cy, n2.xp - cx) - startAngle;
                if (sweep < 0)
                    sweep += 2 * pi;
                const bool clockwise = base::sideOfLine(n2.xp, n2.yp, a.xp, a.yp, n.xp, n.yp) == -1;
                const bool closes = n2.gkod == 8;
                if (closes)
                    sweep = 2 * pi;
                else if (clockwise)
                    sweep = 2 * pi - sweep;
                const double sense = clockwise ? -1 : 1;
                L = R * sweep;
                while (p <= L && !full()) {
                    // A full circle's last station would repeat its start.
                    if (!(closes && p > L - 1e-7) && (!verticesOnly || t < 0.0001)) {
                        const double angle = startAngle + sense * p / R;
                        point(t, cx + R * std::cos(angle), cy + R * std::sin(angle),
                              work.activeHeight);
                    }
                    p += interval;
                    t += interval;
                }
                p -= L;
                if (closes)
                    fullCircle = true;
                else
                    point(t - p, n2.xp, n2.yp, n2.zp);
                i += 2;
                if (n2.gkod == 8 || n2.gkod == 9 || n2.gkod == 0)
                    break;
                continue;
            }
        }
        while (p <= L && !full()) {
            if (!verticesOnly || t < 0.0001) {
                const double f = p / L;
                const double z = isUndefinedReal(a.zp) || isUndefinedReal(n.zp)
                                     ? undefinedReal
                                     : a.zp + f * (n.zp - a.zp);
                point(t, a.xp + f * (n.xp - a.xp), a.yp + f * (n.yp - a.yp), z);
            }
            p += interval;
            t += interval;
        }
        p -= L;
        point(t - p, n.xp, n.yp, n.zp);
        ++i;
    }
}

} // namespace

int stationLineWith(GeometryWork& work, const punkttype* first, double interval, double offset,
                    bool spatial) {
    std::vector<const punkttype*> v;
    for (const punkttype* p = first; p; p = nextUndeleted(p)) {
        v.push_back(p);
        if (p->gkod == 8 || p->gkod == 9 || p->gkod == 0)
            break;
    }
    const bool verticesOnly = !(interval >= 0.001);
    if (verticesOnly)
        interval = 1000000;
    if (!std::isfinite(offset))
        offset = 0;
    // Counted before anything is made: an interval far below the line's length would
    // otherwise fill the model without end.
    StationWalk count{work, spatial, verticesOnly, true};
    count.run(v, interval, offset);
    if (count.full()) {
        platform::ui().showError("Der er for mange stationspunkter ! > " +
                                 std::to_string(maxStationPoints));
        return 0;
    }
    StationWalk walk{work, spatial, verticesOnly, false};
    walk.run(v, interval, offset);
    if (walk.made > 0)
        setPointGeometry(work.model.codes(), *work.model.pointTail, walk.fullCircle ? 8 : 9);
    return static_cast<int>(walk.made);
}

} // namespace zov::kuz::construct

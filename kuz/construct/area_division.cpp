#include "kuz/construct/area_division.h"

#include "base/core/plane_geometry.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>

namespace zov::kuz::construct {

using namespace zov::platform::literals;

namespace {

double signedArea(const std::vector<PolygonVertex>& w) {
    double s = 0;
    for (std::size_t i = 1; i < w.size(); ++i)
        s += (w[i - 1].x + w[i].x) * (w[i].y - w[i - 1].y) / 2;
    return s;
}

// The crossing of the infinite line a-b with the side p-q, inside the side's box.
std::optional<PlanePoint> sideCrossing(PlanePoint a, PlanePoint b, const PolygonVertex& p,
                                       const PolygonVertex& q) {
    base::LinePair lines;
    lines.first = {a.x, b.x, p.x, q.x};
    lines.second = {a.y, b.y, p.y, q.y};
    double x = 0, y = 0;
    int status = 0;
    base::lineIntersection(lines, x, y, status);
    if (status != 0 || !base::insideBox(x, y, p.x, p.y, q.x, q.y))
        return std::nullopt;
    return PlanePoint{x, y};
}

} // namespace

bool orientCounterClockwise(std::vector<PolygonVertex>& polygon) {
    if (signedArea(polygon) >= 0)
        return false;
    std::reverse(polygon.begin(), polygon.end());
    return true;
}

std::optional<PlanePoint> polygonCentroid(std::vector<PolygonVertex>& w) {
    orientCounterClockwise(w);
    if (w.size() < 3)
        return std::nullopt;
    double sum = 0, cx = 0, cy = 0;
    const PolygonVertex& o = w[0];
    for (std::size_t i = 1; i + 1 < w.size(); ++i) {
        const double a =
            ((w[i].y - o.y) * (w[i + 1].x - o.x) - (w[i + 1].y - o.y) * (w[i].x - o.x)) / 2;
        sum += a;
        cx += a * (o.x + w[i].x + w[i + 1].x) / 3;
        cy += a * (o.y + w[i].y + w[i + 1].y) / 3;
    }
    // A polygon without area has no centroid: the quotient would be 0 / 0.
    if (std::fabs(sum) < 1e-12)
        return std::nullopt;
    return PlanePoint{cx / sum, cy / sum};
}

punkttype* centroidPoint(GeometryWork& work) {
    const auto c = polygonCentroid(work.workPolygon);
    if (!c) {
        platform::ui().showError("Fladen har intet areal !");
        return nullptr;
    }
    return appendPoint(work, numberAfterLastPoint(work), activeCodeWith(work, '0'), c->x, c->y,
                       work.activeHeight);
}

bool splitAreaByKnownValue(GeometryWork& work, int k) {
    platform::UiPort& ui = platform::ui();
    const auto choice = ui.choose("Valg", {"Kendt areal", "Kendt parallelafstand"}, 0);
    if (choice)
        work.divideByArea = *choice == 0;
    const auto value = work.divideByArea ? ui.promptReal("", " Ønsket areal : "_cp, 10)
                                         : ui.promptReal("", " Ønsket parallel-afstand : "_cp, 10);
    if (!value)
        return false;
    return splitAreaWith(work, k, work.divideByArea, *value);
}

bool splitAreaWith(GeometryWork& work, int k0, bool byArea, double value, int maxSteps) {
    platform::UiPort& ui = platform::ui();
    // 1-based as the iteration is written: vertex n repeats vertex 1.
    std::vector<PolygonVertex> v{PolygonVertex{}};
    v.insert(v.end(), work.workPolygon.begin(), work.workPolygon.end());
    const int n = static_cast<int>(v.size()) - 1;
    int k = k0 + 1;
    if (n < 4 || k < 1 || k >= n) {
        ui.showError("For få punkter defineret !"_cp);
        return false;
    }
    {
        std::vector<PolygonVertex> w(v.begin() + 1, v.end());
        if (orientCounterClockwise(w)) {
            std::copy(w.begin(), w.end(), v.begin() + 1);
            k = n - k;
        }
    }
    const int k2 = k + 1 == n ? 1 : k + 1;
    const PlanePoint a{v[static_cast<std::size_t>(k)].x, v[static_cast<std::size_t>(k)].y};
    const PlanePoint b{v[static_cast<std::size_t>(k2)].x, v[static_cast<std::size_t>(k2)].y};
    const double L = std::hypot(b.x - a.x, b.y - a.y);
    if (L < 1e-4) {
        ui.showError("Siden har ingen længde !"_cp);
        return false;
    }
    if (!(value > 0) || !std::isfinite(value)) {
        ui.showError("Værdien skal være større end 0 !"_cp);
        return false;
    }
    double w = byArea ? 0.1 * value / L : value;
    const auto at = [&](int i) -> const PolygonVertex& { return v[static_cast<std::size_t>(i)]; };
    PlanePoint cross1, cross2;
    for (int step = 0;; ++step) {
        if (step >= maxSteps) {
            ui.showError("Løsning ikke fundet"_cp);
            return false;
        }
        PlanePoint d1, d2;
        base::stationOffsetPoint(d1.x, d1.y, a.x, a.y, b.x, b.y, 0, w);
        base::stationOffsetPoint(d2.x, d2.y, a.x, a.y, b.x, b.y, L, w);
        int c = 0, x = 0;
        std::optional<PlanePoint> found;
        for (int j = k2; j <= n - 1 && !found; ++j)
            if ((found = sideCrossing(d1, d2, at(j), at(j + 1))))
                c = j;
        for (int j = 1; j <= k - 1 && !found; ++j)
            if ((found = sideCrossing(d1, d2, at(j), at(j + 1))))
                c = j;
        if (!found) {
            ui.showError("1. skæringspunkt med polygon ikke fundet"_cp);
            return false;
        }
        cross1 = *found;
        found.reset();
        for (int j = k; j >= 2 && !found; --j)
            if ((found = sideCrossing(d1, d2, at(j - 1), at(j))))
                x = j - 1;
        for (int j = n; j >= k2 && j >= 2 && !found; --j)
            if ((found = sideCrossing(d1, d2, at(j - 1), at(j))))
                x = j - 1;
        if (!found) {
            ui.showError("2. skæringspunkt med polygon ikke fundet"_cp);
            return false;
        }
        cross2 = *found;
        if (c == x) {
            ui.showError("Løsning ikke fundet (2)"_cp);
            return false;
        }
        if (!byArea)
            break;
        std::vector<PolygonVertex> part;
        for (int i = x + 1;; ++i) {
            if (i > n - 1)
                i = 1;
            part.push_back(at(i));
            if (i == c || part.size() > static_cast<std::size_t>(n))
                break;
        }
        part.push_back({cross1.x, cross1.y, 1});
        part.push_back({cross2.x, cross2.y, 1});
        part.push_back(part.front());
        const double P = std::fabs(signedArea(part));
        const double chord = std::hypot(cross2.x - cross1.x, cross2.y - cross1.y);
        if (std::fabs(P - value) < 0.01)
            break;
        // Both crossings on one spot leave the step without a length to divide by.
        if (chord < 1e-9) {
            ui.showError("Løsning ikke fundet"_cp);
            return false;
        }
        w += 0.1 * (value - P) / chord;
    }
    appendPoint(work, numberAfterLastPoint(work), activeCodeWith(work, '1'), cross1.x, cross1.y,
                work.activeHeight);
    appendPoint(work, numberAfterLastPoint(work), activeCodeWith(work, '9'), cross2.x, cross2.y,
                work.activeHeight);
    return true;
}

} // namespace zov::kuz::construct

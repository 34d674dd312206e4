#include "kuz/model/terrain.h"

#include "base/core/number_format.h"
#include "base/core/plane_geometry.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zov::kuz {

using namespace zov::platform::literals;

namespace {

constexpr double pi = std::numbers::pi;

bool defined(double z) {
    return !isUndefinedReal(z);
}

std::string trimmedNumber(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
}

// The height at p of the face: the line from the third corner c through p meets the
// opposite edge a-b at q; the height is linear along a-b at q, then linear from c to q.
double faceHeight(const TriangleFace& f, double px, double py) {
    const auto cross = [](double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; };
    const double dx = px - f.c.x, dy = py - f.c.y;       // c -> p
    const double ex = f.b.x - f.a.x, ey = f.b.y - f.a.y; // a -> b
    const double wx = f.a.x - f.c.x, wy = f.a.y - f.c.y; // c -> a
    const double de = cross(dx, dy, ex, ey);
    if (std::abs(de) < 1e-12)
        return f.zc; // p on the third corner
    // c + k (p - c) = a + t (b - a)
    const double k = cross(wx, wy, ex, ey) / de;
    const double t = cross(wx, wy, dx, dy) / de;
    const double zq = f.za + std::clamp(t, 0.0, 1.0) * (f.zb - f.za);
    if (!(std::abs(k) > 1e-12))
        return f.zc;
    return f.zc + (zq - f.zc) / k;
}

bool faceFromClosingPoint(const punkttype& p, TriangleFace& f) {
    const punkttype* b = p.prev;
    const punkttype* c = b ? b->prev : nullptr;
    if (!c)
        return false;
    f = TriangleFace{{p.xp, p.yp}, {b->xp, b->yp}, {c->xp, c->yp}, p.zp, b->zp, c->zp};
    return defined(p.zp) && defined(b->zp) && defined(c->zp);
}

} // namespace

std::optional<double> terrainHeightAt(const Model& model, double x, double y) {
    if (model.terrainGrid && model.terrainGridActive) {
        const double z = model.terrainGrid->getTerrainZ(-x, y);
        if (defined(z) && std::isfinite(z))
            return z;
        return std::nullopt;
    }
    const int cell = model.dataBox.quadCellCode(x, y);
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->selected || p->slettet != 0 || p->gkod != 8 || !quadCodesMatch(cell, p->bloknr))
            continue;
        TriangleFace f;
        if (!faceFromClosingPoint(*p, f))
            continue;
        const double xmin = std::min({f.a.x, f.b.x, f.c.x}) - 0.001,
                     xmax = std::max({f.a.x, f.b.x, f.c.x}) + 0.001;
        const double ymin = std::min({f.a.y, f.b.y, f.c.y}) - 0.001,
                     ymax = std::max({f.a.y, f.b.y, f.c.y}) + 0.001;
        if (x < xmin || x > xmax || y < ymin || y > ymax)
            continue;
        if (!base::insideTriangle(x, y, f.a.x, f.a.y, f.b.x, f.b.y, f.c.x, f.c.y))
            continue;
        return faceHeight(f, x, y);
    }
    return std::nullopt;
}

std::optional<double> interpolateZIdw(const Model& model, std::string_view excludedCode,
                                      bool firstOnly, double halfWindow, double x, double y) {
    double sumW = 0, sumWz = 0;
    int used = 0;
    for (const punkttype* p = model.pointHead; p && used < 10; p = p->next) {
        if (p->slettet != 0 || !defined(p->zp))
            continue;
        if (p->xp < x - halfWindow || p->xp > x + halfWindow || p->yp < y - halfWindow ||
            p->yp > y + halfWindow)
            continue;
        if (excludedCode != "-" && model.codes().codeTableKey(p->pkode.view()) == excludedCode)
            continue;
        if (firstOnly)
            return p->zp;
        const double d = std::hypot(p->xp - x, p->yp - y);
        const double w = d < 0.01 ? 1000 : 1 / d;
        sumW += w;
        sumWz += w * p->zp;
        ++used;
    }
    if (used == 0)
        return std::nullopt;
    return sumWz / sumW;
}

std::vector<TriangleFace> selectedTriangles(const Model& model) {
    std::vector<TriangleFace> faces;
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->selected || p->slettet != 0 || p->gkod != 8)
            continue;
        TriangleFace f;
        if (faceFromClosingPoint(*p, f))
            faces.push_back(f);
    }
    return faces;
}

std::vector<ContourSegment> contourSegments(const std::vector<TriangleFace>& faces, double level) {
    std::vector<ContourSegment> out;
    for (const TriangleFace& f : faces) {
        const WorldPoint p[3] = {f.a, f.b, f.c};
        double z[3] = {f.za, f.zb, f.zc};
        for (double& v : z)
            if (std::abs(v - level) < 0.001)
                v += 0.001;
        WorldPoint crossing[3];
        int n = 0;
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            if ((z[i] - level) * (z[j] - level) < 0) {
                const double t = (level - z[i]) / (z[j] - z[i]);
                crossing[n++] = {p[i].x + t * (p[j].x - p[i].x), p[i].y + t * (p[j].y - p[i].y)};
            }
        }
        if (n == 2)
            out.push_back({crossing[0], crossing[1]});
    }
    return out;
}

std::vector<std::vector<WorldPoint>> chainContourSegments(std::vector<ContourSegment> segments) {
    const auto meets = [](const WorldPoint& a, const WorldPoint& b) {
        return std::abs(a.x - b.x) <= 0.01 && std::abs(a.y - b.y) <= 0.01;
    };
    std::vector<bool> used(segments.size(), false);
    std::size_t left = segments.size();
    // An end of segment i is free when no other unused segment has an end there.
    const auto isFree = [&](std::size_t i, const WorldPoint& end) {
        for (std::size_t k = 0; k < segments.size(); ++k)
            if (k != i && !used[k] && (meets(segments[k][0], end) || meets(segments[k][1], end)))
                return false;
        return true;
    };
    std::vector<std::vector<WorldPoint>> lines;
    while (left > 0) {
        std::size_t start = segments.size();
        int startEnd = 0;
        for (std::size_t i = 0; i < segments.size() && start == segments.size(); ++i) {
            if (used[i])
                continue;
            for (int e = 0; e < 2; ++e)
                if (isFree(i, segments[i][static_cast<std::size_t>(e)])) {
                    start = i;
                    startEnd = e;
                    break;
                }
        }
        if (start == segments.size()) { // only closed contours are left
            for (std::size_t i = 0; i < segments.size(); ++i)
                if (!used[i]) {
                    start = i;
                    break;
                }
        }
        used[start] = true;
        --left;
        std::vector<WorldPoint> line{segments[start][static_cast<std::size_t>(startEnd)],
                                     segments[start][static_cast<std::size_t>(1 - startEnd)]};
        for (bool extended = true; extended && left > 0;) {
            extended = false;
            for (std::size_t k = 0; k < segments.size(); ++k) {
                if (used[k])
                    continue;
                for (int e = 0; e < 2; ++e)
                    if (meets(segments[k][static_cast<std::size_t>(e)], line.back())) {
                        line.push_back(segments[k][static_cast<std::size_t>(1 - e)]);
                        used[k] = true;
                        --left;
                        extended = true;
                        break;
                    }
                if (extended)
                    break;
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<double> contourLevels(double zmin, double zmax, double interval, int subdivisions) {
    std::vector<double> levels;
    if (!(interval > 0) || subdivisions < 0 || !std::isfinite(zmin) || !std::isfinite(zmax))
        return levels;
    const double step = interval / (subdivisions + 1);
    const double first = std::round(zmin / interval) * interval;
    // Counted, not summed: a long run does not drift.
    for (long k = 0;; ++k) {
        const double level = first + static_cast<double>(k) * step;
        if (!(level < zmax))
            break;
        levels.push_back(level);
    }
    return levels;
}

bool heightContours(Model& model) {
    platform::UiPort& ui = platform::ui();
    if (model.selectedCount == 0) {
        ui.showError("Der er ikke valgt punkter !");
        return false;
    }
    const auto mainCode = ui.promptText("", "Kode for højde-kurver"_cp, "100");
    if (!mainCode)
        return false;
    const auto subCode = ui.promptText("", "Kode for under-inddeling"_cp, "101");
    if (!subCode)
        return false;
    const auto labelCode = ui.promptText("", "Kode for tekster (kurve-tal)", "-");
    if (!labelCode)
        return false;
    double zmin = 99999999, zmax = -99999999;
    for (const punkttype* p = model.pointHead; p; p = p->next)
        if (p->selected && p->slettet == 0 && defined(p->zp)) {
            zmin = std::min(zmin, p->zp);
            zmax = std::max(zmax, p->zp);
        }
    const std::string caption = "Interval (min=" + trimmedNumber(base::formatHeight(zmin)) +
                                ", max=" + trimmedNumber(base::formatHeight(zmax)) + ")";
    const auto interval = ui.promptReal("", caption, 1.0);
    if (!interval)
        return false;
    const auto subdivisions = ui.promptInteger("", "Underinddeling (antal)", 0);
    if (!subdivisions)
        return false;
    // An interval that does not advance would never end the run.
    if (!(*interval > 0) || *subdivisions < 0) {
        ui.showError("Ulovligt input");
        return false;
    }
    const std::vector<TriangleFace> faces = selectedTriangles(model);
    const long intervalHundredths = std::lround(*interval * 100);
    bool added = false;
    for (const double level : contourLevels(zmin, zmax, *interval, *subdivisions)) {
        const long levelHundredths = std::lround(level * 100);
        const bool main = intervalHundredths != 0 && levelHundredths % intervalHundredths == 0;
        const std::string& code = main ? *mainCode : *subCode;
        for (const std::vector<WorldPoint>& line :
             chainContourSegments(contourSegments(faces, level))) {
            for (std::size_t i = 0; i < line.size(); ++i) {
                model.newPointNr =
                    nextPointNumber(model, model.pointTail ? model.pointTail->pktnr.view() : "");
                model.newPointOrigin = defaultOrigin(model, model.settings.originMode,
                                                     model.settings.specialOriginText);
                model.newPointCode =
                    makePointCode(model.codes(), code, i + 1 == line.size() ? '9' : '2', '0');
                model.newXp = line[i].x;
                model.newYp = line[i].y;
                model.newZp = level;
                punkttype* at = model.pointTail;
                model.insertPoint(at);
            }
            added = true;
            if (main && *labelCode != "-" && line.size() >= 2) {
                const std::size_t k = (line.size() - 1) / 2;
                const WorldPoint& a = line[k];
                const WorldPoint& b = line[k + 1];
                model.textTemplate = txt_type{};
                model.textTemplate.txt = trimmedNumber(base::formatHeight(level));
                model.textTemplate.xp = (a.x + b.x) / 2;
                model.textTemplate.yp = (a.y + b.y) / 2;
                model.textTemplate.zp = undefinedReal;
                model.textTemplate.rot = 360 - base::directionOf(b.x - a.x, b.y - a.y) * 180 / pi;
                model.textTemplate.size = 100;
                model.textTemplate.just = 2;
                model.textTemplate.pkode = makePointCode(model.codes(), *labelCode, '0', '0');
                model.addText();
            }
        }
    }
    if (added) {
        model.dataChanged = true;
        model.blocksStale = true;
        model.pointsEdited();
    }
    return added;
}

std::vector<CurveVertex> loadSplineVertices(const Model& model) {
    std::vector<CurveVertex> out;
    int object = 0;
    bool startNew = true;
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->vis || !p->scaleOK || p->slettet != 0)
            continue;
        if (startNew) {
            ++object;
            startNew = false;
        }
        if (object == model.pickedObjectNo && out.size() < maxCurveVertices)
            out.push_back({p->gkod, p->xp, p->yp, p->zp});
        startNew = Model::endsObject(p->gkod);
        if (object > model.pickedObjectNo)
            break;
    }
    return out;
}

namespace {

class CurveBuilder {
public:
    CurveBuilder(const Model& model, std::vector<CurveVertex>& out) : m_model(model), m_out(out) {}
    void add(int gkod, double x, double y, double z) {
        if (m_out.size() >= maxCurveVertices)
            return;
        if (m_model.snapToTerrain)
            if (const auto t = terrainHeightAt(m_model, x, y))
                z = *t;
        m_out.push_back({gkod, x, y, z});
    }
    const CurveVertex& last() const { return m_out.back(); }
    bool empty() const { return m_out.empty(); }

private:
    const Model& m_model;
    std::vector<CurveVertex>& m_out;
};

double lerp(double a, double b, double t) {
    if (!defined(a) || !defined(b))
        return undefinedReal;
    return a + (b - a) * t;
}

int innerDigit(int end) {
    return end == 1 || end == 2 || end == 3 ? end : 1;
}

} // namespace

std::vector<CurveVertex>
splineThroughVertices(const Model& model, const std::vector<CurveVertex>& input, int n, double s) {
    std::vector<CurveVertex> out;
    // A step that does not advance would never end the segment.
    if (n <= 0 || !(s > 0) || input.empty())
        return out;
    CurveBuilder builder(model, out);
    const std::size_t m = input.size();
    // Chords and their unit directions.
    std::vector<double> length(m, 0), ux(m, 0), uy(m, 0);
    for (std::size_t k = 0; k + 1 < m; ++k) {
        const double dx = input[k + 1].x - input[k].x, dy = input[k + 1].y - input[k].y;
        length[k] = std::hypot(dx, dy);
        if (length[k] > 1e-5) {
            ux[k] = dx / length[k];
            uy[k] = dy / length[k];
        }
    }
    const std::size_t segments = m - 1;
    // Tangents weighted by the neighbouring slope differences, per coordinate.
    std::vector<double> tx(m, 0), ty(m, 0);
    if (segments > 0) {
        const auto slope = [&](long k, const std::vector<double>& u) {
            k = std::clamp<long>(k, 0, static_cast<long>(segments) - 1);
            return u[static_cast<std::size_t>(k)];
        };
        for (std::size_t i = 0; i < m; ++i) {
            const long li = static_cast<long>(i);
            for (int axis = 0; axis < 2; ++axis) {
                const std::vector<double>& u = axis == 0 ? ux : uy;
                const double m1 = slope(li - 2, u), m2 = slope(li - 1, u), m3 = slope(li, u),
                             m4 = slope(li + 1, u);
                const double d1 = std::abs(m4 - m3), d2 = std::abs(m2 - m1);
                const double t =
                    d1 <= 1e-5 && d2 <= 1e-5 ? (m3 + m4) / 2 : (d1 * m2 + d2 * m3) / (d1 + d2);
                (axis == 0 ? tx : ty)[i] = t;
            }
        }
    }
    builder.add(input[0].gkod, input[0].x, input[0].y, input[0].z);
    for (std::size_t k = 0; k + 1 < m; ++k) {
        const CurveVertex& a = input[k];
        const CurveVertex& b = input[k + 1];
        // An arc: two arc vertices and the one after them (a third arc vertex before a
        // closing one makes the same circle).
        if (a.gkod == 3 && b.gkod == 3 && k + 2 < m) {
            const CurveVertex& c = input[k + 2];
            double cx = 0, cy = 0, r = 0;
            int collinear = 0;
            // Relative to the first vertex: squares of national coordinates lose digits.
            base::circleThroughPoints({0, b.x - a.x, c.x - a.x}, {0, b.y - a.y, c.y - a.y}, cx, cy,
                                      r, collinear);
            cx += a.x;
            cy += a.y;
            const bool fullCircle =
                c.gkod == 8 || (c.gkod == 3 && k + 3 < m && input[k + 3].gkod == 8);
            if (collinear == 0 && fullCircle) {
                const std::size_t closing = c.gkod == 8 ? k + 2 : k + 3;
                for (int deg = 0; deg <= 360; deg += 2) {
                    const double t = deg * pi / 180;
                    const double x = cx + r * std::cos(t), y = cy + r * std::sin(t);
                    if (deg == 360 || std::hypot(x - builder.last().x, y - builder.last().y) > s)
                        builder.add(deg == 360 ? 8 : 3, x, y, a.z);
                }
                k = closing; // the loop's ++k moves past the closing vertex
                continue;
            }
            if (collinear == 0) {
                const double t1 = std::atan2(a.y - cy, a.x - cx);
                const double t2 = std::atan2(b.y - cy, b.x - cx);
                const double t3 = std::atan2(c.y - cy, c.x - cx);
                const auto ccw = [](double from, double to) {
                    double d = std::fmod(to - from, 2 * pi);
                    return d < 0 ? d + 2 * pi : d;
                };
                // Counter-clockwise when the middle lies on that way, else clockwise.
                double sweep = ccw(t1, t3);
                if (ccw(t1, t2) > sweep)
                    sweep -= 2 * pi;
                const int steps = static_cast<int>(std::abs(sweep) * 180 / pi * 2);
                if (std::abs(sweep) * 180 / pi > 5) {
                    for (int i = 1; i < steps; ++i) {
                        const double t = t1 + sweep * i / steps;
                        const double x = cx + r * std::cos(t), y = cy + r * std::sin(t);
                        if (std::hypot(x - builder.last().x, y - builder.last().y) > s)
                            builder.add(3, x, y, lerp(a.z, c.z, static_cast<double>(i) / steps));
                    }
                }
                builder.add(c.gkod, c.x, c.y, c.z);
                ++k; // the arc ends at c
                continue;
            }
        }
        const double L = length[k];
        if ((b.gkod == 1 || b.gkod == 2) && L > 1e-5) {
            const double d = std::min(L / n, s);
            const long count = static_cast<long>(std::ceil(L / d));
            for (long i = 1; i < count; ++i) {
                const double u = static_cast<double>(i) * d;
                if (!(u < L))
                    break;
                double x, y;
                if (b.gkod == 1) {
                    x = a.x + u * ux[k];
                    y = a.y + u * uy[k];
                } else {
                    const auto cubic = [&](double p0, double p1, double t0, double t1) {
                        const double delta = (p1 - p0) / L;
                        const double c2 = (3 * delta - 2 * t0 - t1) / L;
                        const double c3 = (t0 + t1 - 2 * delta) / (L * L);
                        return p0 + t0 * u + c2 * u * u + c3 * u * u * u;
                    };
                    x = cubic(a.x, b.x, tx[k], tx[k + 1]);
                    y = cubic(a.y, b.y, ty[k], ty[k + 1]);
                }
                builder.add(innerDigit(b.gkod), x, y, lerp(a.z, b.z, u / L));
            }
        }
        builder.add(b.gkod, b.x, b.y, b.z);
    }
    return out;
}

} // namespace zov::kuz

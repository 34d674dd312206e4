#include "kuz/model/terrain.h"

#include "base/core/number_format.h"
#include "base/core/plane_geometry.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <queue>
#include <unordered_map>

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

namespace {

// How far outside its triangle a point may lie and still take the triangle's height: the
// jitter of "Data i grid" moves the outer corners by up to 0.05 mm, and a net corner on the
// terrain's edge must not fall off it.
constexpr double edgeTolerance = 0.001;

// 0 inside the face (or on its edge), else the plane distance to its nearest side.
double distanceOutside(const TriangleFace& f, double x, double y) {
    if (base::insideTriangle(x, y, f.a.x, f.a.y, f.b.x, f.b.y, f.c.x, f.c.y))
        return 0;
    const auto toSide = [&](const WorldPoint& u, const WorldPoint& v) {
        const double dx = v.x - u.x, dy = v.y - u.y;
        const double l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((x - u.x) * dx + (y - u.y) * dy) / l2, 0.0, 1.0) : 0;
        return std::hypot(x - (u.x + t * dx), y - (u.y + t * dy));
    };
    return std::min({toSide(f.a, f.b), toSide(f.b, f.c), toSide(f.c, f.a)});
}

bool nearBox(const TriangleFace& f, double x, double y) {
    const double xmin = std::min({f.a.x, f.b.x, f.c.x}) - edgeTolerance,
                 xmax = std::max({f.a.x, f.b.x, f.c.x}) + edgeTolerance;
    const double ymin = std::min({f.a.y, f.b.y, f.c.y}) - edgeTolerance,
                 ymax = std::max({f.a.y, f.b.y, f.c.y}) + edgeTolerance;
    return !(x < xmin || x > xmax || y < ymin || y > ymax);
}

// The first face (in list order) that holds the point; else the nearest within the
// tolerance, the first of equally near ones.
struct FaceChoice {
    double distance = edgeTolerance;
    std::optional<double> height;
    bool take(const TriangleFace& f, double x, double y) {
        if (!nearBox(f, x, y))
            return false;
        const double d = distanceOutside(f, x, y);
        if (d == 0) {
            height = faceHeight(f, x, y);
            return true;
        }
        if (d < distance || (!height && d <= distance)) {
            distance = d;
            height = faceHeight(f, x, y);
        }
        return false;
    }
};

} // namespace

std::optional<double> terrainHeightAt(const Model& model, double x, double y) {
    if (model.terrainGrid && model.terrainGridActive) {
        const double z = model.terrainGrid->getTerrainZ(-x, y);
        if (defined(z) && std::isfinite(z))
            return z;
        return std::nullopt;
    }
    const int cell = model.dataBox.quadCellCode(x, y);
    FaceChoice choice;
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->selected || p->slettet != 0 || p->gkod != 8 || !quadCodesMatch(cell, p->bloknr))
            continue;
        TriangleFace f;
        if (!faceFromClosingPoint(*p, f))
            continue;
        if (choice.take(f, x, y))
            break;
    }
    return choice.height;
}

TriangleHeightIndex::TriangleHeightIndex(const Model& model) : m_faces(selectedTriangles(model)) {
    if (m_faces.empty())
        return;
    double xmin = m_faces[0].a.x, xmax = xmin, ymin = m_faces[0].a.y, ymax = ymin;
    for (const TriangleFace& f : m_faces)
        for (const WorldPoint& q : {f.a, f.b, f.c}) {
            xmin = std::min(xmin, q.x);
            xmax = std::max(xmax, q.x);
            ymin = std::min(ymin, q.y);
            ymax = std::max(ymax, q.y);
        }
    m_x0 = xmin - edgeTolerance;
    m_y0 = ymin - edgeTolerance;
    // About two faces a cell.
    const double area = std::max(xmax - xmin, 1e-6) * std::max(ymax - ymin, 1e-6);
    m_cell = std::max(std::sqrt(2 * area / double(m_faces.size())), 1e-3);
    m_columns = int(std::min(4096.0, std::floor((xmax - xmin + 2 * edgeTolerance) / m_cell) + 1));
    m_rows = int(std::min(4096.0, std::floor((ymax - ymin + 2 * edgeTolerance) / m_cell) + 1));
    m_cell = std::max((xmax - xmin + 2 * edgeTolerance) / m_columns,
                      (ymax - ymin + 2 * edgeTolerance) / m_rows);
    m_cells.assign(std::size_t(m_columns) * std::size_t(m_rows), {});
    for (std::size_t k = 0; k < m_faces.size(); ++k) {
        const TriangleFace& f = m_faces[k];
        const int i0 = column(std::min({f.a.x, f.b.x, f.c.x}) - edgeTolerance);
        const int i1 = column(std::max({f.a.x, f.b.x, f.c.x}) + edgeTolerance);
        const int j0 = row(std::min({f.a.y, f.b.y, f.c.y}) - edgeTolerance);
        const int j1 = row(std::max({f.a.y, f.b.y, f.c.y}) + edgeTolerance);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                m_cells[std::size_t(j) * std::size_t(m_columns) + std::size_t(i)].push_back(int(k));
    }
}

int TriangleHeightIndex::column(double x) const {
    return std::clamp(int(std::floor((x - m_x0) / m_cell)), 0, m_columns - 1);
}
int TriangleHeightIndex::row(double y) const {
    return std::clamp(int(std::floor((y - m_y0) / m_cell)), 0, m_rows - 1);
}

std::optional<double> TriangleHeightIndex::heightAt(double x, double y) const {
    if (m_cells.empty() || !std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    // The faces of the cell come in list order, so the first that holds the point is the
    // one the walk over the list would find.
    FaceChoice choice;
    for (int k : m_cells[std::size_t(row(y)) * std::size_t(m_columns) + std::size_t(column(x))])
        if (choice.take(m_faces[std::size_t(k)], x, y))
            break;
    return choice.height;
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

namespace {
// The crossing of one face with one level, appended to `out`.
void addContourSegment(const TriangleFace& f, double level, std::vector<ContourSegment>& out) {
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
} // namespace

std::vector<ContourSegment> contourSegments(const std::vector<TriangleFace>& faces, double level) {
    std::vector<ContourSegment> out;
    for (const TriangleFace& f : faces)
        addContourSegment(f, level, out);
    return out;
}

std::vector<std::vector<ContourSegment>>
contourSegmentsOfLevels(const std::vector<TriangleFace>& faces, const std::vector<double>& levels) {
    std::vector<std::vector<ContourSegment>> out(levels.size());
    for (const TriangleFace& f : faces) {
        // A level at or below lowest - 0.001 has every corner above it, one at or above
        // highest + 0.001 every corner below (the 0.001 lift cannot reach it); the window
        // is a little wider so that rounding never drops a level.
        const double low = std::min({f.za, f.zb, f.zc}) - 0.002;
        const double high = std::max({f.za, f.zb, f.zc}) + 0.002;
        if (!(low <= high))
            continue; // a height that is no number crosses nothing
        for (auto k =
                 std::size_t(std::upper_bound(levels.begin(), levels.end(), low) - levels.begin());
             k < levels.size() && levels[k] < high; ++k)
            addContourSegment(f, levels[k], out[k]);
    }
    return out;
}

std::vector<std::vector<WorldPoint>> chainContourSegments(std::vector<ContourSegment> segments) {
    const auto meets = [](const WorldPoint& a, const WorldPoint& b) {
        return std::abs(a.x - b.x) <= 0.01 && std::abs(a.y - b.y) <= 0.01;
    };
    // The segment ends in a hash of cells of 0.025: the ends that meet a point lie within
    // 0.01 of it, so in at most two cells a side. Scanning every segment for every step
    // made a level of survey size take minutes.
    constexpr double cell = 0.025, reach = 0.0101;
    const auto cellOf = [](const WorldPoint& p) {
        return std::pair<long long, long long>{static_cast<long long>(std::floor(p.x / cell)),
                                               static_cast<long long>(std::floor(p.y / cell))};
    };
    const auto key = [](long long ix, long long iy) {
        return (static_cast<std::uint64_t>(ix) * 0x9E3779B97F4A7C15ull) ^
               static_cast<std::uint64_t>(iy);
    };
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> ends;
    ends.reserve(segments.size() * 2);
    for (std::size_t i = 0; i < segments.size(); ++i)
        for (int e = 0; e < 2; ++e) {
            const auto [ix, iy] = cellOf(segments[i][static_cast<std::size_t>(e)]);
            ends[key(ix, iy)].push_back(static_cast<std::uint32_t>(2 * i + std::size_t(e)));
        }
    std::vector<bool> used(segments.size(), false);
    // Calls `visit(k, e)` for every unused segment k (not `except`) whose end e meets `p`.
    const auto forEachMeeting = [&](const WorldPoint& p, std::size_t except, auto&& visit) {
        const auto [x0, y0] = cellOf({p.x - reach, p.y - reach});
        const auto [x1, y1] = cellOf({p.x + reach, p.y + reach});
        for (long long cx = x0; cx <= x1; ++cx)
            for (long long cy = y0; cy <= y1; ++cy) {
                const auto it = ends.find(key(cx, cy));
                if (it == ends.end())
                    continue;
                for (const std::uint32_t code : it->second) {
                    const std::size_t k = code / 2;
                    const int e = int(code % 2);
                    if (k != except && !used[k] &&
                        meets(segments[k][static_cast<std::size_t>(e)], p))
                        visit(k, e);
                }
            }
    };
    // The lowest unused segment (not `except`) with an end meeting `p`, and which end.
    const auto firstMeeting = [&](const WorldPoint& p, std::size_t except, int& end) {
        std::size_t best = segments.size();
        forEachMeeting(p, except, [&](std::size_t k, int e) {
            if (k < best || (k == best && e < end)) {
                best = k;
                end = e;
            }
        });
        return best;
    };
    // An end of segment i is free when no other unused segment has an end there. Ends only
    // become free as segments are used, so a segment with a free end keeps it.
    const auto isFree = [&](std::size_t i, const WorldPoint& end) {
        int e = 2;
        return firstMeeting(end, i, e) == segments.size();
    };
    const auto freeEnd = [&](std::size_t i) {
        for (int e = 0; e < 2; ++e)
            if (isFree(i, segments[i][static_cast<std::size_t>(e)]))
                return e;
        return -1;
    };
    // The segments with a free end, lowest first (used ones are dropped when they come up).
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> open;
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (freeEnd(i) >= 0)
            open.push(i);
    const auto markUsed = [&](std::size_t k) {
        used[k] = true;
        // Its neighbours may have a free end now.
        for (int e = 0; e < 2; ++e)
            forEachMeeting(segments[k][static_cast<std::size_t>(e)], k, [&](std::size_t n, int) {
                if (freeEnd(n) >= 0)
                    open.push(n);
            });
    };
    std::size_t left = segments.size();
    std::size_t firstUnused = 0;
    std::vector<std::vector<WorldPoint>> lines;
    while (left > 0) {
        while (used[firstUnused])
            ++firstUnused;
        while (!open.empty() && used[open.top()])
            open.pop();
        std::size_t start = firstUnused; // only closed contours are left without a free end
        int startEnd = 0;
        if (!open.empty()) {
            start = open.top();
            startEnd = freeEnd(start);
        }
        markUsed(start);
        --left;
        std::vector<WorldPoint> line{segments[start][static_cast<std::size_t>(startEnd)],
                                     segments[start][static_cast<std::size_t>(1 - startEnd)]};
        while (left > 0) {
            int e = 2;
            const std::size_t k = firstMeeting(line.back(), segments.size(), e);
            if (k == segments.size())
                break;
            line.push_back(segments[k][static_cast<std::size_t>(1 - e)]);
            markUsed(k);
            --left;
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

namespace {

// The digits of a contour's vertices: spline vertices, the last one the end (9), and a
// straight vertex (1) where the drawn curve to the next vertex would leave the terrain.
// Each segment joins two crossings of one triangle, so its chord lies on the terrain; the
// curve through them may not where the contour runs close to the outline or meets it at
// a shallow angle (the first and last curves continue their neighbours' directions).
std::vector<char> contourDigits(const std::vector<WorldPoint>& line,
                                const TriangleHeightIndex& terrain) {
    const std::size_t n = line.size();
    std::vector<char> digits(n, '2');
    if (n == 0)
        return digits;
    digits[n - 1] = '9';
    std::vector<CurveVertex> vertices;
    vertices.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        vertices.push_back({digits[i] == '9' ? 9 : 2, line[i].x, line[i].y, 0});
    const SplineTangents tangents = splineTangents(vertices, false);
    // The map draws the segment from vertex 0 straight; each later one from a spline
    // vertex as a curve.
    for (std::size_t k = 1; k + 1 < n; ++k) {
        bool onTerrain = true;
        forEachSplineSample(vertices, tangents, k, [&](double x, double y) {
            onTerrain = terrain.heightAt(x, y).has_value();
            return onTerrain;
        });
        if (!onTerrain)
            digits[k] = '1';
    }
    return digits;
}

} // namespace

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
    const TriangleHeightIndex terrain(model);
    const long intervalHundredths = std::lround(*interval * 100);
    bool added = false;
    const std::vector<double> levels = contourLevels(zmin, zmax, *interval, *subdivisions);
    std::vector<std::vector<ContourSegment>> segments = contourSegmentsOfLevels(faces, levels);
    for (std::size_t at = 0; at < levels.size(); ++at) {
        const double level = levels[at];
        const long levelHundredths = std::lround(level * 100);
        const bool main = intervalHundredths != 0 && levelHundredths % intervalHundredths == 0;
        const std::string& code = main ? *mainCode : *subCode;
        for (const std::vector<WorldPoint>& line : chainContourSegments(std::move(segments[at]))) {
            const std::vector<char> digits = contourDigits(line, terrain);
            for (std::size_t i = 0; i < line.size(); ++i) {
                model.newPointNr =
                    nextPointNumber(model, model.pointTail ? model.pointTail->pktnr.view() : "");
                model.newPointOrigin = defaultOrigin(model, model.settings.originMode,
                                                     model.settings.specialOriginText);
                model.newPointCode = makePointCode(model.codes(), code, digits[i], '0');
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
                // Along the segment, turned half round where it would read upside down
                // (180 is level; the text reads upright from over 90 up to 270).
                double rot = 360 - base::directionOf(b.x - a.x, b.y - a.y) * 180 / pi;
                rot = std::fmod(std::fmod(rot, 360) + 360, 360);
                if (!(rot > 90 && rot <= 270))
                    rot = std::fmod(rot + 180, 360);
                model.textTemplate.rot = rot;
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

SplineTangents splineTangents(const std::vector<CurveVertex>& v, bool closed) {
    const std::size_t m = v.size();
    SplineTangents t;
    if (m == 0)
        return t;
    const std::size_t segments = closed ? m : m - 1;
    t.length.assign(m, 0);
    t.tx.assign(m, 0);
    t.ty.assign(m, 0);
    std::vector<double> ux(m, 0), uy(m, 0);
    for (std::size_t k = 0; k < segments; ++k) {
        const CurveVertex& a = v[k];
        const CurveVertex& b = v[(k + 1) % m];
        t.length[k] = std::hypot(b.x - a.x, b.y - a.y);
        if (t.length[k] > 1e-5) {
            ux[k] = (b.x - a.x) / t.length[k];
            uy[k] = (b.y - a.y) / t.length[k];
        }
    }
    if (segments == 0)
        return t;
    const long S = static_cast<long>(segments);
    const auto slope = [&](long k, const std::vector<double>& u) {
        k = closed ? ((k % S) + S) % S : std::clamp<long>(k, 0, S - 1);
        return u[static_cast<std::size_t>(k)];
    };
    for (std::size_t i = 0; i < m; ++i) {
        const long li = static_cast<long>(i);
        for (int axis = 0; axis < 2; ++axis) {
            const std::vector<double>& u = axis == 0 ? ux : uy;
            const double m1 = slope(li - 2, u), m2 = slope(li - 1, u), m3 = slope(li, u),
                         m4 = slope(li + 1, u);
            const double d1 = std::abs(m4 - m3), d2 = std::abs(m2 - m1);
            const double value =
                d1 <= 1e-5 && d2 <= 1e-5 ? (m2 + m3) / 2 : (d1 * m2 + d2 * m3) / (d1 + d2);
            (axis == 0 ? t.tx : t.ty)[i] = value;
        }
    }
    return t;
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

// The growing triangulation: each open side searches the points left of it for the one
// that sees it under the largest angle. A plain scan of every point per side is
// quadratic; here the candidates come from a grid of cells, visited in rings around the
// side's middle. Once a point has been found, any better point lies inside the circle
// through the side's ends and that point (the points that see a chord under a larger
// angle lie inside the circle on that side), so only cells meeting the circle's box are
// visited further. The best point is the largest angle with the lowest index among equal
// angles, which is what the scan in index order takes, so the triangles are the same.
// The crossing test of new sides looks only at the sides registered in the cells of
// the new side's box.
#include "kuz/terrain/triangulation.h"

#include "base/core/code_table.h"
#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/terrain.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace zov::kuz {

using namespace platform::literals;

namespace {

struct Side {
    int a = 0, b = 0;
    bool leftDone = false, rightDone = false;
    int nextAtA = -1, nextAtB = -1; // the next side at the same end (the ends' side lists)
};

// The square cells over the points' extent: the geometry only; what a cell holds is kept
// by its users.
class CellGrid {
public:
    CellGrid(double xmin, double ymin, double xmax, double ymax, std::size_t items) {
        m_x0 = xmin;
        m_y0 = ymin;
        const double w = std::max(xmax - xmin, 0.0), h = std::max(ymax - ymin, 0.0);
        const double n = double(std::max<std::size_t>(items, 1));
        double size = std::sqrt(std::max(w * h, 1e-12) / n) * 1.5;
        if (w * h <= 0)
            size = std::max(w, h) / n * 2;
        if (!(size > 0))
            size = 1;
        // Never more cells than about four per item.
        while ((std::floor(w / size) + 1) * (std::floor(h / size) + 1) > 4 * n + 16)
            size *= 1.5;
        m_size = size;
        m_nx = int(std::floor(w / size)) + 1;
        m_ny = int(std::floor(h / size)) + 1;
    }
    int nx() const { return m_nx; }
    int ny() const { return m_ny; }
    std::size_t cells() const { return std::size_t(m_nx) * std::size_t(m_ny); }
    std::size_t index(int ix, int iy) const { return std::size_t(iy) * std::size_t(m_nx) + ix; }
    int cellX(double x) const { return clampedCell((x - m_x0) / m_size, m_nx); }
    int cellY(double y) const { return clampedCell((y - m_y0) / m_size, m_ny); }
    // The cell range a box covers, clamped to the grid; false when it misses the grid.
    bool range(double xmin, double ymin, double xmax, double ymax, int& ix0, int& iy0, int& ix1,
               int& iy1) const {
        if (!(xmin <= xmax) || !(ymin <= ymax))
            return false;
        const double gx1 = m_x0 + m_nx * m_size, gy1 = m_y0 + m_ny * m_size;
        if (xmax < m_x0 || ymax < m_y0 || xmin > gx1 || ymin > gy1)
            return false;
        ix0 = cellX(xmin);
        iy0 = cellY(ymin);
        ix1 = cellX(xmax);
        iy1 = cellY(ymax);
        return true;
    }
    double cellLeft(int ix) const { return m_x0 + ix * m_size; }
    double cellBottom(int iy) const { return m_y0 + iy * m_size; }
    double size() const { return m_size; }

private:
    double m_x0 = 0, m_y0 = 0, m_size = 1;
    int m_nx = 1, m_ny = 1;
};

// The points of each cell, in index order, in one array (the points never move).
class PointCells {
public:
    PointCells(const CellGrid& grid, const std::vector<TrianglePoint>& p)
        : m_start(grid.cells() + 1, 0), m_items(p.size()) {
        std::vector<std::size_t> cellOf(p.size());
        for (std::size_t i = 0; i < p.size(); ++i) {
            cellOf[i] = grid.index(grid.cellX(p[i].x), grid.cellY(p[i].y));
            ++m_start[cellOf[i] + 1];
        }
        for (std::size_t c = 0; c < grid.cells(); ++c)
            m_start[c + 1] += m_start[c];
        std::vector<int> filled(m_start.begin(), m_start.end() - 1);
        for (std::size_t i = 0; i < p.size(); ++i)
            m_items[std::size_t(filled[cellOf[i]]++)] = int(i);
    }
    const int* begin(std::size_t cell) const { return m_items.data() + m_start[cell]; }
    const int* end(std::size_t cell) const { return m_items.data() + m_start[cell + 1]; }

private:
    std::vector<int> m_start;
    std::vector<int> m_items;
};

// The ends of the sides registered in each cell, in blocks of one cache line chained per
// cell (newest first): the crossing test reads the ends where they are, and no cell owns
// memory of its own.
class SideCells {
public:
    explicit SideCells(const CellGrid& grid) : m_head(grid.cells(), -1) {}
    void add(std::size_t cell, int a, int b) {
        int& head = m_head[cell];
        if (head < 0 || m_blocks[std::size_t(head)].count == perBlock) {
            m_blocks.push_back({head, 0, {}, {}});
            head = int(m_blocks.size() - 1);
        }
        Block& block = m_blocks[std::size_t(head)];
        block.a[std::size_t(block.count)] = a;
        block.b[std::size_t(block.count)] = b;
        ++block.count;
    }
    // Calls `visit(a, b)` for every side of the cell until it returns true; true then.
    template <class Visit> bool any(std::size_t cell, Visit&& visit) const {
        for (int k = m_head[cell]; k >= 0; k = m_blocks[std::size_t(k)].next) {
            const Block& block = m_blocks[std::size_t(k)];
            for (int i = 0; i < block.count; ++i)
                if (visit(block.a[std::size_t(i)], block.b[std::size_t(i)]))
                    return true;
        }
        return false;
    }
    void reserve(std::size_t blocks) { m_blocks.reserve(blocks); }

private:
    static constexpr int perBlock = 7;
    struct Block {
        int next, count;
        std::array<int, perBlock> a, b;
    };
    std::vector<int> m_head;
    std::vector<Block> m_blocks;
};

struct TriangleKeyHash {
    std::size_t operator()(const std::array<int, 3>& t) const {
        std::uint64_t h = 1469598103934665603ULL;
        for (int v : t)
            h = (h ^ std::uint64_t(std::uint32_t(v))) * 1099511628211ULL;
        return std::size_t(h);
    }
};

class Triangulator {
public:
    Triangulator(const std::vector<TrianglePoint>& points, const TriangulationOptions& options)
        : m_p(points), m_options(options), m_grid(makeGrid(points)), m_points(m_grid, points),
          m_sideCells(m_grid), m_firstSide(points.size(), -1) {
        // A plane triangulation of n points has under 3n sides and 2n triangles: room for
        // them from the start, so that the tables are not grown and rehashed on the way.
        const std::size_t n = m_p.size();
        m_sides.reserve(3 * n);
        m_sideCells.reserve(n);
        m_triangleKeys.reserve(2 * n);
        m_triangles.reserve(2 * n);
    }

    TriangulationResult run() {
        TriangulationResult result;
        const int n = int(m_p.size());
        if (n < 3) {
            result.status = TriangulationStatus::tooFewPoints;
            return result;
        }
        // Seed: the point nearest to the first one on the model positions, farther than 0.01.
        int nearest = -1;
        double best = std::numeric_limits<double>::infinity();
        for (int i = 1; i < n; ++i) {
            const double d = std::hypot(m_p[i].mx - m_p[0].mx, m_p[i].my - m_p[0].my);
            if (d > 0.01 && d < best) {
                best = d;
                nearest = i;
            }
        }
        if (nearest < 0 || !(best < m_options.maxSide)) {
            result.status = TriangulationStatus::sideLimitTooSmall;
            return result;
        }
        addSide(0, nearest, false, false);
        std::size_t reported = std::size_t(-1);
        for (std::size_t s = 0; s < m_sides.size(); ++s) {
            if (!m_sides[s].leftDone) {
                m_sides[s].leftDone = true;
                search(m_sides[s].a, m_sides[s].b);
            }
            if (!m_sides[s].rightDone) {
                m_sides[s].rightDone = true;
                search(m_sides[s].b, m_sides[s].a);
            }
            if (m_options.progress && m_triangles.size() % 100 == 0 &&
                m_triangles.size() != reported) {
                reported = m_triangles.size();
                m_options.progress(reported);
            }
        }
        result.triangles = std::move(m_triangles);
        if (result.triangles.empty())
            result.status = TriangulationStatus::noTriangles;
        return result;
    }

private:
    static CellGrid makeGrid(const std::vector<TrianglePoint>& points) {
        double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const TrianglePoint& p = points[i];
            if (i == 0) {
                xmin = xmax = p.x;
                ymin = ymax = p.y;
            }
            xmin = std::min(xmin, p.x);
            xmax = std::max(xmax, p.x);
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
        }
        return CellGrid(xmin, ymin, xmax, ymax, points.size());
    }

    double cross(int a, int b, double px, double py) const {
        return (m_p[b].x - m_p[a].x) * (py - m_p[a].y) - (m_p[b].y - m_p[a].y) * (px - m_p[a].x);
    }

    // The angle at i over a and c, from its sine and cosine: a point close to a long side
    // (seeing it under nearly 180 degrees) and the thin triangles along the outer sides are
    // real ones, and every point with a height has to become a vertex.
    double angleAt(int i, int a, int c) const {
        const double ux = m_p[a].x - m_p[i].x, uy = m_p[a].y - m_p[i].y;
        const double vx = m_p[c].x - m_p[i].x, vy = m_p[c].y - m_p[i].y;
        return std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy);
    }

    // Whether the segment p-q crosses r-s by the rule of the high side (worked relative to
    // the segment's start, so that national-grid coordinates keep their digits).
    bool segmentsCross(int p, int q, int r, int s) const {
        auto high = [&](int u, int v, int w) {
            return (m_p[v].x - m_p[u].x) * (m_p[w].y - m_p[u].y) -
                       (m_p[v].y - m_p[u].y) * (m_p[w].x - m_p[u].x) >=
                   0;
        };
        return high(p, q, r) != high(p, q, s) && high(r, s, p) != high(r, s, q);
    }

    // A side registered in two cells is tested twice: cheaper than marking it.
    bool crossesExistingSide(int p, int q) const {
        int ix0, iy0, ix1, iy1;
        if (!m_grid.range(std::min(m_p[p].x, m_p[q].x), std::min(m_p[p].y, m_p[q].y),
                          std::max(m_p[p].x, m_p[q].x), std::max(m_p[p].y, m_p[q].y), ix0, iy0, ix1,
                          iy1))
            return false;
        const auto crosses = [&](int a, int b) {
            return a != p && a != q && b != p && b != q && segmentsCross(p, q, a, b);
        };
        for (int iy = iy0; iy <= iy1; ++iy)
            for (int ix = ix0; ix <= ix1; ++ix)
                if (m_sideCells.any(m_grid.index(ix, iy), crosses))
                    return true;
        return false;
    }

    // The side between a and b, from the side list of a; -1 when there is none.
    int findSide(int a, int b) const {
        for (int s = m_firstSide[std::size_t(a)]; s >= 0;) {
            const Side& side = m_sides[std::size_t(s)];
            if (side.a == a ? side.b == b : side.a == b)
                return s;
            s = side.a == a ? side.nextAtA : side.nextAtB;
        }
        return -1;
    }

    void addSide(int a, int b, bool leftDone, bool rightDone) {
        if (findSide(a, b) >= 0)
            return;
        const int s = int(m_sides.size());
        m_sides.push_back(
            {a, b, leftDone, rightDone, m_firstSide[std::size_t(a)], m_firstSide[std::size_t(b)]});
        m_firstSide[std::size_t(a)] = m_firstSide[std::size_t(b)] = s;
        int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
        if (!m_grid.range(std::min(m_p[a].x, m_p[b].x), std::min(m_p[a].y, m_p[b].y),
                          std::max(m_p[a].x, m_p[b].x), std::max(m_p[a].y, m_p[b].y), ix0, iy0, ix1,
                          iy1))
            return; // an end that is no number: nothing can cross it
        for (int iy = iy0; iy <= iy1; ++iy)
            for (int ix = ix0; ix <= ix1; ++ix)
                m_sideCells.add(m_grid.index(ix, iy), a, b);
    }

    void addTriangle(int a, int c, int d) {
        std::array<int, 3> key{a, c, d};
        std::sort(key.begin(), key.end());
        if (m_triangleKeys.insert(key).second)
            m_triangles.push_back({a, c, d});
    }

    // The search from the directed side a->c. The point that sees the side under the
    // largest angle is found first without the crossing test: when its two sides cross
    // nothing it is the one the scan takes (no point sees the side under a larger angle,
    // and it is the lowest index among equal ones), so the test runs for it alone; else
    // the search runs again testing every better point as the scan does.
    void search(int a, int c) {
        int best = bestThird(a, c, false);
        if (best >= 0 && m_options.checkOverlap &&
            (crossesExistingSide(a, best) || crossesExistingSide(c, best)))
            best = bestThird(a, c, true);
        if (best < 0)
            return;
        addSide(a, best, false, true);
        addSide(c, best, true, false);
        addTriangle(a, c, best);
    }

    // The point left of a->c, within the side limit of both ends, that sees the side under
    // the largest angle (the lowest index among equal angles); with `crossing` only among
    // those whose new sides cross no existing side. -1 when there is none.
    int bestThird(int a, int c, bool crossing) {
        const double L = m_options.maxSide;
        const TrianglePoint& pa = m_p[a];
        const TrianglePoint& pc = m_p[c];
        // The box test: within L of both ends in x and in y.
        const double bx0 = std::max(pa.x, pc.x) - L, bx1 = std::min(pa.x, pc.x) + L;
        const double by0 = std::max(pa.y, pc.y) - L, by1 = std::min(pa.y, pc.y) + L;
        int rx0, ry0, rx1, ry1;
        if (!m_grid.range(bx0, by0, bx1, by1, rx0, ry0, rx1, ry1))
            return -1;
        const int mx = std::clamp(m_grid.cellX((pa.x + pc.x) / 2), rx0, rx1);
        const int my = std::clamp(m_grid.cellY((pa.y + pc.y) / 2), ry0, ry1);
        const int maxRing = std::max({mx - rx0, rx1 - mx, my - ry0, ry1 - my});

        double bestAngle = -9999;
        int best = -1;
        // The cells a better point may still lie in (all of the box until one is found).
        int cx0 = rx0, cy0 = ry0, cx1 = rx1, cy1 = ry1;
        auto visitCell = [&](int ix, int iy) {
            if (ix < cx0 || ix > cx1 || iy < cy0 || iy > cy1)
                return;
            // A cell wholly on or right of a->c holds no candidate.
            const double x0 = m_grid.cellLeft(ix), y0 = m_grid.cellBottom(iy);
            const double x1 = x0 + m_grid.size(), y1 = y0 + m_grid.size();
            if (cross(a, c, x0, y0) <= 0 && cross(a, c, x1, y0) <= 0 && cross(a, c, x0, y1) <= 0 &&
                cross(a, c, x1, y1) <= 0)
                return;
            const std::size_t cell = m_grid.index(ix, iy);
            for (const int* at = m_points.begin(cell); at != m_points.end(cell); ++at) {
                const int i = *at;
                if (i == a || i == c)
                    continue;
                const TrianglePoint& pi = m_p[i];
                if (std::fabs(pi.x - pa.x) > L || std::fabs(pi.y - pa.y) > L ||
                    std::fabs(pi.x - pc.x) > L || std::fabs(pi.y - pc.y) > L)
                    continue;
                if (!(cross(a, c, pi.x, pi.y) > 0))
                    continue;
                const double angle = angleAt(i, a, c);
                if (!(angle > bestAngle || (angle == bestAngle && best >= 0 && i < best)))
                    continue;
                if (crossing && (crossesExistingSide(a, i) || crossesExistingSide(c, i)))
                    continue;
                bestAngle = angle;
                best = i;
                narrowToCircle(a, c, i, cx0, cy0, cx1, cy1);
            }
        };
        for (int r = 0; r <= maxRing; ++r) {
            if (best >= 0 && mx - r < cx0 && mx + r > cx1 && my - r < cy0 && my + r > cy1)
                break; // the ring lies wholly outside the circle's cells
            for (int ix = mx - r; ix <= mx + r; ++ix) {
                if (ix < rx0 || ix > rx1)
                    continue;
                if (r == 0) {
                    visitCell(ix, my);
                    continue;
                }
                if (my - r >= ry0)
                    visitCell(ix, my - r);
                if (my + r <= ry1)
                    visitCell(ix, my + r);
            }
            for (int iy = my - r + 1; iy <= my + r - 1; ++iy) {
                if (iy < ry0 || iy > ry1)
                    continue;
                if (mx - r >= rx0)
                    visitCell(mx - r, iy);
                if (mx + r <= rx1)
                    visitCell(mx + r, iy);
            }
        }
        return best;
    }

    // Narrows the cell range to the box of the circle through a, c and d (widened a little,
    // so that a point of the same angle on the circle is never left out).
    void narrowToCircle(int a, int c, int d, int& cx0, int& cy0, int& cx1, int& cy1) const {
        const double ax = m_p[a].x, ay = m_p[a].y, bx = m_p[c].x, by = m_p[c].y, qx = m_p[d].x,
                     qy = m_p[d].y;
        // Relative to a: the squares of national-grid coordinates lose the circle.
        const double bx0 = bx - ax, by0 = by - ay, qx0 = qx - ax, qy0 = qy - ay;
        const double den = 2 * (bx0 * qy0 - by0 * qx0);
        if (!(std::fabs(den) > 0))
            return;
        const double b2 = bx0 * bx0 + by0 * by0, q2 = qx0 * qx0 + qy0 * qy0;
        const double ux = ax + (qy0 * b2 - by0 * q2) / den;
        const double uy = ay + (bx0 * q2 - qx0 * b2) / den;
        const double r = std::hypot(ax - ux, ay - uy);
        const double margin = r * 1e-7 + 1e-7 + m_grid.size() * 1e-9;
        if (!std::isfinite(ux) || !std::isfinite(uy) || !std::isfinite(r))
            return;
        int ix0, iy0, ix1, iy1;
        if (!m_grid.range(ux - r - margin, uy - r - margin, ux + r + margin, uy + r + margin, ix0,
                          iy0, ix1, iy1))
            return;
        cx0 = std::max(cx0, ix0);
        cy0 = std::max(cy0, iy0);
        cx1 = std::min(cx1, ix1);
        cy1 = std::min(cy1, iy1);
    }

    const std::vector<TrianglePoint>& m_p;
    const TriangulationOptions& m_options;
    CellGrid m_grid; // of the points and of the sides
    PointCells m_points;
    SideCells m_sideCells;
    std::vector<Side> m_sides;
    std::vector<int> m_firstSide; // of each point, -1 for none
    std::unordered_set<std::array<int, 3>, TriangleKeyHash> m_triangleKeys;
    std::vector<TriangleCorners> m_triangles;
};

} // namespace

TriangulationResult triangulate(const std::vector<TrianglePoint>& points,
                                const TriangulationOptions& options) {
    return Triangulator(points, options).run();
}

std::vector<TrianglePoint> selectedTrianglePoints(const Model& model, bool gridData,
                                                  std::uint32_t jitterSeed) {
    std::vector<TrianglePoint> points;
    std::mt19937 random(jitterSeed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // The near-duplicate test through a hash of 0.01 cells.
    std::unordered_map<std::uint64_t, std::vector<int>> cells;
    auto key = [](long long ix, long long iy) {
        return (std::uint64_t(ix) << 32) ^ std::uint64_t(std::uint32_t(iy));
    };
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->selected || p->slettet != 0)
            continue;
        const long long ix = (long long)std::floor(p->xp / 0.01),
                        iy = (long long)std::floor(p->yp / 0.01);
        bool near = false;
        for (long long dx = -1; dx <= 1 && !near; ++dx)
            for (long long dy = -1; dy <= 1 && !near; ++dy) {
                const auto it = cells.find(key(ix + dx, iy + dy));
                if (it == cells.end())
                    continue;
                for (int j : it->second)
                    if (std::hypot(points[j].mx - p->xp, points[j].my - p->yp) < 0.01) {
                        near = true;
                        break;
                    }
            }
        if (near)
            continue;
        const double jitter = gridData ? (unit(random) - 0.5) * 0.0001 : 0.0;
        cells[key(ix, iy)].push_back(int(points.size()));
        points.push_back({p->xp + jitter, p->yp + jitter, p->zp, p->xp, p->yp});
    }
    return points;
}

bool insideBoundary(const std::vector<BoundaryVertex>& polygon, double px, double py) {
    bool inside = false;
    for (std::size_t k = 0; k + 1 < polygon.size(); ++k) {
        const BoundaryVertex& v = polygon[k];
        const BoundaryVertex& w = polygon[k + 1];
        if (v.gkod == 6)
            continue;
        if ((v.y < py && py <= w.y) || (w.y < py && py <= v.y)) {
            const double x = v.x + (py - v.y) / (w.y - v.y) * (w.x - v.x);
            if (x < px)
                inside = !inside;
        }
    }
    return inside;
}

namespace {

std::vector<std::vector<BoundaryVertex>> boundaryPolygons(const Model& model,
                                                          const std::string& code) {
    std::vector<std::vector<BoundaryVertex>> polygons;
    const punkttype* before = nullptr;
    for (const punkttype* p = model.pointHead; p; before = p, p = p->next) {
        if (!p->selected || model.codes().codeTableKey(p->pkode.view()) != code)
            continue;
        if (!before || Model::endsObject(before->gkod) || polygons.empty())
            polygons.emplace_back();
        polygons.back().push_back({p->xp, p->yp, p->gkod});
    }
    return polygons;
}

} // namespace

long Dantrekanter(Model& model, const TriangulationSettings& settings) {
    platform::UiPort& ui = platform::ui();
    ui.setStatus(0, "Dan trekanter");
    if (model.selectedCount == 0) {
        ui.showError("Der er ikke valgt punkter !");
        return 0;
    }
    int status = 0;
    int pos = 1;
    double limit = base::nextReal(settings.maxSideText, pos, status);
    if (status != base::tokenFound)
        limit = base::undefinedReal;
    const std::vector<TrianglePoint> points =
        selectedTrianglePoints(model, settings.gridData, settings.jitterSeed);
    std::vector<std::vector<BoundaryVertex>> polygons;
    if (settings.useBoundary)
        polygons = boundaryPolygons(model, settings.boundaryCode);

    TriangulationOptions options;
    options.maxSide = limit;
    options.checkOverlap = settings.checkOverlap;
    options.progress = [&ui](std::size_t count) {
        ui.setStatus(0, std::to_string(count) + " trekanter behandlet...");
        ui.processEvents();
    };
    const TriangulationResult result = triangulate(points, options);
    switch (result.status) {
    case TriangulationStatus::tooFewPoints:
        ui.showInfo("Ikke nok punkter til triangulering");
        return 0;
    case TriangulationStatus::sideLimitTooSmall:
        ui.showErrorOfferingSilence("Max. sidelængde er for lille..."_cp);
        return 0;
    case TriangulationStatus::noTriangles:
        ui.showInfo("0 trekanter");
        return 0;
    case TriangulationStatus::ok:
        break;
    }
    long stored = 0;
    for (const TriangleCorners& t : result.triangles) {
        const TrianglePoint& a = points[std::size_t(t.a)];
        const TrianglePoint& b = points[std::size_t(t.b)];
        const TrianglePoint& c = points[std::size_t(t.c)];
        const double gx = (a.x + b.x + c.x) / 3, gy = (a.y + b.y + c.y) / 3,
                     gz = (a.z + b.z + c.z) / 3;
        if (settings.useBoundary &&
            std::none_of(polygons.begin(), polygons.end(),
                         [&](const auto& polygon) { return insideBoundary(polygon, gx, gy); }))
            continue;
        for (const TrianglePoint* corner : {&a, &b, &c})
            addCodedPoint(model, '1', settings.triangleCode, corner->z, corner->y, corner->x);
        addCodedPoint(model, '8', settings.triangleCode, a.z, a.y, a.x);
        if (settings.makeCentroids)
            addCodedPoint(model, '0', settings.centroidCode, gz, gy, gx);
        ++stored;
    }
    model.pointsEdited();
    return stored;
}

} // namespace zov::kuz

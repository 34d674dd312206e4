#include "kuz/model/terrain.h"

#include "base/core/plane_geometry.h"
#include "kuz/model/model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zov::kuz {

namespace {

constexpr double pi = std::numbers::pi;

bool defined(double z) {
    return !isUndefinedReal(z);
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

namespace {

bool gridLoaded(const Model& model) {
    return model.terrainGrid && model.terrainGridActive;
}

std::optional<double> gridHeightAt(const Model& model, double x, double y) {
    const double z = model.terrainGrid->getTerrainZ(-x, y);
    if (defined(z) && std::isfinite(z))
        return z;
    return std::nullopt;
}

} // namespace

std::optional<double> terrainHeightAt(const Model& model, double x, double y) {
    if (gridLoaded(model))
        return gridHeightAt(model, x, y);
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

TriangleHeightIndex::TriangleHeightIndex(const Model& model)
    : TriangleHeightIndex(selectedTriangles(model)) {}

TriangleHeightIndex::TriangleHeightIndex(std::vector<TriangleFace> faces)
    : m_faces(std::move(faces)) {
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
    return clampedCell((x - m_x0) / m_cell, m_columns);
}
int TriangleHeightIndex::row(double y) const {
    return clampedCell((y - m_y0) / m_cell, m_rows);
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

std::optional<double> TerrainHeights::heightAt(double x, double y) {
    if (gridLoaded(m_model))
        return gridHeightAt(m_model, x, y);
    if (!m_faces)
        m_faces.emplace(m_model);
    return m_faces->heightAt(x, y);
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
    CurveBuilder(const Model& model, std::vector<CurveVertex>& out)
        : m_model(model), m_terrain(model), m_out(out) {}
    void add(int gkod, double x, double y, double z) {
        if (m_out.size() >= maxCurveVertices)
            return;
        if (m_model.snapToTerrain)
            if (const auto t = m_terrain.heightAt(x, y))
                z = *t;
        m_out.push_back({gkod, x, y, z});
    }
    const CurveVertex& last() const { return m_out.back(); }
    bool empty() const { return m_out.empty(); }

private:
    const Model& m_model;
    TerrainHeights m_terrain;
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

// Ear clipping after O'Rourke ("Computational Geometry in C", tri.c): an ear is a vertex
// whose neighbours form a diagonal; clipping it changes only its neighbours' ear flags.
// O(n^2) with the plain diagonal test, which a drawn area of a few thousand vertices
// affords.
#include "kuz/terrain/ear_clipping.h"

#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/terrain/object_points.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <array>
#include <cmath>

namespace zov::kuz {

using namespace platform::literals;

namespace {

struct Ring {
    const std::vector<PolygonVertex>& v;
    std::vector<int> next, prev;
    std::vector<bool> ear;

    int area2Sign(int a, int b, int c) const {
        const long long area =
            (v[b].ix - v[a].ix) * (v[c].iy - v[a].iy) - (v[c].ix - v[a].ix) * (v[b].iy - v[a].iy);
        return area > 0 ? 1 : area < 0 ? -1 : 0;
    }
    bool left(int a, int b, int c) const { return area2Sign(a, b, c) > 0; }
    bool leftOn(int a, int b, int c) const { return area2Sign(a, b, c) >= 0; }
    bool collinear(int a, int b, int c) const { return area2Sign(a, b, c) == 0; }

    bool intersectProp(int a, int b, int c, int d) const {
        if (collinear(a, b, c) || collinear(a, b, d) || collinear(c, d, a) || collinear(c, d, b))
            return false;
        return (left(a, b, c) != left(a, b, d)) && (left(c, d, a) != left(c, d, b));
    }
    bool between(int a, int b, int c) const {
        if (!collinear(a, b, c))
            return false;
        if (v[a].ix != v[b].ix)
            return (v[a].ix <= v[c].ix && v[c].ix <= v[b].ix) ||
                   (v[a].ix >= v[c].ix && v[c].ix >= v[b].ix);
        return (v[a].iy <= v[c].iy && v[c].iy <= v[b].iy) ||
               (v[a].iy >= v[c].iy && v[c].iy >= v[b].iy);
    }
    bool intersect(int a, int b, int c, int d) const {
        return intersectProp(a, b, c, d) || between(a, b, c) || between(a, b, d) ||
               between(c, d, a) || between(c, d, b);
    }
    bool diagonalie(int a, int b, int head) const {
        int c = head;
        do {
            const int c1 = next[std::size_t(c)];
            if (c != a && c1 != a && c != b && c1 != b && intersect(a, b, c, c1))
                return false;
            c = c1;
        } while (c != head);
        return true;
    }
    bool inCone(int a, int b) const {
        const int a0 = prev[std::size_t(a)], a1 = next[std::size_t(a)];
        if (leftOn(a, a1, a0))
            return left(a, b, a0) && left(b, a, a1);
        return !(leftOn(a, b, a1) && leftOn(b, a, a0));
    }
    bool diagonal(int a, int b, int head) const {
        return inCone(a, b) && inCone(b, a) && diagonalie(a, b, head);
    }
};

} // namespace

std::vector<PolygonVertex> loadTriangulationPolygon(Model& model, int objectNo) {
    std::vector<PolygonVertex> vertices;
    const std::vector<punkttype*> points = objectPoints(model, objectNo);
    for (const punkttype* p : points) {
        if (!vertices.empty() && p->gkod == 8 &&
            std::hypot(p->xp - vertices.front().x, p->yp - vertices.front().y) < 1e-6)
            break; // the closing repetition of the first vertex
        vertices.push_back({int(vertices.size()) + 1, 0, 0, p->xp, p->yp, p->zp});
    }
    double xmin = 9999999, xmax = -9999999, ymin = 9999999, ymax = -9999999;
    for (const PolygonVertex& v : vertices) {
        xmin = std::min(xmin, v.x);
        xmax = std::max(xmax, v.x);
        ymin = std::min(ymin, v.y);
        ymax = std::max(ymax, v.y);
    }
    const double cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2;
    for (PolygonVertex& v : vertices) {
        v.ix = static_cast<long long>(std::nearbyint(v.x - cx));
        v.iy = static_cast<long long>(std::nearbyint(v.y - cy));
    }
    return vertices;
}

EarClipResult earClipTriangulate(const std::vector<PolygonVertex>& polygon) {
    EarClipResult result;
    const int n = int(polygon.size());
    result.verticesLeft = n;
    if (n < 3)
        return result;
    Ring ring{polygon, std::vector<int>(std::size_t(n)), std::vector<int>(std::size_t(n)),
              std::vector<bool>(std::size_t(n))};
    // The ear tests hold for a counter-clockwise ring; a clockwise area is walked backwards.
    long long twiceArea = 0;
    for (int i = 0; i < n; ++i) {
        const PolygonVertex& a = polygon[std::size_t(i)];
        const PolygonVertex& b = polygon[std::size_t((i + 1) % n)];
        twiceArea += a.ix * b.iy - b.ix * a.iy;
    }
    const bool backwards = twiceArea < 0;
    for (int i = 0; i < n; ++i) {
        const int after = (i + 1) % n, before = (i + n - 1) % n;
        ring.next[std::size_t(i)] = backwards ? before : after;
        ring.prev[std::size_t(i)] = backwards ? after : before;
    }
    int head = 0;
    for (int i = 0; i < n; ++i)
        ring.ear[std::size_t(i)] =
            ring.diagonal(ring.prev[std::size_t(i)], ring.next[std::size_t(i)], head);
    int count = n;
    while (count > 3) {
        int v2 = head;
        bool found = false;
        do {
            if (ring.ear[std::size_t(v2)]) {
                const int v3 = ring.next[std::size_t(v2)], v4 = ring.next[std::size_t(v3)];
                const int v1 = ring.prev[std::size_t(v2)], v0 = ring.prev[std::size_t(v1)];
                result.triangles.push_back({v2, v1, v3});
                ring.ear[std::size_t(v1)] = ring.diagonal(v0, v3, head);
                ring.ear[std::size_t(v3)] = ring.diagonal(v1, v4, head);
                ring.next[std::size_t(v1)] = v3;
                ring.prev[std::size_t(v3)] = v1;
                head = v3;
                --count;
                found = true;
                break;
            }
            v2 = ring.next[std::size_t(v2)];
        } while (v2 != head);
        if (!found) {
            result.complete = false;
            result.verticesLeft = count;
            return result;
        }
    }
    // The three vertices left are the last triangle.
    result.triangles.push_back({head, ring.prev[std::size_t(head)], ring.next[std::size_t(head)]});
    result.verticesLeft = 0;
    return result;
}

long triangulateObject(Model& model, int objectNo) {
    const std::vector<PolygonVertex> polygon = loadTriangulationPolygon(model, objectNo);
    const EarClipResult result = earClipTriangulate(polygon);
    for (const auto& t : result.triangles) {
        const PolygonVertex& ear = polygon[std::size_t(t[0])];
        const PolygonVertex& before = polygon[std::size_t(t[1])];
        const PolygonVertex& after = polygon[std::size_t(t[2])];
        addCodedPoint(model, '1', "-", ear.z, ear.y, ear.x);
        addCodedPoint(model, '1', "-", before.z, before.y, before.x);
        addCodedPoint(model, '8', "-", after.z, after.y, after.x);
    }
    if (!result.triangles.empty())
        model.pointsEdited();
    if (!result.complete)
        platform::ui().showError(
            "Objektet kunne ikke trianguleres helt: " + std::to_string(result.verticesLeft) +
            std::string(" punkter er tilbage (fladen skærer sig selv)."_cp));
    return long(result.triangles.size());
}

} // namespace zov::kuz

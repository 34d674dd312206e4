#include "kuz/exchange/area_rings.h"

#include <cmath>
#include <limits>

namespace zov::kuz {

double ringArea2(const Ring& ring) {
    double sum = 0;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const RingPoint& a = ring[i];
        const RingPoint& b = ring[(i + 1) % n];
        // About the first vertex: survey coordinates near 6,200,000 m keep their millimetres.
        sum += (a.x - ring[0].x) * (b.y - ring[0].y) - (b.x - ring[0].x) * (a.y - ring[0].y);
    }
    return sum;
}

Ring openRing(Ring ring) {
    while (ring.size() > 1 && ring.front() == ring.back())
        ring.pop_back();
    return ring;
}

namespace {

enum class Where { Inside, Outside, OnEdge };

Where locate(const RingPoint& p, const Ring& ring) {
    bool inside = false;
    const std::size_t n = ring.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const RingPoint& a = ring[i];
        const RingPoint& b = ring[j];
        // On the edge a-b (within a micrometre).
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (std::abs(cross) <= 1e-6 * std::max(len, 1e-12) && p.x >= std::min(a.x, b.x) - 1e-6 &&
            p.x <= std::max(a.x, b.x) + 1e-6 && p.y >= std::min(a.y, b.y) - 1e-6 &&
            p.y <= std::max(a.y, b.y) + 1e-6)
            return Where::OnEdge;
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside ? Where::Inside : Where::Outside;
}

// Whether `inner` lies within `outer`: decided by its first vertex off the outer ring's
// edges (a hole may touch its outer ring at a vertex), or by an edge's midpoint.
bool within(const Ring& inner, const Ring& outer) {
    for (const RingPoint& p : inner) {
        const Where w = locate(p, outer);
        if (w != Where::OnEdge)
            return w == Where::Inside;
    }
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const RingPoint& a = inner[i];
        const RingPoint& b = inner[(i + 1) % inner.size()];
        const Where w = locate({(a.x + b.x) / 2, (a.y + b.y) / 2}, outer);
        if (w != Where::OnEdge)
            return w == Where::Inside;
    }
    return false; // the same ring twice
}

} // namespace

std::vector<AreaPolygon> nestRings(const std::vector<Ring>& given) {
    std::vector<Ring> rings;
    std::vector<std::size_t> index;
    for (std::size_t i = 0; i < given.size(); ++i) {
        Ring r = openRing(given[i]);
        if (r.size() >= 3 && ringArea2(r) != 0) {
            rings.push_back(std::move(r));
            index.push_back(i);
        }
    }
    const std::size_t n = rings.size();
    std::vector<double> area(n);
    for (std::size_t i = 0; i < n; ++i)
        area[i] = std::abs(ringArea2(rings[i]));
    // depth: how many rings hold ring i; parent: the smallest of them.
    std::vector<int> depth(n, 0);
    std::vector<std::size_t> parent(n, n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j || area[j] < area[i] || !within(rings[i], rings[j]))
                continue;
            ++depth[i];
            if (parent[i] == n || area[j] < area[parent[i]])
                parent[i] = j;
        }
    std::vector<AreaPolygon> out;
    std::vector<std::size_t> polygonOf(n, std::numeric_limits<std::size_t>::max());
    for (std::size_t i = 0; i < n; ++i)
        if (depth[i] % 2 == 0) {
            polygonOf[i] = out.size();
            out.push_back({index[i], {}});
        }
    for (std::size_t i = 0; i < n; ++i)
        if (depth[i] % 2 == 1 && parent[i] < n && polygonOf[parent[i]] < out.size())
            out[polygonOf[parent[i]]].holes.push_back(index[i]);
    return out;
}

} // namespace zov::kuz

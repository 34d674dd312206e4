/*
 * Casts a widened ray through the scene and finds what it meets. Both public searches first bring
 * the direction to unit length, so that the ray parameter is a distance, which the tolerance slope
 * x distance counts on. pickObjects hands each eligible object to hitObject, which chooses a box,
 * polygon or closest-approach test by kind and answers with the distance, or infinity for a miss;
 * the hits are then sorted and cut. pickLine walks the segments of the line table with the same
 * closest-approach helper and keeps the nearest.
 */
#include "viewer3d/core/picking.h"

#include "viewer3d/core/vec3_maths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zov::viewer3d {

namespace {

Vec3 addScaled(const Vec3& a, const Vec3& d, double s) {
    return {a.x + d.x * s, a.y + d.y * s, a.z + d.z * s};
}

constexpr double none = std::numeric_limits<double>::infinity();

// The ray parameter of the ray's closest approach to point p, and that distance.
double closestTo(const Vec3& o, const Vec3& d, const Vec3& p, double& gap) {
    // d has unit length, so the dot product is the distance along the ray; clamping at 0 makes a
    // point behind the eye measure its gap from the eye itself.
    const double t = std::max(0.0, dot(sub(p, o), d));
    gap = length(sub(addScaled(o, d, t), p));
    return t;
}

// Closest approach of the ray to segment a-b: ray parameter and gap.
double closestToSegment(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, double& gap) {
    const Vec3 u = sub(b, a);
    const Vec3 w = sub(o, a);
    const double uu = dot(u, u), ud = dot(u, d), uw = dot(u, w), dw = dot(d, w);
    // With d of unit length this is zero when segment and ray are parallel or the segment has no
    // length; s then stays 0 and point a stands for the whole segment.
    const double denominator = uu - ud * ud;
    double s = denominator > 1e-12 ? (uw - ud * dw) / denominator : 0; // along the segment
    s = std::clamp(uu > 0 ? s : 0.0, 0.0, 1.0);
    const Vec3 q = addScaled(a, u, s);
    return closestTo(o, d, q, gap);
}

// Slab test: each axis narrows the stretch t0 to t1 in which the ray is inside the box. From (-5,
// 0, 0) along x against a half size of 1 at the origin, the x axis gives 4 to 6 and the result is
// 4; an eye inside the box gives 0.
double hitBox(const Vec3& o, const Vec3& d, const Vec3& c, const Vec3& half) {
    double t0 = 0, t1 = none;
    const double oc[3] = {o.x - c.x, o.y - c.y, o.z - c.z};
    const double dd[3] = {d.x, d.y, d.z};
    const double h[3] = {half.x, half.y, half.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces cannot be divided by its component: it misses when
        // it runs outside them, otherwise the axis sets no bound.
        if (std::abs(dd[i]) < 1e-15) {
            if (std::abs(oc[i]) > h[i])
                return none;
            continue;
        }
        double a = (-h[i] - oc[i]) / dd[i], b = (h[i] - oc[i]) / dd[i];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return none;
    }
    return t0;
}

// A planar polygon: the ray meets its plane inside the ring.
double hitPolygon(const Vec3& o, const Vec3& d, const std::vector<Vec3>& nodes, double slope) {
    if (nodes.size() < 3)
        return none;
    Vec3 normal{0, 0, 0};
    // Newell's normal copes with concave rings.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Vec3& a = nodes[i];
        const Vec3& b = nodes[(i + 1) % nodes.size()];
        normal.x += (a.y - b.y) * (a.z + b.z);
        normal.y += (a.z - b.z) * (a.x + b.x);
        normal.z += (a.x - b.x) * (a.y + b.y);
    }
    const double n = length(normal);
    // Nodes on one line or in one spot give no normal, so they cannot be hit.
    if (n < 1e-12)
        return none;
    normal = {normal.x / n, normal.y / n, normal.z / n};
    const double denominator = dot(normal, d);
    if (std::abs(denominator) < 1e-12)
        return none;
    const double t = dot(normal, sub(nodes[0], o)) / denominator;
    if (t < 0)
        return none;
    // Dropping the axis with the largest normal component keeps the projection from collapsing: a
    // level polygon with normal (0, 1, 0) is tested in x and z.
    const Vec3 p = addScaled(o, d, t);
    // Even-odd test in the plane's two largest axes.
    const int drop = std::abs(normal.x) > std::abs(normal.y)
                         ? (std::abs(normal.x) > std::abs(normal.z) ? 0 : 2)
                         : (std::abs(normal.y) > std::abs(normal.z) ? 1 : 2);
    auto uv = [drop](const Vec3& v) {
        return drop == 0 ? std::pair{v.y, v.z}
                         : (drop == 1 ? std::pair{v.x, v.z} : std::pair{v.x, v.y});
    };
    const auto [px, py] = uv(p);
    bool inside = false;
    for (std::size_t i = 0, j = nodes.size() - 1; i < nodes.size(); j = i++) {
        const auto [xi, yi] = uv(nodes[i]);
        const auto [xj, yj] = uv(nodes[j]);
        // The first condition holds only for an edge that straddles py, so yj - yi is not zero
        // when the division is reached.
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    if (inside)
        return t;
    // Near the outline counts too (the click's rectangle).
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        double gap = 0;
        const double s = closestToSegment(o, d, nodes[i], nodes[i + 1], gap);
        if (gap <= slope * s)
            return s;
    }
    return none;
}

double hitObject(const SceneObject& object, const Vec3& o, const Vec3& d, double slope) {
    switch (object.kind) {
    case ObjectKind::Cube:
    case ObjectKind::TempPoint: {
        const double h = object.size / 2;
        const double t = hitBox(o, d, object.position, {h, h * object.scaleY, h});
        if (t != none)
            return t;
        // A cube that the exact ray misses still counts when its centre lies within the widened
        // ray: at slope 0.01 and distance 50 that is 0.5.
        double gap = 0;
        const double s = closestTo(o, d, object.position, gap);
        return gap <= slope * s ? s : none;
    }
    case ObjectKind::Sphere:
    case ObjectKind::Fire:
    case ObjectKind::Symbol: {
        double gap = 0;
        const double t = closestTo(o, d, object.position, gap);
        return gap <= object.size + slope * t ? t : none;
    }
    case ObjectKind::Pipe: {
        // The nearest segment wins; a spline pipe is tested along the straight lines between its
        // nodes.
        double best = none;
        for (std::size_t i = 0; i + 1 < object.nodes.size(); ++i) {
            double gap = 0;
            const double t = closestToSegment(o, d, object.nodes[i], object.nodes[i + 1], gap);
            if (gap <= object.size + slope * t)
                best = std::min(best, t);
        }
        return best;
    }
    case ObjectKind::Polygon:
    case ObjectKind::MultiPolygon:
    case ObjectKind::Mesh:
    case ObjectKind::MeshGroup:
        return hitPolygon(o, d, object.nodes, slope);
    case ObjectKind::Plane: {
        Vec3 normal = object.direction;
        const double n = length(normal);
        if (n < 1e-12)
            return none;
        // For a plane whose up is at right angles to its width, up x normal gives a unit vector
        // along the width, so the corners follow from the centre and the half sizes.
        Vec3 across = cross(object.up, normal);
        const double a = length(across);
        if (a < 1e-12)
            return none;
        across = {across.x / a, across.y / a, across.z / a};
        const Vec3& c = object.position;
        const double hw = object.width / 2, hh = object.height / 2;
        const std::vector<Vec3> corners{addScaled(addScaled(c, across, -hw), object.up, -hh),
                                        addScaled(addScaled(c, across, hw), object.up, -hh),
                                        addScaled(addScaled(c, across, hw), object.up, hh),
                                        addScaled(addScaled(c, across, -hw), object.up, hh)};
        return hitPolygon(o, d, corners, slope);
    }
    case ObjectKind::Arrow: {
        double gap = 0;
        // position is the arrow's middle and height its length, so half of it each way gives the
        // two ends.
        const Vec3 a = addScaled(object.position, object.direction, -object.height / 2);
        const Vec3 b = addScaled(object.position, object.direction, object.height / 2);
        const double t = closestToSegment(o, d, a, b, gap);
        return gap <= 2 * object.size + slope * t ? t : none;
    }
    default:
        return none;
    }
}

// Each coordinate divided by the length (not multiplied by its reciprocal, as normalised()
// does); a zero direction stays as it is.
Vec3 rayDirection(const Vec3& d) {
    const double l = length(d);
    return l > 0 ? Vec3{d.x / l, d.y / l, d.z / l} : d;
}

} // namespace

std::vector<PickHit> pickObjects(const SceneObjects& objects, const Vec3& origin,
                                 const Vec3& direction, double slope, int maxHits) {
    const Vec3 d = rayDirection(direction);
    std::vector<PickHit> hits;
    for (int k = 0; k < objectKindCount; ++k) {
        const auto kind = static_cast<ObjectKind>(k);
        // Lines are found by the line search; point clouds never.
        if (kind == ObjectKind::PointCloud || kind == ObjectKind::Line ||
            kind == ObjectKind::TempLine || kind == ObjectKind::EdgeLine ||
            kind == ObjectKind::FlatText || kind == ObjectKind::SpaceText)
            continue;
        const auto& table = objects.table(kind);
        for (std::size_t i = 0; i < table.size(); ++i) {
            const SceneObject& object = table[i];
            if (!object.visible || !object.Pickable || object.Tag < 0)
                continue;
            const double t = hitObject(object, origin, d, slope);
            if (t != none)
                hits.push_back({kind, int(i), t});
        }
    }
    // Sorting comes before the cut, so the hits dropped are the farthest ones.
    std::sort(hits.begin(), hits.end(),
              [](const PickHit& a, const PickHit& b) { return a.distance < b.distance; });
    if (int(hits.size()) > maxHits)
        hits.resize(std::size_t(maxHits));
    return hits;
}

std::optional<int> pickLine(const SceneObjects& objects, const Vec3& origin, const Vec3& direction,
                            double slope) {
    const Vec3 d = rayDirection(direction);
    std::optional<int> best;
    double bestT = none;
    const auto& lines = objects.table(ObjectKind::Line);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const SceneObject& line = lines[i];
        if (!line.visible || !line.Pickable || line.Tag < 0)
            continue;
        for (std::size_t k = 0; k + 1 < line.nodes.size(); ++k) {
            double gap = 0;
            const double t = closestToSegment(origin, d, line.nodes[k], line.nodes[k + 1], gap);
            // The strict < keeps the earlier line when two are equally near. The floor of 1e-9
            // leaves a tiny tolerance for a line at the eye itself, where slope x 0 would leave
            // none.
            if (gap <= slope * std::max(t, 1e-9) && t < bestT) {
                bestT = t;
                best = int(i);
            }
        }
    }
    return best;
}

} // namespace zov::viewer3d

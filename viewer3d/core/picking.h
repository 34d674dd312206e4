#pragma once
// Picking: the objects under a ray from the eye through a point of the view, nearest
// first, as the kit's object search gives them; and the line under it, which that search
// cannot return. Point clouds, hidden objects and objects that are not Pickable are
// passed over.

#include "viewer3d/core/scene_objects.h"

#include <optional>
#include <vector>

namespace zov::viewer3d {

struct PickHit {
    ObjectKind kind = ObjectKind::Cube;
    int index = 0; // in its table, from 0
    double distance = 0;
};

// `slope` widens the ray: an object counts as hit within slope x distance of it (the
// two-pixel rectangle of a click at that distance). At most maxHits hits.
std::vector<PickHit> pickObjects(const SceneObjects& objects, const Vec3& origin,
                                 const Vec3& direction, double slope, int maxHits = 8);
// The nearest line (lines, not edges) passing within slope x distance of the ray.
std::optional<int> pickLine(const SceneObjects& objects, const Vec3& origin, const Vec3& direction,
                            double slope);

} // namespace zov::viewer3d

#pragma once
// Mode 977 "Skær flade/trekanter": the areas of one group cut by a plane; the part
// behind the plane is added as new triangle areas in the active code.

#include "base/core/spatial_geometry.h"
#include "kuz/model/model.h"

namespace zov::kuz::selection {

// `cutGroupTrianglesByPlane`: every undeleted area of group `group` (its first four
// corners) is cut by the plane; returns the number of triangles added. A triangle
// the plane leaves wholly in front, or touches in a vertex with its other corners on
// both sides (the clip then reports no part), adds nothing.
int cutGroupTrianglesByPlane(Model& model, const base::Vector3& normal, const base::Vector3& point,
                             int group);

} // namespace zov::kuz::selection

/*
 * Maps world coordinates to scene coordinates and back through shared origin, cell size and axis
 * order. Both directions use dataHeightScale, so updateDataHeightScale must run after its inputs
 * change.
 */
#include "viewer3d/core/scene_geometry.h"

#include <algorithm>

namespace zov::viewer3d {

// Bounds start inverted, so the first ordinary point replaces both ends of each axis.
void SceneBounds::include(double x, double y, double z) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
    minZ = std::min(minZ, z);
    maxZ = std::max(maxZ, z);
}

void SceneGeometry::updateDataHeightScale() {
    dataHeightScale = terrainHeightScale / cellSize / geoFactor;
}

void SceneGeometry::placePlane(double w1, double w2, double& x, double& z) const {
    double a = w1;
    double b = w2;
    if (axisOrder == "NE") {
        b = -w2;
    } else if (axisOrder == "EN") {
        a = w2;
        b = -w1;
    }
    // With 2 rows and columns, cell size 1, origin 0 and "NE", the pair (5, 3) gives a = 5, b =
    // -3, hence x = 4, z = 4.
    x = (a - m3_OriginX) / cellSize - rows / 2.0;
    z = columns / 2.0 + (m3_OriginY - b) / cellSize;
}

Vec3 SceneGeometry::WorldToScreen(double w1, double w2, double h) const {
    Vec3 p;
    placePlane(w1, w2, p.x, p.z);
    p.y = h * dataHeightScale;
    return p;
}

void SceneGeometry::ScreenToWorld(const Vec3& scene, double& w1, double& w2, double& h) const {
    const double a = (rows / 2.0 + scene.x) * cellSize + m3_OriginX;
    const double b = (columns / 2.0 - scene.z) * cellSize + m3_OriginY;
    if (axisOrder == "NE") {
        w1 = a;
        w2 = -b;
    } else if (axisOrder == "EN") {
        w1 = -b;
        w2 = a;
    } else {
        w1 = a;
        w2 = b;
    }
    // Needs a non-zero dataHeightScale.
    h = scene.y / dataHeightScale;
}

} // namespace zov::viewer3d

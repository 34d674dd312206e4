#pragma once
// The scene geometry of the 3D viewer and the conversion between scene coordinates and
// the project's world coordinates.
//
// One scene unit is one grid cell. Scene X selects the grid row, scene Z the column, and
// Y holds heights times dataHeightScale; the terrain's centre is the scene origin. With
// A = (rows/2 + X) cell + m3_OriginX and B = (columns/2 - Z) cell + m3_OriginY the world
// pair is (A, -B) in the axis order "NE", (-B, A) in "EN" and (A, B) otherwise.

#include <string>

namespace zov::viewer3d {

struct Vec3 {
    double x = 0;
    double y = 0; // up
    double z = 0;
};

struct SceneBounds {
    // Minimum and maximum on scene X, Z and the height axis Y; empty bounds start at
    // +9999999 and -9999999.
    double minX = 9999999, maxX = -9999999;
    double minZ = 9999999, maxZ = -9999999;
    double minY = 9999999, maxY = -9999999;
    void include(double x, double y, double z);
    bool empty() const { return minX > maxX; }
};

struct SceneGeometry {
    int rows = 2;
    int columns = 2;
    double cellSize = 1;
    double m3_OriginX = 0;
    double m3_OriginY = 0;
    double terrainHeightScale = 1;
    double geoFactor = 1; // 100000 for the coordinate system "GEO"
    double dataHeightScale = 1;
    std::string axisOrder; // "NE", "EN" or anything else

    // dataHeightScale = terrainHeightScale / cellSize / geoFactor.
    void updateDataHeightScale();

    // The scene point of a world point (W1, W2, H as a catalogue line holds them).
    Vec3 WorldToScreen(double w1, double w2, double h) const;
    // The world point of a scene point; the exact inverse of WorldToScreen.
    void ScreenToWorld(const Vec3& scene, double& w1, double& w2, double& h) const;
    // Scene X and Z of a world pair (the height is placed by the caller).
    void placePlane(double w1, double w2, double& x, double& z) const;
};

} // namespace zov::viewer3d

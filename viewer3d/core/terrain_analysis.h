#pragma once
// The terrain lookups in scene coordinates and the analyses of the "DHM" tab on them:
// measuring from a start to the target ("Mål"), the line of sight between two cells that
// visibility and the sun shadows share, visibility from the target ("Synlig") and the
// samples of a terrain profile ("Profil"). No Qt and no 3D kit.

#include "base/core/terrain_grid.h"
#include "viewer3d/core/scene_geometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zov::viewer3d {

// Windows colour values per cell, H+1 by W+1, 0 for none; the analyses paint into it.
struct CellColours {
    int rows = 0, columns = 0;
    std::vector<std::uint32_t> values;
    void assign(int rowsI, int columnsI) {
        rows = rowsI;
        columns = columnsI;
        values.assign(std::size_t(rows) * columns, 0);
    }
    std::uint32_t& at(int row, int column) { return values[std::size_t(row) * columns + column]; }
    std::uint32_t at(int row, int column) const {
        return values[std::size_t(row) * columns + column];
    }
};

inline constexpr std::uint32_t editMarkValue = 255; // red

// The grid as the scene sees it. Without a grid every height is dtmZeroLevel.
struct SceneTerrain {
    const base::TGrd* grid = nullptr;
    bool northEast = false; // the axis order "NE"
    double dataHeightScale = 1;
    double dtmZeroLevel = 0;
    // The window's cell of a scene position, when it places cells by their world
    // coordinates (row and column as reals, the cell's centre at whole numbers); without it
    // the rule of the axis order.
    std::function<void(double ix, double iz, double& row, double& column)> cellRule;

    bool loaded() const { return grid != nullptr && !grid->pts.empty(); }
    // Row and column of the cell under scene (ix, iz), Trunc toward zero.
    void cellOf(double ix, double iz, int& row, int& column) const;
    // Terrain height in scene units under scene (ix, iz); the spare row and column count
    // as inside; null cells and places outside give dtmZeroLevel.
    double terrainZ(double ix, double iz) const;
};

struct Measurement {
    double dZ = 0, dXY = 0, dXYZ = 0; // metres
    double slope = 0;                 // degrees ("Fald")
    bool visible = true;              // the line of sight is free ("Synlig")
    Vec3 verticalLeg[2], horizontalLeg[2], slopeLine[2];
};
// The "Mål" values from start to target (scene positions), cellSize the grid's cell size.
Measurement measure(const SceneTerrain& terrain, const Vec3& start, const Vec3& target,
                    double cellSize);

// Paints cell (row, col) with editMarkValue when the terrain hides the observer at cell
// (r0, c0), height observerHeight metres, from a point startOffset metres above the cell.
// Never reads outside the grid.
void lineOfSight(const base::TGrd& grid, CellColours& colours, int row, int col, int r0, int c0,
                 float startOffset, float observerHeight);

// "Synlig": clears colours and paints every cell within maxDistance metres of the target
// (scene position) that cannot see it.
void visibilityFromTarget(const SceneTerrain& terrain, CellColours& colours, const Vec3& target,
                          double maxDistance);

struct ProfileSample {
    Vec3 scene;          // X and Z on the line, Y the terrain height there
    double chainage = 0; // metres from the line's first node
    std::string suffix;  // ".1", or ".9" for the end of the last segment
};
// The samples of a profile along the nodes of a line (scene positions, X and Z used) with
// spacing metres between samples; segment ends are added with their chainage. Empty for a
// line of fewer than two nodes or of zero length, or a spacing that is not positive.
std::vector<ProfileSample> profileSamples(const SceneTerrain& terrain,
                                          const std::vector<Vec3>& nodes, double spacing,
                                          double cellSize);

} // namespace zov::viewer3d

namespace zov::viewer3d {

// The scene points the drawing tool, the profile and the plane share.
inline constexpr std::size_t maxDrawnPoints = 200000;
// Said instead of a profile with more samples than drawnPoints holds.
std::string profileTooLongMessage(std::size_t samples);

// The point records of a profile: number the chainage as a coordinate, code the active
// code with the sample's suffix, origin "Profile", the world point of the sample, 0 and 0.
std::vector<std::string> profileRecords(const std::vector<ProfileSample>& samples,
                                        const SceneGeometry& geometry,
                                        const std::string& activeCode);
// Writes the records as Windows text lines, through a temporary file; a failure leaves a
// file that was there as it was and gives the Danish message (empty on success).
std::string writeProfileFile(const std::string& path, const std::vector<std::string>& records);

} // namespace zov::viewer3d

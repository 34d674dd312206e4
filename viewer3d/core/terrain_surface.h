#pragma once
// How a terrain sample is coloured: plain vertex colours with edited and analysed cells
// highlighted, a drape picture over the whole grid, or the colour scale of heights; the
// scale image itself, the "Int." height interval and the mirroring of a drape picture.
// No Qt and no 3D kit.

#include "base/core/terrain_colours.h"
#include "base/core/terrain_grid.h"
#include "viewer3d/core/scene_geometry.h"
#include "viewer3d/core/terrain_analysis.h"

#include <cstdint>
#include <vector>

namespace zov::viewer3d {

enum class SurfaceMode { Plain, Drape, ColourScale };

struct ColourScale {
    float minValue = 0, maxValue = 0;
    std::uint32_t minColour = 0xFFFFFF, maxColour = 0, missingColour = 0; // Windows colours
    int minWavelength = 380, maxWavelength = 700;
    bool spectrum = true;
};

struct SampleLook {
    std::uint32_t colour = 0xFFFFFF; // Windows colour the texture is modulated by
    bool setTexturePoint = false;    // false: the texture point is left as it was
    float s = 0, t = 0;
};
// mark and analysed are the cell's editMarks and cellColours values; x, y the local sample
// and (minX, minY) HeightField1's minimum, w and h the grid's columns and rows.
SampleLook sampleLook(SurfaceMode mode, std::uint32_t mark, std::uint32_t analysed, float v,
                      const ColourScale& scale, double x, double y, double minX, double minY, int w,
                      int h);

// The scale image, width x height pixels, rows of blue-green-red bytes: column 0 the
// missing colour, columns 1.. the ramp.
std::vector<std::uint8_t> scaleImage(const ColourScale& scale, int width = 265, int height = 30);

// "Int.": marks every cell strictly between minZ and maxZ; returns how many.
int markHeightInterval(const base::TGrd& grid, CellColours& editMarks, double minZ, double maxZ);

// Mirrors a picture of 32-bit pixels: rows upside down with flip, each row reversed with
// reverse. A buffer that does not hold width x height pixels is refused (empty result).
std::vector<std::uint32_t> flipReverse(const std::vector<std::uint32_t>& pixels, int width,
                                       int height, bool flip, bool reverse);

// A block of cells, both ends included.
struct CellRange {
    int row0 = 0, row1 = -1, column0 = 0, column1 = -1;
    bool empty() const { return row1 < row0 || column1 < column0; }
    bool operator==(const CellRange&) const = default;
};
// "Vis detaljer": the cells within `size` cells of the target's cell (row, column), widened
// to the coarse surface's sample lines (every `sampling`-th cell, the last row and column
// the grid's last) and clipped to the grid, so that the coarse surface leaves out exactly
// the block that the detail surface draws. Empty for a sampling of 1 (nothing to detail)
// or a target off the grid.
CellRange detailArea(int row, int column, int size, int rows, int columns, int sampling);

// Where the cells of a grid lie in the scene: every cell's centre at the scene position of
// its world centre, so that the drawn surface, the catalogue's objects and the lookups
// agree in every axis order. Linear in the row and the column.
struct CellPlacement {
    double x0 = 0, z0 = 0; // scene X and Z of the centre of cell (0, 0)
    double xr = 1, zr = 0; // per row
    double xc = 0, zc = 1; // per column
    void scene(double row, double column, double& x, double& z) const {
        x = x0 + xr * row + xc * column;
        z = z0 + zr * row + zc * column;
    }
    // The inverse: row and column (reals, cell centres at whole numbers) of scene X and Z.
    void cellOf(double x, double z, double& row, double& column) const;
};
CellPlacement cellPlacement(const SceneGeometry& geometry, const base::TGrd& grid);

} // namespace zov::viewer3d

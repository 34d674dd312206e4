/*
 * Turns heights, marks and analysis colours into what the terrain surface shows, and maps between
 * grid cells and scene positions. In colour scale mode sampleLook gives a place along the picture
 * that scaleImage builds, so the two must agree on its layout. markHeightInterval writes the kind
 * of marks that sampleLook shows as highlights. cellPlacement derives a linear map that
 * CellPlacement::cellOf inverts, and detailArea picks the block to draw finely. The functions keep
 * no state between calls.
 */
#include "viewer3d/core/terrain_surface.h"

#include <algorithm>

namespace zov::viewer3d {

SampleLook sampleLook(SurfaceMode mode, std::uint32_t mark, std::uint32_t analysed, float v,
                      const ColourScale& scale, double x, double y, double minX, double minY, int w,
                      int h) {
    SampleLook look;
    switch (mode) {
    case SurfaceMode::Plain:
        // An edit mark wins over an analysis colour, and 0 means none. White leaves a modulated
        // texture unchanged.
        look.colour = mark >= 1 ? mark : analysed >= 1 ? analysed : 0xFFFFFF;
        break;
    case SurfaceMode::ColourScale:
        look.setTexturePoint = true;
        // An empty range (min = max) has no place on the ramp: such heights show the
        // missing colour rather than a division by zero.
        if (scale.minValue <= v && v <= scale.maxValue && scale.maxValue > scale.minValue) {
            // With a range of 10 to 30 a height of 15 gives 0.25. Heights outside the range keep s
            // = 0, the missing colour's column.
            look.s = (v - scale.minValue) / (scale.maxValue - scale.minValue);
            look.t = 1;
        }
        break;
    case SurfaceMode::Drape:
        look.setTexturePoint = true;
        if (mark >= 1) {
            look.colour = mark;
        } else {
            // The sample's distance from the minimum is divided by a cell count, so local
            // coordinates must advance by one per cell: 5 of 20 columns gives 0.25.
            look.s = w > 0 ? static_cast<float>((x - minX) / w) : 0;
            look.t = h > 0 ? static_cast<float>((y - minY) / h) : 0;
            look.colour = analysed >= 1 ? analysed : 0xFFFFFF;
        }
        break;
    }
    return look;
}

namespace {
base::Rgb rgbOf(std::uint32_t windowsColour) {
    // Red is in the lowest byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return {std::uint8_t(windowsColour & 0xFF), std::uint8_t((windowsColour >> 8) & 0xFF),
            std::uint8_t((windowsColour >> 16) & 0xFF)};
}
} // namespace

std::vector<std::uint8_t> scaleImage(const ColourScale& scale, int width, int height) {
    std::vector<std::uint8_t> bytes;
    if (width < 1 || height < 1)
        return bytes;
    std::vector<base::Rgb> row(static_cast<std::size_t>(width));
    row[0] = rgbOf(scale.missingColour);
    for (int l = 1; l < width; ++l)
        row[l] =
            scale.spectrum
                ? base::spectrumScaleColour(l, width, scale.minWavelength, scale.maxWavelength)
                : base::blendScaleColour(l, width, rgbOf(scale.minColour), rgbOf(scale.maxColour));
    bytes.reserve(std::size_t(width) * height * 3);
    // All rows are alike, so one is computed and repeated. They are packed without padding: the
    // default size gives 265 * 3 * 30 = 23850 bytes.
    for (int r = 0; r < height; ++r)
        for (const base::Rgb& c : row) {
            bytes.push_back(c[2]);
            bytes.push_back(c[1]);
            bytes.push_back(c[0]);
        }
    return bytes;
}

// Older marks stay, and a cell already marked is counted again. In a TerrainEditor's marks such a
// cell no longer takes ActionAdd.
int markHeightInterval(const base::TGrd& grid, CellColours& editMarks, double minZ, double maxZ) {
    int marked = 0;
    for (int r = 0; r < grid.height && r < grid.pts.rows() && r < editMarks.rows; ++r)
        for (int c = 0; c < grid.width && c < grid.pts.columns() && c < editMarks.columns; ++c) {
            const double z = grid.pts[r][c];
            if (minZ < z && z < maxZ) {
                editMarks.at(r, c) = editMarkValue;
                ++marked;
            }
        }
    return marked;
}

std::vector<std::uint32_t> flipReverse(const std::vector<std::uint32_t>& pixels, int width,
                                       int height, bool flip, bool reverse) {
    // Negative sizes must be refused before the casts, which would turn them into huge unsigned
    // numbers.
    if (width < 0 || height < 0 || pixels.size() != std::size_t(width) * std::size_t(height))
        return {};
    std::vector<std::uint32_t> out(pixels.size());
    for (int r = 0; r < height; ++r) {
        const std::uint32_t* source = pixels.data() + std::size_t(r) * width;
        std::uint32_t* target = out.data() + std::size_t(flip ? height - 1 - r : r) * width;
        for (int i = 0; i < width; ++i)
            target[i] = source[reverse ? width - 1 - i : i];
    }
    return out;
}

// Solves the two equations of scene() by Cramer's rule. With zr = -2, xc = 2 and the other members
// 0, det is 4, and x = 6, z = -4 gives row 2, column 3.
void CellPlacement::cellOf(double x, double z, double& row, double& column) const {
    const double det = xr * zc - xc * zr;
    // Row and column directions that are parallel or zero have no inverse; the answer is then cell
    // (0, 0), which a caller can't tell from a real hit.
    if (det == 0) {
        row = column = 0;
        return;
    }
    const double dx = x - x0, dz = z - z0;
    row = (dx * zc - xc * dz) / det;
    column = (xr * dz - dx * zr) / det;
}

CellPlacement cellPlacement(const SceneGeometry& geometry, const base::TGrd& grid) {
    const bool ne = geometry.axisOrder == "NE";
    auto at = [&](double row, double column) {
        // The half cell leads from the grid's corner to the cell's centre: origin 1000 and cell
        // size 10 put column 0 at 1005.
        const double easting = grid.originX + (column + 0.5) * grid.cellsize;
        const double northing = grid.OriginY + (row + 0.5) * grid.cellsize;
        return ne ? geometry.WorldToScreen(northing, easting, 0)
                  : geometry.WorldToScreen(easting, northing, 0);
    };
    // Three points fix the whole map, which holds only as long as WorldToScreen is linear.
    const Vec3 origin = at(0, 0), nextRow = at(1, 0), nextColumn = at(0, 1);
    CellPlacement p;
    p.x0 = origin.x;
    p.z0 = origin.z;
    p.xr = nextRow.x - origin.x;
    p.zr = nextRow.z - origin.z;
    p.xc = nextColumn.x - origin.x;
    p.zc = nextColumn.z - origin.z;
    return p;
}

namespace {

// The coarse sample line at or below (down) or at or above (up) a cell, within the grid.
int sampleLine(int cell, int step, int cells, bool up) {
    const int last = cells - 1;
    if (cell <= 0)
        return 0;
    if (cell >= last)
        return last;
    const int below = cell / step * step;
    if (!up || below == cell)
        return below;
    // The last line may come early: with 11 cells and step 4, cell 9 goes up to 10, not 12.
    return std::min(below + step, last);
}

} // namespace

CellRange detailArea(int row, int column, int size, int rows, int columns, int sampling) {
    if (sampling <= 1 || rows < 1 || columns < 1 || row < 0 || row >= rows || column < 0 ||
        column >= columns)
        return {};
    const int d = std::max(size, 0);
    // Row 5 with size 2, 11 rows and sampling 4 covers rows 3 to 7, widened to 0 to 8.
    return {sampleLine(row - d, sampling, rows, false), sampleLine(row + d, sampling, rows, true),
            sampleLine(column - d, sampling, columns, false),
            sampleLine(column + d, sampling, columns, true)};
}

} // namespace zov::viewer3d

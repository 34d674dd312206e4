#pragma once
// Terrain heights sampled on a regular net over a picked box and written as an ESRI
// ASCII grid ("3D gridfil"): from the loaded terrain grid, the selected triangles, or by
// inverse-distance weighting of the points.
//
// The grid is written the standard way in every axis order, as the terrain commands
// place a grid in the model (easting E = -xp, northing N = yp): xllcorner and yllcorner
// are the easting and northing of the lower-left corner of the lower-left cell, the
// rows run from the north down and the cells of a row from the west.

#include "kuz/construct/geometry_work.h"

#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zov::kuz::construct {

// The inverse-distance weighted height of interpolateZIdw (the first ten points with a
// height in list order inside the window x +- a, y +- a), over a cell index of the
// points: the same points in the same order, without a scan of the whole model per
// query.
class IdwIndex {
public:
    IdwIndex(const Model& model, double halfWindow);
    std::optional<double> heightAt(double x, double y) const;

private:
    struct Sample {
        double x, y, z;
    };
    long long key(long long i, long long j) const { return i * 1000003LL + j; }
    long long cell(double v) const { return static_cast<long long>(std::floor(v / m_size)); }

    double m_halfWindow;
    double m_size;
    std::vector<Sample> m_samples; // in list order
    std::unordered_map<long long, std::vector<int>> m_cells;
};

// The net over the box with spacing c.
struct GridLayout {
    int columns = 0, rows = 0;
    double cellSize = 0;
    double xllcorner = 0, yllcorner = 0; // easting and northing
    double firstCentreX = 0;             // model xp of the first cell of a row
    double firstCentreY = 0;             // model yp of the first (northern) row
};
// `makeIdwGrid`'s net: corners snapped to nint(v / c) c - c. Nothing for c <= 0 or a box
// without a whole cell.
std::optional<GridLayout> idwGridLayout(PlanePoint corner1, PlanePoint corner2, double spacing);

// Where heights come from.
enum class GridHeights { Terrain, InverseDistance };

// The grid file over the layout. Cells without a height are -9999. Written atomically;
// false (with the message shown) when it cannot be written.
bool writeHeightGrid(GeometryWork& work, const std::string& path, const GridLayout& layout,
                     GridHeights source, double searchDistance, long& cells);

// The most cells one grid may have.
inline constexpr long long maxGridCells = 100000000;

// `makeIdwGrid`: the box pickedPoint1, pickedPoint2; asks for the file, the spacing (and
// the search distance) and confirms. The number of cells written, 0 when cancelled.
long makeIdwGrid(GeometryWork& work);

} // namespace zov::kuz::construct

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
// height in list order inside the window x +- a, y +- a, those whose code key is
// `excludedCode` left out unless it is "-"; with `firstOnly` the first one's height), over
// a cell index of the points: the same points in the same order, without a scan of the
// whole model per query.
class IdwIndex {
public:
    IdwIndex(const Model& model, double halfWindow, std::string_view excludedCode = "-");
    std::optional<double> heightAt(double x, double y, bool firstOnly = false) const;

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

// ---- "3D Terræn" ----

struct Rgb {
    int red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The spectrum ramp (base/core's terrain colours): the fraction 0..1 of the height range
// as the colour of light between the wavelengths `lowNm` and `highNm` (380 and 700 for the
// terrain bitmap).
Rgb fractionToRGB(double fraction, double lowNm = 380, double highNm = 700);

// The values of the form `Tdan3DBitmapF`.
struct Terrain3DOptions {
    bool inverseDistance = false; // "Invers afstand", else "3-kanter"
    std::string gridFile;         // Edit1 (a name on disk)
    std::string bitmapFile;       // Edit7 (a name on disk)
    double spacing = 1;           // "Afstand mellem punkter"
    double searchDistance = 1;    // "Maks. søgeafstand"
    bool fastSearch = false;      // "Hurtig søgning": the first point found
    double low = 0, high = 0;     // the height range of the colours
    bool spectrum = true;         // "Spektrum", else "2-farve forløb"
    Rgb lowColour{0, 0, 255}, highColour{255, 0, 0}, missingColour{255, 255, 255};
    bool makeGrid = true;   // "Dan Gridfil"
    bool makeBitmap = true; // "Dan bitmap fil"
    bool start3D = false;   // "Start 3D-modul"
};

// The net of the 3D terrain over the box: cell centres from the box's north-west corner
// half a spacing in, nint(extent / s) + 1 of them each way.
std::optional<GridLayout> terrainNetLayout(PlanePoint corner1, PlanePoint corner2, double spacing);

// The colour of one cell.
Rgb terrainColour(const Terrain3DOptions& options, std::optional<double> height);

// The form's first values (`make3DTerrain` steps 1 and 2): the method, the height range
// of the points in the box (inverse distance) or of the selection, files "zov3d.asc" and
// "zov3d.bmp", spacing and search distance 1. Nothing, with "Der er ikke 3D-data i valgte
// data.", when there is no height.
std::optional<Terrain3DOptions> terrain3DDefaults(GeometryWork& work);

// `make3DTerrain` with the form's values: writes the grid and the 24-bit bitmap with its
// world file, then starts the 3D viewer when asked. The number of cells, -1 on failure.
long make3DTerrainWith(GeometryWork& work, const Terrain3DOptions& options);

} // namespace zov::kuz::construct

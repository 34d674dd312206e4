#pragma once
// The terrain grid of the suite (a digital terrain model, "DHM"): a regular raster of
// heights read from an ESRI ASCII grid, from a zip archive that holds one, or from a
// GeoTIFF (band 1 through GDAL), queried by bilinear interpolation and written back as
// an ESRI ASCII grid. The graphic editor and the 3D viewer share this one class; they
// differ only in the no-data height they give a GeoTIFF (`geoTiffNull`). No Qt here.

#include "base/core/undefined_values.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zov::base {

// The heights of a grid: rows of single-precision values in one block, `pts[row][col]`,
// row 0 the southernmost, column 0 the westernmost.
class GridHeights {
public:
    void assign(int rows, int columns, float value);
    void clear();
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    bool empty() const { return m_values.empty(); }
    float* operator[](int row) { return m_values.data() + std::size_t(row) * m_columns; }
    const float* operator[](int row) const {
        return m_values.data() + std::size_t(row) * m_columns;
    }

private:
    std::vector<float> m_values;
    int m_rows = 0;
    int m_columns = 0;
};

// Not ok, with a Danish message for the caller (Windows-1252), when a load or save failed.
// The editor's callers show "Bitmap fejl" (gridErrorText) and may add the message.
struct GridResult {
    bool ok = false;
    std::string message;
};

// The no-data height a GeoTIFF gets in the graphic editor and in the 3D viewer.
inline constexpr float editorGeoTiffNull = static_cast<float>(undefinedReal);
inline constexpr float viewerGeoTiffNull = -9999.0f;
// The message the editor shows for any failed grid load.
inline constexpr const char* gridErrorText = "Bitmap fejl";
// The largest grid accepted, in cells: 20000 x 20000 single-precision heights (1.6 GB).
inline constexpr long long maxGridCells = 400'000'000LL;

// The six header lines of an ESRI ASCII grid as every writer of the suite writes them (CR LF
// ends): the origins and the cell size at the project's coordinate decimals, with more
// decimals where those would not give the grid back as held (a cell of 0.0001 degrees
// written as "0.000" would be unreadable, its origin moved by cells).
std::string gridHeaderLines(int columns, int rows, double xllcorner, double yllcorner,
                            double cellsize);

class TGrd {
public:
    TGrd() = default;
    // An empty grid of widthI x heightI cells filled (spare row and column included) with
    // zValue; null, minz and maxz stay 0.
    static TGrd CreateBase(int widthI, int heightI, double originXI, double originYI,
                           float cellSizeI, float zValue);

    // Reads a whole grid; the kind goes by the file's content (gridFileKind: a GeoTIFF, a
    // zip archive, else ASCII), whatever its name. On failure the grid is left as it was.
    GridResult Loadfromfile(const std::string& filename);
    // Reads only the cells inside outXMin..outXMax (a northing range) and
    // outYMin..outYMax (a range of negated eastings), then presents the cut as the grid.
    GridResult LoadfromfileBox(const std::string& filename);
    // The height at easting xtr, northing ytr (metres), bilinear between the four cell
    // centres around it; undefinedReal on or beyond the west and south edges, outside the
    // grid and where one of the four cells holds the no-data height. No allocation.
    double getTerrainZ(double xtr, double ytr) const;
    // Writes the grid as an ESRI ASCII grid (CRLF lines, atomically); cells holding the
    // no-data height are written as -9999, the value the header declares.
    GridResult savefile(const std::string& filename) const;

    GridHeights pts;
    int height = 0; // rows
    int width = 0;  // columns
    float maxz = 0; // largest height read (no-data cells left out)
    float minz = 0; // smallest height read (no-data cells left out)
    float null = 0; // the no-data height
    float cellsize = 0;
    double originX = 0; // easting of the lower-left corner of the lower-left cell
    double OriginY = 0; // northing of that corner
    bool box = false;
    double outXMin = 0, outXMax = 0, outYMin = 0, outYMax = 0;
    int outHeight = 0, outWidth = 0;
    double outOriginX = 0, outOriginY = 0;
    std::string fname;
    std::string Proj; // the projection text of a GeoTIFF, empty for ASCII grids
    // The no-data height given to a GeoTIFF's cells: editorGeoTiffNull in the editor, the
    // 3D viewer sets viewerGeoTiffNull before loading.
    float geoTiffNull = editorGeoTiffNull;
};

} // namespace zov::base

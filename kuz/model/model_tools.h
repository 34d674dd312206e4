#pragma once
// Tools that build objects or answer questions directly on the model: nets of points
// and of national grid cells over a rectangle, small builders of areas and lines, the
// EPSG code of the coordinate system, tile lists, raster placement and paper formats.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zov::kuz {

class Model;
struct punkttype;

// A model position with its height.
struct Position3 {
    double x = 0, y = 0, z = 0;
};

// "&Auto beregn": orthogonal points placed from their base lines, and the field codes of
// rectangles, arcs and circles turned into drawing geometry (digits and added vertices).
// False when it stopped at an arc whose radius is too short (the message shown).
bool autoComputeOrthoPoints(Model& model);

// A point with the code (or model.activeCode for "-") and geometry digit, the default
// origin and the number that follows the last point, inserted behind the last point.
punkttype* addCodedPoint(Model& model, char digit, std::string_view code, double z, double y,
                         double x);
// Areas of four and three corners (digit 1, then the first corner again with 8) and a
// line of four points (1, 1, 1, 9), in the active code; numbers follow the last point.
void addQuadArea(Model& model, const std::array<Position3, 4>& corners);
void addTriangleArea(Model& model, const std::array<Position3, 3>& corners);
void addFourPointLine(Model& model, const std::array<Position3, 4>& points);

// "Punkt net" over the rectangle: prompts for the spacing and asks before creating the
// points; heights by "Snap Z" from the terrain or the first point within
// `snapTolerance`. The number of points made.
long createPointNet(Model& model, double xmin, double ymin, double xmax, double ymax,
                    double snapTolerance);

// Cell sizes and names of the national square grid, by index 0 to 4.
struct SquareNetSize {
    double size;
    const char* name;
};
inline constexpr std::array<SquareNetSize, 5> squareNetSizes{
    {{100000, "100km"}, {10000, "10km"}, {1000, "1km"}, {250, "250m"}, {100, "100m"}}};
// The cells of the square grid over the rectangle as areas with their cell names (info
// line and text), optionally listed in a file. The number of cells made.
long createSquareNet(Model& model, int sizeIndex, double xmin, double ymin, double xmax,
                     double ymax);

// "EPSG:..." of a coordinate system name ("-" when there is none).
std::string epsgCodeForSystem(std::string_view system, std::string_view zone);

// The tile of a tile list ("name,a,b,c,d" lines) whose box strictly holds the point.
struct TileHit {
    std::string name;
    int status = 1; // 0 found, 1 not found, 2 the list cannot be read
};
TileHit findTileAtPoint(const std::string& tileList, double x, double y);

// The size and place of a raster file: an ESRI ASCII grid by its header.
struct RasterPlacement {
    int columns = 0, rows = 0;
    double cellSize = 0;
    double lowerLeftX = 0, lowerLeftY = 0;
};
// By the file's content, whatever its name: a GeoTIFF's georeference, else an ASCII grid's
// header. Nothing for a missing file or a zip archive; a grid header that cannot be read
// also shows "Filen <file> kan ikke læses !".
std::optional<RasterPlacement> readRasterPlacement(const std::string& file);

// Usable plot areas in mm (width, height) of the five sheet sizes.
struct PaperFormats {
    std::array<std::pair<double, double>, 5> portrait;
    std::array<std::pair<double, double>, 5> landscape;
};
PaperFormats initPaperFormats();

} // namespace zov::kuz

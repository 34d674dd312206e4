#pragma once
// Terrain grid tiles and the editor's one loaded grid: the tile list "dtm.par" of a
// terrain folder, the tiles drawn on the map, loading a grid with its grey picture and
// closing it. No Qt here: the grey picture is handed to the drawing layer as values.

#include "base/core/terrain_grid.h"
#include "kuz/terrain/grid_adapter.h"
#include "platform/system_path.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zov::kuz {

class Model;
struct Picture_type;

// The extent of one tile: lower-left corner (easting, northing) and size.
struct TileExtent {
    int columns = 0, rows = 0;
    double cellSize = 0;
    double west = 0, south = 0;
};

// The extent of a tile by its content, whatever its name: a GeoTIFF (through GDAL) or an
// ASCII grid (its first five header lines: the
// text from each line's first blank, 20 characters, trimmed; centre origins half a cell
// in when line 3 holds no "XLLCORNER"); nothing when it cannot be read.
std::optional<TileExtent> readTileExtent(const std::string& path);

// "<file>,<lower y>,<lower x>,<upper y>,<upper x>", numbers 12 wide, not trimmed.
std::string dtmParLine(const std::string& fileName, const TileExtent& extent);

// The files of `folder` (not its sub-folders) matching the mask "*.asc" or "*.tif" (".tiff"
// too), in any letter case, sorted by name: names on disk.
std::vector<std::string> listTileFiles(const platform::SystemPath& folder, const std::string& mask);

// "&Opret"/"Opdatér": the lines of the listed tiles that exist and can be read, written
// to "<folder>dtm.par" atomically. A vanished or unreadable tile is left out (a bare name
// would read as an extent of undefined numbers). The list names them in Windows-1252. False
// when the file cannot be written.
bool createDtmPar(const platform::SystemPath& folder, const std::vector<std::string>& names);

// On showing the dialog: "DTM parameter-fil bør opdateres." when dtm.par exists with
// another number of lines than files listed; the create button's caption ("Opdatér" or
// "Opret") and the hint for a folder without the file.
struct DtmParState {
    bool exists = false;
    bool outdated = false;
    std::string buttonCaption = "Opret";
};
DtmParState dtmParState(const platform::SystemPath& folder, std::size_t filesListed);

// `gridfilPlacering2`: every tile of the list as a closed four-corner area with the code
// (first 10 characters of `objkode`) and its name as a text at its centre. Nothing for a
// missing list; a line that cannot be read ends the loop.
void gridfilPlacering2(Model& model, const std::string& gname, const std::string& objkode);

// "Grid-fil (Pla&cering)" after its file dialog: for each file that exists and can be
// read, the closed area of its box with the active code and its name as a text of size
// 5000 at the centre. The number of files placed.
int ArcInfogridfilPlacering1Click(Model& model, const std::vector<std::string>& files);

// The editor's one loaded terrain grid (program-wide, as the model's terrain height uses
// it while loaded).
struct LoadedTerrainGrid {
    std::unique_ptr<base::TGrd> grid;
    std::unique_ptr<TerrainGridAdapter> adapter;
};
LoadedTerrainGrid& loadedTerrainGrid();
// Frees the grid and clears the model's link to it.
void closeTerrainGrid(Model& model);

// The grey values of the terrain picture, `width` x `height` bytes, top row first (grid
// row height-1): Round(k (z - minz)) clamped to 0..255 with k = 256 / (maxz - minz);
// no-data black; a grid of one height all mid grey (no division by zero).
std::vector<std::uint8_t> terrainGreyValues(const base::TGrd& grid);

// The drawing layer's part: puts the grey picture into a picture slot.
using GreyPictureSink = std::function<void(
    Picture_type& slot, const std::vector<std::uint8_t>& grey, int width, int height)>;

// `getDTMFile`: loads `gname` as the terrain grid (closing the one before) and makes the
// picture "DHM_Pict" over its extent; the catalogue is left as it was (nothing to save
// after only showing a grid). A read error
// shows "Bitmap fejl" with the reason; what was done before stays. The extent's corners
// (model xp, yp of the lower-left and upper-right) for the picked points; nothing when no
// grid was loaded.
struct GridCorners {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
std::optional<GridCorners> getDTMFile(Model& model, const std::string& gname,
                                      const GreyPictureSink& sink,
                                      const std::string& traceName = "getDTMFile");

// The picture slot for "DHM_Pict": its own slot when there is one, else the first unused,
// else the last.
int terrainPictureSlot(const Model& model);

} // namespace zov::kuz

#pragma once
// The size and georeference of a raster read through GDAL, for terrain grids, pictures
// and raster placement. No Qt here.

#include <string>

namespace zov::base {

struct RasterGeoreference {
    int columns = 0;
    int rows = 0;
    std::string projection;     // the projection definition text (WKT), empty when none
    double pixelSize = 0;       // pixel width (geotransform element 1)
    double pixelHeight = 0;     // pixel height, positive for a north-up raster (-element 5)
    double left = 0;            // left edge (element 0)
    double bottom = 0;          // lower edge: top (element 3) + rows * element 5
    bool georeferenced = false; // the file holds a geotransform
};

struct RasterReadResult {
    bool ok = false;
    std::string message; // Windows-1252, for the caller to show when not ok
};

// The kind of a terrain grid file by its first bytes, whatever its name ends in (".tif",
// ".tiff", ".asc" or none): a TIFF (classic or BigTIFF, either byte order) is a GeoTIFF for
// GDAL, a zip archive's signature a zipped grid, anything else (a file that cannot be read
// too) ESRI ASCII text, whose reader then says what is wrong with it.
enum class GridFileKind { asciiText, zipArchive, geoTiff };
GridFileKind gridFileKind(const std::string& fileName);

// Opens `fileName` (a file-system name) read-only. Not ok, with a message, when GDAL
// cannot open it ("Filen <name> kan ikke åbnes !") or when the raster is rotated, which a
// box of left, bottom and sizes cannot place ("Rasterfilen <name> er drejet og kan ikke
// placeres !"). Pixels need not be square: the lower edge comes from the pixel height.
RasterReadResult readRasterGeoreference(const std::string& fileName,
                                        RasterGeoreference& georeference);

} // namespace zov::base

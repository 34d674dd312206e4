#include "base/core/gdal_funcs.h"

#include "base/core/text_file.h"

#include <gdal.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>

namespace zov::base {

GridFileKind gridFileKind(const std::string& fileName) {
    std::array<char, 4> head{};
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file)
        return GridFileKind::asciiText;
    const std::size_t read = std::fread(head.data(), 1, head.size(), file);
    std::fclose(file);
    if (read < head.size())
        return GridFileKind::asciiText;
    const std::string_view h(head.data(), head.size());
    if (h == std::string_view("II*\0", 4) || h == std::string_view("MM\0*", 4) ||
        h == std::string_view("II+\0", 4) || h == std::string_view("MM\0+", 4))
        return GridFileKind::geoTiff;
    if (h == std::string_view("PK\3\4", 4) || h == std::string_view("PK\5\6", 4))
        return GridFileKind::zipArchive;
    return GridFileKind::asciiText;
}

RasterReadResult readRasterGeoreference(const std::string& fileName,
                                        RasterGeoreference& georeference) {
    GDALAllRegister();
    // GDAL reports through its own handler; the caller shows our message instead.
    CPLPushErrorHandler(CPLQuietErrorHandler);
    const std::unique_ptr<void, void (*)(void*)> dataset(
        GDALOpenEx(fileName.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr),
        [](void* handle) {
            if (handle)
                GDALClose(handle);
        });
    CPLPopErrorHandler();
    if (!dataset)
        return {false, cannotOpenText(fileName)};

    RasterGeoreference result;
    result.columns = GDALGetRasterXSize(dataset.get());
    result.rows = GDALGetRasterYSize(dataset.get());
    if (const char* wkt = GDALGetProjectionRef(dataset.get()))
        result.projection = wkt;
    std::array<double, 6> gt{0, 1, 0, 0, 0, 1};
    result.georeferenced = GDALGetGeoTransform(dataset.get(), gt.data()) == CE_None;
    if (gt[2] != 0 || gt[4] != 0)
        return {false, "Rasterfilen " + messageName(fileName) +
                           std::string(" er drejet og kan ikke placeres !")};
    result.left = gt[0];
    result.pixelSize = gt[1];
    result.pixelHeight = -gt[5];
    result.bottom = gt[3] + result.rows * gt[5];
    // A damaged file can hold a geotransform that is no number (or overflows one): such a
    // raster lies nowhere, and a grid placed there could not be written and read again.
    for (double value : {result.left, result.pixelSize, result.pixelHeight, result.bottom})
        if (!std::isfinite(value))
            return {false,
                    "Rasterfilen " + messageName(fileName) + std::string(" kan ikke placeres !")};
    georeference = result;
    return {true, {}};
}

} // namespace zov::base

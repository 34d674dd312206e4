#include "kuz/maps/tile_list.h"

#include "base/core/number_format.h"
#include "base/core/program_services.h"
#include "base/core/text.h"
#include "kuz/model/picture_list.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"

#include <gdal.h>

#include <algorithm>
#include <filesystem>

namespace zov::kuz {

namespace {

// A pattern of the file dialogs: "*" then a fixed tail.
bool matches(const std::string& name, const std::string& pattern) {
    if (pattern.empty() || pattern == "*" || pattern == "*.*")
        return true;
    const std::string tail = pattern[0] == '*' ? pattern.substr(1) : pattern;
    if (name.size() < tail.size())
        return false;
    return platform::namesEqualIgnoringCase(name.substr(name.size() - tail.size()), tail);
}

// The pixel size of a picture, read by GDAL without decoding its pixels.
std::optional<std::pair<int, int>> pictureSize(const std::string& path) {
    static const bool registered = [] {
        GDALAllRegister();
        return true;
    }();
    (void)registered;
    CPLPushErrorHandler(CPLQuietErrorHandler);
    GDALDatasetH ds =
        GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    CPLPopErrorHandler();
    if (!ds)
        return std::nullopt;
    const std::pair<int, int> size(GDALGetRasterXSize(ds), GDALGetRasterYSize(ds));
    GDALClose(ds);
    return size;
}

std::string coordinate(double v) {
    return base::formatCoordinate(v);
}

} // namespace

std::vector<std::string> scanPictureFolder(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(platform::pathFromText(folder), ec)) {
        if (entry.is_directory(ec))
            continue;
        const std::string name = platform::pathToText(entry.path().filename().string());
        if (matches(name, pattern))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> tileListLine(const std::string& folder, const std::string& line,
                                        const std::string& axisOrder) {
    const std::string path = platform::existingSpelling(platform::pathFromText(folder + line));
    if (!platform::fileExists(path))
        return line;
    // The world file's letter case is the one it has on disk (".TFW" or ".tfw").
    const std::string world = platform::existingSpelling(worldFileName(path));
    if (!platform::fileExists(world))
        return line;
    base::writeDebugLog("worldfile");
    const auto w = readWorldFile(path);
    if (!w)
        return std::nullopt;
    const double a = w->pixelWidth;
    double c = w->x;
    const double f = w->y;
    bool negated = false;
    if (axisOrder == "NW" && c < 0) {
        c = -c;
        negated = true;
    }
    const double x1 = negated ? c + a / 2 : c - a / 2;
    const double y1 = f + a / 2;
    const auto size = pictureSize(path);
    if (!size)
        return std::nullopt;
    const double x2 = axisOrder == "NW" ? x1 - size->first * a : x1 + size->first * a;
    const double y2 = y1 - size->second * a;
    return line + "," + coordinate(y2) + "," + coordinate(x1) + "," + coordinate(y1) + "," +
           coordinate(x2);
}

bool writeTileList(const std::string& folder, std::vector<std::string>& lines,
                   const std::string& axisOrder) {
    for (std::string& line : lines) {
        const auto computed = tileListLine(folder, line, axisOrder);
        if (!computed)
            return false;
        line = *computed;
    }
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return platform::writeFileAtomically(platform::pathFromText(folder + "pict.par"), bytes);
}

} // namespace zov::kuz

#include "kuz/terrain/grid_tiles.h"

#include "base/core/editor_parameters.h"
#include "base/core/gdal_funcs.h"
#include "base/core/number_format.h"
#include "base/core/program_services.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/view_extents.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace zov::kuz {

using namespace platform::literals;

namespace {

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

std::string extensionOf(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : upper(name.substr(dot));
}

int roundHalfEvenToInt(double value) {
    return static_cast<int>(std::nearbyint(value));
}

// The header value of a tile line: from the first blank, 20 characters, trimmed.
std::optional<double> headerNumber(const std::string& line) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos)
        return std::nullopt;
    int status = 0, pos = 1;
    const std::string text = base::trimBlanks(line.substr(blank, 20));
    const double value = base::nextReal(text, pos, status);
    if (status != base::tokenFound || pos <= int(text.size()))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<TileExtent> readTileExtent(const std::string& path) {
    // By content: a listed tile named ".tiff" (or ".asc") may be either kind.
    const base::GridFileKind kind = base::gridFileKind(path);
    TileExtent extent;
    if (kind == base::GridFileKind::geoTiff) {
        base::RasterGeoreference georeference;
        if (!base::readRasterGeoreference(path, georeference).ok)
            return std::nullopt;
        extent.columns = georeference.columns;
        extent.rows = georeference.rows;
        extent.cellSize = georeference.pixelSize;
        extent.west = georeference.left;
        extent.south = georeference.bottom;
        return extent;
    }
    if (kind != base::GridFileKind::asciiText)
        return std::nullopt;
    const auto lines = base::readTextLines(path);
    if (!lines || lines->size() < 5)
        return std::nullopt;
    std::optional<double> values[5];
    for (std::size_t i = 0; i < 5; ++i) {
        values[i] = headerNumber((*lines)[i]);
        if (!values[i])
            return std::nullopt;
    }
    if (!(*values[4] > 0) || *values[0] < 1 || *values[1] < 1)
        return std::nullopt;
    extent.columns = int(*values[0]);
    extent.rows = int(*values[1]);
    extent.cellSize = *values[4];
    extent.west = *values[2];
    extent.south = *values[3];
    if (upper((*lines)[2]).find("XLLCORNER") == std::string::npos) {
        extent.west -= extent.cellSize / 2;
        extent.south -= extent.cellSize / 2;
    }
    return extent;
}

std::string dtmParLine(const std::string& fileName, const TileExtent& e) {
    const double north = e.south + e.rows * e.cellSize, east = e.west + e.columns * e.cellSize;
    return fileName + "," + base::formatCoordinate(e.south) + "," + base::formatCoordinate(e.west) +
           "," + base::formatCoordinate(north) + "," + base::formatCoordinate(east);
}

std::vector<std::string> listTileFiles(const platform::SystemPath& folder,
                                       const std::string& mask) {
    std::vector<std::string> names;
    const std::string wanted = upper(mask.substr(
        mask.find_last_of('.') == std::string::npos ? mask.size() : mask.find_last_of('.')));
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder.native(), ec)) {
        if (!entry.is_regular_file(ec))
            continue;
        const std::string name = entry.path().filename().string();
        const std::string ext = extensionOf(name);
        // "*.tif" is the GeoTIFF tiles, which many servers name ".tiff".
        if (ext == wanted || (wanted == ".TIF" && ext == ".TIFF"))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool createDtmPar(const platform::SystemPath& folder, const std::vector<std::string>& names) {
    std::vector<std::string> lines;
    for (const std::string& name : names) {
        const platform::SystemPath file = folder / platform::SystemPath(name);
        if (!platform::fileExists(file.native()))
            continue;
        if (const std::optional<TileExtent> extent = readTileExtent(file.native()))
            lines.push_back(dtmParLine(base::nameForFile(platform::SystemPath(name)), *extent));
    }
    const platform::SystemPath target = base::fileInFolder(folder, "dtm.par");
    if (!base::writeTextLines(target.native(), lines)) {
        base::showCannotSave(target.native());
        return false;
    }
    return true;
}

DtmParState dtmParState(const platform::SystemPath& folder, std::size_t filesListed) {
    DtmParState state;
    const auto lines = base::readTextLines(base::fileInFolder(folder, "dtm.par").native());
    if (!lines) {
        platform::ui().showInfo("Tryk Opret for danne DTM parameter-fil.");
        return state;
    }
    state.exists = true;
    state.buttonCaption = std::string("Opdatér"_cp);
    if (lines->size() != filesListed) {
        state.outdated = true;
        platform::ui().showError("DTM parameter-fil bør opdateres."_cp);
    }
    return state;
}

namespace {

void addTileLabel(Model& model, const std::string& name, double x, double y, int size) {
    model.textTemplate.xp = x;
    model.textTemplate.yp = y;
    model.textTemplate.zp = base::undefinedReal;
    model.textTemplate.txt = name;
    model.textTemplate.pkode = makePointCode(model.codes(), model.activeCode, '0', '0');
    model.textTemplate.rot = 0;
    model.textTemplate.size = size;
    model.textTemplate.just = 7;
    model.addText();
}

} // namespace

void gridfilPlacering2(Model& model, const std::string& gname, const std::string& objkode) {
    const auto lines = base::readTextLines(gname);
    if (!lines)
        return;
    const std::string remembered = model.activeCode;
    model.activeCode = objkode.substr(0, 10);
    for (const std::string& line : *lines) {
        int status = base::tokenKeepCase, pos = 1;
        const std::string name = base::nextToken(line, pos, status);
        double v[4];
        bool ok = !name.empty();
        for (double& value : v) {
            value = base::nextReal(line, pos, status);
            ok = ok && status == base::tokenFound;
        }
        if (!ok)
            break;
        const double y1 = v[0], x1 = v[1], y2 = v[2], x2 = v[3];
        const double z = base::editorSettings().activeHeight;
        addQuadArea(model, {Position3{-x1, y1, z}, Position3{-x1, y2, z}, Position3{-x2, y2, z},
                            Position3{-x2, y1, z}});
        addTileLabel(model, std::filesystem::path(name).filename().string(), (-x1 - x2) / 2,
                     (y1 + y2) / 2, roundHalfEvenToInt(5 * std::fabs(y2 - y1)));
    }
    model.activeCode = remembered;
    model.dataChanged = true;
    model.pointsEdited();
    computeDataBox(model);
}

int ArcInfogridfilPlacering1Click(Model& model, const std::vector<std::string>& files) {
    int placed = 0;
    const double z = base::editorSettings().activeHeight;
    for (const std::string& file : files) {
        if (!platform::fileExists(file))
            continue;
        const std::optional<TileExtent> e = readTileExtent(file);
        if (!e)
            continue;
        const double e0 = e->west, e1 = e->west + e->columns * e->cellSize;
        const double n0 = e->south, n1 = e->south + e->rows * e->cellSize;
        addQuadArea(model, {Position3{-e0, n0, z}, Position3{-e0, n1, z}, Position3{-e1, n1, z},
                            Position3{-e1, n0, z}});
        // The label is a text of the drawing: Windows-1252.
        addTileLabel(model, platform::pathToText(std::filesystem::path(file).filename().string()),
                     (-e0 - e1) / 2, (n0 + n1) / 2, 5000);
        ++placed;
    }
    model.dataChanged = true;
    model.pointsEdited();
    computeDataBox(model);
    return placed;
}

LoadedTerrainGrid& loadedTerrainGrid() {
    static LoadedTerrainGrid loaded;
    return loaded;
}

void closeTerrainGrid(Model& model) {
    model.terrainGrid = nullptr;
    model.terrainGridActive = false;
    loadedTerrainGrid().adapter.reset();
    loadedTerrainGrid().grid.reset();
}

std::vector<std::uint8_t> terrainGreyValues(const base::TGrd& grid) {
    const int width = std::max(grid.width, 0), height = std::max(grid.height, 0);
    std::vector<std::uint8_t> grey(std::size_t(width) * std::size_t(height), 0);
    const float range = grid.maxz - grid.minz;
    const float k = range > 0 ? 256.0f / range : 0.0f;
    for (int r = 0; r < height; ++r) {
        const int row = height - 1 - r;
        if (row >= grid.pts.rows())
            continue;
        const float* cells = grid.pts[row];
        for (int c = 0; c < width && c < grid.pts.columns(); ++c) {
            const float z = cells[c];
            int g = 0;
            if (z == grid.null || !std::isfinite(z))
                g = 0;
            else if (range > 0)
                g = std::clamp(roundHalfEvenToInt(double(k) * (z - grid.minz)), 0, 255);
            else
                g = 128;
            grey[std::size_t(r) * width + c] = std::uint8_t(g);
        }
    }
    return grey;
}

int terrainPictureSlot(const Model& model) {
    for (int i = 1; i <= pictureSlots; ++i)
        if (model.pictures[std::size_t(i)].PictName == "DHM_Pict")
            return i;
    for (int i = 1; i <= pictureSlots; ++i)
        if (!model.pictures[std::size_t(i)].Used)
            return i;
    return pictureSlots;
}

std::optional<GridCorners> getDTMFile(Model& model, const std::string& gname,
                                      const GreyPictureSink& sink, const std::string& traceName) {
    base::writeDebugLog(traceName);
    if (!platform::fileExists(gname))
        return std::nullopt;
    closeTerrainGrid(model);
    auto grid = std::make_unique<base::TGrd>();
    const base::GridResult loaded = grid->Loadfromfile(gname);
    if (!loaded.ok) {
        platform::ui().showError(std::string(base::gridErrorText) + "\r\n" + loaded.message);
        return std::nullopt;
    }
    grid->fname = gname;
    LoadedTerrainGrid& state = loadedTerrainGrid();
    state.grid = std::move(grid);
    state.adapter = std::make_unique<TerrainGridAdapter>(*state.grid);
    model.terrainGrid = state.adapter.get();
    model.terrainGridActive = true;
    const base::TGrd& g = *state.grid;
    const double e1 = g.originX, e2 = g.originX + g.width * double(g.cellsize);
    const double n1 = g.OriginY, n2 = g.OriginY + g.height * double(g.cellsize);
    // The grid is shown by its picture under the drawing; nothing is added to the
    // catalogue (an extent area with the active code hid the drawing under its fill and
    // made a load that only shows a grid ask to be saved).
    const GridCorners corners{-e1, n1, -e2, n2};

    const int slot = terrainPictureSlot(model);
    base::writeDebugLog(traceName + " DTMImage 1");
    base::writeDebugLog(traceName + " DTMImage 2");
    base::writeDebugLog("minz " + base::trimBlanks(base::formatHeight(g.minz)));
    base::writeDebugLog("maxz " + base::trimBlanks(base::formatHeight(g.maxz)));
    base::writeDebugLog("zdelta " + base::trimBlanks(base::formatHeight(g.maxz - g.minz)));
    base::writeDebugLog("H " + std::to_string(g.height));
    base::writeDebugLog("W " + std::to_string(g.width));
    const std::vector<std::uint8_t> grey = terrainGreyValues(g);
    base::writeDebugLog(traceName + " Picture");
    Picture_type& picture = model.pictures[std::size_t(slot)];
    picture = Picture_type{};
    if (sink)
        sink(picture, grey, g.width, g.height);
    picture.PictName = "DHM_Pict";
    picture.FileName = "DHM_Pict";
    picture.Used = picture.Vis = true;
    picture.Rect.xmin = std::min(-e2, -e1);
    picture.Rect.xmax = std::max(-e2, -e1);
    picture.Rect.ymin = std::min(n1, n2);
    picture.Rect.ymax = std::max(n1, n2);
    picture.located = true;
    model.currentPicture = slot;
    return corners;
}

} // namespace zov::kuz

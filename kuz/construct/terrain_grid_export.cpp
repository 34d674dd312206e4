#include "kuz/construct/terrain_grid_export.h"

#include "base/core/terrain_colours.h"
#include "base/core/terrain_grid.h"

#include "base/core/number_format.h"
#include "base/core/program_services.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "kuz/model/picture_list.h"
#include "kuz/model/terrain.h"
#include "kuz/model/view_extents.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/process/process_runner.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

namespace zov::kuz::construct {

using namespace zov::platform::literals;

namespace {

// Rounding to the nearest integer, halves to even.
double nint(double v) {
    return std::nearbyint(v);
}

std::string trimmed(const std::string& s) {
    return base::trimBlanks(s);
}

} // namespace

IdwIndex::IdwIndex(const Model& model, double halfWindow, std::string_view excludedCode)
    : m_halfWindow(halfWindow), m_size(std::max(halfWindow, 1e-3)) {
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0 || isUndefinedReal(p->zp))
            continue;
        if (excludedCode != "-" && model.codes().codeTableKey(p->pkode.view()) == excludedCode)
            continue;
        const int index = static_cast<int>(m_samples.size());
        m_samples.push_back({p->xp, p->yp, p->zp});
        m_cells[key(cell(p->xp), cell(p->yp))].push_back(index);
    }
}

std::optional<double> IdwIndex::heightAt(double x, double y, bool firstOnly) const {
    const double a = m_halfWindow;
    std::vector<int> candidates;
    for (long long i = cell(x - a); i <= cell(x + a); ++i)
        for (long long j = cell(y - a); j <= cell(y + a); ++j) {
            const auto it = m_cells.find(key(i, j));
            if (it != m_cells.end())
                candidates.insert(candidates.end(), it->second.begin(), it->second.end());
        }
    // The points of the window in list order, as a scan of the list would meet them.
    std::sort(candidates.begin(), candidates.end());
    double sumW = 0, sumWz = 0;
    int used = 0;
    for (const int c : candidates) {
        const Sample& s = m_samples[static_cast<std::size_t>(c)];
        if (s.x < x - a || s.x > x + a || s.y < y - a || s.y > y + a)
            continue;
        if (firstOnly)
            return s.z;
        const double d = std::hypot(s.x - x, s.y - y);
        const double w = d < 0.01 ? 1000 : 1 / d;
        sumW += w;
        sumWz += w * s.z;
        if (++used == 10)
            break;
    }
    if (used == 0)
        return std::nullopt;
    return sumWz / sumW;
}

std::optional<GridLayout> idwGridLayout(PlanePoint corner1, PlanePoint corner2, double c) {
    if (!(c > 0) || !std::isfinite(c))
        return std::nullopt;
    const double x1 = nint(std::min(corner1.x, corner2.x) / c) * c - c;
    const double x2 = nint(std::max(corner1.x, corner2.x) / c) * c - c;
    const double y1 = nint(std::min(corner1.y, corner2.y) / c) * c - c;
    const double y2 = nint(std::max(corner1.y, corner2.y) / c) * c - c;
    GridLayout g;
    g.cellSize = c;
    const double rows = nint((y2 - y1) / c), columns = nint((x2 - x1) / c);
    if (rows < 1 || columns < 1 || rows * columns > static_cast<double>(maxGridCells))
        return std::nullopt;
    g.rows = static_cast<int>(rows);
    g.columns = static_cast<int>(columns);
    g.xllcorner = -x2 - c;
    g.yllcorner = y1 + c;
    g.firstCentreX = x2 + c / 2;
    g.firstCentreY = y2 + c / 2;
    return g;
}

bool writeHeightGrid(GeometryWork& work, const std::string& path, const GridLayout& g,
                     GridHeights source, double searchDistance, long& cells) {
    platform::UiPort& ui = platform::ui();
    const Model& model = work.model;
    std::optional<IdwIndex> idw;
    if (source == GridHeights::InverseDistance)
        idw.emplace(model, searchDistance);
    TerrainHeights terrain(model);
    std::string out;
    out.reserve(static_cast<std::size_t>(g.rows) * static_cast<std::size_t>(g.columns) * 9 + 200);
    out += base::gridHeaderLines(g.columns, g.rows, g.xllcorner, g.yllcorner, g.cellSize);
    ui.beginWait("");
    cells = 0;
    const int decimals = base::formatDecimals().height;
    for (int r = 0; r < g.rows; ++r) {
        const double y = g.firstCentreY - r * g.cellSize;
        out += ' ';
        for (int k = 0; k < g.columns; ++k) {
            const double x = g.firstCentreX - k * g.cellSize;
            const std::optional<double> z = idw ? idw->heightAt(x, y) : terrain.heightAt(x, y);
            if (z && !isUndefinedReal(*z)) {
                out += ' ';
                std::string text;
                base::appendReal(text, *z, 12, decimals);
                out += trimmed(text);
            } else {
                out += " -9999";
            }
            if (++cells % 400 == 0) {
                ui.setStatus(0, std::to_string(cells) + " punkter");
                ui.processEvents();
            }
        }
        out += "\r\n";
    }
    std::string error;
    const bool ok = platform::writeFileAtomically(path, out, &error);
    ui.endWait();
    if (!ok) {
        ui.showError(error);
        return false;
    }
    return true;
}

long makeIdwGrid(GeometryWork& work) {
    platform::UiPort& ui = platform::ui();
    const Model& model = work.model;
    const bool useIdw = !(model.terrainGrid && model.terrainGridActive) && model.selectedCount == 0;
    if (useIdw)
        ui.showInfo("Der er ikke valgt 3-kanter!\n\r- Der dannes grid med koter beregnet ud fra "
                    "invers afstand vægt (IDW)"_cp);
    platform::FileRequest request;
    request.caption = "Gem 3D gridfil";
    request.fileName = "zov3d.asc";
    request.filter = "ESRI ASCII grid (*.asc)|*.asc";
    request.defaultExtension = "asc";
    request.save = true;
    const auto file = ui.selectFile(request);
    if (!file)
        return 0;
    // A cancelled prompt keeps the value it showed.
    const double c = ui.promptReal("", "Afstand mellem punkter i net", 1.0).value_or(1.0);
    const double r =
        useIdw ? ui.promptReal("", "Max. søgeafstand fra grid-punkter"_cp, c).value_or(c) : c;
    const PlanePoint p1{work.pickedPoint1.x, work.pickedPoint1.y}, p2 = work.pickedPoint2;
    const auto layout = idwGridLayout(p1, p2, c);
    if (!layout) {
        ui.showError(c > 0 ? "Der kan ikke dannes et net i det valgte område !"_cp
                           : "Afstanden mellem punkter skal være større end 0 !"_cp);
        return 0;
    }
    const long long n =
        static_cast<long long>(nint(std::fabs(p2.x - p1.x) / c * std::fabs(p2.y - p1.y) / c));
    if (!ui.accept("Der dannes max. " + std::to_string(n) +
                   std::string(" punkter.\n Acceptér J/N ?"_cp)))
        return 0;
    long cells = 0;
    if (!writeHeightGrid(work, *file, *layout,
                         useIdw ? GridHeights::InverseDistance : GridHeights::Terrain, r, cells))
        return 0;
    ui.showInfo("Antal punkter: " + std::to_string(cells));
    return cells;
}

Rgb fractionToRGB(double fraction, double lowNm, double highNm) {
    // The terrain pictures' one spectrum ramp, shared with the terrain dialogs and the viewer.
    const base::Rgb c =
        base::fractionToRGB(std::clamp(fraction, 0.0, 1.0), static_cast<int>(std::lround(lowNm)),
                            static_cast<int>(std::lround(highNm)));
    return {c[0], c[1], c[2]};
}

std::optional<GridLayout> terrainNetLayout(PlanePoint corner1, PlanePoint corner2, double s) {
    if (!(s > 0) || !std::isfinite(s))
        return std::nullopt;
    const double x1 = std::min(corner1.x, corner2.x), x2 = std::max(corner1.x, corner2.x);
    const double y1 = std::min(corner1.y, corner2.y), y2 = std::max(corner1.y, corner2.y);
    const double rows = nint((y2 - y1) / s) + 1, columns = nint((x2 - x1) / s) + 1;
    if (rows * columns > static_cast<double>(maxGridCells))
        return std::nullopt;
    GridLayout g;
    g.cellSize = s;
    g.rows = static_cast<int>(rows);
    g.columns = static_cast<int>(columns);
    g.firstCentreX = x2 - s / 2;
    g.firstCentreY = y2 - s / 2;
    // The corners of the cells around those centres: the standard georeference, the
    // same that the world file of the bitmap gets.
    g.xllcorner = -x2;
    g.yllcorner = y2 - rows * s;
    return g;
}

Rgb terrainColour(const Terrain3DOptions& o, std::optional<double> z) {
    if (!z || isUndefinedReal(*z) || *z < o.low || *z > o.high || !(o.high > o.low))
        return o.missingColour;
    const double f = (*z - o.low) / (o.high - o.low);
    if (o.spectrum)
        return fractionToRGB(f);
    const auto mix = [&](int a, int b) { return a + static_cast<int>(nint(f * (b - a))); };
    return {mix(o.lowColour.red, o.highColour.red), mix(o.lowColour.green, o.highColour.green),
            mix(o.lowColour.blue, o.highColour.blue)};
}

namespace {

void putLittleEndian(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 24-bit uncompressed bitmap, rows from the top down.
std::string bitmap24(int width, int height, const std::vector<Rgb>& pixels) {
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
    std::string out = "BM";
    putLittleEndian(out, 54 + imageBytes, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 54, 4);
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, static_cast<std::uint32_t>(width), 4);
    putLittleEndian(out, static_cast<std::uint32_t>(height), 4); // bottom-up in the file
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, 24, 2);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, imageBytes, 4);
    putLittleEndian(out, 2835, 4);
    putLittleEndian(out, 2835, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 0, 4);
    for (int row = height - 1; row >= 0; --row) {
        std::uint32_t written = 0;
        for (int col = 0; col < width; ++col) {
            const Rgb& c = pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                  static_cast<std::size_t>(col)];
            out += static_cast<char>(c.blue);
            out += static_cast<char>(c.green);
            out += static_cast<char>(c.red);
            written += 3;
        }
        for (; written < rowBytes; ++written)
            out += '\0';
    }
    return out;
}

} // namespace

std::optional<Terrain3DOptions> terrain3DDefaults(GeometryWork& work) {
    const Model& model = work.model;
    Terrain3DOptions o;
    o.inverseDistance = model.selectedCount == 0;
    double low = 0, high = 0;
    bool found = false;
    if (o.inverseDistance) {
        view_type box;
        box.xmin = std::min(work.pickedPoint1.x, work.pickedPoint2.x);
        box.xmax = std::max(work.pickedPoint1.x, work.pickedPoint2.x);
        box.ymin = std::min(work.pickedPoint1.y, work.pickedPoint2.y);
        box.ymax = std::max(work.pickedPoint1.y, work.pickedPoint2.y);
        found = getZRangeInBox(model, box, low, high);
    } else {
        DataExtents e;
        found = getSelectedExtents(model, e) && e.zmin <= e.zmax;
        low = e.zmin;
        high = e.zmax;
    }
    if (!found) {
        platform::ui().showError("Der er ikke 3D-data i valgte data.");
        return std::nullopt;
    }
    o.low = low;
    o.high = high;
    o.gridFile = "zov3d.asc";
    o.bitmapFile = "zov3d.bmp";
    return o;
}

namespace {

// Starts the 3D viewer on the files and waits for it: a program and its argument list,
// so a file name holding quotes or blanks stays one argument.
void start3DViewer(GeometryWork& work, const Terrain3DOptions& o) {
    if (!o.start3D)
        return;
    platform::UiPort& ui = platform::ui();
    if (base::programRunning()) {
        ui.showError("Luk åbent ZOV-modul først ..."_cp);
        return;
    }
    const base::ProjectSettings& ps = base::settings();
    // The viewer reads a number for the height: an unknown active height starts it at 0.
    const double height = isUndefinedReal(work.activeHeight) ? 0 : work.activeHeight;
    platform::ProcessRequest request;
    request.program = (std::filesystem::path(ps.programFolder.native()) / "zov3d").string();
    request.arguments = {ps.projectFolder.native(),
                         o.makeGrid ? o.gridFile : "-",
                         o.makeBitmap ? o.bitmapFile : "-",
                         "-",
                         "0.0",
                         "0.0",
                         trimmed(base::formatHeight(height))};
    request.workingFolder = ps.projectFolder.native();
    request.wait = true;
    std::string error;
    if (!platform::processRunner().run(request, &error)) {
        std::string line = platform::pathToText(request.program);
        for (const auto& a : request.arguments)
            line += " " + platform::pathToText(a);
        ui.showError("Kan ikke starte program: " + line);
    }
}

} // namespace

long make3DTerrainWith(GeometryWork& work, const Terrain3DOptions& o) {
    platform::UiPort& ui = platform::ui();
    const Model& model = work.model;
    const PlanePoint p1{work.pickedPoint1.x, work.pickedPoint1.y}, p2 = work.pickedPoint2;
    const auto layout = terrainNetLayout(p1, p2, o.spacing);
    if (!layout) {
        ui.showError(o.spacing > 0 ? "Der kan ikke dannes et net i det valgte område !"_cp
                                   : "Afstanden mellem punkter skal være større end 0 !"_cp);
        return -1;
    }
    const GridLayout& g = *layout;
    const long long n = static_cast<long long>(
        nint(std::fabs(p2.x - p1.x) * std::fabs(p2.y - p1.y) / (o.spacing * o.spacing)));
    if (!ui.accept("Der dannes ca. " + std::to_string(n) +
                   std::string(" punkter.\n Acceptér J/N ?"_cp))) {
        start3DViewer(work, o);
        return 0;
    }
    std::optional<IdwIndex> idw;
    if (o.inverseDistance)
        idw.emplace(model, o.searchDistance);
    TerrainHeights terrain(model);
    std::vector<std::optional<double>> heights;
    heights.reserve(static_cast<std::size_t>(g.rows) * static_cast<std::size_t>(g.columns));
    ui.beginWait("");
    long cells = 0;
    for (int r = 0; r < g.rows; ++r) {
        const double y = g.firstCentreY - r * g.cellSize;
        for (int k = 0; k < g.columns; ++k) {
            const double x = g.firstCentreX - k * g.cellSize;
            heights.push_back(idw ? idw->heightAt(x, y, o.fastSearch) : terrain.heightAt(x, y));
            if (++cells % 500 == 0) {
                ui.setStatus(0, std::to_string(cells) + " pixels");
                ui.processEvents();
            }
        }
    }
    ui.endWait();
    if (o.makeGrid) {
        std::string out;
        out += base::gridHeaderLines(g.columns, g.rows, g.xllcorner, g.yllcorner, g.cellSize);
        std::size_t i = 0;
        for (int r = 0; r < g.rows; ++r) {
            out += ' ';
            for (int k = 0; k < g.columns; ++k, ++i) {
                if (heights[i] && !isUndefinedReal(*heights[i]))
                    out += " " + trimmed(base::formatHeight(*heights[i]));
                else
                    out += " -9999";
            }
            out += "\r\n";
        }
        std::string error;
        if (!platform::writeFileAtomically(o.gridFile, out, &error)) {
            ui.showError(error);
            return -1;
        }
    }
    if (o.makeBitmap) {
        std::vector<Rgb> pixels;
        pixels.reserve(heights.size());
        for (const auto& z : heights)
            pixels.push_back(terrainColour(o, z));
        std::string error;
        if (!platform::writeFileAtomically(o.bitmapFile, bitmap24(g.columns, g.rows, pixels),
                                           &error)) {
            ui.showError(error);
            return -1;
        }
        view_type box;
        box.xmax = g.firstCentreX + g.cellSize / 2;
        box.xmin = box.xmax - g.columns * g.cellSize;
        box.ymax = g.firstCentreY + g.cellSize / 2;
        box.ymin = box.ymax - g.rows * g.cellSize;
        if (!writeWorldFileOfBox(o.bitmapFile, g.columns, g.rows, box, model.settings.axisOrder)) {
            ui.showError(base::cannotSaveText(o.bitmapFile));
            return -1;
        }
    }
    ui.showInfo("Antal punkter: " + std::to_string(cells));
    start3DViewer(work, o);
    return cells;
}

} // namespace zov::kuz::construct

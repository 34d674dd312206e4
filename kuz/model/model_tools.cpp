#include "kuz/model/model_tools.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/model/model.h"
#include "kuz/model/picture_list.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/terrain.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#ifdef ZOV_KUZ_HAVE_GDAL
#include "base/ui/gdal_funcs.h"
#endif

#include <cmath>
#include <filesystem>
#include <fstream>

namespace zov::kuz {

using namespace zov::platform::literals;

namespace {

std::string nextNumber(const Model& model) {
    return nextPointNumber(model, model.pointTail ? model.pointTail->pktnr.view() : "");
}

punkttype* addNumberedPoint(Model& model, const std::string& number, std::string_view code, char digit, double x,
                            double y, double z) {
    model.newPointNr = number;
    model.newPointCode = makePointCode(model.codes(), code == "-" ? std::string_view(model.activeCode) : code, digit, '0');
    model.newPointOrigin = defaultOrigin(model, model.settings.originMode, model.settings.specialOriginText);
    model.newXp = x;
    model.newYp = y;
    model.newZp = z;
    punkttype* at = model.pointTail;
    model.insertPoint(at);
    model.dataChanged = true;
    model.blocksStale = true;
    model.dataExtents.extend(x, y, z);
    return at;
}

template <std::size_t N> void addChain(Model& model, const std::array<Position3, N>& p, const char* digits, bool close) {
    for (std::size_t i = 0; i < N; ++i)
        addNumberedPoint(model, nextNumber(model), "-", digits[i], p[i].x, p[i].y, p[i].z);
    if (close)
        addNumberedPoint(model, nextNumber(model), "-", '8', p[0].x, p[0].y, p[0].z);
}

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
}

std::string integerText(double v) { return std::to_string(static_cast<long long>(std::llround(v))); }

bool yes(std::string_view question) { return platform::ui().confirm(question) == platform::ConfirmAnswer::Yes; }

} // namespace

punkttype* addCodedPoint(Model& model, char digit, std::string_view code, double z, double y, double x) {
    return addNumberedPoint(model, nextNumber(model), code, digit, x, y, z);
}

void addQuadArea(Model& model, const std::array<Position3, 4>& corners) { addChain(model, corners, "1111", true); }

void addTriangleArea(Model& model, const std::array<Position3, 3>& corners) { addChain(model, corners, "111", true); }

void addFourPointLine(Model& model, const std::array<Position3, 4>& points) { addChain(model, points, "1119", false); }

long createPointNet(Model& model, double xmin, double ymin, double xmax, double ymax, double snapTolerance) {
    platform::UiPort& ui = platform::ui();
    const auto d = ui.promptReal("", " Net afstand : ", 10.0);
    if (!d)
        return 0;
    const double width = xmax - xmin, height = ymax - ymin;
    if (!(*d >= 1e-6) || *d > height || *d > width) {
        ui.showError("Ugyldig net afstand !");
        return 0;
    }
    const bool snapZ = yes("Snap Z ?");
    const double count = std::round((height / *d) * (width / *d));
    if (!yes(" Der dannes " + integerText(count) + " nye punkter.  "))
        return 0;
    long made = 0;
    // Counted steps: a sum of spacings would drift over a long row.
    const long nx = static_cast<long>(std::floor((width + 1e-6) / *d));
    const long ny = static_cast<long>(std::floor((height + 1e-6) / *d));
    for (long i = 0; i <= nx; ++i) {
        const double x = xmin + static_cast<double>(i) * *d;
        for (long j = 0; j <= ny; ++j) {
            const double y = ymin + static_cast<double>(j) * *d;
            double z = undefinedReal;
            if (snapZ) {
                if (model.snapToTerrain) {
                    if (const auto t = terrainHeightAt(model, x, y))
                        z = *t;
                } else {
                    for (const punkttype* p = model.pointHead; p; p = p->next)
                        if (p->slettet == 0 && !isUndefinedReal(p->zp) && std::hypot(p->xp - x, p->yp - y) <= snapTolerance) {
                            z = p->zp;
                            break;
                        }
                }
            }
            punkttype* p = addCodedPoint(model, '0', "-", z, y, x);
            model.setSelected(p, true);
            if (++made % 1000 == 0) {
                ui.processEvents();
                ui.setStatus(0, std::to_string(made) + " punkter dannet...");
            }
        }
    }
    model.pointsEdited();
    return made;
}

long createSquareNet(Model& model, int sizeIndex, double xmin, double ymin, double xmax, double ymax) {
    platform::UiPort& ui = platform::ui();
    if (sizeIndex < 0 || sizeIndex >= static_cast<int>(squareNetSizes.size()))
        return 0;
    const double size = squareNetSizes[static_cast<std::size_t>(sizeIndex)].size;
    const std::string name = squareNetSizes[static_cast<std::size_t>(sizeIndex)].name;
    const double width = xmax - xmin, height = ymax - ymin;
    if (size > height || size > width) {
        ui.showError("Ugyldig net afstand !");
        return 0;
    }
    const long cells = (static_cast<long>(std::trunc(height) / size) + 2) * (static_cast<long>(std::trunc(width) / size) + 2);
    if (!yes(" Der dannes " + std::to_string(cells) + " net-celler.  "))
        return 0;
    std::optional<std::string> listFile;
    if (yes(" Udskriv liste til fil ?")) {
        platform::FileRequest request;
        request.caption = "Gem liste";
        request.fileName = "Kvadratnet.lst";
        request.save = true;
        listFile = ui.selectFile(request);
    }
    std::string list;
    long made = 0, vertices = 0;
    for (double x = size * std::trunc((xmin + size) / size) - size; x <= xmax + 1e-6 + size; x += size) {
        for (double y = size * std::trunc((ymin + 2 * size) / size) - size; y <= ymax + 1e-6 + size; y += size) {
            const std::string north = integerText((y - size) / size);
            const std::string east = integerText(-std::round(x / size));
            const std::string cellName = name + "_" + north + "_" + east;
            model.addInfoLine(80, "KN" + name + "DK: " + cellName);
            const std::string number = nextNumber(model);
            const double corners[4][2] = {{x, y}, {x - size, y}, {x - size, y - size}, {x, y - size}};
            const char digits[4] = {'1', '1', '1', '8'};
            for (int k = 0; k < 4; ++k) {
                punkttype* p = addNumberedPoint(model, number, "-", digits[k], corners[k][0], corners[k][1], undefinedReal);
                if (k == 3)
                    model.setSelected(p, true);
                if (++vertices % 400 == 0) {
                    ui.processEvents();
                    ui.setStatus(0, std::to_string(vertices) + " punkter dannet...");
                }
            }
            model.textTemplate = txt_type{};
            model.textTemplate.txt = cellName;
            model.textTemplate.xp = x - size / 2;
            model.textTemplate.yp = y - size / 2;
            model.textTemplate.zp = undefinedReal;
            model.textTemplate.rot = 180;
            model.textTemplate.size = static_cast<std::int32_t>(std::lround(5 * size));
            model.textTemplate.just = 7;
            model.textTemplate.pkode = makePointCode(model.codes(), model.activeCode, '0', '0');
            model.addText();
            if (listFile)
                list += cellName + " " + trimmed(base::formatCoordinate(-x)) + " " + trimmed(base::formatCoordinate(y)) + " " +
                        trimmed(base::formatCoordinate(-(x - size))) + " " + trimmed(base::formatCoordinate(y - size)) +
                        "\r\n";
            ++made;
        }
    }
    if (listFile && !platform::writeFileAtomically(*listFile, list))
        ui.showError("Filen " + *listFile + std::string(" kan ikke gemmes !"_cp));
    model.pointsEdited();
    return made;
}

std::string epsgCodeForSystem(std::string_view system, std::string_view zone) {
    struct Entry {
        std::string_view name, code;
    };
    static constexpr Entry table[] = {{"DKTM1", "EPSG:4093"},   {"DKTM2", "EPSG:4094"},   {"DKTM3", "EPSG:4095"},
                                      {"DKTM4", "EPSG:4096"},   {"S34J", "EPSG:34003"},   {"S34S", "EPSG:34005"},
                                      {"S45B", "EPSG:45001"},   {"KP2000J", "EPSG:2196"}, {"KP2000S", "EPSG:2197"},
                                      {"KP2000B", "EPSG:2198"}, {"GEO", "EPSG:4326"}};
    for (const Entry& e : table)
        if (system == e.name)
            return std::string(e.code);
    if (system == "UTM") {
        std::string z(zone);
        z.erase(0, z.find_first_not_of(' '));
        z.erase(z.find_last_not_of(' ') + 1);
        if (z == "32")
            return "EPSG:25832";
        if (z == "33")
            return "EPSG:25833";
    }
    return "-";
}

TileHit findTileAtPoint(const std::string& tileList, double x, double y) {
    TileHit hit;
    std::ifstream in(tileList, std::ios::binary);
    if (!in) {
        hit.status = 2;
        return hit;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The file name keeps its case: file systems here tell case apart.
        const auto end = line.find_first_of(", \t");
        if (end == std::string::npos)
            continue;
        const std::string name = line.substr(0, end);
        int pos = static_cast<int>(end) + 2; // one separator skipped
        int status = 0;
        double v[4];
        bool ok = true;
        for (double& value : v) {
            value = base::nextReal(line, pos, status);
            ok = ok && status == base::tokenFound;
            value -= std::copysign(1e-13, value); // the reader's mark: an edge stays an edge
        }
        if (!ok)
            continue;
        if (y > v[0] && y < v[2] && x > v[1] && x < v[3]) {
            hit.name = name;
            hit.status = 0;
            return hit;
        }
    }
    if (in.bad())
        hit.status = 2;
    return hit;
}

std::optional<RasterPlacement> readRasterPlacement(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    std::string ext = std::filesystem::path(file).extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ext == ".TIF") {
#ifdef ZOV_KUZ_HAVE_GDAL
        // A GeoTIFF places itself; a raster without a geotransform cannot be placed.
        base::RasterGeoreference g;
        const base::RasterReadResult read = base::readRasterGeoreference(file, g);
        if (!read.ok) {
            platform::ui().showError(read.message);
            return std::nullopt;
        }
        if (!g.georeferenced || g.columns < 1 || g.rows < 1 || !(g.pixelSize > 0))
            return std::nullopt;
        RasterPlacement r;
        r.columns = g.columns;
        r.rows = g.rows;
        r.cellSize = g.pixelSize;
        r.lowerLeftX = g.left;
        r.lowerLeftY = g.bottom;
        return r;
#else
        return std::nullopt;
#endif
    }
    if (ext != ".ASC")
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string lines[5];
    const char* words[5] = {"NCOLS", "NROWS", "XLL", "YLL", "CELLSIZE"};
    double values[5];
    bool ok = true;
    bool corner = false;
    for (int i = 0; i < 5 && ok; ++i) {
        ok = static_cast<bool>(std::getline(in, lines[i]));
        if (!ok)
            break;
        if (!lines[i].empty() && lines[i].back() == '\r')
            lines[i].pop_back();
        std::string upper = lines[i];
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Header words in any case: "xllcorner" is a corner as much as "XLLCORNER".
        ok = upper.find(words[i]) != std::string::npos;
        if (i == 2)
            corner = upper.find("XLLCORNER") != std::string::npos;
        const auto blank = lines[i].find_first_of(" \t");
        int pos = blank == std::string::npos ? static_cast<int>(lines[i].size()) + 1 : static_cast<int>(blank) + 1;
        int status = 0;
        values[i] = base::nextReal(lines[i], pos, status);
        ok = ok && status == base::tokenFound;
    }
    if (!ok || values[0] < 1 || values[1] < 1 || !(values[4] > 0)) {
        platform::ui().showError("Filen " + file + std::string(" kan ikke læses !"_cp));
        return std::nullopt;
    }
    RasterPlacement r;
    r.columns = static_cast<int>(std::lround(values[0]));
    r.rows = static_cast<int>(std::lround(values[1]));
    r.lowerLeftX = values[2] - std::copysign(1e-13, values[2]);
    r.lowerLeftY = values[3] - std::copysign(1e-13, values[3]);
    r.cellSize = values[4] - 1e-13;
    if (!corner) {
        // A centre reference: the corner lies half a cell lower.
        r.lowerLeftX -= r.cellSize / 2;
        r.lowerLeftY -= r.cellSize / 2;
    }
    return r;
}

PaperFormats initPaperFormats() {
    PaperFormats f;
    f.portrait = {{{154.5, 261.5}, {242, 340}, {344, 540}, {538, 756}, {788, 1110}}};
    f.landscape = {{{261.5, 154.5}, {340, 242}, {540, 344}, {756, 538}, {1110, 788}}};
    return f;
}

} // namespace zov::kuz

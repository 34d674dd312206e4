#include "kuz/model/model_tools.h"

#include "base/core/gdal_funcs.h"
#include "base/core/number_format.h"
#include "base/core/plane_geometry.h"
#include "base/core/project_parameters.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "kuz/model/catalogue_geometry.h"
#include "kuz/model/model.h"
#include "kuz/model/picture_list.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/terrain.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace zov::kuz {

using namespace zov::platform::literals;

namespace {

std::string nextNumber(const Model& model) {
    return nextPointNumber(model, model.pointTail ? model.pointTail->pktnr.view() : "");
}

punkttype* addNumberedPoint(Model& model, const std::string& number, std::string_view code,
                            char digit, double x, double y, double z) {
    model.newPointNr = number;
    model.newPointCode = makePointCode(
        model.codes(), code == "-" ? std::string_view(model.activeCode) : code, digit, '0');
    model.newPointOrigin =
        defaultOrigin(model, model.settings.originMode, model.settings.specialOriginText);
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

template <std::size_t N>
void addChain(Model& model, const std::array<Position3, N>& p, const char* digits, bool close) {
    for (std::size_t i = 0; i < N; ++i)
        addNumberedPoint(model, nextNumber(model), "-", digits[i], p[i].x, p[i].y, p[i].z);
    if (close)
        addNumberedPoint(model, nextNumber(model), "-", '8', p[0].x, p[0].y, p[0].z);
}

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
}

std::string integerText(double v) {
    return std::to_string(static_cast<long long>(std::llround(v)));
}

bool yes(std::string_view question) {
    return platform::ui().confirm(question) == platform::ConfirmAnswer::Yes;
}

// A new vertex behind `after` with an undefined height.
punkttype* insertBehind(Model& model, punkttype* after, std::string_view number,
                        std::string_view code, double x, double y) {
    model.newPointNr = number;
    model.newPointCode = code;
    model.newPointOrigin =
        defaultOrigin(model, model.settings.originMode, model.settings.specialOriginText);
    model.newXp = x;
    model.newYp = y;
    model.newZp = undefinedReal;
    model.insertPoint(after);
    model.dataExtents.extend(x, y, undefinedReal);
    return after;
}

std::string keyCode(const Model& model, const punkttype& p, char digit) {
    return makePointCode(model.codes(), model.codes().codeTableKey(p.pkode.view()), digit, '0');
}

} // namespace

bool autoComputeOrthoPoints(Model& model) {
    if (!model.pointHead)
        return true;
    const CodeLookup& codes = model.codes();
    const std::string label = trimmed(base::projectParameters().value(37));
    const bool dash = yes(std::string("Sæt "_cp) + label + " til \"-\" (orto. pkt.)?");
    // The two points before this one with their digits (taken as 8 and 0 after an object
    // is completed, so that nothing combines with it).
    punkttype *p1 = nullptr, *p2 = nullptr;
    CodeSuffix d1{'8', '0'}, d2{'8', '0'};
    bool ok = true;
    for (punkttype* p3 = model.pointHead; p3; p3 = p3->next) {
        if (p3->slettet != 0)
            continue;
        if (p3->orto) {
            double x, y;
            if (computeOrthoPoint(model, *p3, x, y)) {
                p3->xp = x;
                p3->yp = y;
                p3->orto = false;
                if (dash)
                    p3->pktnr = "-";
            }
        }
        const CodeSuffix d3 = codes.splitCodeSuffix(p3->pkode.view());
        const char g1 = p1 ? d1.geometry : ' ', s1 = p1 ? d1.second : ' ';
        const char g2 = p2 ? d2.geometry : ' ', s2 = p2 ? d2.second : ' ';
        const char g3 = d3.geometry, s3 = d3.second;
        punkttype* last = p3; // the last vertex of what this point made
        bool completed = false;
        if (p1 && p2 &&
            ((g1 == '1' && g2 == '1' && g3 == '1' && s1 == '2' && s2 == '2' && s3 == '2') ||
             g3 == '4')) {
            // Rectangle from three corners: the fourth beside P1, |P2P3| across.
            double cy, cx;
            base::stationOffsetPoint(cy, cx, p1->yp, p1->xp, p2->yp, p2->xp, 0,
                                     -std::hypot(p3->xp - p2->xp, p3->yp - p2->yp));
            for (punkttype* q : {p1, p2, p3})
                setPointGeometry(codes, *q, 1);
            last = insertBehind(model, p3, nextPointNumber(model, p3->pktnr.view()),
                                keyCode(model, *p3, '8'), cx, cy);
            completed = true;
        } else if (p2 && g2 == '1' && g3 == '1' && s2 == '1' && s3 == '1') {
            // Rectangle on the base line P2-P3, its width surveyed with P2.
            const double w = p2->rval1, chainage = std::hypot(p3->xp - p2->xp, p3->yp - p2->yp);
            double ay, ax, by, bx;
            base::stationOffsetPoint(ay, ax, p2->yp, p2->xp, p3->yp, p3->xp, chainage, -w);
            base::stationOffsetPoint(by, bx, p2->yp, p2->xp, p3->yp, p3->xp, 0, -w);
            setPointGeometry(codes, *p2, 1);
            setPointGeometry(codes, *p3, 1);
            const std::string first = nextPointNumber(model, p3->pktnr.view());
            punkttype* a = insertBehind(model, p3, first, keyCode(model, *p3, '1'), ax, ay);
            last = insertBehind(model, a, nextPointNumber(model, first), keyCode(model, *p3, '8'),
                                bx, by);
            completed = true;
        } else if (p2 && g2 == '3' && g3 == '3' && (s3 == '1' || s3 == '5' || s3 == '6')) {
            // Arc from P2 to P3 with a radius, circumference or diameter.
            const double r = s3 == '1'   ? p2->rval1
                             : s3 == '5' ? p2->rval1 / (2 * M_PI)
                                         : p2->rval1 / 2;
            const double half = std::hypot(p3->xp - p2->xp, p3->yp - p2->yp) / 2;
            if (half > std::fabs(r)) {
                platform::ui().showError("Fejl: R for lille: (" +
                                         trimmed(std::string(p3->pktnr.view())) + ") " +
                                         base::formatReal(r, 12, 3));
                ok = false;
                break;
            }
            // The short arc's middle: the sagitta off the chord's middle, the radius's sign
            // choosing the side as the rectangle widths do.
            const double sagitta = std::fabs(r) - std::sqrt(r * r - half * half);
            double my, mx;
            base::stationOffsetPoint(my, mx, p2->yp, p2->xp, p3->yp, p3->xp, half,
                                     r < 0 ? sagitta : -sagitta);
            setPointGeometry(codes, *p2, 3);
            insertBehind(model, p2, nextPointNumber(model, p2->pktnr.view()),
                         keyCode(model, *p3, '3'), mx, my);
            setPointGeometry(codes, *p3, s3 == '1' ? 9 : 8);
            completed = true;
        } else if ((g3 == '3' && s3 == '2') ||
                   (p2 && g2 == '3' && g3 == '3' && s2 == '3' && (s3 == '3' || s3 == '4'))) {
            // Circle from its centre and a diameter, a radius or the ends of a diameter.
            double cx = p3->xp, cy = p3->yp, r = p3->rval1 / 2;
            if (s3 == '3') {
                cx = p2->xp;
                cy = p2->yp;
                r = std::hypot(p3->xp - p2->xp, p3->yp - p2->yp);
            } else if (s3 == '4') {
                cx = (p2->xp + p3->xp) / 2;
                cy = (p2->yp + p3->yp) / 2;
                r = std::hypot(p3->xp - p2->xp, p3->yp - p2->yp) / 2;
            }
            setPointGeometry(codes, *p3, 0);
            if (s3 != '2')
                setPointGeometry(codes, *p2, 0);
            const double vx[3] = {cx + r, cx, cx - r}, vy[3] = {cy, cy + r, cy};
            const char digits[3] = {'3', '3', '8'};
            std::string number(p3->pktnr.view());
            for (int k = 0; k < 3; ++k) {
                number = nextPointNumber(model, number);
                last = insertBehind(model, last, number,
                                    makePointCode(codes, model.activeCode, digits[k], '0'), vx[k],
                                    vy[k]);
            }
            completed = true;
        } else if (p1 && p2 && g1 == '3' && g2 == '3' && g3 == '3' && s1 == '7' && s2 == '7' &&
                   s3 == '7') {
            // Circle through three points.
            setPointGeometry(codes, *p1, 3);
            setPointGeometry(codes, *p2, 3);
            setPointGeometry(codes, *p3, 8);
            completed = true;
        }
        p1 = p2;
        d1 = d2;
        p2 = last;
        d2 = completed ? CodeSuffix{'8', '0'} : d3;
        p3 = last;
    }
    model.blocksStale = true;
    model.pointsEdited();
    return ok;
}

punkttype* addCodedPoint(Model& model, char digit, std::string_view code, double z, double y,
                         double x) {
    return addNumberedPoint(model, nextNumber(model), code, digit, x, y, z);
}

void addQuadArea(Model& model, const std::array<Position3, 4>& corners) {
    addChain(model, corners, "1111", true);
}

void addTriangleArea(Model& model, const std::array<Position3, 3>& corners) {
    addChain(model, corners, "111", true);
}

void addFourPointLine(Model& model, const std::array<Position3, 4>& points) {
    addChain(model, points, "1119", false);
}

long createPointNet(Model& model, double xmin, double ymin, double xmax, double ymax,
                    double snapTolerance) {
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
    TerrainHeights terrain(model);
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
                    if (const auto t = terrain.heightAt(x, y))
                        z = *t;
                } else {
                    for (const punkttype* p = model.pointHead; p; p = p->next)
                        if (p->slettet == 0 && !isUndefinedReal(p->zp) &&
                            std::hypot(p->xp - x, p->yp - y) <= snapTolerance) {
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

long createSquareNet(Model& model, int sizeIndex, double xmin, double ymin, double xmax,
                     double ymax) {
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
    const long cells = (static_cast<long>(std::trunc(height) / size) + 2) *
                       (static_cast<long>(std::trunc(width) / size) + 2);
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
    for (double x = size * std::trunc((xmin + size) / size) - size; x <= xmax + 1e-6 + size;
         x += size) {
        for (double y = size * std::trunc((ymin + 2 * size) / size) - size; y <= ymax + 1e-6 + size;
             y += size) {
            const std::string north = integerText((y - size) / size);
            const std::string east = integerText(-std::round(x / size));
            const std::string cellName = name + "_" + north + "_" + east;
            model.addInfoLine(80, "KN" + name + "DK: " + cellName);
            const std::string number = nextNumber(model);
            const double corners[4][2] = {
                {x, y}, {x - size, y}, {x - size, y - size}, {x, y - size}};
            const char digits[4] = {'1', '1', '1', '8'};
            for (int k = 0; k < 4; ++k) {
                punkttype* p = addNumberedPoint(model, number, "-", digits[k], corners[k][0],
                                                corners[k][1], undefinedReal);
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
                list += cellName + " " + trimmed(base::formatCoordinate(-x)) + " " +
                        trimmed(base::formatCoordinate(y)) + " " +
                        trimmed(base::formatCoordinate(-(x - size))) + " " +
                        trimmed(base::formatCoordinate(y - size)) + "\r\n";
            ++made;
        }
    }
    if (listFile && !platform::writeFileAtomically(*listFile, list))
        ui.showError(base::cannotSaveText(*listFile));
    model.pointsEdited();
    return made;
}

std::string epsgCodeForSystem(std::string_view system, std::string_view zone) {
    struct Entry {
        std::string_view name, code;
    };
    static constexpr Entry table[] = {
        {"DKTM1", "EPSG:4093"},   {"DKTM2", "EPSG:4094"},   {"DKTM3", "EPSG:4095"},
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
    // By content, whatever the name ends in: a GeoTIFF places itself, else an ASCII grid's
    // header (a zip archive is not placed).
    const base::GridFileKind kind = base::gridFileKind(file);
    if (kind == base::GridFileKind::geoTiff) {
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
    }
    if (kind != base::GridFileKind::asciiText)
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
        int pos = blank == std::string::npos ? static_cast<int>(lines[i].size()) + 1
                                             : static_cast<int>(blank) + 1;
        int status = 0;
        values[i] = base::nextReal(lines[i], pos, status);
        ok = ok && status == base::tokenFound;
    }
    if (!ok || values[0] < 1 || values[1] < 1 || !(values[4] > 0)) {
        platform::ui().showError(base::cannotReadText(file));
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

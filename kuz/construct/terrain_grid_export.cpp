#include "kuz/construct/terrain_grid_export.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/model/terrain.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>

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

IdwIndex::IdwIndex(const Model& model, double halfWindow)
    : m_halfWindow(halfWindow), m_size(std::max(halfWindow, 1e-3)) {
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0 || isUndefinedReal(p->zp))
            continue;
        const int index = static_cast<int>(m_samples.size());
        m_samples.push_back({p->xp, p->yp, p->zp});
        m_cells[key(cell(p->xp), cell(p->yp))].push_back(index);
    }
}

std::optional<double> IdwIndex::heightAt(double x, double y) const {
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
    std::string out;
    out.reserve(static_cast<std::size_t>(g.rows) * static_cast<std::size_t>(g.columns) * 9 + 200);
    out += "ncols        " + std::to_string(g.columns) + "\r\n";
    out += "nrows        " + std::to_string(g.rows) + "\r\n";
    out += "xllcorner    " + trimmed(base::formatCoordinate(g.xllcorner)) + "\r\n";
    out += "yllcorner    " + trimmed(base::formatCoordinate(g.yllcorner)) + "\r\n";
    out += "cellsize     " + trimmed(base::formatCoordinate(g.cellSize)) + "\r\n";
    out += "nodata_value  -9999\r\n";
    ui.beginWait("");
    cells = 0;
    const int decimals = base::formatDecimals().height;
    for (int r = 0; r < g.rows; ++r) {
        const double y = g.firstCentreY - r * g.cellSize;
        out += ' ';
        for (int k = 0; k < g.columns; ++k) {
            const double x = g.firstCentreX - k * g.cellSize;
            const std::optional<double> z =
                idw ? idw->heightAt(x, y) : terrainHeightAt(model, x, y);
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

} // namespace zov::kuz::construct

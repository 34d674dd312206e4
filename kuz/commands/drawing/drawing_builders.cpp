// What the drawing builds from other objects: an area, a line string or an area group from
// picked objects, a line from typed entries, triangles from the terrain grid, and the
// sketch saved as a picture.

#include "kuz/commands/drawing/drawing_commands.h"
#include "kuz/commands/drawing/drawing_internal.h"

#include "base/core/editor_parameters.h"
#include "base/core/number_format.h"
#include "base/core/plane_geometry.h"
#include "base/core/program_services.h"
#include "base/core/project_settings.h"
#include "base/core/terrain_grid.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "kuz/commands/entry/snap_entry.h"
#include "kuz/commands/picks/pick_modes.h"
#include "kuz/construct/measuring.h"
#include "kuz/construct/terrain_grid_export.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/picture_list.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/snapping.h"
#include "kuz/model/terrain.h"
#include "kuz/selection/selection_transforms.h"
#include "kuz/terrain/grid_adapter.h"
#include "kuz/window/editor.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <cmath>
#include <filesystem>
#include <numbers>

namespace zov::kuz::window {

using namespace platform::literals;

// ---- building from picked objects ----

namespace {

double endDistance(const punkttype* a, const punkttype* b) {
    return base::distance2D(a->xp, a->yp, b->xp, b->yp);
}

// The undeleted vertices from first to last in list order.
std::vector<punkttype*> verticesOf(punkttype* first, punkttype* last) {
    std::vector<punkttype*> out;
    for (punkttype* p = first; p; p = p->next) {
        if (p->slettet == 0)
            out.push_back(p);
        if (p == last)
            break;
    }
    return out;
}

void copyVertex(Model& m, const punkttype& src, std::string_view activeCode, char digit) {
    m.newPointNr = src.pktnr;
    m.newPointOrigin = src.oprind;
    m.newPointCode = makePointCode(m.codes(), activeCode, digit, '0');
    m.newXp = src.xp;
    m.newYp = src.yp;
    m.newZp = src.zp;
    punkttype* after = m.pointTail;
    m.insertPoint(after);
}

char digitOf(const Model& m, const punkttype& p) {
    return m.codes().splitCodeSuffix(p.pkode.view()).geometry;
}

} // namespace

void buildFromPickedObjects(Model& m, int kind,
                            const std::vector<std::pair<punkttype*, punkttype*>>& objects,
                            std::string_view activeCode) {
    const std::size_t n = objects.size();
    if (n == 0)
        return;
    if (kind == 3) {
        for (std::size_t i = 0; i < n; ++i) {
            const auto vs = verticesOf(objects[i].first, objects[i].second);
            for (std::size_t k = 0; k < vs.size(); ++k) {
                const bool objectEnd = k + 1 == vs.size() && i + 1 < n;
                copyVertex(m, *vs[k], activeCode, objectEnd ? '6' : digitOf(m, *vs[k]));
            }
            for (punkttype* p : vs)
                m.setSelected(p, true);
        }
        m.pointsEdited();
        m.dataChanged = true;
        return;
    }
    std::vector<bool> forward(n, true);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const auto& a = objects[i];
        const auto& b = objects[i + 1];
        const double ff = endDistance(a.first, b.first), lf = endDistance(a.second, b.first);
        const double fl = endDistance(a.first, b.second), ll = endDistance(a.second, b.second);
        if (ff < 0.01 && ll < 0.01) {
            forward[i] = true, forward[i + 1] = false;
            continue;
        }
        const double d[4] = {ff, lf, fl, ll};
        int best = -1;
        for (int k = 0; k < 4; ++k) {
            bool strictly = true;
            for (int j = 0; j < 4; ++j)
                if (j != k && d[j] <= d[k])
                    strictly = false;
            if (strictly)
                best = k;
        }
        switch (best) {
        case 0:
            forward[i] = false, forward[i + 1] = true;
            break;
        case 1:
            forward[i] = true, forward[i + 1] = true;
            break;
        case 2:
            forward[i] = false, forward[i + 1] = false;
            break;
        case 3:
            forward[i] = true, forward[i + 1] = false;
            break;
        default:
            break;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto vs = verticesOf(objects[i].first, objects[i].second);
        if (vs.size() < 2)
            continue;
        if (forward[i]) {
            for (std::size_t k = 0; k + 1 < vs.size(); ++k)
                copyVertex(m, *vs[k], activeCode, digitOf(m, *vs[k]));
        } else {
            for (std::size_t k = vs.size() - 1; k >= 1; --k) {
                // The reversed object's first copy carries its predecessor's digit.
                const char digit = k == vs.size() - 1 ? digitOf(m, *vs[k - 1]) : digitOf(m, *vs[k]);
                copyVertex(m, *vs[k], activeCode, digit);
            }
        }
    }
    const auto last = verticesOf(objects[n - 1].first, objects[n - 1].second);
    if (!last.empty()) {
        const punkttype* closing = forward[n - 1] ? last.back() : last.front();
        copyVertex(m, *closing, activeCode, kind == 1 ? '8' : '9');
    }
    m.pointsEdited();
    m.dataChanged = true;
}

// ---- "Indtast Linief&ølge" ----

std::vector<punkttype*> lineEntryPoints(const Model& model, bool& tooMany) {
    std::vector<punkttype*> out;
    tooMany = false;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0 || !p->vis || !p->scaleOK)
            continue;
        if (out.size() == lineEntryLimit) {
            tooMany = true;
            break;
        }
        out.push_back(p);
    }
    return out;
}

int createLineFromEntries(Model& m, const std::vector<LineEntry>& entries, bool deleteOriginals) {
    if (entries.empty())
        return 0;
    int made = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const punkttype* src = entries[i].point;
        if (!src)
            continue;
        m.newPointNr = std::string_view(entries[i].number).substr(0, str13::capacity());
        m.newPointCode =
            makePointCode(m.codes(), m.activeCode, i + 1 == entries.size() ? '9' : '1', '0');
        m.newPointOrigin = defaultOrigin(m, m.settings.originMode, m.settings.specialOriginText);
        m.newXp = src->xp;
        m.newYp = src->yp;
        m.newZp = src->zp;
        punkttype* after = m.pointTail;
        m.insertPoint(after);
        ++made;
    }
    if (deleteOriginals) {
        const std::int32_t step = ++m.deleteGeneration;
        for (const LineEntry& e : entries)
            if (e.point && e.point->slettet == 0)
                m.stampPoint(e.point, step);
    }
    m.pointsEdited();
    m.dataChanged = true;
    return made;
}

// ---- triangles from the terrain grid ----

int trianglesFromGrid(Model& m, const base::TGrd& g, WorldPoint a, WorldPoint b) {
    const double xmin = std::min(a.x, b.x), xmax = std::max(a.x, b.x);
    const double ymin = std::min(a.y, b.y), ymax = std::max(a.y, b.y);
    const double c = g.cellsize, x0 = g.originX, y0 = g.OriginY;
    base::writeDebugLog("dan trekanter");
    if (c <= 0)
        return 0;
    // The grid's first axis is the easting, -x: the column of xmin is the larger one.
    const double colOfXmin = std::trunc((-xmin - x0) / c), colOfXmax = std::trunc((-xmax - x0) / c);
    const double rowOfYmin = std::trunc((ymin - y0) / c), rowOfYmax = std::trunc((ymax - y0) / c);
    // The trace's numbers with a "." whatever the locale (std::to_string follows it).
    std::string trace;
    for (double v : {xmin, ymin, xmax, ymax, colOfXmax, colOfXmin, rowOfYmin, rowOfYmax})
        trace += (trace.empty() ? "" : " ") + base::trimBlanks(base::formatReal(v, 0, 6));
    base::writeDebugLog(trace);
    const int columns = g.pts.columns(), rows = g.pts.rows();
    for (double v : {colOfXmin, colOfXmax})
        if (v < 0 || v >= columns)
            return 0;
    for (double v : {rowOfYmin, rowOfYmax})
        if (v < 0 || v >= rows)
            return 0;
    auto X = [&](int k) { return -(k * c + x0); };
    auto Y = [&](int r) { return r * c + y0; };
    auto defined = [&](float z) { return z != g.null && !isUndefinedReal(z); };
    int made = 0;
    for (int k = static_cast<int>(colOfXmax); k <= static_cast<int>(colOfXmin); ++k) {
        for (int r = static_cast<int>(rowOfYmin); r <= static_cast<int>(rowOfYmax); ++r) {
            if (k + 1 >= columns || r + 1 >= rows)
                continue;
            const float z00 = g.pts[r][k], z01 = g.pts[r][k + 1];
            const float z10 = g.pts[r + 1][k], z11 = g.pts[r + 1][k + 1];
            if (!defined(z00) || !defined(z01) || !defined(z10) || !defined(z11))
                continue;
            addTriangleArea(m, {Position3{X(k), Y(r), z00}, Position3{X(k + 1), Y(r), z01},
                                Position3{X(k + 1), Y(r + 1), z11}});
            addTriangleArea(m, {Position3{X(k), Y(r), z00}, Position3{X(k), Y(r + 1), z10},
                                Position3{X(k + 1), Y(r + 1), z11}});
            made += 2;
        }
    }
    if (made > 0) {
        m.pointsEdited();
        m.dataChanged = true;
    }
    return made;
}

// ---- the sketch ----

std::optional<std::string> saveSketchAsPicture(KuzEditor& e, bool askForFile) {
    auto* port = e.ports.find<DrawingPort>();
    if (!port)
        return std::nullopt;
    // The catalogue's name without its extension, as a file-system name.
    const std::filesystem::path catalogue(e.model.catalogueFile.native());
    std::filesystem::path stem = catalogue;
    stem.replace_extension();
    std::string file;
    if (askForFile) {
        platform::FileRequest request;
        request.caption = "Gem Billede";
        request.folder = catalogue.parent_path().string();
        request.fileName = stem.filename().string();
        request.filter = "Bitmap (*.bmp)|*.bmp|PNG (*.png)|*.png|JPEG (*.jpg)|*.jpg";
        request.defaultExtension = "bmp";
        request.save = true;
        const auto chosen = platform::ui().selectFile(request);
        if (!chosen)
            return std::nullopt;
        file = *chosen;
    } else {
        file = stem.string() + "_1.bmp";
    }
    if (!port->saveSketch(file)) {
        platform::ui().showError(base::cannotSaveText(file));
        return std::nullopt;
    }
    // The map extent the bitmap covers: its pixel (0, 0) and its far corner.
    const int w = e.host().mapWidth(), h = e.host().mapHeight();
    const WorldPoint a = e.model.view.screenToWorld(0, 0);
    const WorldPoint b = e.model.view.screenToWorld(w, h);
    view_type box;
    box.xmin = std::min(a.x, b.x);
    box.xmax = std::max(a.x, b.x);
    box.ymin = std::min(a.y, b.y);
    box.ymax = std::max(a.y, b.y);
    if (!writeWorldFileOfBox(file, w, h, box, e.model.settings.axisOrder)) {
        platform::ui().showError(base::cannotSaveText(file));
        return std::nullopt;
    }
    platform::ui().setStatus(2, platform::pathToText(file) + " gemt...");
    e.InfoState();
    return file;
}

} // namespace zov::kuz::window

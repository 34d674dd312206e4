#include "kuz/window/hover_list.h"

#include "base/core/editor_parameters.h"
#include "base/core/project_settings.h"
#include "kuz/model/point_reach.h"
#include "kuz/model/terrain.h"
#include "kuz/model/view_transform.h"
#include "kuz/window/editor.h"

#include <cmath>

namespace zov::kuz::window {

HoverResult hoverScan(KuzEditor& e, PixelPoint at) {
    HoverResult r;
    if (e.inMode(mode::zoomWindow) || e.inMode(mode::pan) || e.inMode(mode::zoomOutByClick))
        return r;
    r.scanned = true;
    e.hoverOwnsCursor = false;
    const Model& model = e.model;
    const ViewState& view = model.view;
    const bool cull = e.cullsByBlocks() && !view.rotated();
    const view_type& v = view.current();
    const int viewBlock =
        cull ? model.dataBox.quadCellCode((v.xmin + v.xmax) / 2, (v.ymin + v.ymax) / 2) : 0;
    // A point is under the pointer on its drawn symbol too.
    const PointReach reach(model, view, e.snap.pickRadius);
    const bool restingMode = e.inMode(mode::info) || e.inMode(mode::redrawThenInfo);
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (cull && !quadCodesMatch(p->bloknr, viewBlock))
            continue;
        if (!p->vis || !p->scaleOK || p->slettet != 0)
            continue;
        const PixelPoint q = view.worldToScreen(p->xp, p->yp);
        if (!reach.hits(*p, q, at))
            continue;
        ++r.found;
        if (e.autoLabel) {
            const std::string line =
                std::string(p->pktnr.view()) + "," + std::string(p->pkode.view());
            if (r.found == 1) {
                r.labelAt = {q.x + 15, q.y - 10};
                r.label = line;
            } else if (r.found <= hoverSlots) {
                r.label += "\n\r" + line;
            } else if (r.found == hoverSlots + 1) {
                r.label += "\n\rFlere ....";
            }
        }
        if (r.found <= hoverSlots)
            r.listed[static_cast<std::size_t>(r.found)] = p;
        r.cursorSet = true;
        if (restingMode)
            r.cursor = MapCursor::PntRed;
        else if (!e.inMode(mode::drawing))
            r.cursor = MapCursor::SnapRed;
        e.hoverOwnsCursor = true;
    }
    return r;
}

std::string cursorReadout(const KuzEditor& e, PixelPoint at) {
    if (e.readoutKind == 1) {
        std::string out = "[" + std::to_string(at.x) + " , " + std::to_string(at.y) + "]";
        if (const auto rgb = e.host().pixelColour(at))
            out += "[RGB=(" + std::to_string((*rgb >> 16) & 0xff) + "," +
                   std::to_string((*rgb >> 8) & 0xff) + "," + std::to_string(*rgb & 0xff) + ")]";
        return out;
    }
    const Model& model = e.model;
    const ViewState& view = model.view;
    const WorldPoint w = view.screenToWorldSnapped(at.x, at.y);
    const base::ProjectSettings& s = base::settings();
    const std::string& axis = model.settings.axisOrder;
    std::string first = coordinateToText(1, w.y, axis, s.coordinateDecimals, s.heightDecimals);
    std::string second = coordinateToText(2, w.x, axis, s.coordinateDecimals, s.heightDecimals);
    // "Snap DTM": the terrain's height under the cursor where the terrain has one.
    double z = base::editorSettings().activeHeight;
    if (model.snapToTerrain)
        z = terrainHeightAt(model, w.x, w.y).value_or(z);
    const std::string height = coordinateToText(3, z, axis, s.coordinateDecimals, s.heightDecimals);
    if (axis == "EN")
        std::swap(first, second);
    std::string out = "[" + first + " , " + second + " , " + height +
                      "][V=" + std::to_string(std::lround(view.current().rot)) + "]";
    if (e.inMode(mode::boxes) && e.clickStep == 2) {
        const WorldPoint c = view.screenToWorldSnapped(e.firstCornerPx.x, e.firstCornerPx.y);
        long dx = std::lround(std::abs(w.x - c.x)), dy = std::lround(std::abs(w.y - c.y));
        if (axis == "EN")
            std::swap(dx, dy);
        out += "[" + std::to_string(dx) + "x" + std::to_string(dy) + "m]";
    }
    return out;
}

} // namespace zov::kuz::window

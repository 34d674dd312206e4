#include "kuz/model/point_reach.h"

#include "base/core/editor_parameters.h"
#include "kuz/model/model.h"
#include "kuz/model/startup_files.h"

#include <algorithm>
#include <cmath>

namespace zov::kuz {

PointReach::PointReach(const Model& model, const ViewState& view, int pickRadius)
    : m_view(view), m_radius(pickRadius), m_reach(std::max(pickRadius - 1, 0)) {
    if (!base::editorSettings().showSymbols)
        return;
    const CodeLookup& codes = model.codes();
    // Offsets in the map turn with the view: measured from the view's centre.
    const double cx = view.viewCentreX, cy = view.viewCentreY;
    const WorldPoint centre = view.worldToScreenUnclamped(cx, cy);
    const WorldPoint east = view.worldToScreenUnclamped(cx + 1, cy);
    const double pixelsPerUnit = std::hypot(east.x - centre.x, east.y - centre.y);
    m_boxes.resize(static_cast<std::size_t>(codes.codeCount()) + 1);
    for (int i = 1; i <= codes.codeCount(); ++i) {
        const CodeEntry entry = codes.entry(i);
        Box& box = m_boxes[static_cast<std::size_t>(i)];
        const VectorVertices* vertices =
            model.vectorSymbols ? model.vectorSymbols->find(entry.symb) : nullptr;
        if (vertices && !vertices->empty()) {
            // A symbol of the symbol file is drawn at its vertices' offsets in map units.
            box = {INFINITY, INFINITY, -INFINITY, -INFINITY, true};
            for (const VectorVertex& v : *vertices) {
                const WorldPoint at = view.worldToScreenUnclamped(cx + v.first, cy + v.second);
                box.left = std::min(box.left, at.x - centre.x);
                box.right = std::max(box.right, at.x - centre.x);
                box.top = std::min(box.top, at.y - centre.y);
                box.bottom = std::max(box.bottom, at.y - centre.y);
            }
        } else if (entry.symbType != 0) {
            // A bitmap symbol is a square of its size around the point; a font symbol's
            // character cell is centred on it and somewhat higher than the font's size
            // (DejaVu Sans: 1.16 times), its glyph anywhere in the cell. Either is drawn
            // only between 7 pixels and the height of the map.
            const double side =
                std::lround(std::lround(entry.symbSize * 100) * 0.01 * pixelsPerUnit);
            if (!(side > 6 && side < std::max(view.scaleBasisX, view.scaleBasisY)))
                continue;
            const double half = entry.symbType == 2 ? side / 2 : 0.6 * side;
            box = {-half, -half, half, half, true};
        } else {
            continue;
        }
        const double farthest =
            std::max({-box.left, box.right, -box.top, box.bottom, static_cast<double>(m_reach)});
        m_reach = static_cast<int>(std::min(std::ceil(farthest), 10000.0));
    }
}

bool PointReach::hits(const punkttype& p, PixelPoint at, PixelPoint click) const {
    const int dx = click.x - at.x, dy = click.y - at.y;
    if (std::abs(dx) < m_radius && std::abs(dy) < m_radius)
        return true;
    if (p.gkod != 0 || p.codeTableIdx <= 0 ||
        static_cast<std::size_t>(p.codeTableIdx) >= m_boxes.size())
        return false;
    const Box& box = m_boxes[static_cast<std::size_t>(p.codeTableIdx)];
    return box.drawn && dx >= box.left && dx <= box.right && dy >= box.top && dy <= box.bottom;
}

bool PointReach::hits(const punkttype& p, PixelPoint click) const {
    return hits(p, m_view.worldToScreen(p.xp, p.yp), click);
}

} // namespace zov::kuz

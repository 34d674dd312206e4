#include "kuz/model/point_index.h"

#include "kuz/model/model.h"

#include <algorithm>
#include <cmath>

namespace zov::kuz {

void PointIndex::update(const Model& model) {
    if (m_built && m_editCount == model.pointEditCount && m_head == model.pointHead)
        return;
    m_entries.clear();
    m_unplaced.clear();
    double xmin = INFINITY, ymin = INFINITY, xmax = -INFINITY, ymax = -INFINITY;
    std::uint32_t n = 0;
    for (const punkttype* p = model.pointHead; p; p = p->next, ++n) {
        if (std::isfinite(p->xp) && std::isfinite(p->yp)) {
            xmin = std::min(xmin, p->xp);
            xmax = std::max(xmax, p->xp);
            ymin = std::min(ymin, p->yp);
            ymax = std::max(ymax, p->yp);
        }
    }
    const double w = std::max(xmax - xmin, 1e-3);
    const double h = std::max(ymax - ymin, 1e-3);
    // About two points a cell.
    const double cells = std::max(1.0, n / 2.0);
    m_cell = std::max(std::sqrt(w * h / cells), std::max(w, h) / 4096.0);
    m_x0 = std::isfinite(xmin) ? xmin : 0;
    m_y0 = std::isfinite(ymin) ? ymin : 0;
    m_nx = std::clamp(static_cast<int>(w / m_cell) + 1, 1, 4096);
    m_ny = std::clamp(static_cast<int>(h / m_cell) + 1, 1, 4096);
    const std::size_t cellCount = static_cast<std::size_t>(m_nx) * static_cast<std::size_t>(m_ny);
    m_cellStart.assign(cellCount + 1, 0);
    std::vector<std::uint32_t> cellOf;
    cellOf.reserve(n);
    const auto cellIndex = [&](const punkttype* p) -> std::uint32_t {
        const int cx = std::clamp(static_cast<int>((p->xp - m_x0) / m_cell), 0, m_nx - 1);
        const int cy = std::clamp(static_cast<int>((p->yp - m_y0) / m_cell), 0, m_ny - 1);
        return static_cast<std::uint32_t>(cy * m_nx + cx);
    };
    std::uint32_t rank = 0;
    for (const punkttype* p = model.pointHead; p; p = p->next, ++rank) {
        if (!std::isfinite(p->xp) || !std::isfinite(p->yp)) {
            m_unplaced.push_back({p, rank});
            cellOf.push_back(UINT32_MAX);
            continue;
        }
        const std::uint32_t c = cellIndex(p);
        cellOf.push_back(c);
        ++m_cellStart[c + 1];
    }
    for (std::size_t c = 0; c < cellCount; ++c)
        m_cellStart[c + 1] += m_cellStart[c];
    m_entries.resize(m_cellStart[cellCount]);
    std::vector<std::uint32_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    rank = 0;
    for (const punkttype* p = model.pointHead; p; p = p->next, ++rank) {
        const std::uint32_t c = cellOf[rank];
        if (c != UINT32_MAX)
            m_entries[fill[c]++] = {p, rank};
    }
    m_built = true;
    m_editCount = model.pointEditCount;
    m_head = model.pointHead;
}

std::uint32_t PointIndex::rankOf(const punkttype* p) const {
    if (!p)
        return 0;
    if (std::isfinite(p->xp) && std::isfinite(p->yp)) {
        const int cx = std::clamp(static_cast<int>((p->xp - m_x0) / m_cell), 0, m_nx - 1);
        const int cy = std::clamp(static_cast<int>((p->yp - m_y0) / m_cell), 0, m_ny - 1);
        const std::size_t c = static_cast<std::size_t>(cy * m_nx + cx);
        for (std::uint32_t i = m_cellStart[c]; i < m_cellStart[c + 1]; ++i)
            if (m_entries[i].point == p)
                return m_entries[i].rank;
    }
    for (const Entry& e : m_unplaced)
        if (e.point == p)
            return e.rank;
    return 0;
}

} // namespace zov::kuz

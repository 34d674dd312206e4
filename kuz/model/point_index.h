#pragma once
// A uniform grid over the points of a large model, so that a pick looks at the few
// points near the cursor instead of walking the whole list. It only narrows the search:
// the caller still applies the exact rule (list order, shown, within scale, the pixel
// square) to the candidates, so a pick through the index gives the same point as the
// list walk. Each entry carries the point's rank in list order, so "the first from a
// start point on" is the smallest rank at or after the start's.
//
// The grid is rebuilt when the model's point edit count has changed since it was built
// (insertions, relinks and moves made through the model bump it).

#include <cstdint>
#include <vector>

namespace zov::kuz {

class Model;
struct punkttype;

class PointIndex {
public:
    struct Entry {
        const punkttype* point;
        std::uint32_t rank; // position in the list, from 0
    };

    // Brings the grid up to date with the model (no-op when it is).
    void update(const Model& model);
    bool built() const { return m_built; }
    // Every point whose position lies in the box [x0, x1] x [y0, y1] (with the grid's
    // cell granularity: callers test exactly), in no particular order.
    template <typename F>
    void forEachInBox(double x0, double y0, double x1, double y1, F&& f) const;
    std::uint32_t rankOf(const punkttype* p) const;

private:
    bool m_built = false;
    std::uint64_t m_editCount = 0;
    const void* m_head = nullptr;
    double m_x0 = 0, m_y0 = 0, m_cell = 1;
    int m_nx = 1, m_ny = 1;
    std::vector<std::uint32_t> m_cellStart;
    std::vector<Entry> m_entries;
    std::vector<Entry> m_unplaced; // points without a finite position
};

template <typename F>
void PointIndex::forEachInBox(double x0, double y0, double x1, double y1, F&& f) const {
    const auto clampCell = [](double v, int n) {
        if (!(v > 0))
            return 0;
        if (v >= n - 1)
            return n - 1;
        return static_cast<int>(v);
    };
    const int cx0 = clampCell((x0 - m_x0) / m_cell, m_nx);
    const int cx1 = clampCell((x1 - m_x0) / m_cell, m_nx);
    const int cy0 = clampCell((y0 - m_y0) / m_cell, m_ny);
    const int cy1 = clampCell((y1 - m_y0) / m_cell, m_ny);
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx) {
            const std::size_t c = static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_nx) +
                                  static_cast<std::size_t>(cx);
            for (std::uint32_t i = m_cellStart[c]; i < m_cellStart[c + 1]; ++i)
                f(m_entries[i]);
        }
    for (const Entry& e : m_unplaced)
        f(e);
}

} // namespace zov::kuz

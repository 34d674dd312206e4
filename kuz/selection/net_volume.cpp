#include "kuz/selection/net_volume.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/model/point_numbering.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zov::kuz::selection {

using construct::appendPoint;
using construct::numberAfterLastPoint;

namespace {

struct Corner {
    double x = 0, y = 0, dz = 0;
};

std::string cut10(std::string code) {
    code = base::trimBlanks(code);
    if (code.size() > 10)
        code.resize(10);
    return code;
}

void appendCell(GeometryWork& work, const std::array<Corner, 4>& corners,
                const std::string& codeKey) {
    const CodeLookup& codes = work.model.codes();
    for (int i = 0; i < 4; ++i) {
        const char digit = i == 3 ? '8' : '1';
        appendPoint(work, numberAfterLastPoint(work), makePointCode(codes, codeKey, digit, '0'),
                    corners[i].x, corners[i].y, corners[i].dz);
    }
}

// The net-2 points in a hash of cells of the snap tolerance: the same partner as the walk
// over the whole list (the first candidate in list order within the tolerance), without
// the walk for every net-1 point that made two survey-size nets take minutes.
class PartnerIndex {
public:
    PartnerIndex(Model& m, const SnapState& snap, const std::string& code)
        : m_model(m), m_snap(snap) {
        if (!(snap.snapDistance > 0))
            return;
        m_cell = std::max(std::sqrt(snap.snapDistance), 1e-9);
        const std::string key(base::trimBlanks(code));
        std::size_t order = 0;
        for (const punkttype* q = m.pointHead; q; q = q->next, ++order)
            if (q->slettet == 0 && m.codes().codeTableKey(q->pkode) == key)
                m_cells[keyOf(cellOf(q->xp), cellOf(q->yp))].push_back({order, q});
    }
    const punkttype* partnerOf(const punkttype& p) const {
        const Entry* best = nullptr;
        const long long cx = cellOf(p.xp), cy = cellOf(p.yp);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                const auto it = m_cells.find(keyOf(cx + dx, cy + dy));
                if (it == m_cells.end())
                    continue;
                for (const Entry& e : it->second) {
                    if (best && e.order > best->order)
                        break; // a cell's entries come in list order
                    const punkttype* q = e.point;
                    if (q == &p || !isSnapCandidate(m_model, m_snap, *q, p.bloknr))
                        continue;
                    const double d2 =
                        (q->xp - p.xp) * (q->xp - p.xp) + (q->yp - p.yp) * (q->yp - p.yp);
                    if (d2 < m_snap.snapDistance) {
                        best = &e;
                        break;
                    }
                }
            }
        return best ? best->point : nullptr;
    }

private:
    struct Entry {
        std::size_t order;
        const punkttype* point;
    };
    long long cellOf(double v) const { return static_cast<long long>(std::floor(v / m_cell)); }
    static std::uint64_t keyOf(long long ix, long long iy) {
        return static_cast<std::uint64_t>(ix) * 0x9E3779B97F4A7C15ull ^
               static_cast<std::uint64_t>(iy);
    }
    Model& m_model;
    const SnapState& m_snap;
    double m_cell = 1;
    std::unordered_map<std::uint64_t, std::vector<Entry>> m_cells;
};

} // namespace

std::string volumeReport(const VolumeSums& s) {
    using base::formatCoordinate;
    return "Volumen: " + formatCoordinate(s.volume) + " - Areal: " + formatCoordinate(s.area) +
           "\nVolumen over: " + formatCoordinate(s.volumeAbove) +
           " - Areal over: " + formatCoordinate(s.areaAbove) +
           "\nVolumen under: " + formatCoordinate(s.volumeBelow) +
           " - Areal under: " + formatCoordinate(s.areaBelow);
}

VolumeSums computeVolume(GeometryWork& work, const SnapState& snap, std::string code1,
                         std::string code2, std::string fillCode, std::string cutCode) {
    code1 = cut10(std::move(code1));
    code2 = cut10(std::move(code2));
    fillCode = cut10(std::move(fillCode));
    cutCode = cut10(std::move(cutCode));
    Model& m = work.model;
    auto& ui = platform::ui();
    VolumeSums s;
    std::array<Corner, 4> corners{};
    int i = 0;
    // The cells appended below are not walked.
    std::vector<punkttype*> net1;
    for (punkttype* p = m.pointHead; p; p = p->next)
        if (p->slettet == 0 && m.codes().codeTableKey(p->pkode) == code1)
            net1.push_back(p);
    const PartnerIndex partners(m, snap, code2);
    for (punkttype* p : net1) {
        const punkttype* q = partners.partnerOf(*p);
        const bool closing = p->gkod == 8;
        if (!q && !closing)
            continue;
        if (q) {
            // A fifth corner before the closing vertex has no slot: the cell is spoilt.
            if (i < 4)
                corners[i] = {q->xp, q->yp, p->zp - q->zp};
            ++i;
        }
        if (!closing)
            continue;
        // The cell ends at its closing vertex even when that one has no partner, so
        // its corners never run on into the next cell.
        if (!q || i != 4) {
            ++s.cellsSkipped;
            i = 0;
            continue;
        }
        const double side = std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y);
        const double a = side * side;
        const double mean = (corners[0].dz + corners[1].dz + corners[2].dz + corners[3].dz) / 4;
        s.volume += a * mean;
        s.area += a;
        if (mean <= 0) {
            s.volumeBelow -= a * mean;
            s.areaBelow += a;
        } else {
            s.volumeAbove += a * mean;
            s.areaAbove += a;
        }
        appendCell(work, corners, mean < 0 ? cutCode : fillCode);
        ++s.cells;
        if (s.cells % 100 == 0) {
            ui.setStatus(0, std::to_string(4 * s.cells) + " punkter");
            ui.processEvents();
        }
        i = 0;
    }
    m.dataChanged = true;
    ui.showInfo(volumeReport(s));
    return s;
}

} // namespace zov::kuz::selection

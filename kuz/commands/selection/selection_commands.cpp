#include "kuz/commands/selection/selection_commands.h"

#include "base/core/editor_parameters.h"
#include "base/core/project_parameters.h"
#include "base/core/text.h"
#include "kuz/model/catalogue_geometry.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/selection.h"
#include "kuz/model/snapping.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

// ---- window selection ----

struct Window {
    double xmin, ymin, xmax, ymax;
};

int outcode(const Window& w, double x, double y) {
    int code = 0;
    if (x < w.xmin)
        code |= 1;
    else if (x > w.xmax)
        code |= 2;
    if (y < w.ymin)
        code |= 4;
    else if (y > w.ymax)
        code |= 8;
    return code;
}

// Cohen–Sutherland: the part of the segment inside the window; false when none.
bool clipSegment(const Window& w, double& x0, double& y0, double& x1, double& y1) {
    int c0 = outcode(w, x0, y0), c1 = outcode(w, x1, y1);
    for (;;) {
        if ((c0 | c1) == 0)
            return true;
        if ((c0 & c1) != 0)
            return false;
        const int out = c0 != 0 ? c0 : c1;
        double x = 0, y = 0;
        if (out & 8) {
            x = x0 + (x1 - x0) * (w.ymax - y0) / (y1 - y0);
            y = w.ymax;
        } else if (out & 4) {
            x = x0 + (x1 - x0) * (w.ymin - y0) / (y1 - y0);
            y = w.ymin;
        } else if (out & 2) {
            y = y0 + (y1 - y0) * (w.xmax - x0) / (x1 - x0);
            x = w.xmax;
        } else {
            y = y0 + (y1 - y0) * (w.xmin - x0) / (x1 - x0);
            x = w.xmin;
        }
        if (out == c0) {
            x0 = x, y0 = y;
            c0 = outcode(w, x0, y0);
        } else {
            x1 = x, y1 = y;
            c1 = outcode(w, x1, y1);
        }
    }
}

// Two vertices at a window edge behind `after`: the end of the part before (digit 9,
// flag `select`) and the start of the part after (the vertex's own digit).
punkttype* insertEdgePair(Model& model, punkttype* after, const punkttype& source, double x,
                          double y, bool select) {
    const CodeLookup& codes = model.codes();
    const std::string key = codes.codeTableKey(source.pkode);
    const CodeSuffix suffix = codes.splitCodeSuffix(source.pkode);
    const std::string origin =
        defaultOrigin(model, model.settings.originMode, model.settings.specialOriginText);
    for (int i = 0; i < 2; ++i) {
        model.newPointNr = nextPointNumber(model, after->pktnr.view());
        model.newPointCode =
            makePointCode(codes, key, i == 0 ? '9' : suffix.geometry, suffix.second);
        model.newPointOrigin = origin;
        model.newXp = x;
        model.newYp = y;
        model.newZp = undefinedReal;
        model.insertPoint(after);
        after->gkod = i == 0 ? 9 : source.gkod;
        after->pcolor = source.pcolor;
        after->pStyle = source.pStyle;
        after->pwidth = source.pwidth;
        after->codeTableIdx = source.codeTableIdx;
        after->vis = source.vis;
        after->scaleOK = source.scaleOK;
        after->selected = false;
        if (i == 0 && select)
            model.setSelected(after, true);
    }
    return after;
}

bool takenByWindow(const punkttype& p) {
    return p.vis && p.scaleOK && p.slettet == 0;
}

// The object walk of the extent rule over the shown points.
template <class Visit> void forEachObject(Model& model, Visit visit) {
    std::vector<punkttype*> object;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (!takenByWindow(*p))
            continue;
        object.push_back(p);
        if (p->gkod == 0 || p->gkod == 7 || p->gkod == 8 || p->gkod == 9) {
            visit(object);
            object.clear();
        }
    }
    if (!object.empty())
        visit(object);
}

double planeDistance(double x1, double y1, double x2, double y2) {
    return std::hypot(x1 - x2, y1 - y2);
}

// ---- the duplicate search ----

// Records ordered by tolerance-sized cells, column by column: the records near a
// position lie in three runs of the order (the columns left, at and right of it, rows
// one below to one above), so both the sweep over all records and a single look-up
// walk memory in order rather than at random. The order is a stable radix sort of one
// integer key per record (column above row, both counted from one below the smallest),
// so records of one cell stay in list order. Records are added in list order as the
// list is walked; positions are read again only where coordinates need larger cells.
class CellOrder {
public:
    // Empties the order for a new search; the buffers keep their room, so a search over
    // a catalogue of the same size asks the system for no new memory.
    void reset(double tolerance) {
        m_order.clear();
        m_cell = tolerance;
        m_extent = 1;
        m_firstColumn = m_firstRow = std::numeric_limits<std::int64_t>::max();
        m_maxColumn = m_maxRow = 0;
        m_rowBits = 0;
    }

    void add(double x, double y) {
        m_extent = std::max({m_extent, std::abs(x), std::abs(y)});
        const std::uint64_t key = rawKey(x, y);
        track(key);
        m_order.push_back({key, static_cast<std::uint32_t>(m_order.size())});
    }
    void reserve(std::size_t n) { m_order.reserve(n); }

    // Packs and sorts the keys; `position(id)` gives a record's coordinates again.
    template <class Position> void finish(Position position) {
        // Cells far smaller than the coordinates' resolution would overflow the cell
        // numbers' 32 bits; a larger cell only brings more records to the distance test.
        if (m_cell < m_extent * 0x1p-29) {
            m_cell = m_extent * 0x1p-29;
            m_firstColumn = m_firstRow = std::numeric_limits<std::int64_t>::max();
            m_maxColumn = m_maxRow = 0;
            for (Cell& c : m_order) {
                const auto [x, y] = position(c.id);
                c.key = rawKey(x, y);
                track(c.key);
            }
        }
        const std::int64_t maxColumn = m_maxColumn, maxRow = m_maxRow;
        if (m_order.empty())
            m_firstColumn = m_firstRow = 0;
        // One spare cell either side, for the neighbours of the outermost records.
        --m_firstColumn;
        --m_firstRow;
        m_rowBits = std::bit_width(static_cast<std::uint64_t>(maxRow - m_firstRow + 1));
        const int bits =
            m_rowBits + std::bit_width(static_cast<std::uint64_t>(maxColumn - m_firstColumn + 1));
        // The sort's digit counts come with the packing, sparing it a read of every key.
        std::vector<std::array<std::uint32_t, digitCount>> counts(
            static_cast<std::size_t>((bits + digitBits - 1) / digitBits));
        for (Cell& c : m_order) {
            const std::uint64_t key = keyOf(rawColumn(c.key), rawRow(c.key));
            c.key = key;
            for (std::size_t d = 0; d < counts.size(); ++d)
                ++counts[d][(key >> (digitBits * d)) & (digitCount - 1)];
        }
        radixSort(counts);
    }

    // For every record, whether a record other than itself lies near it. Each pair of
    // neighbouring cells is visited once, from its right or upper cell, and the pair
    // tested both ways: the records after this one in its column up to one row above
    // (the order is column by column, row by row), and the left column's three rows.
    template <class Near> std::vector<bool> haveNeighbours(Near near) const {
        const std::size_t n = m_order.size();
        std::vector<bool> has(n);
        const auto pair = [&](std::uint32_t a, std::uint32_t b) {
            if (!has[a] && near(a, b))
                has[a] = true;
            if (!has[b] && near(b, a))
                has[b] = true;
        };
        const std::uint64_t column = std::uint64_t{1} << m_rowBits; // one column apart
        std::size_t left = 0;
        for (std::size_t pos = 0; pos < n; ++pos) {
            const Cell& c = m_order[pos];
            for (std::size_t j = pos + 1; j < n && m_order[j].key <= c.key + 1; ++j)
                pair(c.id, m_order[j].id);
            const std::uint64_t first = c.key - column - 1, last = first + 2;
            while (left < n && m_order[left].key < first)
                ++left;
            for (std::size_t j = left; j < n && m_order[j].key <= last; ++j)
                pair(c.id, m_order[j].id);
        }
        return has;
    }

    // Every record in the cells around (x, y).
    template <class Visit> void around(double x, double y, Visit visit) const {
        const std::int64_t cx = cellOf(x), cy = cellOf(y);
        for (std::int64_t column = cx - 1; column <= cx + 1; ++column) {
            const std::uint64_t first = keyOf(column, cy - 1), last = first + 2;
            auto j = std::lower_bound(m_order.begin(), m_order.end(), first,
                                      [](const Cell& a, std::uint64_t k) { return a.key < k; });
            for (; j != m_order.end() && j->key <= last; ++j)
                visit(j->id);
        }
    }

private:
    static constexpr int digitBits = 12;
    static constexpr std::size_t digitCount = std::size_t{1} << digitBits;
    // Twelve bytes, not sixteen: the sort moves every record's cell several times.
#pragma pack(push, 4)
    struct Cell {
        std::uint64_t key;
        std::uint32_t id;
    };
#pragma pack(pop)
    static_assert(sizeof(Cell) == 12);
    std::uint64_t rawKey(double x, double y) const {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(cellOf(x))) << 32 |
               static_cast<std::uint32_t>(cellOf(y));
    }
    void track(std::uint64_t key) {
        const std::int64_t cx = rawColumn(key), cy = rawRow(key);
        m_firstColumn = std::min(m_firstColumn, cx);
        m_firstRow = std::min(m_firstRow, cy);
        m_maxColumn = std::max(m_maxColumn, cx);
        m_maxRow = std::max(m_maxRow, cy);
    }
    static std::int64_t rawColumn(std::uint64_t key) {
        return static_cast<std::int32_t>(key >> 32);
    }
    static std::int64_t rawRow(std::uint64_t key) {
        return static_cast<std::int32_t>(key & 0xffffffffU);
    }
    std::uint64_t keyOf(std::int64_t cx, std::int64_t cy) const {
        return static_cast<std::uint64_t>(cx - m_firstColumn) << m_rowBits |
               static_cast<std::uint64_t>(cy - m_firstRow);
    }
    std::int32_t cellOf(double v) const {
        const double c = std::floor(v / m_cell);
        // Beyond +-2^30 only for coordinates that are no numbers, or before the cell
        // grows to the extent (the keys are then made again); kept in range.
        return c >= -0x1p30 && c <= 0x1p30 ? static_cast<std::int32_t>(c) : 0;
    }
    // Least significant digit first, over the key's used bits.
    void radixSort(std::vector<std::array<std::uint32_t, digitCount>>& counts) {
        std::vector<Cell>& sorted = m_sorted;
        sorted.resize(m_order.size());
        for (std::size_t d = 0; d < counts.size(); ++d) {
            auto& count = counts[d];
            std::uint32_t at = 0;
            for (std::uint32_t& n : count)
                at += std::exchange(n, at);
            const int shift = digitBits * static_cast<int>(d);
            for (const Cell& c : m_order)
                sorted[count[(c.key >> shift) & (digitCount - 1)]++] = c;
            m_order.swap(sorted);
        }
    }

    std::vector<Cell> m_order, m_sorted;
    double m_cell = 1;
    double m_extent = 1;
    std::int64_t m_firstColumn = std::numeric_limits<std::int64_t>::max();
    std::int64_t m_firstRow = std::numeric_limits<std::int64_t>::max();
    std::int64_t m_maxColumn = 0, m_maxRow = 0;
    int m_rowBits = 0;
};

// The rule over the records `take` admits, in list order: a record not yet selected
// selects every other candidate (shown at scale) closer than the tolerance (and itself
// with `allInPlace`). Records without any near candidate are left out at once; the rest
// follow the rule as written.
template <class Record, class Take, class Distance>
void selectNear(Model& model, Record* head, std::size_t expected, Take take, double tolerance,
                bool allInPlace, Distance distance, bool progress) {
    // Kept from search to search (the main thread's alone): a repeated search over a
    // large catalogue spends its time on the records, not on fresh pages.
    static std::vector<Record*> records;
    static CellOrder order;
    records.clear();
    records.reserve(expected);
    order.reset(tolerance);
    order.reserve(expected);
    for (Record* r = head; r; r = r->next)
        if (take(*r)) {
            records.push_back(r);
            order.add(r->xp, r->yp);
        }
    order.finish([&](std::size_t id) { return std::pair(records[id]->xp, records[id]->yp); });
    const auto near = [&](std::size_t a, std::size_t b) {
        return records[b]->scaleOK && distance(*records[a], *records[b]) < tolerance;
    };
    const std::vector<bool> has = order.haveNeighbours(near);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (progress && (i + 1) % 10000 == 0) {
            platform::ui().setStatus(0, std::to_string(i + 1) + " Punkter behandlet...");
            platform::ui().processEvents();
        }
        if (!has[i] || records[i]->selected)
            continue;
        bool found = false;
        order.around(records[i]->xp, records[i]->yp, [&](std::size_t j) {
            if (j != i && near(i, j)) {
                model.setSelected(records[j], true);
                found = true;
            }
        });
        if (found && allInPlace)
            model.setSelected(records[i], true);
    }
}

} // namespace

void selectInWindow(Model& model, double x1, double y1, double x2, double y2, bool select,
                    bool wholeObjects, bool splitAtEdges, bool textsShown) {
    if (x1 == x2 && y1 == y2)
        return;
    const Window w{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    const auto inside = [&](double x, double y) {
        return x > w.xmin && x < w.xmax && y > w.ymin && y < w.ymax;
    };
    bool inserted = false;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (!takenByWindow(*p))
            continue;
        double x = p->xp, y = p->yp;
        if (p->orto && !computeOrthoPoint(model, *p, x, y))
            continue;
        if (inside(x, y))
            model.setSelected(p, true);
        if (!splitAtEdges || p->gkod < 1 || p->gkod > 3 || !p->next || p->orto || p->next->orto)
            continue;
        punkttype* succ = p->next;
        if (planeDistance(x, y, succ->xp, succ->yp) <= 0.001)
            continue;
        double cx0 = x, cy0 = y, cx1 = succ->xp, cy1 = succ->yp;
        if (!clipSegment(w, cx0, cy0, cx1, cy1))
            continue;
        const punkttype source = *p;
        punkttype* last = p;
        if (planeDistance(cx0, cy0, x, y) > 0.001)
            last = insertEdgePair(model, last, source, cx0, cy0, select);
        if (planeDistance(cx1, cy1, succ->xp, succ->yp) > 0.001)
            last = insertEdgePair(model, last, source, cx1, cy1, select);
        inserted = inserted || last != p;
        p = last; // the walk goes on at the successor
    }
    if (inserted) {
        model.pointsEdited();
        model.dataChanged = true;
    }
    if (wholeObjects)
        extendSelectionToObjects(model, select);
    if (!textsShown || model.textCount == 0)
        return;
    for (txt_type* t = model.textHead; t; t = t->next)
        if (t->vis && t->slettet == 0 && t->scaleOK && inside(t->xp, t->yp))
            model.setSelected(t, true);
}

void extendSelectionToObjects(Model& model, bool select) {
    forEachObject(model, [&](const std::vector<punkttype*>& object) {
        if (select) {
            const bool take = std::any_of(object.begin(), object.end(), [](const punkttype* p) {
                return p->selected && p->gkod != 0 && p->gkod != 7;
            });
            if (take)
                for (punkttype* p : object)
                    model.setSelected(p, true);
        } else {
            const bool drop = std::any_of(object.begin(), object.end(),
                                          [](const punkttype* p) { return !p->selected; });
            if (drop)
                for (punkttype* p : object)
                    model.setSelected(p, false);
        }
    });
}

namespace {

// The drawing list as the ring of the inside test; empty with fewer than three vertices.
// A polygon drawn without its closing vertex is closed here: an open ring would count
// crossings of a figure that does not exist.
std::vector<const punkttype*> drawRing(const Model& model) {
    std::vector<const punkttype*> ring;
    for (const punkttype* v = model.drawHead; v; v = v->next)
        ring.push_back(v);
    if (ring.size() < 3)
        return {};
    const bool closed = planeDistance(ring.front()->xp, ring.front()->yp, ring.back()->xp,
                                      ring.back()->yp) <= 0.001;
    if (!closed)
        ring.push_back(ring.front());
    return ring;
}

bool insideRing(const std::vector<const punkttype*>& ring, double x, double y) {
    if (ring.empty())
        return false;
    double ty = y;
    int crossings = 0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const punkttype& a = *ring[i];
        const punkttype& b = *ring[i + 1];
        if (planeDistance(x, y, a.xp, a.yp) <= 0.001)
            return false;
        if (a.gkod == 6)
            continue;
        if (std::abs(ty - a.yp) <= 0.001 || std::abs(ty - b.yp) <= 0.001)
            ty += 0.001;
        const bool between = (ty > a.yp && ty < b.yp) || (ty > b.yp && ty < a.yp);
        if (!between)
            continue;
        const double xc = a.xp + (ty - a.yp) * (b.xp - a.xp) / (b.yp - a.yp);
        if (xc > x)
            ++crossings;
    }
    return crossings % 2 == 1;
}

} // namespace

bool insideDrawPolygon(const Model& model, double x, double y) {
    return insideRing(drawRing(model), x, y);
}

void selectInDrawPolygon(Model& model, bool select, bool wholeObjects, bool textsShown) {
    // The ring once for the whole walk.
    const std::vector<const punkttype*> ring = drawRing(model);
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->vis && p->scaleOK && p->slettet == 0 && isCodeVisible(model, p->pkode.view()) &&
            insideRing(ring, p->xp, p->yp))
            model.setSelected(p, select);
    if (wholeObjects)
        extendSelectionToObjects(model, select);
    if (!textsShown || model.textCount == 0)
        return;
    for (txt_type* t = model.textHead; t; t = t->next)
        if (t->vis && t->scaleOK && t->slettet == 0 && isCodeVisible(model, t->pkode.view()) &&
            insideRing(ring, t->xp, t->yp))
            model.setSelected(t, select);
}

void selectDuplicatePoints(Model& model, const DuplicateSearch& search) {
    const double tol = search.tolerance;
    if (!(tol > 0) || !std::isfinite(tol))
        return; // nothing lies closer than nothing
    // Points: every shown point that is not an orthogonal one is compared; those drawn
    // at the current scale can be found.
    const bool threeD = search.threeD;
    selectNear(
        model, model.pointHead, static_cast<std::size_t>(std::max(model.pointCount, 0)),
        [](const punkttype& p) { return p.vis && !p.orto; }, tol, search.allInPlace,
        [threeD](const punkttype& a, const punkttype& b) {
            const double d = planeDistance(a.xp, a.yp, b.xp, b.yp);
            if (threeD && !isUndefinedReal(a.zp) && !isUndefinedReal(b.zp))
                return std::hypot(d, a.zp - b.zp);
            return d;
        },
        true);
    // Texts, in the plane.
    selectNear(
        model, model.textHead, static_cast<std::size_t>(std::max(model.textCount, 0)),
        [](const txt_type& t) { return t.vis; }, tol, search.allInPlace,
        [](const txt_type& a, const txt_type& b) { return planeDistance(a.xp, a.yp, b.xp, b.yp); },
        false);
}

void selectHeightInterval(Model& model, double min, double max) {
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->vis && p->scaleOK && p->slettet == 0 && !isUndefinedReal(p->zp) && p->zp > min &&
            p->zp < max)
            model.setSelected(p, true);
}

void selectByOrigin(Model& model, std::string_view origin, std::string_view codeFilter) {
    const std::string wanted =
        base::trimBlanks(origin.substr(0, std::min<std::size_t>(origin.size(), 10)));
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0)
            continue;
        if (!codeFilter.empty() && model.codes().codeTableKey(p->pkode) != codeFilter)
            continue;
        if (base::trimBlanks(p->oprind.view()) == wanted)
            model.setSelected(p, true);
    }
}

void selectByBlock(Model& model, int n) {
    const int divisor = n <= 9 ? 1000 : n <= 99 ? 100 : n <= 999 ? 10 : 1;
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->slettet == 0 && p->bloknr / divisor == n)
            model.setSelected(p, true);
}

void selectLineGaps(Model& model, double distance) {
    const CodeLookup& codes = model.codes();
    const auto digit = [&](const punkttype* p) { return codes.splitCodeSuffix(p->pkode).geometry; };
    punkttype* before = nullptr;
    punkttype* previous = nullptr;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0)
            continue;
        if (previous && digit(p) == '1' && digit(previous) == '9' &&
            !(before && before->selected) &&
            planeDistance(previous->xp, previous->yp, p->xp, p->yp) < distance) {
            model.setSelected(previous, true);
            model.setSelected(p, true);
        }
        before = previous;
        previous = p;
    }
}

const infotype* findInfoLine(const Model& model, const infotype* from, std::string_view text,
                             const infotype*& blockStart) {
    const std::string wanted = base::trimBlanks(text);
    for (const infotype* i = model.infoHead; i; i = i->next) {
        if (i->seqStart)
            blockStart = i;
        if (from && i == from)
            from = nullptr; // the search goes on here
        else if (from)
            continue;
        if (i->info.find(wanted) != std::string::npos)
            return i;
    }
    return nullptr;
}

// ---- the commands ----

namespace {

SelectionFamilyState& selectionStateOf(KuzEditor& e) {
    return e.ports.state<SelectionFamilyState>();
}
SelectionPort* selectionPort(KuzEditor& e) {
    return e.ports.find<SelectionPort>();
}
void redrawWithMarks(KuzEditor& e) {
    e.marksOnce = true;
    e.plotpunkter();
}

// The info search: its text and where "Find næste Info" goes on.
struct InfoSearch {
    std::string text = " ";
    const infotype* next = nullptr;
};

void findInfo(KuzEditor& e, bool ask) {
    InfoSearch& search = e.ports.state<InfoSearch>();
    e.functionName = "Find Info";
    if (ask) {
        const std::optional<std::string> text =
            platform::ui().promptText("ZOV", "Info: ", search.text);
        if (!text)
            return;
        search.text = *text;
        search.next = nullptr;
    } else if (!search.next) {
        return; // at the end of the list
    }
    const infotype* block = nullptr;
    const infotype* found = findInfoLine(e.model, ask ? nullptr : search.next, search.text, block);
    if (!found)
        return;
    // The block is the one the centring looks for; the pending block of new objects
    // is left as it was.
    infotype* kept = e.model.infoBlockStart;
    e.model.infoBlockStart = const_cast<infotype*>(block);
    const bool centred = centreOnInfoPoint(e.model);
    e.model.infoBlockStart = kept;
    if (found->next)
        search.next = found->next;
    if (centred)
        e.plotpunkter();
}

void lineGapsCommand(KuzEditor& e) {
    const double current = std::sqrt(e.snap.snapDistance);
    const std::optional<double> gap =
        platform::ui().promptReal("ZOV", " Max. hul-afstand: ", current);
    if (!gap)
        return;
    e.snap.snapDistance = *gap * *gap;
    selectAll(e.model, false, base::editorSettings().showTexts);
    selectLineGaps(e.model, *gap);
    platform::ui().showInfo(std::to_string(e.model.selectedCount) + " punkter valgt");
    redrawWithMarks(e);
}

void originModeCommand(KuzEditor& e, int mode) {
    e.model.settings.originMode = mode;
    if (mode != 3)
        return;
    const std::optional<std::string> text = platform::ui().promptText(
        "ZOV", "Indtast oprindelse for nye punkter", e.model.settings.specialOriginText);
    if (text)
        e.model.settings.specialOriginText =
            text->substr(0, std::min<std::size_t>(text->size(), 10));
}

void windowSelect(KuzEditor& e, PixelPoint a, PixelPoint b) {
    const WorldPoint w1 = e.pixelToWorld(a);
    const WorldPoint w2 = e.pixelToWorld(b);
    const SelectionFamilyState& s = selectionStateOf(e);
    const bool select = s.method != WindowMethod::WhollyInside;
    const bool whole = s.method != WindowMethod::Inside;
    if (a.x != b.x || a.y != b.y)
        selectInWindow(e.model, w1.x, w1.y, w2.x, w2.y, select, whole, s.splitAtEdges,
                       base::editorSettings().showTexts);
}

void windowSelectDown(KuzEditor& e, const MapMouse& m) {
    if (m.button == MouseButton::Right) {
        e.InfoState();
        return;
    }
    if (e.clickStep == 1) {
        e.firstCornerPx = m.pixel;
        e.clickStep = 2;
        e.wr_prompt("Udpeg 2. punkt");
        return;
    }
    if (e.clickStep != 2)
        return;
    // A second click completes the window as a drag's release does.
    e.secondCornerPx = m.pixel;
    windowSelect(e, e.firstCornerPx, e.secondCornerPx);
    redrawWithMarks(e);
    e.InfoState();
}

void windowSelectUp(KuzEditor& e, const MapMouse& m) {
    if (e.clickStep != 2 || m.button != MouseButton::Left)
        return;
    // A release on the press pixel is a click: the second click gives the corner.
    if (m.pixel.x == e.firstCornerPx.x && m.pixel.y == e.firstCornerPx.y)
        return;
    e.secondCornerPx = m.pixel;
    windowSelect(e, e.firstCornerPx, e.secondCornerPx);
    redrawWithMarks(e);
    e.InfoState();
}

void selectionWindowCommand(KuzEditor& e) {
    e.functionName = "Vælg i vindue"_cp;
    e.wr_status(e.functionName);
    if (SelectionPort* p = selectionPort(e))
        p->showMethodWindow(selectionStateOf(e));
    e.host().setMapCursor(MapCursor::Wind);
    e.mapMenu = MapMenu::None;
    e.host().setMapMenu(e.mapMenu);
    e.setState(mode::selectInWindow);
    e.clickStep = 1;
    e.wr_prompt(" Udpeg 1. punkt ...");
}

void screenWindowCommand(KuzEditor& e) {
    const WorldPoint a = e.pixelToWorld({0, 0});
    const WorldPoint b = e.pixelToWorld({e.host().mapWidth(), e.host().mapHeight()});
    selectInWindow(e.model, a.x, a.y, b.x, b.y, true, false, false,
                   base::editorSettings().showTexts);
    redrawWithMarks(e);
    e.InfoState();
}

void duplicatesCommand(KuzEditor& e) {
    e.functionName = "Vælg dobbeltpunkter"_cp;
    e.wr_err(e.functionName);
    platform::UiPort& ui = platform::ui();
    DuplicateSearch search;
    // A cancelled choice stands for its preset first entry.
    search.threeD = ui.choose("Valg", {"2D", "3D"}, 0).value_or(0) == 1;
    search.allInPlace = ui.choose("Valg",
                                  {std::string("Vælg alle i samme placering"_cp),
                                   std::string("Vælg alle, men IKKE første"_cp)},
                                  0)
                            .value_or(0) == 0;
    const std::optional<double> tol = ui.promptReal("ZOV", " Tolerence: ", 0.001);
    if (!tol)
        return;
    search.tolerance = *tol;
    selectDuplicatePoints(e.model, search);
    ui.showInfo("I alt " + std::to_string(e.model.selectedCount) + " valgte !");
    redrawWithMarks(e);
}

void heightIntervalCommand(KuzEditor& e) {
    std::string label = "Min. " + base::projectParameters().value(41);
    const auto cut = [](std::string s) {
        if (s.size() > 17)
            s.resize(17);
        return s + ": ";
    };
    platform::UiPort& ui = platform::ui();
    const std::optional<double> min = ui.promptReal("ZOV", cut(label), -100);
    if (!min)
        return;
    label = "Max. " + base::projectParameters().value(41);
    const std::optional<double> max = ui.promptReal("ZOV", cut(label), 100);
    if (!max)
        return;
    selectHeightInterval(e.model, *min, *max);
    e.marksOnce = true;
}

void originCommand(KuzEditor& e) {
    const std::optional<std::string> origin =
        platform::ui().promptText("ZOV", "Indtast oprindelse", e.model.settings.specialOriginText);
    if (!origin)
        return;
    selectByOrigin(e.model, *origin, "");
    platform::ui().showInfo(std::to_string(e.model.selectedCount) + " punkter valgt");
    redrawWithMarks(e);
}

void blockCommand(KuzEditor& e) {
    const std::optional<std::string> text = platform::ui().promptText("ZOV", "Indtast bloknr", "0");
    if (!text)
        return;
    int pos = 1, status = 0;
    const std::string trimmed = base::trimBlanks(*text);
    const int n = base::nextInteger(trimmed, pos, status);
    if (status != 0 || trimmed.empty() || pos <= static_cast<int>(trimmed.size())) {
        platform::ui().showError("Fejl i numerisk input !");
        return;
    }
    selectByBlock(e.model, n);
    platform::ui().showInfo(std::to_string(e.model.selectedCount) + " punkter valgt");
    redrawWithMarks(e);
}

void codeCommand(KuzEditor& e) {
    SelectionPort* p = selectionPort(e);
    if (!p)
        return;
    std::vector<std::string> items;
    for (const CodeEntry& c : listUsedCodes(e.model))
        items.push_back(c.kode + " | " + c.beskriv);
    const std::optional<std::string> chosen = p->chooseCode(items);
    if (!chosen)
        return;
    const std::size_t bar = chosen->find('|');
    const std::string code =
        base::trimBlanks(bar == std::string::npos ? *chosen : chosen->substr(0, bar));
    selectByCode(e.model, code, false, true);
    redrawWithMarks(e);
}

// The group dialog's answer read as an integer; nothing when it is none.
std::optional<int> groupNumber(const std::string& text) {
    const std::string trimmed = base::trimBlanks(text);
    int pos = 1, status = 0;
    const int n = base::nextInteger(trimmed, pos, status);
    if (status != 0 || trimmed.empty())
        return std::nullopt;
    return n;
}

std::vector<std::string> groupItems(const Model& model, int width, bool trimmed) {
    std::vector<std::string> items;
    for (const GroupCount& g : countGroups(model)) {
        if (g.group == 0)
            continue; // no group
        std::string s = std::to_string(g.group);
        if (static_cast<int>(s.size()) < width)
            s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
        items.push_back(trimmed ? base::trimBlanks(s) : s);
    }
    return items;
}

void selectGroupCommand(KuzEditor& e) {
    e.functionName = "Udvælg punkter i gruppe"_cp;
    e.wr_status(e.functionName);
    SelectionPort* p = selectionPort(e);
    if (!p)
        return;
    const std::optional<std::string> answer = p->chooseGroup(groupItems(e.model, 8, false), "", "");
    if (!answer)
        return;
    selectGroup(e.model, groupNumber(*answer).value_or(0));
    redrawWithMarks(e);
}

void addToGroupCommand(KuzEditor& e) {
    e.functionName = "Dan gruppe med valgte punkter";
    e.wr_status(e.functionName);
    if (e.model.selectedCount == 0) {
        platform::ui().showError("Der er ikke valgt punkter !");
        return;
    }
    if (SelectionPort* p = selectionPort(e)) {
        e.model.activeGroup = highestGroupNumber(e.model);
        const std::optional<std::string> answer = p->chooseGroup(
            groupItems(e.model, 8, false), std::to_string(e.model.activeGroup + 1), "");
        // A text that is no integer counts as group 0: the points leave their groups.
        if (answer) {
            setGroupOfSelected(e.model, groupNumber(*answer).value_or(0));
            e.model.dataChanged = true;
        }
    }
    e.InfoState();
}

// "Ny &gruppe": the group for the object that the next pick (mode 953) regroups.
void newGroupCommand(KuzEditor& e) {
    if (e.checkDrawing())
        return;
    e.mapMenu = MapMenu::None;
    e.host().setMapMenu(e.mapMenu);
    e.functionName = "Ny gruppe for objekt";
    e.wr_status(e.functionName);
    SelectionPort* p = selectionPort(e);
    const std::optional<std::string> answer =
        p ? p->chooseGroup(groupItems(e.model, 10, true),
                           std::to_string(highestGroupNumber(e.model) + 1), "")
          : std::nullopt;
    if (!answer) {
        e.InfoState();
        return;
    }
    if (const std::optional<int> n = groupNumber(*answer))
        e.model.activeGroup = *n;
    e.setState(mode::newGroup);
    e.clickStep = 1;
    e.wr_prompt("Udpeg objekt");
}

void activeGroupCommand(KuzEditor& e) {
    SelectionPort* p = selectionPort(e);
    if (!p)
        return;
    const std::optional<std::string> answer = p->chooseGroup(
        groupItems(e.model, 10, true), std::to_string(highestGroupNumber(e.model) + 1),
        "(Aktiv=" + std::to_string(e.model.activeGroup) + ")");
    if (!answer)
        return;
    if (const std::optional<int> n = groupNumber(*answer))
        e.model.activeGroup = *n;
}

} // namespace

void registerSelectionModes(ModeTable& modes) {
    modes.add({mode::selectInWindow,
               "select in window",
               MapCursor::Wind,
               windowSelectDown,
               windowSelectUp,
               {},
               {}});
}

void registerSelectionCommands(CommandTable& c) {
    const std::string select = std::string("&Udvælg"_cp);
    // The selections by a property of the records.
    const std::string special = select + std::string("/Vælg &speciel"_cp);
    c.add({"Vlgivindue1Click",
           select,
           std::string("Vælg i vin&due"_cp),
           "",
           selectionWindowCommand,
           {}});
    c.add({"Vlgivinduesk1Click",
           select,
           std::string("Vælg i vindue (s&kærm)"_cp),
           "",
           screenWindowCommand,
           {}});
    // The "Udvælg" palette's point picks, which no menu has.
    for (const bool on : {true, false})
        c.add({on ? "VlgPunktClick" : "FravlgPunktClick",
               "",
               on ? std::string("Vælg punkt"_cp) : std::string("Fravælg punkt"_cp),
               "",
               [on](KuzEditor& e) {
                   e.functionName = on ? "Vælg punkt"_cp : "Fravælg punkt"_cp;
                   e.wr_status(e.functionName);
                   e.setState(on ? mode::selectPoint : mode::deselectPoint);
                   e.clickStep = 1;
                   e.wr_prompt("Udpeg punkt");
               },
               {}});
    c.add({"Dobbeltpkt1Click", special, "&Dobbeltpkt.", "", duplicatesCommand, {}});
    c.add({"Koteinterval1Click", special, "&Kote-interval", "", heightIntervalCommand, {}});
    c.add({"Oprindelse1Click", special, "Op&rindelse", "", originCommand, {}});
    c.add({"Quadblok1Click", special, "Quadblok", "", blockCommand, {}});
    c.add({"Punktkode1Click", special, "&Punktkode", "", codeCommand, {}});
    c.add({"Gruppe1Click", select, "&Gruppe", "", selectGroupCommand, {}});
    c.add({"Tilfoejgruppe1Click",
           "V&algte",
           std::string("Tilføj til gr&uppe"_cp),
           "",
           addToGroupCommand,
           {}});
    c.add({"Fjerngruppe1Click",
           "V&algte",
           "&Fjern fra gruppe",
           "",
           [](KuzEditor& e) {
               if (e.model.selectedCount == 0) {
                   platform::ui().showError("Der er ikke valgt punkter !");
                   return;
               }
               setGroupOfSelected(e.model, 0);
               e.model.dataChanged = true;
           },
           {}});
    c.add({"Aktivgruppe1Click", "&Par", "Aktiv &gruppe", "", activeGroupCommand, {}});
    c.add({"Nygruppe1Click", "&Rediger", "Ny &gruppe", "", newGroupCommand, {}});
    c.add({"Lukhuller1Click", special, "Luk &huller", "", lineGapsCommand, {}});
    c.add({"FindInfo1Click",
           "&Rediger",
           "Find Inf&o",
           "",
           [](KuzEditor& e) { findInfo(e, true); },
           {}});
    c.add({"FindNaesteInfo1Click",
           "&Rediger",
           std::string("Find næst&e Info"_cp),
           "",
           [](KuzEditor& e) { findInfo(e, false); },
           {}});
    const std::string origin = std::string("&Par/Op&rindelse"_cp);
    const char* originItems[] = {"&Opgave", "&Initialer", "&Dato", "&Speciel"};
    for (int mode = 0; mode < 4; ++mode)
        c.add({"OprindelseNye" + std::to_string(mode) + "Click", origin, originItems[mode], "",
               [mode](KuzEditor& e) { originModeCommand(e, mode); },
               [mode](const KuzEditor& e) { return e.model.settings.originMode == mode; }});
}

} // namespace zov::kuz::window

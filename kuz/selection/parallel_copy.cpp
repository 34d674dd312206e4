#include "kuz/selection/parallel_copy.h"

#include "base/core/plane_geometry.h"
#include "kuz/model/point_numbering.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <cmath>

namespace zov::kuz::selection {

using namespace zov::platform::literals;

using construct::appendPoint;
using construct::numberAfterLastPoint;

namespace {

struct OffsetPoint {
    double x = 0, y = 0, z = undefinedReal;
    std::string code;
};

// The vertices of the object from `first` to its end vertex (digit 8 or 9); empty when
// the list runs out before one.
std::vector<const punkttype*> objectVertices(const punkttype* first) {
    std::vector<const punkttype*> out;
    for (const punkttype* p = first; p; p = p->next) {
        if (p->slettet != 0)
            continue;
        out.push_back(p);
        if (out.size() > 1 && (p->gkod == 8 || p->gkod == 9))
            return out;
        if (out.size() > 1 && (p->gkod == 0 || p->gkod == 7))
            break;
    }
    return {};
}

OffsetPoint offsetAt(const punkttype* a, const punkttype* b, double chainage, double d) {
    OffsetPoint o;
    base::stationOffsetPoint(o.x, o.y, a->xp, a->yp, b->xp, b->yp, chainage, d);
    return o;
}

double segmentLength(const punkttype* a, const punkttype* b) {
    return std::hypot(b->xp - a->xp, b->yp - a->yp);
}

// The corner at vertex `at` between segments (prev, at) and (at, next).
OffsetPoint cornerAt(const punkttype* prev, const punkttype* at, const punkttype* next, double d) {
    const OffsetPoint a1 = offsetAt(prev, at, 0, d);
    const OffsetPoint a2 = offsetAt(prev, at, segmentLength(prev, at), d);
    const OffsetPoint b1 = offsetAt(at, next, 0, d);
    const OffsetPoint b2 = offsetAt(at, next, segmentLength(at, next), d);
    base::LinePair lines;
    lines.first = {a1.x, a2.x, b1.x, b2.x};
    lines.second = {a1.y, a2.y, b1.y, b2.y};
    OffsetPoint c;
    int status = 0;
    base::lineIntersection(lines, c.x, c.y, status);
    if (status != 0)
        return a2; // straight on: the offset lines are one line
    return c;
}

void takeFrom(OffsetPoint& o, const punkttype* v) {
    o.z = v->zp;
    o.code = v->pkode.str();
}

} // namespace

std::vector<punkttype*> parallelCopy(GeometryWork& work, const punkttype* first, bool extendEnds,
                                     bool reverse, double d) {
    const auto v = objectVertices(first);
    if (v.size() < 2) {
        platform::ui().showErrorOfferingSilence("Kun liniefølger/flader"_cp);
        return {};
    }
    const double ext = extendEnds ? std::fabs(d) : 0;
    const std::size_t n = v.size();
    const bool area = n > 2 && v[n - 1]->gkod == 8;
    // An area closed explicitly repeats its first vertex at the end; one closed by its
    // digit 8 alone (as the area commands build them) has a side from its last vertex
    // back to the first.
    const bool explicitClosure = area && segmentLength(v[n - 1], v[0]) <= 0.01;
    std::vector<OffsetPoint> out;
    // Each copied vertex takes the height and code of its own source vertex.
    if (!area) {
        OffsetPoint start = offsetAt(v[0], v[1], -ext, d);
        takeFrom(start, v[0]);
        out.push_back(start);
        for (std::size_t i = 1; i + 1 < n; ++i) {
            OffsetPoint c = cornerAt(v[i - 1], v[i], v[i + 1], d);
            takeFrom(c, v[i]);
            out.push_back(c);
        }
        OffsetPoint end = offsetAt(v[n - 2], v[n - 1], segmentLength(v[n - 2], v[n - 1]) + ext, d);
        takeFrom(end, v[n - 1]);
        out.push_back(end);
    } else {
        // The ring's corners are v[0] .. v[m-1]; an explicitly closed parallel ends on a
        // copy of its first corner.
        const std::size_t m = explicitClosure ? n - 1 : n;
        for (std::size_t i = 0; i < m; ++i) {
            OffsetPoint c = cornerAt(v[(i + m - 1) % m], v[i], v[(i + 1) % m], d);
            takeFrom(c, v[i]);
            out.push_back(c);
        }
        if (explicitClosure) {
            OffsetPoint close = out.front();
            takeFrom(close, v[n - 1]);
            out.push_back(close);
        }
    }
    if (reverse)
        for (std::size_t i = 0, j = out.size() - 1; i < j; ++i, --j) {
            std::swap(out[i].x, out[j].x);
            std::swap(out[i].y, out[j].y);
            // Heights go with their positions; the codes keep the object's digits in order.
            std::swap(out[i].z, out[j].z);
        }
    std::vector<punkttype*> made;
    for (const OffsetPoint& o : out)
        made.push_back(appendPoint(work, numberAfterLastPoint(work), o.code, o.x, o.y, o.z));
    return made;
}

bool parallelCopyMode(GeometryWork& work, const punkttype* first) {
    auto& ui = platform::ui();
    const auto d = ui.promptReal({}, " Parallel afstand: ", 5);
    if (!d)
        return false;
    const auto answer = ui.confirm(" Buffer J/N ?");
    if (answer == platform::ConfirmAnswer::Cancel)
        return false;
    if (answer == platform::ConfirmAnswer::No)
        return !parallelCopy(work, first, false, false, *d).empty();
    const auto there = parallelCopy(work, first, true, false, *d);
    if (there.empty())
        return false;
    setPointGeometry(work.model.codes(), *there.back(), 1);
    const auto back = parallelCopy(work, first, true, true, -*d);
    if (back.empty())
        return false;
    setPointGeometry(work.model.codes(), *back.back(), 8);
    return true;
}

} // namespace zov::kuz::selection

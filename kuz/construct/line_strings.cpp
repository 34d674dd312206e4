#include "kuz/construct/line_strings.h"

#include "kuz/model/point_numbering.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <cmath>

namespace zov::kuz::construct {

using namespace zov::platform::literals;

namespace {

punkttype* previousUndeleted(punkttype* p) {
    for (p = p->prev; p && p->slettet != 0; p = p->prev) {
    }
    return p;
}

punkttype* insertAfter(GeometryWork& work, punkttype* after, std::string_view number,
                       std::string_view code, double x, double y, double z) {
    Model& m = work.model;
    m.newPointNr = number;
    m.newPointCode = code;
    m.newPointOrigin = defaultOrigin(m, m.settings.originMode, m.settings.specialOriginText);
    m.newXp = x;
    m.newYp = y;
    m.newZp = z;
    m.insertPoint(after);
    m.dataChanged = true;
    m.blocksStale = true;
    m.pointsEdited();
    work.numbers.add(number);
    return after;
}

std::string numberAfter(GeometryWork& work, const punkttype& p) {
    return work.numbers.firstFree(nextPointNumber(work.model, p.pktnr.view()));
}

// The selected vertices object by object (a vertex after 9, 8, 0, 7 or no digit starts
// one), in list order.
std::vector<std::vector<punkttype*>> selectedObjects(const Model& model) {
    std::vector<std::vector<punkttype*>> out;
    int previous = 9;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0 || !p->selected)
            continue;
        if (endsSelectionObject(previous) || out.empty())
            out.emplace_back();
        out.back().push_back(p);
        previous = p->gkod;
    }
    return out;
}

double plane(const punkttype& a, const punkttype& b) {
    return std::hypot(a.xp - b.xp, a.yp - b.yp);
}

} // namespace

bool splitLineStringAtVertex(GeometryWork& work, punkttype* picked) {
    if (!picked || picked->gkod != 1)
        return false;
    const punkttype* before = previousUndeleted(picked);
    if (!before || Model::endsObject(before->gkod))
        return false;
    const CodeLookup& codes = work.model.codes();
    const std::string key = codes.codeTableKey(picked->pkode.view());
    const std::string number = numberAfter(work, *picked);
    setPointGeometry(codes, *picked, 9);
    insertAfter(work, picked, number, makePointCode(codes, key, '1', '0'), picked->xp, picked->yp,
                picked->zp);
    return true;
}

int areasFromLineStrings(GeometryWork& work) {
    platform::UiPort& ui = platform::ui();
    if (work.model.selectedCount == 0) {
        ui.showError("Der er ikke valgt punkter !");
        return 0;
    }
    const auto tolerance = ui.promptReal("", " Tolerance : ", 0.01);
    if (!tolerance)
        return 0;
    if (!ui.accept(" Tolerence : " + resultNumber(*tolerance) + " m\n Opret flader J/N ?"))
        return 0;
    return areasFromLineStringsWith(work, *tolerance);
}

int areasFromLineStringsWith(GeometryWork& work, double tolerance) {
    Model& model = work.model;
    if (model.selectedCount == 0) {
        platform::ui().showError("Der er ikke valgt punkter !");
        return 0;
    }
    const CodeLookup& codes = model.codes();
    int made = 0;
    for (const auto& object : selectedObjects(model)) {
        punkttype* start = object.front();
        punkttype* end = object.back();
        if (end->gkod != 9 || plane(*end, *start) > tolerance)
            continue;
        const bool onStart = plane(*end, *start) < 0.01;
        // Fewer than three corners enclose nothing.
        if (object.size() < (onStart ? 4u : 3u))
            continue;
        if (onStart) {
            setPointGeometry(codes, *end, 8);
        } else {
            const char second = codes.splitCodeSuffix(end->pkode.view()).second;
            setPointGeometry(codes, *end, 1);
            insertAfter(work, end, numberAfter(work, *end),
                        makePointCode(codes, model.activeCode, '8', second), start->xp, start->yp,
                        start->zp);
        }
        ++made;
    }
    model.dataChanged = true;
    return made;
}

int lineStringsFromAreas(GeometryWork& work) {
    Model& model = work.model;
    if (model.selectedCount == 0) {
        platform::ui().showError("Der er ikke valgt punkter !");
        return 0;
    }
    const CodeLookup& codes = model.codes();
    int made = 0;
    for (const auto& object : selectedObjects(model)) {
        punkttype* start = object.front();
        punkttype* end = object.back();
        if (end->gkod != 8 || object.size() < 2)
            continue;
        if (plane(*end, *start) < 0.01) {
            setPointGeometry(codes, *end, 9);
        } else {
            setPointGeometry(codes, *end, 1);
            insertAfter(work, end, numberAfter(work, *end),
                        makePointCode(codes, model.activeCode, '9', '0'), start->xp, start->yp,
                        start->zp);
        }
        ++made;
    }
    model.dataChanged = true;
    return made;
}

void douglasPeucker(Model& model, const std::vector<punkttype*>& v, std::size_t first,
                    std::size_t last, bool restore, double tolerance) {
    // An explicit stack: a line of a million vertices would overflow the call stack.
    std::vector<std::pair<std::size_t, std::size_t>> pending{{first, last}};
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        if (b <= a + 1)
            continue;
        const punkttype& A = *v[a];
        const punkttype& B = *v[b];
        const double dx = B.xp - A.xp, dy = B.yp - A.yp;
        const double chord = std::hypot(dx, dy);
        std::size_t q = a;
        double best = 0;
        for (std::size_t n = a + 1; n < b; ++n) {
            const double px = v[n]->xp - A.xp, py = v[n]->yp - A.yp;
            // From the chord, or for a closed ring (no chord) from its start.
            const double h =
                chord > 1e-4 ? std::fabs(dx * py - dy * px) / chord : std::hypot(px, py);
            if (h > best) {
                best = h;
                q = n;
            }
        }
        // A ring is always split at its farthest vertex, so both halves get a chord.
        if (q == a || (chord > 1e-4 && best <= tolerance))
            continue;
        punkttype* keep = v[q];
        if (restore) {
            if (keep->slettet != 0) {
                keep->slettet = 0;
                keep->vis = true;
                ++model.pointCount;
            }
        } else {
            model.setSelected(keep, false);
        }
        pending.push_back({q, b});
        pending.push_back({a, q});
    }
}

int thinLines(GeometryWork& work, double tolerance) {
    Model& model = work.model;
    std::vector<punkttype*> object;
    int previous = 9;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0 || !p->vis || !p->scaleOK)
            continue;
        const bool starts = endsSelectionObject(previous);
        if (starts)
            object.clear();
        model.setSelected(p, !starts && (p->gkod == 1 || p->gkod == 2));
        object.push_back(p);
        // Every end of a line is thinned, also one by 7 or a code without a digit: its
        // inner vertices would otherwise all be left selected for deletion.
        if (endsSelectionObject(p->gkod)) {
            model.setSelected(p, false);
            if (object.size() > 2)
                douglasPeucker(model, object, 0, object.size() - 1, false, tolerance);
            object.clear();
        }
        previous = p->gkod;
    }
    model.dataChanged = true;
    return model.selectedCount;
}

} // namespace zov::kuz::construct

/*
 * Builds upright walls from the selected points and, on request, a raised copy of the selection.
 * Each point's geometry digit, taken with the digit before it, decides whether it starts an
 * object, gets a wall back to its predecessor or also closes the object. The walls come before the
 * roof, because the roof step moves the selection to its copies.
 */
#include "kuz/selection/extrude_selected.h"

#include "base/core/text.h"
#include "kuz/model/point_numbering.h"
#include "kuz/selection/selection_transforms.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <cmath>
#include <vector>

namespace zov::kuz::selection {

using namespace zov::platform::literals;
using construct::activeCodeWith;
using construct::appendPoint;
using construct::geometryDigit;

namespace {

double defined(double z) {
    return isUndefinedReal(z) ? 0.0 : z;
}

double originHeight(const punkttype& p) {
    int pos = 0, status = 0;
    const double h = base::nextReal(p.oprind.view(), pos, status);
    return status == 0 && !isUndefinedReal(h) ? h : 0.0;
}

// With zp 2 and h 3, Absolute gives 3 and Relative 5; the origin modes ignore h, so an origin of 4
// gives 4 and 6.
double topOf(const punkttype& p, ExtrudeHeight mode, double h) {
    switch (mode) {
    case ExtrudeHeight::Absolute:
        return h;
    case ExtrudeHeight::Relative:
        return defined(p.zp) + h;
    case ExtrudeHeight::AbsoluteFromOrigin:
        return originHeight(p);
    case ExtrudeHeight::RelativeFromOrigin:
        return defined(p.zp) + originHeight(p);
    }
    return h;
}

// Passes over deleted points only, so the result may lie outside the selection.
const punkttype* previousUndeleted(const punkttype* p) {
    for (p = p->prev; p; p = p->prev)
        if (p->slettet == 0)
            return p;
    return nullptr;
}

// After these digits the next point begins a new object; the walk starts with '9' so that its
// first point does too.
bool startsAfter(char previous) {
    return previous == '9' || previous == '8' || previous == '0' || previous == ' ' ||
           previous == '7' || previous == '6';
}

} // namespace

int extrudeSelectedWith(GeometryWork& work, ExtrudeHeight mode, double h) {
    Model& m = work.model;
    // Gathered before any point is appended, so the loop below meets the original points alone.
    std::vector<punkttype*> walk;
    for (punkttype* p = m.pointHead; p; p = p->next)
        if (p->selected && p->slettet == 0 && !p->orto)
            walk.push_back(p);
    const std::string one = activeCodeWith(work, '1');
    const std::string nine = activeCodeWith(work, '9');
    const std::string eight = activeCodeWith(work, '8');
    int made = 0;
    const auto add = [&](const punkttype& v, const char* suffix, const std::string& code,
                         const punkttype& at, double z) {
        appendPoint(work, v.pktnr.str() + suffix, code, at.xp, at.yp, z);
        ++made;
    };
    // One rectangle: along the bottom from v to other, then back along the top, ending with digit
    // 8.
    const auto wall = [&](const punkttype& v, const punkttype& other) {
        add(v, ".1", one, v, v.zp);
        add(v, ".2", one, other, other.zp);
        add(v, ".3", one, other, topOf(other, mode, h));
        add(v, ".4", eight, v, topOf(v, mode, h));
    };
    char previous = '9';
    const punkttype* first = nullptr;
    for (punkttype* p : walk) {
        const char digit = geometryDigit(m, *p);
        if (startsAfter(previous))
            first = p;
        if (digit == '0') {
            add(*p, ".1", one, *p, p->zp);
            add(*p, ".2", nine, *p, topOf(*p, mode, h));
        } else if ((digit == '1' || digit == '6' || digit == '8' || digit == '9') &&
                   previous == '1') {
            if (const punkttype* before = previousUndeleted(p))
                wall(*p, *before);
        }
        // A square with digits 1, 1, 1, 8 gets three walls from the test above and its fourth
        // here, 16 points in all. Where the last vertex already lies on the first, that wall would
        // have no width and is left out.
        if ((digit == '6' || digit == '8') && first && first != p &&
            std::hypot(p->xp - first->xp, p->yp - first->yp) > 1e-6)
            wall(*p, *first);
        previous = digit;
    }
    m.dataChanged = true;
    return made;
}

void roofOnSelected(GeometryWork& work, ExtrudeHeight mode, double h, const std::string& roofCode) {
    Model& m = work.model;
    // Noted before copying, since the loop finds the copies behind the old tail.
    punkttype* lastBefore = m.pointTail;
    if (!copySelected(m, false))
        return;
    const CodeLookup& codes = m.codes();
    for (punkttype* p = lastBefore ? lastBefore->next : m.pointHead; p; p = p->next) {
        if (p->orto || p->slettet != 0)
            continue;
        const auto suffix = codes.splitCodeSuffix(p->pkode.view());
        p->zp = topOf(*p, mode, h);
        p->pkode = makePointCode(codes, roofCode, suffix.geometry, suffix.second);
    }
    m.dataChanged = true;
}

bool extrudeSelected(GeometryWork& work) {
    auto& ui = platform::ui();
    if (work.model.selectedCount == 0) {
        ui.showError("Der er ikke valgt punkter !");
        return false;
    }
    ui.setStatus(0, extrudeFunctionName);
    const auto choice =
        ui.choose("Valg", {"Absolut", "Relativ", "Absolut (fra opr)", "Relativ (fra opr)"}, 0);
    // The menu items must keep the order of ExtrudeHeight; a dismissed menu counts as Absolute.
    const auto mode = static_cast<ExtrudeHeight>(choice.value_or(0));
    double h = 0;
    if (mode == ExtrudeHeight::Absolute || mode == ExtrudeHeight::Relative) {
        const auto typed = ui.promptReal({}, "Højde: "_cp, 10);
        if (!typed)
            return false;
        h = *typed;
    }
    extrudeSelectedWith(work, mode, h);
    // The walls are already made here, so declining the roof still returns true.
    if (ui.confirm("Generér top på objekter Ja/Nej ?"_cp) == platform::ConfirmAnswer::Yes) {
        const auto roof = ui.promptText({}, "Kode for top (tag-flade)", work.model.activeCode);
        if (roof)
            roofOnSelected(work, mode, h, base::trimBlanks(*roof));
    }
    return true;
}

} // namespace zov::kuz::selection

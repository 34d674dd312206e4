/*
 * Turns the selected records into new geometry, or cuts selected objects into 2-point lines. The
 * figure commands share one path: refuse an empty selection, set the status text, ask for sizes
 * where needed, build the point codes, then append vertices for a list of pointers gathered
 * beforehand. The prompts come before the first append, so a cancelled command leaves the model's
 * points untouched. The split works differently: it recodes existing points and links new ones in
 * directly behind them, so the list order carries the result.
 */
#include "kuz/selection/selection_figures.h"

#include "kuz/model/point_numbering.h"
#include "kuz/selection/selection_messages.h"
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

using messages::noPointsSelected;

// The undeleted selected points of the list as it stands now: the walks must not visit
// the points they append.
std::vector<punkttype*> selectedPoints(const Model& model) {
    std::vector<punkttype*> out;
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->selected && p->slettet == 0)
            out.push_back(p);
    return out;
}

std::vector<txt_type*> selectedTexts(const Model& model) {
    std::vector<txt_type*> out;
    for (txt_type* t = model.textHead; t; t = t->next)
        if (t->selected && t->slettet == 0)
            out.push_back(t);
    return out;
}

// True means that the message has been shown and the caller must stop. Only the model's running
// count is read here, so the lists are not walked.
bool refuseWithoutSelection(const Model& model, std::string_view text) {
    if (model.selectedCount > 0)
        return false;
    platform::ui().showError(text);
    return true;
}

// An empty result means the prompt was cancelled, which the callers pass on as false; 10 is the
// value offered.
std::optional<double> promptSize(std::string_view label) {
    return platform::ui().promptReal({}, label, 10);
}

// Builds the new number from the source point's own: point "12" with suffix ".1" gives "12.1",
// which ties a figure's vertices to the point they came from.
std::string numbered(const punkttype& p, std::string_view suffix) {
    return p.pktnr.str() + std::string(suffix);
}

void startFigure(std::string_view functionName) {
    platform::ui().setStatus(0, functionName);
}

} // namespace

// With radius 10, a point at (100, 200) gives (110, 200), (100, 210) and (90, 200). The third
// vertex carries the closing digit, so the order of the three appends is part of the figure.
bool circlesAroundSelected(GeometryWork& work) {
    if (refuseWithoutSelection(work.model, noPointsSelected))
        return false;
    startFigure(circlesFunctionName);
    const auto r = promptSize("Radius : ");
    if (!r)
        return false;
    const std::string arc = activeCodeWith(work, '3');
    const std::string close = activeCodeWith(work, '8');
    // The list is built once, before the loop starts, and lives until the loop ends; appending
    // inside the body therefore cannot lengthen the walk.
    for (const punkttype* p : selectedPoints(work.model)) {
        appendPoint(work, numbered(*p, ".1"), arc, p->xp + *r, p->yp, p->zp);
        appendPoint(work, numbered(*p, ".2"), arc, p->xp, p->yp + *r, p->zp);
        appendPoint(work, numbered(*p, ".3"), close, p->xp - *r, p->yp, p->zp);
    }
    work.model.dataChanged = true;
    return true;
}

bool squaresAroundSelected(GeometryWork& work) {
    if (refuseWithoutSelection(work.model, noPointsSelected))
        return false;
    startFigure(squaresFunctionName);
    const auto sx = promptSize("X-størrelse: "_cp);
    if (!sx)
        return false;
    const auto sy = promptSize("Y-størrelse: "_cp);
    if (!sy)
        return false;
    // The prompts ask for full side lengths and the corners are offsets from the centre, hence the
    // halves: sizes 10 and 6 put the corners at ±5 in x and ±3 in y.
    const double a = *sx / 2, b = *sy / 2;
    const std::string side = activeCodeWith(work, '1');
    const std::string close = activeCodeWith(work, '8');
    // The corners go round the square in one direction. Swapping two of these appends would make
    // the outline cross itself.
    for (const punkttype* p : selectedPoints(work.model)) {
        appendPoint(work, numbered(*p, ".1"), side, p->xp + a, p->yp + b, p->zp);
        appendPoint(work, numbered(*p, ".2"), side, p->xp + a, p->yp - b, p->zp);
        appendPoint(work, numbered(*p, ".3"), side, p->xp - a, p->yp - b, p->zp);
        appendPoint(work, numbered(*p, ".4"), close, p->xp - a, p->yp + b, p->zp);
    }
    work.model.dataChanged = true;
    return true;
}

bool crossesInSelected(GeometryWork& work) {
    if (refuseWithoutSelection(work.model, noPointsSelected))
        return false;
    startFigure(crossesFunctionName);
    const auto sx = promptSize("X-størrelse: "_cp);
    if (!sx)
        return false;
    const auto sy = promptSize("Y-størrelse: "_cp);
    if (!sy)
        return false;
    const double a = *sx / 2, b = *sy / 2;
    const std::string start = activeCodeWith(work, '1');
    const std::string end = activeCodeWith(work, '9');
    // Digit 1 opens a line and 9 ends it, so each pair of appends is a line of its own: first the
    // one along y, then the one along x. The two do not share a vertex at the centre.
    for (const punkttype* p : selectedPoints(work.model)) {
        appendPoint(work, numbered(*p, ".1"), start, p->xp, p->yp - b, p->zp);
        appendPoint(work, numbered(*p, ".2"), end, p->xp, p->yp + b, p->zp);
        appendPoint(work, numbered(*p, ".3"), start, p->xp - a, p->yp, p->zp);
        appendPoint(work, numbered(*p, ".4"), end, p->xp + a, p->yp, p->zp);
    }
    work.model.dataChanged = true;
    return true;
}

bool pointsInSelected(GeometryWork& work) {
    if (refuseWithoutSelection(work.model, "Der er ikke valgt punkter/tekster !"))
        return false;
    startFigure(pointsFunctionName);
    const std::string single = activeCodeWith(work, '0');
    // Only point records are appended below, so this list stays valid whether it is taken before
    // or after the points' walk.
    const auto texts = selectedTexts(work.model);
    for (const punkttype* p : selectedPoints(work.model))
        appendPoint(work, numbered(*p, ".1"), single, p->xp, p->yp, p->zp);
    // A text has no height to hand on, so its point gets the undefined value instead of 0, which
    // would count as a real height. Texts shorter than 13 characters are used whole.
    for (const txt_type* t : texts)
        appendPoint(work, t->txt.substr(0, 13), single, t->xp, t->yp, undefinedReal);
    work.model.dataChanged = true;
    return true;
}

bool lineFromSelected(GeometryWork& work) {
    if (refuseWithoutSelection(work.model, noPointsSelected))
        return false;
    const auto points = selectedPoints(work.model);
    // The check above reads the running count; this one counts the undeleted points that can
    // become vertices. It also guarantees that `last` is set when it is dereferenced after the
    // loop.
    if (points.size() < 2) {
        platform::ui().showError("Der er ikke valgt min. 1 punkt !");
        return false;
    }
    startFigure(lineFunctionName);
    const std::string vertex = activeCodeWith(work, '1');
    punkttype* last = nullptr;
    for (const punkttype* p : points)
        last = appendPoint(work, numbered(*p, "-1"), vertex, p->xp, p->yp, p->zp);
    // While walking, every vertex is written as a continuing one; the last is then recoded to 9 to
    // end the line. Without this the string would stay open towards whatever is appended next.
    setPointGeometry(work.model.codes(), *last, 9);
    work.model.dataChanged = true;
    return true;
}

namespace {

// A copy of `p` with digit `digit` and the default origin, linked in right after
// `after` and selected; returns it.
punkttype* insertSplitPoint(GeometryWork& work, punkttype* after, const punkttype& like,
                            int digit) {
    Model& m = work.model;
    // The model builds a new point from these template fields, so they must all be filled before
    // insertPoint is called.
    m.newPointNr = like.pktnr.view();
    m.newPointCode = like.pkode.view();
    m.newPointOrigin = defaultOrigin(m, m.settings.originMode, m.settings.specialOriginText);
    m.newXp = like.xp;
    m.newYp = like.yp;
    m.newZp = like.zp;
    punkttype* at = after;
    // The pointer passed in says where to insert, and afterwards it is used as the new record. The
    // digit is set after the insertion because the copied code still carries the digit of `like`.
    m.insertPoint(at);
    setPointGeometry(m.codes(), *at, digit);
    m.setSelected(at, true);
    m.pointsEdited();
    return at;
}

} // namespace

bool splitObjects(GeometryWork& work) {
    if (refuseWithoutSelection(work.model, noPointsSelected))
        return false;
    Model& m = work.model;
    const CodeLookup& codes = m.codes();
    // Starting as if an object had just ended makes the first point walked the start of an object.
    char previous = '9';
    const punkttype* objectStart = nullptr;
    for (punkttype* p : selectedPoints(m)) {
        // Skipped before `previous` is updated, so an orthogonal point neither starts an object
        // nor breaks the segment around it.
        if (p->orto)
            continue;
        // Read before the recoding below, so that `previous` later holds the digit the point had
        // originally. With the new 9 in its place, the next vertex would pass for the start of an
        // object.
        const char digit = geometryDigit(m, *p);
        if (previous == '9' || previous == '8' || previous == '0' || previous == ' ' ||
            previous == '7')
            objectStart = p;
        if (digit == '1' && previous == '1') {
            setPointGeometry(codes, *p, 9);
            insertSplitPoint(work, p, *p, 1);
        } else if (digit == '8' && objectStart) {
            // The closing segment is only needed when the last vertex lies away from the start. If
            // the area already repeats its first position, within 1e-6, ending the line there is
            // enough and a zero-length line is avoided.
            if (std::hypot(p->xp - objectStart->xp, p->yp - objectStart->yp) > 1e-6) {
                setPointGeometry(codes, *p, 9);
                punkttype* split = insertSplitPoint(work, p, *p, 1);
                // Inserted behind `split`, not behind `p`, so that the list reads 1 then 9 for the
                // closing line.
                insertSplitPoint(work, split, *objectStart, 9);
            } else {
                setPointGeometry(codes, *p, 9);
            }
        }
        previous = digit;
    }
    m.dataChanged = true;
    m.blocksStale = true;
    return true;
}

} // namespace zov::kuz::selection

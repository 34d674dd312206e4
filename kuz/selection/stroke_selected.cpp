/*
 * Gathers the vertices of one selected object at a time, has them traced at the given spacing and
 * appends the trace as a new line string. The sources are only read. A prompting variant collects
 * the options first and then runs the same routine, so both give identical results for identical
 * options.
 */
#include "kuz/selection/stroke_selected.h"

#include "kuz/model/code_visibility.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/terrain.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <vector>

namespace zov::kuz::selection {

using namespace zov::platform::literals;
using construct::appendPoint;
using construct::numberAfterLastPoint;

namespace {

// The last entry is not looked at, since no segment leaves it. Writing the bound as i + 1 keeps an
// empty list from wrapping round.
bool hasCurve(const std::vector<CurveVertex>& gathered) {
    for (std::size_t i = 0; i + 1 < gathered.size(); ++i)
        if (gathered[i].gkod == 2 || gathered[i].gkod == 3)
            return true;
    return false;
}

} // namespace

int strokeSelected(GeometryWork& work, const StrokeOptions& o) {
    // Refused before the active group is touched, so bad options leave the model unchanged.
    if (o.spacing <= 0 || o.minimumPoints <= 0)
        return 0;
    Model& m = work.model;
    // Must come before the first append so that the new points fall into the new group.
    m.activeGroup = highestGroupNumber(m) + 1;
    std::vector<punkttype*> walk;
    // Collected before any append, which keeps the traced points out of the walk.
    for (punkttype* p = m.pointHead; p; p = p->next)
        if (p->selected && p->slettet == 0)
            walk.push_back(p);
    const CodeLookup& codes = m.codes();
    std::vector<CurveVertex> gathered;
    std::string objectKey;
    int made = 0;
    for (const punkttype* p : walk) {
        const int g = p->gkod;
        // Points with other digits are skipped without ending the object being gathered.
        if (g != 1 && g != 2 && g != 3 && g != 6 && g != 8 && g != 9)
            continue;
        // The code key is taken from the object's first vertex and holds for the whole trace when
        // the code is kept.
        if (gathered.empty())
            objectKey = codes.codeTableKey(p->pkode);
        gathered.push_back({g, p->xp, p->yp, p->zp});
        // The first vertex is repeated so that the trace also covers the closing segment.
        if (g == 8)
            gathered.push_back(gathered.front());
        // A 6 does not end the gathering; only 8 and 9 do. An object whose end is never met is not
        // traced.
        if (g != 8 && g != 9)
            continue;
        if (!o.curvesOnly || hasCurve(gathered)) {
            const auto traced = splineThroughVertices(m, gathered, o.minimumPoints, o.spacing);
            const std::string key = o.keepCode ? objectKey : m.activeCode;
            for (std::size_t i = 0; i < traced.size(); ++i) {
                const char digit = i + 1 < traced.size() ? '1' : (g == 8 ? '8' : '9');
                appendPoint(work, numberAfterLastPoint(work), makePointCode(codes, key, digit, '0'),
                            traced[i].x, traced[i].y, traced[i].z);
                ++made;
            }
        }
        gathered.clear();
    }
    m.dataChanged = true;
    return made;
}

// An empty result means cancelled or refused, which differs from 0, where the command ran and made
// no points.
std::optional<int> strokeSelectedAsked(GeometryWork& work) {
    auto& ui = platform::ui();
    StrokeOptions o;
    const auto spacing = ui.promptReal({}, "Stroke pkt. afstand", 10);
    if (!spacing)
        return std::nullopt;
    if (*spacing <= 0) {
        ui.showError("Ulovligt input");
        return std::nullopt;
    }
    o.spacing = *spacing;
    // Unlike the spacing, a count below 1 is simply asked for again; only cancelling leaves the
    // loop early.
    for (;;) {
        const auto count = ui.promptInteger({}, "Min. antal mellempkt. (>0)", 1);
        if (!count)
            return std::nullopt;
        if (*count > 0) {
            o.minimumPoints = *count;
            break;
        }
    }
    const auto curves = ui.confirm("Stroke kun af Cirkel/Bue/Spline");
    if (curves == platform::ConfirmAnswer::Cancel)
        return std::nullopt;
    o.curvesOnly = curves == platform::ConfirmAnswer::Yes;
    const auto keep = ui.confirm("Bevar punktkode");
    if (keep == platform::ConfirmAnswer::Cancel)
        return std::nullopt;
    o.keepCode = keep == platform::ConfirmAnswer::Yes;
    return strokeSelected(work, o);
}

} // namespace zov::kuz::selection

#include "kuz/selection/direction_points.h"

#include "kuz/model/point_numbering.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <cmath>
#include <vector>

namespace zov::kuz::selection {

using namespace zov::platform::literals;
using construct::activeCodeWith;

int directionPointsWith(GeometryWork& work, const SnapState& snap, double maxDistance,
                        double offset, bool perpendicular) {
    Model& m = work.model;
    auto& ui = platform::ui();
    SnapState search = snap;
    search.pointSnapOn = false;
    search.lineSnapOn = true;
    search.snapDistance = maxDistance * maxDistance;
    std::vector<punkttype*> walk;
    for (punkttype* p = m.pointHead; p; p = p->next)
        if (p->selected && p->slettet == 0 && !p->orto && p->gkod == 0)
            walk.push_back(p);
    const std::string code = activeCodeWith(work, '7');
    int made = 0, done = 0;
    for (punkttype* p : walk) {
        if (++done % 100 == 0) {
            ui.setStatus(0, std::to_string(done) + " Punkter behandlet...");
            ui.processEvents();
        }
        const FoundSnap f = findSnapForPoint(m, search, *p, false, false);
        if (!f.found)
            continue;
        const double dx = p->xp - f.x, dy = p->yp - f.y;
        const double len = std::hypot(dx, dy);
        if (len < 1e-9)
            continue;
        const double ux = dx / len, uy = dy / len;
        double x = p->xp, y = p->yp;
        if (perpendicular) {
            x += offset * ux;
            y += offset * uy;
        } else {
            x += -offset * uy;
            y += offset * ux;
        }
        m.newPointNr = p->pktnr.str() + ".1";
        m.newPointCode = code;
        m.newPointOrigin = p->oprind.view();
        m.newXp = x;
        m.newYp = y;
        m.newZp = p->zp;
        punkttype* at = p;
        m.insertPoint(at);
        work.numbers.add(at->pktnr.view());
        ++made;
    }
    if (made) {
        m.dataChanged = true;
        m.blocksStale = true;
        m.pointsEdited();
    }
    return made;
}

std::optional<int> directionPoints(GeometryWork& work, const SnapState& snap) {
    auto& ui = platform::ui();
    const auto maxDistance = ui.promptReal({}, " Maks. afstand til linie: ", 2);
    if (!maxDistance)
        return std::nullopt;
    const auto offset = ui.promptReal({}, " Afstand til retningspunkt: ", 1);
    if (!offset)
        return std::nullopt;
    const auto direction = ui.choose(
        "Valg",
        {std::string("Retning parallel med linie"), std::string("Retning vinkelret på linie"_cp)},
        0);
    if (!direction)
        return std::nullopt;
    return directionPointsWith(work, snap, *maxDistance, *offset, *direction == 1);
}

} // namespace zov::kuz::selection

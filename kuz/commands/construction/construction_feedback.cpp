// The construction picks while the mouse moves: what the next click would make, drawn
// over the map, and the values it would give, written into the dialog that waits for it.
// The cursor counts where a click would put it: on the net when net snapping is on.

#include "kuz/commands/construction/construction_internal.h"

#include "base/core/number_format.h"
#include "base/core/plane_geometry.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "kuz/construct/geometry_work.h"
#include "kuz/window/editor.h"

#include <cmath>

namespace zov::kuz::window::construction {

namespace cs = construct;

namespace {

PixelPoint pixelOf(const KuzEditor& e, double x, double y) {
    return e.model.view.worldToScreen(x, y);
}

// A distance as the construction windows show it while the mouse moves.
std::string distanceText(double d, int decimals) {
    return base::trimBlanks(base::formatReal(d, 12, decimals));
}

} // namespace

void circleCentreMove(KuzEditor& e, const MapMouse& m) {
    if (e.clickStep != 3 || !e.rubberBand)
        return;
    const cs::GeometryWork& w = constructionWork(e);
    const cs::PlanePoint a = w.circlePoints[0], b = w.circlePoints[1];
    e.feedback.arcThrough(pixelOf(e, a.x, a.y), pixelOf(e, b.x, b.y), e.netLocked(m.pixel),
                          bandWidth(), feedbackRed);
}

void radiusMove(KuzEditor& e, const MapMouse& m) {
    if (e.clickStep != 2)
        return;
    const cs::PlanePoint3& c = constructionWork(e).pickedPoint1;
    const WorldPoint at = e.pixelToWorld(m.pixel);
    const double radius = std::hypot(at.x - c.x, at.y - c.y);
    if (ConstructPort* port = portOf(e))
        port->radiusFollows(distanceText(radius, base::settings().coordinateDecimals));
    const PixelPoint centre = pixelOf(e, c.x, c.y), rim = pixelOf(e, at.x, at.y);
    e.feedback.circle(centre.x, centre.y, std::hypot(rim.x - centre.x, rim.y - centre.y),
                      bandWidth(), feedbackRed);
}

void distanceMove(KuzEditor& e, const MapMouse& m) {
    const punkttype* last = e.model.drawTail;
    if (!last)
        return;
    bandFromLastVertex(e, m.pixel, rubberColour());
    const WorldPoint at = e.pixelToWorld(m.pixel);
    if (ConstructPort* port = portOf(e))
        port->distanceFollows(base::trimBlanks(
            base::formatReal(base::distance2D(last->xp, last->yp, at.x, at.y), 11, 3)));
}

void newPointMove(KuzEditor& e, const MapMouse& m) {
    ConstructPort* port = portOf(e);
    if (e.clickStep != 3 || !port)
        return;
    const auto base = port->newPointBase();
    if (!base)
        return;
    const WorldPoint at = e.pixelToWorld(m.pixel);
    const PixelPoint cursor = pixelOf(e, at.x, at.y);
    const PixelPoint p1 = pixelOf(e, base->p1.x, base->p1.y);
    const PixelPoint p2 = pixelOf(e, base->p2.x, base->p2.y);
    const int colour = rubberColour();
    const cs::NewPointKind kind = stateOf(e).newPointKind;
    switch (kind) {
    case cs::NewPointKind::CircleIntersection:
        e.feedback.segment(p1, cursor, 1, colour);
        e.feedback.segment(p2, cursor, 1, colour);
        break;
    case cs::NewPointKind::Orthogonal: {
        double fx = 0, fy = 0;
        if (base::perpendicularFoot(base->p1.x, base->p1.y, base->p2.x, base->p2.y, at.x, at.y, fx,
                                    fy)) {
            const PixelPoint foot = pixelOf(e, fx, fy);
            e.feedback.segment(foot, cursor, 1, colour);
            e.feedback.segment(foot, p1, 1, colour);
        }
        break;
    }
    case cs::NewPointKind::Polar:
        e.feedback.segment(p1, cursor, 1, colour);
        break;
    }
    if (const auto values = cs::newPointValuesFrom(kind, *base, {at.x, at.y}))
        port->newPointValuesFollow(cs::newPointValueTexts(kind, *values));
}

} // namespace zov::kuz::window::construction

// The drawing mode while the mouse moves: the band from the last vertex, the circle or
// arc the next vertex would give, the two segments of a vertex going into a line, and
// the right-angle guide with its length in the prompt.

#include "kuz/commands/drawing/drawing_commands.h"
#include "kuz/commands/drawing/drawing_internal.h"

#include "base/core/number_format.h"
#include "kuz/model/model.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"

#include <cstdlib>
#include <string>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

PixelPoint pixelOf(const KuzEditor& e, const PickedPoint& p) {
    return e.model.view.worldToScreen(p.x, p.y);
}

// Where a click would put the vertex: on the net, or caught onto the last vertex's row or
// column with Ctrl held within 40 pixels of it.
PixelPoint vertexPixel(KuzEditor& e, const MapMouse& mouse) {
    if (e.model.view.gridSnap == "J")
        return e.netLocked(mouse.pixel);
    PixelPoint p = mouse.pixel;
    if (e.newType != 1 && e.model.drawCount > 0 && mouse.ctrl) {
        const PixelPoint o = session(e).origin;
        if (std::abs(p.x - o.x) < 40)
            p.x = o.x;
        if (std::abs(p.y - o.y) < 40)
            p.y = o.y;
    }
    return p;
}

} // namespace

void drawMove(KuzEditor& e, const MapMouse& mouse) {
    const PixelPoint p = vertexPixel(e, mouse);
    const int n = e.model.drawCount;
    const int width = bandWidth();
    MapFeedback& f = e.feedback;
    if (const auto g = rightAngleGuide(e, p)) {
        const PixelPoint a = e.model.view.worldToScreen(g->from.x, g->from.y);
        const PixelPoint b = e.model.view.worldToScreen(g->to.x, g->to.y);
        f.segment(a, b, width, feedbackRed);
        e.wr_prompt(std::string(" Længde  = "_cp) + base::formatReal(g->length, 11, 3));
        return;
    }
    const bool curve = e.newType == 4 || e.newType == 7;
    if (curve) {
        if (n < 2)
            return;
        const PixelPoint a = pixelOf(e, e.pickPoint1), b = pixelOf(e, e.pickPoint2);
        if (e.newType == 4)
            f.circleThrough(a, b, p, width, feedbackRed);
        else
            f.arcThrough(a, b, p, width, feedbackRed);
        return;
    }
    if (e.newType == 11) {
        // A vertex going into a line: the two segments it will make.
        if (n == 0)
            for (const PickedPoint& q : {e.pickPoint1, e.pickPoint2})
                f.segment(pixelOf(e, q), p, width, feedbackRed);
        return;
    }
    if (e.newType != 1 && e.rubberBand)
        bandFromLastVertex(e, p, feedbackRed);
}

} // namespace zov::kuz::window

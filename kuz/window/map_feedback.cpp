#include "kuz/window/map_feedback.h"

#include "base/core/colour_tables.h"
#include "base/core/editor_parameters.h"
#include "kuz/window/editor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zov::kuz::window {

namespace {

struct Circle {
    double cx, cy, r;
};

// The circle through three pixels; none when they lie on one line or it is too small to
// read (5 pixels or less).
std::optional<Circle> circleOf(PixelPoint p1, PixelPoint p2, PixelPoint p3) {
    const double ax = p1.x, ay = p1.y, bx = p2.x, by = p2.y, cx = p3.x, cy = p3.y;
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    if (std::abs(d) < 1e-9)
        return std::nullopt;
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
    const double uy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
    const double r = std::hypot(ax - ux, ay - uy);
    if (r <= 5)
        return std::nullopt;
    return Circle{ux, uy, r};
}

// The direction of a pixel seen from the centre, in degrees counter-clockwise on the
// screen (pixel rows grow downwards), 0 to 360.
double screenDegrees(const Circle& c, PixelPoint p) {
    const double a = std::atan2(c.cy - p.y, p.x - c.cx) * 180 / std::numbers::pi;
    return a < 0 ? a + 360 : a;
}

double turn(double degrees) {
    const double t = std::fmod(degrees, 360.0);
    return t < 0 ? t + 360 : t;
}

} // namespace

void MapFeedback::segment(PixelPoint a, PixelPoint b, int width, int colour) {
    FeedbackShape s;
    s.a = a, s.b = b, s.width = width, s.colour = colour;
    shapes.push_back(s);
}

void MapFeedback::rectangle(PixelPoint a, PixelPoint b, int width, int colour) {
    FeedbackShape s;
    s.kind = FeedbackShape::Kind::Rectangle;
    s.a = a, s.b = b, s.width = width, s.colour = colour;
    shapes.push_back(s);
}

void MapFeedback::square(PixelPoint c, int width, int colour) {
    rectangle({c.x - 3, c.y - 3}, {c.x + 3, c.y + 3}, width, colour);
}

void MapFeedback::circle(double cx, double cy, double radius, int width, int colour) {
    FeedbackShape s;
    s.kind = FeedbackShape::Kind::Circle;
    s.cx = cx, s.cy = cy, s.radius = radius, s.width = width, s.colour = colour;
    shapes.push_back(s);
}

bool MapFeedback::circleThrough(PixelPoint p1, PixelPoint p2, PixelPoint p3, int width,
                                int colour) {
    const auto c = circleOf(p1, p2, p3);
    if (!c)
        return false;
    circle(c->cx, c->cy, c->r, width, colour);
    return true;
}

bool MapFeedback::arcThrough(PixelPoint from, PixelPoint via, PixelPoint to, int width,
                             int colour) {
    const auto c = circleOf(from, via, to);
    if (!c)
        return false;
    const double start = screenDegrees(*c, from);
    const double toEnd = turn(screenDegrees(*c, to) - start);
    const double toVia = turn(screenDegrees(*c, via) - start);
    FeedbackShape s;
    s.kind = FeedbackShape::Kind::Arc;
    s.cx = c->cx, s.cy = c->cy, s.radius = c->r;
    s.startDegrees = start;
    // Counter-clockwise when the middle pixel lies on that way round, else clockwise.
    s.spanDegrees = toVia < toEnd ? toEnd : toEnd - 360;
    s.width = width, s.colour = colour;
    shapes.push_back(s);
    return true;
}

void bandFromLastVertex(KuzEditor& e, PixelPoint cursor, int colour) {
    const punkttype* last = e.model.drawTail;
    if (e.model.drawCount < 1 || !last)
        return;
    e.feedback.segment(e.model.view.worldToScreen(last->xp, last->yp), cursor, bandWidth(), colour);
}

int rubberColour() {
    const int index = base::editorSettings().highlightColorIndex;
    return base::indexToDrawColor(base::mapColorIndex(index));
}

int crossHairColour() {
    const int index = base::editorSettings().crossHairColorIndex;
    return base::indexToDrawColor(base::mapColorIndex(index));
}

int bandWidth(int codeWidth) {
    return std::max(1, codeWidth) * std::max(1, base::editorSettings().lineWidthFactor);
}

} // namespace zov::kuz::window

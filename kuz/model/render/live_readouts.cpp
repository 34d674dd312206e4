#include "kuz/model/render/live_readouts.h"

#include "base/core/number_format.h"
#include "base/core/plane_geometry.h"
#include "platform/cp1252.h"

#include <QPainter>
#include <QPen>

#include <cmath>
#include <numbers>

namespace zov::kuz::render {

using namespace zov::platform::literals;

namespace {

constexpr double twoPi = 2 * std::numbers::pi;

double normalised(double a) {
    a = std::fmod(a, twoPi);
    return a < 0 ? a + twoPi : a;
}

// Direction on the map (east = -xp, north = yp), counter-clockwise from east.
double mapDirection(WorldPoint from, WorldPoint to) {
    return std::atan2(to.y - from.y, -(to.x - from.x));
}

} // namespace

std::optional<PolarReadout> visafstvin(const ViewState& view, QPoint cursor, WorldPoint start,
                                       WorldPoint end, std::string_view angleUnit,
                                       int distanceDecimals, int angleDecimals) {
    if (std::abs(end.x - start.x) < 1e-9 && std::abs(end.y - start.y) < 1e-9)
        return std::nullopt;
    const WorldPoint c = view.screenToWorld(cursor.x(), cursor.y());
    PolarReadout r;
    r.distance = std::hypot(c.x - start.x, c.y - start.y);
    // Measured the other way round from the counter-clockwise difference: clockwise on
    // the map, as a surveyor turns from the segment to the new point.
    const double ccw = normalised(mapDirection(start, c) - mapDirection(start, end));
    r.angle = base::radiansToAngle(normalised(twoPi - ccw), angleUnit);
    r.distanceText = base::formatReal(r.distance, 0, distanceDecimals);
    r.angleText = base::formatReal(r.angle, 0, angleDecimals);
    return r;
}

void cline(QImage& image, QPoint a, QPoint b, QColor pen, int width) {
    if (image.isNull())
        return;
    QPainter painter(&image);
    QPen p(pen);
    p.setWidth(std::max(width, 1));
    painter.setPen(p);
    painter.drawLine(a, b);
}

std::optional<std::string> visret(const ViewState& view, QImage& image, QPoint cursor,
                                  WorldPoint start, WorldPoint end, QColor pen, int width) {
    const WorldPoint c = view.screenToWorld(cursor.x(), cursor.y());
    double fx = 0, fy = 0;
    if (!base::perpendicularFoot(start.x, start.y, end.x, end.y, c.x, c.y, fx, fy))
        return std::nullopt;
    const double d = std::hypot(c.x - fx, c.y - fy);
    const double line = std::atan2(end.y - start.y, end.x - start.x);
    const double side = std::sin(std::atan2(c.y - start.y, c.x - start.x) - line) >= 0 ? 1 : -1;
    const double turn = line + side * std::numbers::pi / 2;
    const WorldPoint to{end.x + d * std::cos(turn), end.y + d * std::sin(turn)};
    const PixelPoint a = view.worldToScreen(end.x, end.y), b = view.worldToScreen(to.x, to.y);
    cline(image, QPoint(a.x, a.y), QPoint(b.x, b.y), pen, width);
    return std::string(" Længde  = "_cp) + base::formatReal(d, 11, 3);
}

} // namespace zov::kuz::render

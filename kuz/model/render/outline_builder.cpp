#include "kuz/model/render/outline_builder.h"

#include "base/core/plane_geometry.h"
#include "base/core/program_services.h"
#include "kuz/model/model.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace zov::kuz::render {

namespace {

constexpr double pi = std::numbers::pi;

QPoint wholePixelOf(const ViewState& view, double x, double y) {
    const PixelPoint p = view.worldToScreen(x, y);
    return QPoint(p.x, p.y);
}

// Arc and circle points: kept only when more than 4 pixels from the last one in x or y.
void addFar(PixelOutline& outline, QPoint p) {
    if (!outline.points.empty()) {
        const QPoint& last = outline.points.back();
        if (std::abs(p.x() - last.x()) <= 4 && std::abs(p.y() - last.y()) <= 4)
            return;
    }
    if (outline.points.size() < PixelOutline::maxPixels)
        outline.add(p);
}

double ccwFrom(double from, double to) {
    double d = std::fmod(to - from, 2 * pi);
    return d < 0 ? d + 2 * pi : d;
}

// The arc from p through c to n. Returns false when the arc adds nothing.
void addArc(const ViewState& view, const CurveVertex& p, const CurveVertex& c, const CurveVertex& n,
            PixelOutline& outline) {
    double cx = 0, cy = 0, radius = 0;
    int collinear = 0;
    // Relative to the first vertex: squares of national coordinates lose digits.
    base::circleThroughPoints({0, c.x - p.x, n.x - p.x}, {0, c.y - p.y, n.y - p.y}, cx, cy, radius,
                              collinear);
    if (collinear != 0) {
        // Three vertices on a line: the arc is its chords.
        outline.addScreenPixel(wholePixelOf(view, p.x, p.y));
        outline.addScreenPixel(wholePixelOf(view, c.x, c.y));
        outline.addScreenPixel(wholePixelOf(view, n.x, n.y));
        return;
    }
    cx += p.x;
    cy += p.y;
    const QPoint centre = wholePixelOf(view, cx, cy);
    const auto r =
        static_cast<std::uint16_t>(std::abs(wholePixelOf(view, cx + radius, cy).x() - centre.x()));
    if (r <= 5)
        return;
    if (n.gkod == 8) {
        outline.points.clear();
        outline.partCounts.clear();
        outline.left = outline.top = 0;
        outline.right = outline.bottom = -1;
        for (int deg = 0; deg <= 360; deg += 2) {
            const double t = deg * pi / 180;
            addFar(outline,
                   QPoint(centre.x() + static_cast<int>(std::lround(r * base::fastCosine(t))),
                          centre.y() - static_cast<int>(std::lround(r * base::fastSine(t)))));
        }
        return;
    }
    const double t1 = std::atan2(p.y - cy, p.x - cx), t2 = std::atan2(c.y - cy, c.x - cx),
                 t3 = std::atan2(n.y - cy, n.x - cx);
    double sweep = ccwFrom(t1, t3);
    if (ccwFrom(t1, t2) > sweep)
        sweep -= 2 * pi; // clockwise, through the middle vertex
    outline.addScreenPixel(wholePixelOf(view, p.x, p.y));
    const double chordAngle = std::abs(std::remainder(
        std::atan2(c.y - p.y, c.x - p.x) - std::atan2(n.y - p.y, n.x - p.x), 2 * pi));
    if (chordAngle <= 0.0873) {
        outline.addScreenPixel(wholePixelOf(view, c.x, c.y));
        outline.addScreenPixel(wholePixelOf(view, n.x, n.y));
        return;
    }
    const long steps = std::lround(std::abs(sweep) * 180 / pi * 2);
    const double step = (sweep < 0 ? -0.5 : 0.5) * pi / 180;
    for (long k = 1; k <= steps; ++k) {
        const double t = t1 + static_cast<double>(k) * step;
        addFar(outline, wholePixelOf(view, cx + radius * base::fastCosine(t),
                                     cy + radius * base::fastSine(t)));
    }
    // The arc ends on its surveyed end vertex, not up to 4 pixels short of it.
    outline.addScreenPixel(wholePixelOf(view, n.x, n.y));
}

} // namespace

void show_spline(const ViewState& view, const std::vector<CurveVertex>& v, bool splinesShown,
                 PixelOutline& outline) {
    const std::size_t m = v.size();
    if (m < 2)
        return;
    const bool closed = v.back().gkod == 8;
    bool smooth = false;
    for (const CurveVertex& c : v)
        smooth = smooth || (splinesShown && c.gkod == 2);
    const SplineTangents t = smooth ? splineTangents(v, closed) : SplineTangents{};
    int pairs = 0;           // consecutive arc-vertex pairs in the current run of 3s
    std::size_t covered = 0; // the last vertex an arc has taken
    for (std::size_t i = 0; i + 1 < m; ++i) {
        const CurveVertex& a = v[i];
        const CurveVertex& b = v[i + 1];
        pairs = i > 0 && a.gkod == 3 && v[i - 1].gkod == 3 ? pairs + 1 : 0;
        if (pairs % 2 == 1) {
            // Every second pair of a run: the arc through the previous, this and the next vertex.
            addArc(view, v[i - 1], a, b, outline);
            covered = i + 1;
            continue;
        }
        if (i + 1 <= covered || (a.gkod == 3 && b.gkod == 3))
            continue; // the successor belongs to an arc
        if (smooth && b.gkod == 2 && i + 2 < m) {
            // The segment that starts at the successor (the end vertex is added by the
            // next step of the walk).
            forEachSplineSample(v, t, i + 1, [&](double x, double y) {
                if (outline.points.size() >= PixelOutline::maxPixels)
                    return false;
                outline.addScreenPixel(wholePixelOf(view, x, y));
                return true;
            });
            continue;
        }
        outline.addScreenPixel(wholePixelOf(view, b.x, b.y));
    }
}

void mark_sel_line(const Model& model, QImage& image, int width, QColor colour, bool splinesShown) {
    if (!model.drawHead || image.isNull())
        return;
    const ViewState& view = model.view;
    QPainter painter(&image);
    QPen pen(colour);
    pen.setWidth(std::max(width, 1));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    PixelOutline outline;
    std::vector<CurveVertex> input;
    int previous = -1;
    int index = 0;
    bool started = false;
    for (const punkttype* p = model.drawHead; p; p = p->next, ++index) {
        const int g = p->gkod;
        if (!started || previous == 6 || previous == 8 || previous == 9) {
            // A new outline (the first vertex, or after a part or an object ended).
            outline.clear();
            input.clear();
            outline.addScreenPixel(wholePixelOf(view, p->xp, p->yp));
            started = true;
        }
        if (g == 1 || g == 2 || g == 3 || g == 6 || g == 8 || g == 9) {
            base::writeDebugLog("gkod " + std::to_string(index) + " " + std::to_string(g));
            input.push_back({g, p->xp, p->yp, p->zp});
        }
        const bool closing = g == 6 || g == 8;
        if (closing || g == 9) {
            show_spline(view, input, splinesShown, outline);
            if (closing && !outline.points.empty())
                outline.addScreenPixel(outline.points.front());
            const QPolygon polygon(QList<QPoint>(outline.points.begin(), outline.points.end()));
            if (closing)
                painter.drawPolygon(polygon);
            else
                painter.drawPolyline(polygon);
        }
        if (g == 8 && previous == 8)
            break;
        previous = g;
    }
}

} // namespace zov::kuz::render

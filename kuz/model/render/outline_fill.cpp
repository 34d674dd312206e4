#include "kuz/model/render/outline_fill.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace zov::kuz::render {

void PixelOutline::add(QPoint p) {
    if (points.empty()) {
        left = right = p.x();
        top = bottom = p.y();
    } else {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    points.push_back(p);
}

void PixelOutline::addScreenPixel(QPoint p) {
    if (points.size() >= 2 && !multiPart && points.back() == p)
        return;
    if (points.size() < maxPixels)
        add(p);
}

namespace {

// The crossings of the row's centre line with the outline's edges (all parts, closed).
void rowCrossings(const PixelOutline& outline, double yc, std::vector<double>& xs) {
    xs.clear();
    std::size_t first = 0;
    const auto ring = [&](std::size_t begin, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const QPoint& a = outline.points[begin + i];
            const QPoint& b = outline.points[begin + (i + 1) % count];
            if ((a.y() <= yc) == (b.y() <= yc))
                continue;
            xs.push_back(a.x() +
                         (yc - a.y()) * (b.x() - a.x()) / static_cast<double>(b.y() - a.y()));
        }
    };
    if (outline.partCounts.empty()) {
        ring(0, outline.points.size());
        return;
    }
    for (const int count : outline.partCounts) {
        if (count <= 0 || first + static_cast<std::size_t>(count) > outline.points.size())
            break;
        ring(first, static_cast<std::size_t>(count));
        first += static_cast<std::size_t>(count);
    }
}

} // namespace

void PaintPolyGon(QImage& bitmap, const PixelOutline& outline, QColor brush, int transparency) {
    if (bitmap.isNull() || outline.points.size() < 3 || outline.points.size() > 2000)
        return;
    if (bitmap.format() != QImage::Format_RGB32 && bitmap.format() != QImage::Format_ARGB32)
        return;
    const int t = std::clamp(transparency, 0, 100);
    const QRgb b = brush.rgb();
    // The box cut to the bitmap; its top row is left out.
    const int left = std::max(outline.left, 0), right = std::min(outline.right, bitmap.width() - 1);
    const int top = std::max(outline.top + 1, 0),
              bottom = std::min(outline.bottom, bitmap.height() - 1);
    std::vector<double> xs;
    for (int y = top; y <= bottom; ++y) {
        // Pixel (x, y) covers [x, x + 1) x [y, y + 1) of the outline's coordinates.
        rowCrossings(outline, y + 0.5, xs);
        std::sort(xs.begin(), xs.end());
        auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            const int from = std::max(left, static_cast<int>(std::ceil(xs[k] - 0.5)));
            const int to = std::min(right, static_cast<int>(std::ceil(xs[k + 1] - 0.5)) - 1);
            for (int x = from; x <= to; ++x) {
                const QRgb old = row[x];
                row[x] = qRgba(((100 - t) * qRed(b) + t * qRed(old)) / 100,
                               ((100 - t) * qGreen(b) + t * qGreen(old)) / 100,
                               ((100 - t) * qBlue(b) + t * qBlue(old)) / 100, qAlpha(old));
            }
        }
    }
}

void drawThinLine(QImage& bitmap, QPoint a, QPoint b, QColor colour) {
    if (bitmap.isNull())
        return;
    const QRgb c = colour.rgb();
    int x = a.x(), y = a.y();
    const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
    const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
    int err = dx + dy;
    while (x != b.x() || y != b.y()) {
        if (x >= 0 && y >= 0 && x < bitmap.width() && y < bitmap.height())
            bitmap.setPixel(x, y, c);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void DrawDottedLine(QImage& bitmap, QPoint first, int penStyle, QPoint second, QColor colour,
                    int penWidth, int lineWidthScale) {
    const double dx = second.x() - first.x(), dy = second.y() - first.y();
    const double exact = std::hypot(dx, dy);
    const double L = std::round(exact);
    if (L < 0.001 || bitmap.isNull())
        return;
    const double ws = static_cast<double>(penWidth) * lineWidthScale;
    double piece = 0, period = 0;
    if (penStyle == 2) {
        piece = ws;
        period = 3 * ws;
    } else if (penStyle == 1) {
        piece = 5 * ws;
        period = 10 * ws;
    } else {
        return;
    }
    if (period < 1)
        return;
    const double ux = dx / exact, uy = dy / exact;
    QPainter painter;
    const bool wide = penWidth * lineWidthScale > 1;
    if (wide) {
        painter.begin(&bitmap);
        QPen pen(colour);
        pen.setWidth(penWidth * lineWidthScale);
        pen.setStyle(Qt::SolidLine);
        painter.setPen(pen);
    }
    for (long k = 0; static_cast<double>(k) * period < L; ++k) {
        const QPoint start(first.x() + static_cast<int>(std::lround(k * period * ux)),
                           first.y() + static_cast<int>(std::lround(k * period * uy)));
        QPoint end(first.x() + static_cast<int>(std::lround((k * period + piece) * ux)),
                   first.y() + static_cast<int>(std::lround((k * period + piece) * uy)));
        if (L - static_cast<double>(k) * period < piece)
            end = second;
        if (wide)
            painter.drawLine(start, end);
        else
            drawThinLine(bitmap, start, end, colour);
    }
}

} // namespace zov::kuz::render

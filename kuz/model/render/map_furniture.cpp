#include "kuz/model/render/map_furniture.h"

#include "kuz/model/map_furniture.h"
#include "kuz/model/model.h"
#include "kuz/model/render/primitives.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zov::kuz::render {

namespace {

DrawContext contextOf(QImage& image) {
    DrawContext ctx;
    ctx.canvas = &image;
    ctx.width = image.width();
    ctx.height = image.height();
    return ctx;
}

QPointF pixelOf(const ViewState& view, double x, double y) {
    const PixelPoint p = view.worldToScreen(x, y);
    return QPointF(p.x, p.y);
}

void worldLine(const ViewState& view, const DrawContext& ctx, double x1, double y1, double x2,
               double y2, QColor colour) {
    thin_line(ctx, pixelOf(view, x1, y1), pixelOf(view, x2, y2), colour);
}

// Output centimetres as map units.
double cmX(const ViewState& view, double cm) {
    return view.cmToPixelsX(cm) / view.viewScaleY;
}
double cmY(const ViewState& view, double cm) {
    return view.cmToPixelsY(cm) / view.viewScaleY;
}

// The number of a net value: round(v), the first axis negated for "NE" and "EN".
std::string netValue(double v) {
    return " " + std::to_string(static_cast<long long>(std::llround(v)));
}

} // namespace

void drawCoordinateNet(const ViewState& view, QImage& image, const NetStyle& s) {
    if (image.isNull() || !(s.spacing > 0) || !netDrawable(view, s.spacing))
        return;
    const DrawContext ctx = contextOf(image);
    const WorldPoint a = view.screenToWorld(0, 0),
                     b = view.screenToWorld(image.width(), image.height());
    const double r = std::hypot(b.x - a.x, b.y - a.y);
    const double cx = view.viewCentreX, cy = view.viewCentreY, g = s.spacing;
    const double x0 = std::trunc((cx - r) / g) * g - g, y0 = std::trunc((cy - r) / g) * g - g;
    // The spacing is at least 10 pixels, so the count stays near the canvas size; the
    // cap guards against a degenerate transform.
    const long n = static_cast<long>(std::floor((cx + r - x0) / g)) + 1;
    const long m = static_cast<long>(std::floor((cy + r - y0) / g)) + 1;
    if (n > 20000 || m > 20000 || n < 0 || m < 0)
        return;
    const auto xAt = [&](long i) { return x0 + static_cast<double>(i) * g; };
    const auto yAt = [&](long j) { return y0 + static_cast<double>(j) * g; };
    const bool negateFirst = s.axisOrder == "NE" || s.axisOrder == "EN";
    if (s.asLines) {
        for (long i = 0; i < n; ++i) {
            const QPointF p = pixelOf(view, xAt(i), y0), q = pixelOf(view, xAt(i), cy + r);
            thin_line(ctx, p, q, s.colour);
            if (std::abs(xAt(i)) < 0.001)
                for (const double d : {-1.0, 1.0})
                    thin_line(ctx, p + QPointF(d, 0), q + QPointF(d, 0), s.colour);
        }
        for (long j = 0; j < m; ++j) {
            const QPointF p = pixelOf(view, x0, yAt(j)), q = pixelOf(view, cx + r, yAt(j));
            thin_line(ctx, p, q, s.colour);
            if (std::abs(yAt(j)) < 0.001)
                for (const double d : {-1.0, 1.0})
                    thin_line(ctx, p + QPointF(0, d), q + QPointF(0, d), s.colour);
        }
        const long size = std::lround(std::round(g * 10) * 0.01 * s.pixelsPerMetre);
        if (s.numbers && size > 6 && size < image.height() / 2) {
            QPainter painter(&image);
            QFont font(QString::fromStdString(s.font));
            font.setPixelSize(static_cast<int>(size));
            painter.setFont(font);
            painter.setPen(s.labelColour);
            painter.setBackgroundMode(Qt::TransparentMode);
            const double descent = QFontMetricsF(font).descent();
            for (long i = 0; i < n; ++i) {
                const QPointF foot = pixelOf(view, xAt(i), cy);
                if (foot.x() < 0 || foot.x() >= image.width())
                    continue;
                const double value = negateFirst ? -xAt(i) : xAt(i);
                painter.drawText(QPointF(foot.x(), image.height() - 2 - descent),
                                 QString::fromStdString(netValue(value)));
            }
            for (long j = 0; j < m; ++j) {
                const QPointF at = pixelOf(view, cx, yAt(j));
                if (at.y() < 0 || at.y() >= image.height())
                    continue;
                painter.drawText(QPointF(2, at.y() - descent),
                                 QString::fromStdString(netValue(yAt(j))));
            }
        }
    } else {
        const double armX = cmX(view, 0.1), armY = cmY(view, 0.1);
        for (long i = 0; i < n; ++i)
            for (long j = 0; j < m; ++j) {
                const QPointF p = pixelOf(view, xAt(i), yAt(j));
                if (p.x() < 0 || p.y() < 0 || p.x() >= image.width() || p.y() >= image.height())
                    continue;
                worldLine(view, ctx, xAt(i) - armX, yAt(j), xAt(i) + armX, yAt(j), s.colour);
                worldLine(view, ctx, xAt(i), yAt(j) - armY, xAt(i), yAt(j) + armY, s.colour);
            }
    }
    // Fine dots at every tenth of the spacing once ten spacings exceed the diagonal.
    if (10 * g > r) {
        const QRgb dot = s.colour.rgb();
        const auto put = [&](int x, int y) {
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
                image.setPixel(x, y, dot);
        };
        const double step = g / 10;
        const long dn = 10 * n, dm = 10 * m;
        for (long i = 0; i < dn; ++i)
            for (long j = 0; j < dm; ++j) {
                const PixelPoint p = view.worldToScreen(x0 + static_cast<double>(i) * step,
                                                        y0 + static_cast<double>(j) * step);
                if (p.x < 0 || p.y < 0 || p.x >= image.width() || p.y >= image.height())
                    continue;
                put(p.x, p.y);
                if (s.highDpi) {
                    put(p.x - 1, p.y);
                    put(p.x + 1, p.y);
                    put(p.x, p.y - 1);
                    put(p.x, p.y + 1);
                }
            }
    }
}

void tegnpil(const ViewState& view, QImage& image, const PlotFrame& frame, QColor pen) {
    if (!frame.northArrowShown || image.isNull())
        return;
    const DrawContext ctx = contextOf(image);
    const double ax = frame.northArrow.x, ay = frame.northArrow.y;
    const double tipY = ay + cmY(view, 1.5), headY = ay + cmY(view, 1.0), side = cmX(view, 0.2);
    worldLine(view, ctx, ax, ay, ax, tipY, pen);
    worldLine(view, ctx, ax, tipY, ax - side, headY, pen);
    worldLine(view, ctx, ax, tipY, ax + side, headY, pen);
}

void tegnSignatur(const ViewState& view, QImage& image, const PlotFrame& frame, QColor pen) {
    if (!frame.legendShown || image.isNull())
        return;
    const DrawContext ctx = contextOf(image);
    worldLine(view, ctx, frame.legend.x, frame.legend.y, frame.legend.x,
              frame.legend.y + cmY(view, 2.5), pen);
}

bool tegnMaalestok(const ViewState& view, QImage& image, const PlotFrame& frame, QColor pen,
                   QColor labelColour, const std::string& font, double pixelsPerMetre) {
    if (!frame.scaleBarShown || image.isNull() || !(frame.layoutScale > 0) ||
        !(frame.paperWidth > 0))
        return false;
    const double u = scaleBarUnit(frame.layoutScale);
    const double h = 2 * frame.halfWidth / frame.paperWidth;
    if (!(u > 0) || !(h > 0))
        return false;
    DrawContext ctx = contextOf(image);
    ctx.pixelsPerMetre = pixelsPerMetre;
    ctx.colourOfIndex = [labelColour](int) { return labelColour; };
    const double ax = frame.scaleBar.x, ay = frame.scaleBar.y, top = ay + 5 * h;
    for (int k = 0; k < 4; ++k) {
        const double left = ax - (k + 1) * u, right = ax - k * u;
        worldLine(view, ctx, left, ay, right, ay, pen);
        worldLine(view, ctx, right, ay, right, top, pen);
        worldLine(view, ctx, right, top, left, top, pen);
        worldLine(view, ctx, left, top, left, ay, pen);
    }
    for (int i = 1; i <= 4; ++i)
        worldLine(view, ctx, ax - 0.2 * u * i, ay, ax - 0.2 * u * i, top, pen);
    const std::vector<std::string> labels = scaleBarLabels(frame.layoutScale);
    TextStyle style;
    style.justification = 7;
    style.rotation = 180;
    style.size = static_cast<int>(std::lround(6 * h)) * 100;
    style.colourIndex = 8;
    style.fontName = font;
    for (int j = 0; j <= 4; ++j) {
        point4Type corners;
        plottxt(ctx, style, labels[static_cast<std::size_t>(j)],
                pixelOf(view, ax - j * u, ay + 8 * h), corners);
    }
    return true;
}

void drawTriangle(const ViewState& view, QImage& image, WorldPoint a, WorldPoint b, WorldPoint c,
                  QColor colour) {
    if (image.isNull())
        return;
    const DrawContext ctx = contextOf(image);
    worldLine(view, ctx, a.x, a.y, b.x, b.y, colour);
    worldLine(view, ctx, b.x, b.y, c.x, c.y, colour);
    worldLine(view, ctx, c.x, c.y, a.x, a.y, colour);
}

bool RectBox1Paint(Model& model, int picture, QRect rectangle, bool editing) {
    if (!editing || picture < 1 || picture > pictureSlots)
        return false;
    Picture_type& pict = model.pictures[static_cast<std::size_t>(picture)];
    if (!pict.Used)
        return false;
    const ViewState& view = model.view;
    const PixelPoint p1 = view.worldToScreen(pict.Rect.xmin, pict.Rect.ymin);
    const PixelPoint p2 = view.worldToScreen(pict.Rect.xmax, pict.Rect.ymax);
    const int left = std::min(p1.x, p2.x), right = std::max(p1.x, p2.x);
    const int top = std::min(p1.y, p2.y), bottom = std::max(p1.y, p2.y);
    // The rectangle's right and bottom sides: the first pixel past it, as the
    // control's width and height give them.
    const int rl = rectangle.left(), rt = rectangle.top();
    const int rr = rectangle.left() + rectangle.width(), rb = rectangle.top() + rectangle.height();
    if (std::abs(rl - left) < 3 && std::abs(rt - top) < 3 && std::abs(rr - right) < 3 &&
        std::abs(rb - bottom) < 3)
        return false;
    const WorldPoint a = view.screenToWorld(rl, rt), b = view.screenToWorld(rr, rb);
    pict.Rect.xmin = std::min(a.x, b.x);
    pict.Rect.xmax = std::max(a.x, b.x);
    pict.Rect.ymin = std::min(a.y, b.y);
    pict.Rect.ymax = std::max(a.y, b.y);
    return true;
}

} // namespace zov::kuz::render

#include "kuz/model/render/ez_line.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace zov::kuz::render {

void EZLine::SetProp(QColor color, double lineWidth, double transparency, double startDistance,
                     bool antiAlias, bool cutOff, PenStyle penStyle, PenMode penMode) {
    LineColor = color.toRgb();
    LineWidth = lineWidth;
    PenTransparency = transparency;
    StartDistance = startDistance;
    AntiAlias = antiAlias;
    UseCutoff = cutOff;
    Style = penStyle;
    Mode = penMode;
}

int EZLine::coverage(double w, double d) {
    const double c = (w + 2) - 2 * d;
    if (c >= 3)
        return 255;
    if (c < 0)
        return 0;
    const double s = std::sin(c * 0.5);
    return static_cast<int>(s * s * 255);
}

double EZLine::pattern(PenStyle style, double x) {
    double f = 0;
    switch (style) {
    case PenStyle::Solid:
    case PenStyle::InsideFrame:
        f = 1;
        break;
    case PenStyle::Dash:
        f = std::abs(std::sin(x / 4) * 3) - 0.5;
        break;
    case PenStyle::Dot:
        f = std::sin(x) * 2;
        break;
    case PenStyle::DashDot:
        f = std::sin(x / 3) * 3;
        if (f <= 0)
            f = std::sin(x);
        break;
    case PenStyle::DashDotDot:
        f = std::sin(x / 4) * 3;
        if (f <= 0)
            f = std::sin(x - 2);
        break;
    case PenStyle::Clear:
        f = 0;
        break;
    }
    return std::clamp(f, 0.0, 1.0);
}

int EZLine::blend(PenMode mode, int a, int p, int q) {
    int r = p;
    switch (mode) {
    case PenMode::Nop:
        return q;
    case PenMode::Not:
        return ((255 - a) * q + a * (255 - q)) / 256;
    case PenMode::Black:
        return q * (255 - a) / 256;
    case PenMode::White:
        r = 255;
        break;
    case PenMode::Copy:
        r = p;
        break;
    case PenMode::NotCopy:
        r = 255 - p;
        break;
    case PenMode::Merge:
        r = p | q;
        break;
    case PenMode::NotMerge:
        r = 255 - (p | q);
        break;
    case PenMode::Mask:
        r = p & q;
        break;
    case PenMode::NotMask:
        r = 255 - (p & q);
        break;
    case PenMode::Xor:
        r = p ^ q;
        break;
    case PenMode::NotXor:
        r = 255 - (p ^ q);
        break;
    case PenMode::MergePenNot:
        r = p | (255 - q);
        break;
    case PenMode::MaskPenNot:
        r = p & (255 - q);
        break;
    case PenMode::MergeNotPen:
        r = q | (255 - p);
        break;
    case PenMode::MaskNotPen:
        r = 255 - (p | (255 - q));
        break;
    }
    return (a * r + (255 - a) * q) / 256;
}

namespace {
// Where the blue, green and red bytes of a pixel lie, by the bitmap's format.
struct Layout {
    int bytes = 0, blue = 0, green = 0, red = 0;
};
Layout layoutOf(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
            return {4, 0, 1, 2};
        else
            return {4, 3, 2, 1};
    case QImage::Format_BGR888:
        return {3, 0, 1, 2};
    case QImage::Format_RGB888:
        return {3, 2, 1, 0};
    default:
        return {};
    }
}
} // namespace

double EZLine::segment(QPointF p1, QPointF p2, double s0, QImage& bitmap) const {
    const double length = std::hypot(p2.x() - p1.x(), p2.y() - p1.y());
    const double travelled = s0 + length;
    if (!AntiAlias || bitmap.isNull())
        return travelled;
    const Layout layout = layoutOf(bitmap);
    if (layout.bytes == 0)
        return travelled;
    double w = LineWidth;
    if (w < 0.01)
        return travelled;
    if (w < 1)
        w = 2 * w - 1;
    const int width = bitmap.width(), height = bitmap.height();
    // Both ends beyond one edge: nothing of it can show.
    const double reach = std::lround(w / 2 + 2);
    if ((p1.x() < -reach && p2.x() < -reach) || (p1.y() < -reach && p2.y() < -reach) ||
        (p1.x() > width - 1 + reach && p2.x() > width - 1 + reach) ||
        (p1.y() > height - 1 + reach && p2.y() > height - 1 + reach))
        return travelled;
    // The first end is the upper one; on one row, the right one.
    bool swapped = false;
    if (p2.y() < p1.y() || (p2.y() == p1.y() && p2.x() >= p1.x())) {
        std::swap(p1, p2);
        swapped = true;
    }
    const double x1 = p1.x(), y1 = p1.y();
    const double dx = p2.x() - x1, dy = p2.y() - y1;
    const double squared = dx * dx + dy * dy;
    const int D = static_cast<int>((w + 2) / 2 + 1);
    if (width - D - 1 < D || height - D - 1 < D)
        return travelled; // a bitmap too small for the margin
    const auto clampCol = [&](double x) {
        return static_cast<int>(
            std::clamp(x, static_cast<double>(D), static_cast<double>(width - D - 1)));
    };
    const auto clampRow = [&](double y) {
        return static_cast<int>(
            std::clamp(y, static_cast<double>(D), static_cast<double>(height - D - 1)));
    };
    const int c1 = clampCol(x1), r1 = clampRow(y1), c2 = clampCol(p2.x()), r2 = clampRow(p2.y());
    const double half = (w + 2) / 2;
    const bool leftward = dx < 0 || dy == 0;
    const QRgb pen = LineColor.rgb();
    const int pb = qBlue(pen), pg = qGreen(pen), pr = qRed(pen);

    const auto paint = [&](uchar* row, int x, double along, double d) {
        const int cover = coverage(w, d);
        if (cover == 0)
            return;
        const double f = pattern(Style, along + s0);
        const int a = static_cast<int>(f * cover * PenTransparency);
        if (a <= 0)
            return;
        uchar* px = row + static_cast<std::ptrdiff_t>(x) * layout.bytes;
        px[layout.blue] = static_cast<uchar>(blend(Mode, a, pb, px[layout.blue]));
        px[layout.green] = static_cast<uchar>(blend(Mode, a, pg, px[layout.green]));
        px[layout.red] = static_cast<uchar>(blend(Mode, a, pr, px[layout.red]));
    };
    // Signed distance across (negative on the side of smaller columns), the distance
    // from the segment (round ends) and the distance along it.
    const auto measure = [&](int x, int y, double& K, double& d, double& along) {
        const double rx = x - x1, ry = y - y1;
        if (squared <= 0) {
            K = 0;
            d = std::hypot(rx, ry);
            along = 0;
            return;
        }
        const double t = (rx * dx + ry * dy) / squared;
        K = (rx * dy - ry * dx) / length;
        along = (swapped ? 1 - t : t) * length;
        if (t >= 0 && t <= 1)
            d = std::abs(K);
        else if (t < 0)
            d = std::hypot(rx, ry);
        else
            d = std::hypot(x - p2.x(), y - p2.y());
    };

    int start = leftward ? c1 + D : c1 - D;
    for (int y = r1 - D; y <= r2 + D; ++y) {
        uchar* row = bitmap.scanLine(y);
        int nextStart = start;
        if (leftward) {
            for (int x = start; x >= c2 - D; --x) {
                double K, d, along;
                measure(x, y, K, d, along);
                if (K < -half)
                    break;
                if (K > half - 1)
                    nextStart = x;
                paint(row, x, along, d);
            }
        } else {
            for (int x = start; x <= c2 + D; ++x) {
                double K, d, along;
                measure(x, y, K, d, along);
                if (K > half)
                    break;
                if (K < -half + 1)
                    nextStart = x;
                paint(row, x, along, d);
            }
        }
        start = nextStart;
    }
    return travelled;
}

void EZLine::plainPolyline(const std::vector<QPointF>& points, QImage& bitmap) const {
    if (points.size() < 2 || bitmap.isNull())
        return;
    QPainter painter(&bitmap);
    QPen pen(LineColor);
    pen.setWidth(static_cast<int>(std::lround(LineWidth)));
    switch (Style) {
    case PenStyle::Dash:
        pen.setStyle(Qt::DashLine);
        break;
    case PenStyle::Dot:
        pen.setStyle(Qt::DotLine);
        break;
    case PenStyle::DashDot:
        pen.setStyle(Qt::DashDotLine);
        break;
    case PenStyle::DashDotDot:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    case PenStyle::Clear:
        pen.setStyle(Qt::NoPen);
        break;
    default:
        break;
    }
    if (Mode == PenMode::Xor)
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    else if (Mode == PenMode::Not)
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(pen);
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

double EZLine::PolyLine(const std::vector<QPointF>& points, QImage& bitmap) {
    if (bitmap.isNull())
        return StartDistance;
    if (!AntiAlias) {
        plainPolyline(points, bitmap);
        return StartDistance;
    }
    for (std::size_t k = 1; k < points.size(); ++k)
        StartDistance = segment(points[k - 1], points[k], StartDistance, bitmap);
    return StartDistance;
}

double EZLine::PolyPolyLine(const std::vector<QPointF>& points, const std::vector<int>& counts,
                            QImage& bitmap) {
    if (bitmap.isNull() || !AntiAlias)
        return StartDistance;
    std::size_t first = 0;
    for (const int count : counts) {
        if (count <= 0 || first + static_cast<std::size_t>(count) > points.size())
            break;
        const std::size_t last = first + static_cast<std::size_t>(count) - 1;
        for (std::size_t k = first + 1; k <= last; ++k)
            StartDistance = segment(points[k - 1], points[k], StartDistance, bitmap);
        if (count > 1)
            StartDistance = segment(points[last], points[first], StartDistance, bitmap);
        first = last + 1;
    }
    return StartDistance;
}

} // namespace zov::kuz::render

#include "kuz/model/render/picture_effects.h"

#include "kuz/model/model.h"
#include "kuz/model/render/picture_slots.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zov::kuz::render {

namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// A linear ramp in 16.16 fixed point from value a at index i to value b at index j.
void ramp(ColourTable& t, int a, int i, int b, int j) {
    if (j <= i) {
        if (i >= 0 && i <= 255)
            t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::clamp(a, 0, 255));
        return;
    }
    const std::int64_t step =
        (static_cast<std::int64_t>(b - a + 1) * 65536) / (j - i); // div truncates
    for (int k = 0; k <= j - i; ++k) {
        const std::int64_t v = a + floorDiv(k * step, 65536);
        t[static_cast<std::size_t>(i + k)] =
            static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255));
    }
}

} // namespace

ColourTable brightnessTable(int level) {
    level = std::clamp(level, -255, 255);
    ColourTable t{};
    if (level < 0)
        ramp(t, 0, 0, 255 + level, 255);
    else
        ramp(t, level, 0, 255, 255);
    return t;
}

ColourTable contrastTable(int level) {
    // Beyond 127 the steep ramp would have no room left between its two flat ends.
    level = std::clamp(level, -255, 127);
    ColourTable t{};
    if (level < 0) {
        ramp(t, -level, 0, 255 + level, 255);
    } else {
        for (int k = 0; k < level; ++k)
            t[static_cast<std::size_t>(k)] = 0;
        ramp(t, 0, level, 255, 255 - level);
        for (int k = 256 - level; k <= 255; ++k)
            t[static_cast<std::size_t>(k)] = 255;
    }
    return t;
}

void applyTable(QImage& target, const QImage& source, const ColourTable& table) {
    QImage src = source.format() == QImage::Format_ARGB32 || source.format() == QImage::Format_RGB32
                     ? source
                     : source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                       : QImage::Format_RGB32);
    target = QImage(src.size(), src.format());
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb c = in[x];
            out[x] = qRgba(table[static_cast<std::size_t>(qRed(c))],
                           table[static_cast<std::size_t>(qGreen(c))],
                           table[static_cast<std::size_t>(qBlue(c))], qAlpha(c));
        }
    }
}

void applyBrightness(QImage& target, const QImage& source, int level) {
    applyTable(target, source, brightnessTable(level));
}

void applyContrast(QImage& target, const QImage& source, int level) {
    applyTable(target, source, contrastTable(level));
}

QImage grayscaleBitmap(const QImage& source) {
    QImage src = source.format() == QImage::Format_ARGB32 || source.format() == QImage::Format_RGB32
                     ? source
                     : source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                       : QImage::Format_RGB32);
    QImage out(src.size(), src.format());
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int g = (qRed(in[x]) + qGreen(in[x]) + qBlue(in[x])) / 3;
            o[x] = qRgba(g, g, g, qAlpha(in[x]));
        }
    }
    return out;
}

void setBitmapAlpha(QImage& bitmap, int transparencyPercent) {
    if (bitmap.depth() != 32)
        return;
    const int alpha = std::clamp(
        255 - static_cast<int>(std::lround(transparencyPercent * 255.0 / 100.0)), 0, 255);
    bitmap = bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb c = row[x];
            row[x] = qRgba(alpha * qRed(c) / 255, alpha * qGreen(c) / 255, alpha * qBlue(c) / 255,
                           alpha);
        }
    }
}

QImage rotateSmoothed(const QImage& source, double degrees) {
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    const double a = degrees * std::numbers::pi / 180;
    const double s = std::sin(a), c = std::cos(a);
    const int w = src.width(), h = src.height();
    const int nw = std::abs(static_cast<int>(std::lround(h * s))) +
                   std::abs(static_cast<int>(std::lround(w * c)));
    const int nh = std::abs(static_cast<int>(std::lround(w * s))) +
                   std::abs(static_cast<int>(std::lround(h * c)));
    QImage out(std::max(nw, 1), std::max(nh, 1), QImage::Format_RGB32);
    out.fill(Qt::white);
    if (w < 3 || h < 3)
        return out;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Doubled coordinates about the centres: pixel centres fall on odd values.
        const double ty = 2.0 * y + 1 - out.height();
        for (int x = 0; x < out.width(); ++x) {
            const double tx = 2.0 * x + 1 - out.width();
            const double sx = tx * c + ty * s;
            const double sy = -tx * s + ty * c;
            const long col = std::lround((sx + w - 1) / 2);
            const long line = std::lround((sy + h - 1) / 2);
            if (col < 1 || line < 1 || col > w - 2 || line > h - 2)
                continue;
            int sum[3] = {0, 0, 0};
            for (int dy = -1; dy <= 1; ++dy) {
                const auto* in =
                    reinterpret_cast<const QRgb*>(src.constScanLine(static_cast<int>(line) + dy));
                for (int dx = -1; dx <= 1; ++dx) {
                    const QRgb p = in[col + dx];
                    const int weight = dx == 0 && dy == 0 ? 12 : 1;
                    sum[0] += weight * qRed(p);
                    sum[1] += weight * qGreen(p);
                    sum[2] += weight * qBlue(p);
                }
            }
            row[x] = qRgb((sum[0] + 10) / 20, (sum[1] + 10) / 20, (sum[2] + 10) / 20);
        }
    }
    return out;
}

namespace {
// The placement grows (or shrinks) with the new pixel size about its centre.
void rescalePlacement(Picture_type& p, int oldW, int oldH, int newW, int newH) {
    if (oldW <= 0 || oldH <= 0)
        return;
    const double cx = (p.Rect.xmin + p.Rect.xmax) / 2, cy = (p.Rect.ymin + p.Rect.ymax) / 2;
    const double hw = (p.Rect.xmax - p.Rect.xmin) / 2 * newW / oldW;
    const double hh = (p.Rect.ymax - p.Rect.ymin) / 2 * newH / oldH;
    p.Rect.xmin = cx - hw;
    p.Rect.xmax = cx + hw;
    p.Rect.ymin = cy - hh;
    p.Rect.ymax = cy + hh;
}

Picture_type* usedSlot(Model& model, int slot) {
    if (slot < 1 || slot >= static_cast<int>(model.pictures.size()))
        return nullptr;
    Picture_type& p = model.pictures[static_cast<std::size_t>(slot)];
    return p.Used && pictureBitmap(p) ? &p : nullptr;
}
} // namespace

bool rotatePicture(Model& model, int slot, double degrees) {
    Picture_type* p = usedSlot(model, slot);
    if (!p)
        return false;
    const QImage& old = *pictureBitmap(*p);
    QImage turned = rotateSmoothed(old, degrees);
    rescalePlacement(*p, old.width(), old.height(), turned.width(), turned.height());
    setPictureBitmap(*p, std::move(turned));
    return true;
}

QImage rotateBitmap(const QImage& source, bool enlarge, QColor background, double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    const double c = std::cos(a), s = std::sin(a);
    const int w = source.width(), h = source.height();
    int nw = w, nh = h;
    if (enlarge) {
        nw = static_cast<int>(std::lround(w * std::abs(c) + h * std::abs(s)));
        nh = static_cast<int>(std::lround(w * std::abs(s) + h * std::abs(c)));
    }
    QImage out(std::max(nw, 1), std::max(nh, 1),
               source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    out.fill(background);
    // The parallelogram P0, P1 = P0 + (w cos, w sin), P2 = P0 + (-h sin, h cos).
    const double p0x = (nw - w * c + h * s) / 2, p0y = (nh - w * s - h * c) / 2;
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setTransform(QTransform(c, s, -s, c, p0x, p0y));
    painter.drawImage(0, 0, source);
    painter.end();
    return out;
}

bool rotatePictureBlt(Model& model, int slot, bool enlarge, QColor background, double degrees) {
    Picture_type* p = usedSlot(model, slot);
    if (!p)
        return false;
    const QImage& old = *pictureBitmap(*p);
    QImage turned = rotateBitmap(old, enlarge, background, degrees);
    rescalePlacement(*p, old.width(), old.height(), turned.width(), turned.height());
    setPictureBitmap(*p, std::move(turned));
    return true;
}

} // namespace zov::kuz::render

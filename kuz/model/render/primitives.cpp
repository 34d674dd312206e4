/*
 * Draws points, selection squares, lines, circles, texts, symbols and labels on the canvas of a
 * DrawContext. Stroke fonts and symbol files are split into steps that end in thin_line and circ;
 * other texts and symbols are laid out around an anchor with font metrics and then turned by the
 * painter. textPath and symbolPath make similar choices but return outlines instead of painting.
 * The functions that paint through the context return at once when it has no canvas. plottxt and
 * plot_symb can also clear the `loaded` flag of the font or symbol file the context points to,
 * which affects later calls.
 */
#include "kuz/model/render/primitives.h"

#include "base/core/colour_tables.h"
#include "kuz/model/render/bitmap_files.h"
#include "kuz/model/render/outline_fill.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>

namespace zov::kuz::render {

QColor DrawContext::colour(int index) const {
    if (colourOfIndex)
        return colourOfIndex(index);
    const int v = base::indexToDrawColor(index); // a Windows colour value, 0x00BBGGRR
    // Red sits in the low byte: 0x00FF8000 gives red 0, green 128 and blue 255.
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

namespace {
// Cuts squares that overhang the edge, since QImage::setPixel does not accept positions outside
// the image.
void setPixelChecked(QImage& image, int x, int y, QRgb c) {
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
        image.setPixel(x, y, c);
}
} // namespace

void plot_point(const DrawContext& ctx, int x, int y, bool solid, int size, int colourIndex) {
    // Only the centre has to lie inside; the square around it may overhang the canvas.
    if (!ctx.canvas || !ctx.inside(x, y))
        return;
    // A size of 0 or less means the context's own point size, which is how plot_symb and
    // plot_add_point call this.
    const int s = size > 0 ? size : ctx.pointSize;
    const QRgb pen = ctx.colour(ctx.showColours ? colourIndex : 0).rgb();
    QImage& image = *ctx.canvas;
    // A thin frame is set pixel by pixel, with sides of 2s + 1 pixels: s = 2 at x = 10 covers
    // columns 8 to 12. Without `solid` the inner pixels keep what was there.
    if (ctx.lineWidthScale <= 1) {
        for (int py = y - s; py <= y + s; ++py)
            for (int px = x - s; px <= x + s; ++px) {
                const bool border = px == x - s || px == x + s || py == y - s || py == y + s;
                if (border)
                    setPixelChecked(image, px, py, pen);
                else if (solid)
                    setPixelChecked(image, px, py, qRgb(255, 255, 255));
            }
        return;
    }
    QPainter painter(&image);
    QPen p{QColor(pen)};
    p.setWidth(ctx.lineWidthScale);
    // The mitre join keeps the corners of a thick frame square; Qt's default join would cut them
    // off.
    p.setJoinStyle(Qt::MiterJoin);
    painter.setPen(p);
    painter.setBrush(solid ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
    // The outline is centred on the rectangle's edges, so a side of 2s puts the frame lines at x -
    // s and x + s, where the pixel loop has them.
    painter.drawRect(QRect(x - s, y - s, 2 * s, 2 * s));
}

void show_selected(const DrawContext& ctx, int x, int y, QColor pen, bool solidWhiteBrush) {
    // A list of one stays below the limit for the stamp, so a single square is always drawn by the
    // painter.
    show_selected(ctx, std::vector<PixelPoint>{{x, y}}, pen, solidWhiteBrush);
}

namespace {
// Used both for the stamp and for squares drawn one at a time, so that the two ways give the same
// look. A change of pen or brush belongs here and not in either caller.
void setUpSelectionPainter(QPainter& painter, const DrawContext& ctx, QColor pen,
                           bool solidWhiteBrush) {
    QPen p(pen);
    p.setWidth(2 * ctx.lineWidthScale);
    p.setJoinStyle(Qt::MiterJoin);
    painter.setPen(p);
    painter.setBrush(solidWhiteBrush ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
}

// The pixels one selection square sets, relative to its centre, as the painter draws it
// (without anti-aliasing the same at every whole pixel); empty when a pixel would be
// blended rather than set.
struct StampPixel {
    int dx, dy;
    QRgb colour;
};
// Draws one square in the middle of a transparent image and collects the pixels it touched. The
// margin leaves room for the pen outside the square: a point size of 3 at line scale 1 gives s =
// 6, margin = 10 and an image of 21 x 21 pixels.
std::vector<StampPixel> selectionStamp(const DrawContext& ctx, QColor pen, bool solidWhiteBrush) {
    const int s = 2 * ctx.pointSize;
    const int margin = s + 2 * ctx.lineWidthScale + 2;
    QImage stamp(2 * margin + 1, 2 * margin + 1, QImage::Format_ARGB32);
    stamp.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&stamp);
        setUpSelectionPainter(painter, ctx, pen, solidWhiteBrush);
        painter.drawRect(QRect(margin - s, margin - s, 2 * s, 2 * s));
    }
    std::vector<StampPixel> pixels;
    for (int y = 0; y < stamp.height(); ++y)
        for (int x = 0; x < stamp.width(); ++x) {
            const QRgb c = stamp.pixel(x, y);
            if (qAlpha(c) == 0)
                continue;
            // A half-transparent pixel depends on what lies under it and cannot simply be copied,
            // so the whole stamp is given up and the caller falls back to the painter.
            if (qAlpha(c) != 255)
                return {};
            pixels.push_back({x - margin, y - margin, c});
        }
    return pixels;
}
} // namespace

void show_selected(const DrawContext& ctx, const std::vector<PixelPoint>& at, QColor pen,
                   bool solidWhiteBrush) {
    if (!ctx.canvas || at.empty())
        return;
    QImage& canvas = *ctx.canvas;
    // Many squares are set pixel by pixel from one drawn square: a million of them through
    // the painter took seconds.
    const bool direct =
        at.size() > 64 && pen.alpha() == 255 &&
        (canvas.format() == QImage::Format_RGB32 || canvas.format() == QImage::Format_ARGB32 ||
         canvas.format() == QImage::Format_ARGB32_Premultiplied);
    const std::vector<StampPixel> stamp =
        direct ? selectionStamp(ctx, pen, solidWhiteBrush) : std::vector<StampPixel>{};
    // An empty stamp covers both cases: the direct way was not allowed, or the square turned out
    // to need blending.
    if (stamp.empty()) {
        QPainter painter(ctx.canvas);
        setUpSelectionPainter(painter, ctx, pen, solidWhiteBrush);
        const int s = 2 * ctx.pointSize;
        for (const PixelPoint& a : at)
            painter.drawRect(QRect(a.x - s, a.y - s, 2 * s, 2 * s));
        return;
    }
    const int width = canvas.width(), height = canvas.height();
    // bits() detaches a shared image, so it is called once before the loops and the pointer is
    // reused. The cast to QRgb below relies on the three formats admitted above, which all use 32
    // bits a pixel and hold an opaque colour as the same value.
    uchar* const bits = canvas.bits();
    const qsizetype line = canvas.bytesPerLine();
    for (const PixelPoint& a : at)
        for (const StampPixel& p : stamp) {
            const int x = a.x + p.dx, y = a.y + p.dy;
            // Each pixel is tested by itself because the centres are not checked: a square may lie
            // partly or wholly off the canvas. `line` is in bytes, hence the cast after the row
            // offset is added.
            if (x >= 0 && y >= 0 && x < width && y < height)
                reinterpret_cast<QRgb*>(bits + y * line)[x] = p.colour;
        }
}

void thin_line(const DrawContext& ctx, QPointF a, QPointF b, QColor colour) {
    if (!ctx.canvas)
        return;
    if (ctx.lineWidthScale <= 1) {
        const auto clampPx = [](double v) {
            // Clamping before the cast keeps far-off ends within what an int can hold: 100000.4
            // becomes 32767, while 12.6 just rounds to 13.
            return static_cast<int>(std::clamp(std::round(v), -32768.0, 32767.0));
        };
        drawThinLine(*ctx.canvas, QPoint(clampPx(a.x()), clampPx(a.y())),
                     QPoint(clampPx(b.x()), clampPx(b.y())), colour);
        return;
    }
    // Wider lines go to the painter with their ends neither rounded nor clamped.
    QPainter painter(ctx.canvas);
    QPen p(colour);
    p.setWidth(ctx.lineWidthScale);
    painter.setPen(p);
    painter.drawLine(a, b);
}

namespace {
// The circle through three pixels as the screen draws it: centre and radius rounded to
// pixels, and for an arc its start and span in whole degrees or, when the radius is half
// the output's width or more, the chord.
struct CircleShape {
    bool drawn = false;
    bool chord = false;
    double cx = 0, cy = 0, r = 0;
    double start = 0, span = 360;
};
// Finds the circle's centre as an offset (ux, uy) from p1. For (0,0), (10,10) and (20,0), d is
// -400 and the offset (10, 0), so the centre is (10, 0) and the radius 10. circ and addStrokes
// both use the result, so the painted circle and the path agree.
CircleShape circleShape(const DrawContext& ctx, QPointF p1, QPointF p2, QPointF p3, bool arc) {
    CircleShape c;
    const double ax = p2.x() - p1.x(), ay = p2.y() - p1.y();
    const double bx = p3.x() - p1.x(), by = p3.y() - p1.y();
    // d is four times the signed area of the triangle. Near zero the points are in line or
    // coincide, and the divisions below would blow up.
    const double d = 2 * (ax * by - ay * bx);
    if (std::abs(d) <= 1e-4)
        return c; // no circle through them
    const double ux = (by * (ax * ax + ay * ay) - ay * (bx * bx + by * by)) / d;
    const double uy = (ax * (bx * bx + by * by) - bx * (ax * ax + ay * ay)) / d;
    c.cx = std::round(p1.x() + ux);
    c.cy = std::round(p1.y() + uy);
    c.r = std::round(std::hypot(ux, uy));
    // A circle whose rounded radius is 5 pixels or less is not drawn at all, because `drawn` is
    // still false here.
    if (c.r <= 5)
        return c;
    c.drawn = true;
    if (!arc)
        return c;
    // Only arcs become chords; a full circle has returned already, however large it is.
    if (c.r >= ctx.width / 2.0) {
        c.chord = true;
        return c;
    }
    // Whole degrees on the screen, counter-clockwise (rows grow downwards).
    const auto angle = [&](QPointF p) {
        // The row difference is taken as centre minus point, since rows grow downwards and angles
        // are to grow counter-clockwise.
        double a = std::round(std::atan2(c.cy - p.y(), p.x() - c.cx) * 180 / std::numbers::pi);
        return a < 0 ? a + 360 : a;
    };
    double a1 = angle(p1), a2 = angle(p2), a3 = angle(p3);
    // The counter-clockwise way from one angle to another. Adding 720 keeps the argument of fmod
    // positive: from 350 to 10 gives 380, which becomes 20.
    const auto ccw = [](double from, double to) { return std::fmod(to - from + 720, 360); };
    // The arc has to pass through p2. If p2 is met only after p3 when going counter-clockwise from
    // p1, the ends change places. With angles 0, 270 and 180 for p1, p2 and p3, 270 > 180, so the
    // arc starts at 180 and spans 180, passing 270.
    if (ccw(a1, a2) > ccw(a1, a3))
        std::swap(a1, a3);
    c.start = a1;
    c.span = ccw(a1, a3);
    return c;
}
} // namespace

void circ(const DrawContext& ctx, QPointF p1, QPointF p2, QPointF p3, bool arc, QColor colour) {
    if (!ctx.canvas)
        return;
    const CircleShape c = circleShape(ctx, p1, p2, p3, arc);
    if (!c.drawn)
        return;
    QPainter painter(ctx.canvas);
    QPen pen(colour);
    // Rounded to whole pixels but at least 1: a factor of 0.3 at scale 1 would round to 0.
    pen.setWidth(
        std::max(1, static_cast<int>(std::lround(ctx.lineWidthFactor * ctx.lineWidthScale))));
    painter.setPen(pen);
    // The chord joins the given points and not the rounded circle. drawArc counts in sixteenths of
    // a degree, counter-clockwise from three o'clock, so 90 degrees is passed as 1440.
    if (!arc)
        painter.drawEllipse(QPointF(c.cx, c.cy), c.r, c.r);
    else if (c.chord)
        painter.drawLine(p1, p3);
    else
        painter.drawArc(QRectF(c.cx - c.r, c.cy - c.r, 2 * c.r, 2 * c.r),
                        static_cast<int>(c.start * 16), static_cast<int>(c.span * 16));
}

// Places text relative to an anchor at (0, 0), with y growing downwards and no turn applied; the
// callers move and turn the result. Codes 0 to 2 start at the anchor, 6 to 8 are centred on it and
// 12 to 14 end at it. Within each group the order is top, baseline, bottom.
TextLayout layoutText(int justification, const std::string& text, const QFontMetricsF& metrics) {
    const auto width = [&](const std::string& s) {
        return metrics.horizontalAdvance(QString::fromStdString(platform::cp1252ToUtf8(s)));
    };
    const double w = width(text);
    const double ht = metrics.height();
    const double ascent = metrics.ascent();
    TextLayout layout;
    double x = 0, baseline = 0;
    // With height 20 and ascent 16, a top code puts the baseline at 16, so the text cell hangs
    // from 0 to 20. A bottom code puts it at -4, so the cell runs from -20 to 0.
    switch (justification) {
    case 0:
    case 6:
    case 12:
        baseline = ascent;
        break; // top
    case 1:
    case 7:
    case 13:
        baseline = 0;
        break; // baseline
    case 2:
    case 8:
    case 14:
        baseline = ascent - ht;
        break; // bottom
    case 15:
        baseline = ascent - ht;
        break;
    default:
        baseline = 0;
        break;
    }
    switch (justification) {
    case 6:
    case 7:
    case 8:
        x = -w / 2;
        break;
    case 12:
    case 13:
    case 14:
        x = -w;
        break;
    default:
        x = 0;
        break;
    }
    // These assignments replace the whole layout, pieces included, so the pieces must be added
    // afterwards. Codes that reach the default set no box.
    switch (justification) {
    case 0:
        layout = {{}, true, 0, 0, w, ht};
        break;
    case 2:
        layout = {{}, true, 0, -ht, w, 0};
        break;
    case 6:
        layout = {{}, true, -w / 2, 0, w / 2, ht};
        break;
    case 7:
    case 8:
        layout = {{}, true, -w / 2, -ht, w / 2, 0};
        break;
    case 12:
        layout = {{}, true, -w, 0, 0, ht};
        break;
    case 14:
        layout = {{}, true, -w, -ht, 0, 0};
        break;
    default:
        break;
    }
    if (justification == 15) {
        // The number part centred half a text height below the anchor, the rest after
        // it half a text height higher.
        std::size_t split = 0;
        // Any byte up to '9' belongs to the number part, which takes in blanks, signs, commas and
        // points: "12.5m" splits into "12.5" and "m". The unsigned cast keeps bytes above 127 from
        // counting as negative and so as part of the number.
        while (split < text.size() && static_cast<unsigned char>(text[split]) <= '9')
            ++split;
        const std::string first = text.substr(0, split), rest = text.substr(split);
        const double firstX = -width(first) / 2;
        // This comes to the ascent, so the number's cell starts at the anchor's height. With
        // height 20 and ascent 16 the number's baseline is 16 and that of the rest is 6.
        const double firstBaseline = ht / 2 + (ascent - ht / 2);
        layout.pieces.push_back({first, QPointF(firstX, firstBaseline)});
        if (!rest.empty())
            layout.pieces.push_back({rest, QPointF(firstX + width(first), firstBaseline - ht / 2)});
        return layout;
    }
    layout.pieces.push_back({text, QPointF(x, baseline)});
    return layout;
}

namespace {
QString qs(const std::string& cp1252) {
    return QString::fromStdString(platform::cp1252ToUtf8(cp1252));
}

// Lines and circles of a vertex list, each vertex through `toPixel`.
template <typename ToPixel>
void drawStrokes(const DrawContext& ctx, const StrokeVertices& vertices, ToPixel toPixel,
                 QColor colour) {
    // The a, b and c of a step are indices into the vertex list; c is read only for circles and
    // arcs.
    for (const StrokeStep& step : strokeSteps(vertices)) {
        const QPointF a = toPixel(vertices[step.a]), b = toPixel(vertices[step.b]);
        if (step.kind == StrokeStep::Line)
            thin_line(ctx, a, b, colour);
        else
            circ(ctx, a, b, toPixel(vertices[step.c]), step.kind == StrokeStep::Arc, colour);
    }
}

// Calls `each` with every character's vertex list and its vertex-to-pixel placement;
// with `seenOnly` only with the characters that can reach the map (a text of megabytes
// is not walked through on every redraw).
template <typename Each>
void forEachStrokeCharacter(const DrawContext& ctx, const StrokeFont& font, const TextStyle& style,
                            const std::string& text, double rotation, Each each,
                            bool seenOnly = false) {
    // The size is in hundredths of a world unit, and r serves as both width and height of a
    // character cell: 250 gives cells of 2.5.
    const double r = style.size * 0.01;
    double theta = rotation * std::numbers::pi / 180;
    if (ctx.axisOrder == "EN")
        theta -= std::numbers::pi / 2;
    const double n = static_cast<double>(text.size());
    // s is how far the text is moved back along its direction, t the shift across it. Three
    // characters with r = 2 make a text of length 6, so s is 3 when centred and 6 when the text
    // ends at the anchor.
    double s = 0, t = 0;
    const int j = style.justification;
    const auto across = [&](int k) { return k == 0 ? -r : k == 1 ? -r / 2 : 0.0; };
    if (j >= 0 && j <= 2) {
        t = across(j);
    } else if (j >= 6 && j <= 8) {
        s = n * r / 2;
        t = across(j - 6);
    } else if (j >= 12 && j <= 14) {
        s = n * r;
        t = across(j - 12);
    } else if (j == 15) {
        s = n * r / 2;
    }
    const double c = std::cos(theta), sn = std::sin(theta);
    // The anchor lies on the map: a character farther from it along the text than the
    // map's diagonal (and a few character cells for its strokes) is not seen.
    std::size_t first = 0, end = text.size();
    // Character i starts about i * r - s from the anchor, so only indices between (s - reach) / r
    // and (s + reach) / r matter. With s = 0, r = 2 and reach = 100 the loop covers indices 0 to
    // 50. The clamp to 0 ... n is done on doubles, before the casts, because a negative value
    // cannot be cast to std::size_t.
    if (seenOnly && ctx.pixelsPerMetre > 0 && r > 0) {
        const double reach = std::hypot(ctx.width, ctx.height) / ctx.pixelsPerMetre + 4 * r;
        first = static_cast<std::size_t>(std::clamp(std::floor((s - reach) / r), 0.0, n));
        end = static_cast<std::size_t>(std::clamp(std::ceil((s + reach) / r) + 1, 0.0, n));
    }
    for (std::size_t i = first; i < end; ++i) {
        // Bytes above 127 would be negative as plain char and could not index the font's table.
        const auto ch = static_cast<unsigned char>(text[i]);
        // For code 15 the shift is chosen for each character, so digits after a letter go back to
        // the number's line. layoutText differs here: it splits the text only once.
        const double tc = j == 15 ? (ch > '9' ? 0 : -r / 2) : t;
        const double index = static_cast<double>(i);
        const auto toPixel = [&](const StrokeVertex& v) {
            // Vertices are in cell units, and taking off the index moves each character one cell
            // on. With no turn, r = 2 and s = 0, vertex (0, 0) of character 2 lands at xp + 4.
            const double u = r * (v.first - index), w = r * v.second;
            const double x = style.xp - s * c - tc * sn - u * c - w * sn;
            const double y = style.yp + s * sn - tc * c + u * sn - w * c;
            return ctx.worldToPixel(x, y);
        };
        // toPixel refers to locals of this loop, so `each` must use it during the call and not
        // keep it.
        each(font.characters[ch], toPixel);
    }
}

void drawStrokeText(const DrawContext& ctx, const StrokeFont& font, const TextStyle& style,
                    const std::string& text, double rotation) {
    const QColor colour = ctx.colour(style.colourIndex);
    // The final `true` limits the work to characters near the map; textPath leaves it out and gets
    // the whole text.
    forEachStrokeCharacter(
        ctx, font, style, text, rotation,
        [&](const StrokeVertices& vertices, const auto& toPixel) {
            drawStrokes(ctx, vertices, toPixel, colour);
        },
        true);
}

// A font symbol: its font, the top-centre point of its character cell and the baseline
// start relative to it, before the turn.
struct FontSymbol {
    QFont font;
    QString name;
    QPointF origin, baseline;
};
// Prepares a symbol drawn as text, for both plot_symb and symbolPath, so that the painted symbol
// and its outline have the same size and place. It gives nothing when the symbol would be too
// small or too large on the canvas.
std::optional<FontSymbol> fontSymbol(const DrawContext& ctx, const punkttype& point,
                                     const SymbolLook& look, int x, int y) {
    // The size is first rounded to hundredths, so 2.504 counts as 2.50. At 4 pixels a metre that
    // makes a height of 10 pixels.
    const auto hundredths = static_cast<std::uint16_t>(std::lround(look.symbSize * 100));
    const long h = std::lround(hundredths * 0.01 * ctx.pixelsPerMetre);
    if (!(h > 6 && h < ctx.height))
        return std::nullopt;
    // A font number of 0, or a context without a lookup function, leads to the general symbol
    // font.
    const std::string fontName = look.symbFontNr != 0 && ctx.fontNameByNumber
                                     ? ctx.fontNameByNumber(look.symbFontNr)
                                     : ctx.symbolFont;
    FontSymbol symbol;
    symbol.font = QFont(qs(fontName).trimmed());
    symbol.font.setPixelSize(static_cast<int>(h));
    const QFontMetricsF metrics(symbol.font);
    symbol.name = qs(look.symb);
    // iRot is in tenths of a degree: 900 is a quarter turn.
    const double a = point.iRot / 10.0 * std::numbers::pi / 180;
    const long t = std::lround(metrics.height());
    // The middle of the character cell on the pixel: its top centre half a cell up.
    symbol.origin = QPointF(static_cast<double>(x - std::lround(t * std::sin(a)) / 2),
                            static_cast<double>(y - std::lround(t * std::cos(a)) / 2));
    symbol.baseline = QPointF(-metrics.horizontalAdvance(symbol.name) / 2, metrics.ascent());
    return symbol;
}
} // namespace

namespace {
// A text far longer than the map can show (a record of megabytes) is laid out from the
// characters that can reach the map: its width and their places come from the
// characters' own advances, so that a redraw never shapes the whole text. Ordinary texts
// are laid out whole.
TextLayout visibleLayout(const DrawContext& ctx, int justification, const std::string& text,
                         const QFontMetricsF& metrics) {
    constexpr std::size_t longText = 4096;
    // Code 15 is laid out whole at any length, since it makes two pieces and the cut below handles
    // just one.
    if (text.size() <= longText || justification == 15)
        return layoutText(justification, text, metrics);
    std::array<double, 256> advance{};
    for (std::size_t c = 0; c < advance.size(); ++c)
        advance[c] = metrics.horizontalAdvance(qs(std::string(1, static_cast<char>(c))));
    double width = 0;
    for (const char c : text)
        width += advance[static_cast<unsigned char>(c)];
    // Laying out an empty text still yields the baseline, the top and bottom of the box and one
    // piece. Only what depends on the width is filled in afterwards.
    TextLayout layout = layoutText(justification, std::string(), metrics);
    const double start = justification >= 6 && justification <= 8     ? -width / 2
                         : justification >= 12 && justification <= 14 ? -width
                                                                      : 0;
    if (layout.hasBox) {
        layout.left = start;
        layout.right = start + width;
    }
    // The anchor lies on the map: no character farther from it than the map's diagonal
    // can be seen, whatever the turn.
    const double reach = std::hypot(ctx.width, ctx.height);
    std::size_t first = 0;
    double at = start;
    // Skips characters that end left of -reach, while `at` follows the left edge of the next one.
    // Take 5000 centred characters of 10 pixels and a reach of 1000: start is -25000, the first
    // 2399 are skipped, and 202 are kept from x = -1010 on.
    while (first < text.size() && at + advance[static_cast<unsigned char>(text[first])] < -reach)
        at += advance[static_cast<unsigned char>(text[first++])];
    std::size_t last = first;
    for (double x = at; last < text.size() && x <= reach; ++last)
        x += advance[static_cast<unsigned char>(text[last])];
    layout.pieces.front().text = text.substr(first, last - first);
    // The cut piece starts at its first kept character, so what remains visible stays where the
    // full text would have had it.
    layout.pieces.front().baseline.setX(at);
    return layout;
}
} // namespace

// Returns true once the text has been handed to drawing. The corners are cleared first and filled
// only for font text with a box, so stroke text returns true with all corners zero.
bool plottxt(const DrawContext& ctx, const TextStyle& style, const std::string& text,
             QPointF anchor, point4Type& corners) {
    corners = {};
    if (!ctx.canvas || !ctx.inside(static_cast<int>(std::lround(anchor.x())),
                                   static_cast<int>(std::lround(anchor.y()))))
        return false;
    const double rotation = style.rotation + ctx.viewRotation;
    if (ctx.strokeFont) {
        // Drawing with the stroke font switched off marks it as not loaded. Switching it on again
        // is therefore not enough: until `loaded` is set again, texts are drawn with the ordinary
        // font.
        if (!ctx.useStrokeFont)
            ctx.strokeFont->loaded = false;
        else if (ctx.strokeFont->loaded && style.hasWorld && ctx.worldToPixel) {
            drawStrokeText(ctx, *ctx.strokeFont, style, text, rotation);
            return true;
        }
    }
    const long h = std::lround(style.size * 0.01 * ctx.pixelsPerMetre);
    // Text of 6 pixels or less, or of half the canvas height or more, is not drawn. Stroke text
    // has returned above and is not held to these limits.
    if (!(h > 6 && h < ctx.height / 2))
        return false;
    QFont font(QString::fromStdString(platform::cp1252ToUtf8(style.fontName)).trimmed());
    font.setPixelSize(static_cast<int>(h));
    font.setWeight(QFont::Bold);
    const QFontMetricsF metrics(font);
    const TextLayout layout = visibleLayout(ctx, style.justification, text, metrics);
    // Escapement round(rotation + 180) degrees, counter-clockwise on the screen.
    const double turn = static_cast<double>(std::lround(rotation + 180) % 360);
    if (ctx.monochrome)
        font.setStyleStrategy(QFont::NoAntialias);
    QPainter painter(ctx.canvas);
    painter.setRenderHint(QPainter::TextAntialiasing, !ctx.monochrome);
    // The move must come before the turn, so that the text turns about its anchor. From here on
    // all drawing uses the layout's own coordinates. QPainter turns clockwise for positive angles,
    // hence the minus sign.
    painter.translate(anchor);
    painter.rotate(-turn);
    if (layout.hasBox) {
        // Holds within 0.1 degree of 180, also with full turns added, such as 540. A box of kind 2
        // is drawn only then, one of kind 1 at any angle.
        const bool upright =
            std::abs(rotation - 180) <= 0.1 || std::abs(std::fmod(rotation, 360) - 180) <= 0.1;
        const QPointF box[4] = {{layout.left, layout.top},
                                {layout.left, layout.bottom},
                                {layout.right, layout.bottom},
                                {layout.right, layout.top}};
        // The corners are handed back in canvas pixels, so the painter's turn is repeated by hand.
        // With a turn of 90, the box point (10, 0) comes out 10 pixels above the anchor. This is
        // done whether or not the box is drawn.
        const double a = -turn * std::numbers::pi / 180;
        for (int i = 0; i < 4; ++i) {
            const double px = box[i].x() * std::cos(a) - box[i].y() * std::sin(a);
            const double py = box[i].x() * std::sin(a) + box[i].y() * std::cos(a);
            corners[static_cast<std::size_t>(i)] = {static_cast<int>(std::lround(anchor.x() + px)),
                                                    static_cast<int>(std::lround(anchor.y() + py))};
        }
        if (style.boxKind == 1 || (style.boxKind == 2 && upright)) {
            QPen pen(style.boxLineColour);
            pen.setWidthF(
                std::max(1.0, ctx.lineWidthFactor * style.boxLineWidth * ctx.lineWidthScale));
            painter.setPen(pen);
            painter.setBrush(style.boxFillColour);
            const QRectF rect(QPointF(layout.left, layout.top),
                              QPointF(layout.right, layout.bottom));
            if (style.boxKind == 2)
                painter.drawRoundedRect(rect, 5, 5); // 10-pixel corners
            else
                painter.drawRect(rect);
        }
    }
    const QColor colour = ctx.colour(style.colourIndex);
    for (const TextPiece& piece : layout.pieces) {
        const QString s = QString::fromStdString(platform::cp1252ToUtf8(piece.text));
        // The background is painted over the box and under the outline and the letters, so the
        // order of these steps matters.
        if (!ctx.labelBackgroundTransparent) {
            painter.fillRect(QRectF(piece.baseline.x(), piece.baseline.y() - metrics.ascent(),
                                    metrics.horizontalAdvance(s), metrics.height()),
                             ctx.labelBackground);
        }
        if (style.outline) {
            QPainterPath path;
            path.addText(piece.baseline, font, s);
            // Overlapping parts of the letters stay filled; the default odd-even rule would leave
            // holes where they cross.
            path.setFillRule(Qt::WindingFill);
            QPen wide(style.outlineColour);
            // A 6-pixel pen centred on the contour reaches 3 pixels outside the letter. The fill
            // then closes the middle, and the text itself is drawn on top.
            wide.setWidth(6);
            painter.strokePath(path, wide);
            painter.fillPath(path, style.outlineColour);
        }
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(piece.baseline, s);
    }
    return true;
}

// Gives the picture for a number counted from 1, or null when the number is out of range or the
// picture cannot be loaded. The cache goes by file name, so numbers that share a file decode it
// once.
const QImage* SymbolPictures::image(int number) {
    if (number < 1 || static_cast<std::size_t>(number) > m_files.size())
        return nullptr;
    const std::string& file = m_files[static_cast<std::size_t>(number) - 1];
    auto it = m_cache.find(file);
    if (it == m_cache.end()) {
        std::optional<QImage> image;
        std::error_code ec;
        if (!std::filesystem::exists(platform::cp1252ToUtf8(file), ec))
            platform::ui().showError("Fejl i fil:\n\r" +
                                     file); // a decoding failure is reported by the loader
        else
            image = loadBitmapFile(file);
        if (image)
            *image = image->convertToFormat(QImage::Format_ARGB32);
        // Failures are stored too, as an empty entry, so a bad file is tried and reported once and
        // not at each redraw.
        it = m_cache.emplace(file, std::move(image)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// Tries the ways to draw a symbol in a fixed order: no look gives a plain point, then come strokes
// from the symbol file, a point for type 0, a picture for type 2, and text in a font for other
// types.
void plot_symb(const DrawContext& ctx, const punkttype& point, const SymbolLook* look,
               int colourIndex, int x, int y) {
    if (!ctx.canvas)
        return;
    if (!look) {
        plot_point(ctx, x, y, false, 0, colourIndex);
        return;
    }
    if (ctx.symbols) {
        if (!ctx.useSymbolFile) {
            // As with the stroke font in plottxt, drawing with the symbol file switched off marks
            // it as not loaded, and it stays unused until `loaded` is set again.
            ctx.symbols->loaded = false;
        } else if (ctx.symbols->loaded && ctx.worldToPixel) {
            // A name that is not in the file falls through to the symbol's own type. Strokes are
            // placed from the point's world coordinates, so the pixel (x, y) is neither used nor
            // tested here.
            if (const StrokeVertices* vertices = ctx.symbols->find(look->symb)) {
                drawStrokes(
                    ctx, *vertices,
                    [&](const StrokeVertex& v) {
                        return ctx.worldToPixel(point.xp + v.first, point.yp + v.second);
                    },
                    ctx.colour(colourIndex));
                return;
            }
        }
    }
    if (look->symbType == 0) {
        plot_point(ctx, x, y, false, 0, colourIndex);
        return;
    }
    if (!ctx.inside(x, y))
        return;
    const auto hundredths = static_cast<std::uint16_t>(std::lround(look->symbSize * 100));
    const long h = std::lround(hundredths * 0.01 * ctx.pixelsPerMetre);
    if (!(h > 6 && h < ctx.height))
        return;
    if (look->symbType == 2) {
        int number = 0;
        const std::string name = base::trimBlanks(look->symb);
        // The whole trimmed name must be a number: "12" selects picture 12, while "12a" or a blank
        // name draws nothing.
        const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
        if (ec != std::errc() || end != name.data() + name.size() || !ctx.symbolPictures)
            return;
        const QImage* image = ctx.symbolPictures->image(number);
        if (!image)
            return;
        const int side = static_cast<int>(h);
        // Centred on the pixel: a side of 15 covers x - 7 to x + 7.
        const QRect square(x - side / 2, y - side / 2, side, side);
        // PrintBitmap overwrites the pixels of the square, while drawImage blends transparent
        // parts with the map.
        if (ctx.printing) {
            PrintBitmap(*ctx.canvas, square, *image, image->rect());
        } else {
            QPainter painter(ctx.canvas);
            painter.drawImage(square, *image);
        }
        return;
    }
    const std::optional<FontSymbol> symbol = fontSymbol(ctx, point, *look, x, y);
    if (!symbol)
        return;
    QFont font = symbol->font;
    if (ctx.monochrome)
        font.setStyleStrategy(QFont::NoAntialias);
    QPainter painter(ctx.canvas);
    painter.setRenderHint(QPainter::TextAntialiasing, !ctx.monochrome);
    // fontSymbol worked out this origin for a turn about the cell's top centre, so move and turn
    // must stay in this order.
    painter.translate(symbol->origin);
    painter.rotate(-point.iRot / 10.0);
    painter.setFont(font);
    painter.setPen(ctx.colour(colourIndex));
    painter.drawText(symbol->baseline, symbol->name);
}

namespace {
QFont labelFontOf(const DrawContext& ctx) {
    QFont font = ctx.labelFont;
    if (ctx.monochrome)
        font.setStyleStrategy(QFont::NoAntialias);
    return font;
}
} // namespace

// Keeps one painter open for as long as the writer lives, so that many labels share one setup. Qt
// allows a single active painter on an image, so nothing else may paint on the canvas meanwhile.
// m_metrics is made from m_font, which therefore has to be declared before it.
LabelWriter::LabelWriter(const DrawContext& ctx)
    : m_ctx(ctx), m_font(labelFontOf(ctx)), m_metrics(m_font) {
    if (!ctx.canvas)
        return;
    m_painter.emplace(ctx.canvas);
    m_painter->setRenderHint(QPainter::TextAntialiasing, !ctx.monochrome);
    m_painter->setFont(m_font);
    m_painter->setPen(ctx.labelColour);
    if (ctx.labelAtBottomLeft) {
        // The same rule as in plottxt: a label rotation of 180 gives no turn. The top at minus the
        // text height puts the label above its point instead of below.
        m_turn = -static_cast<double>(std::lround(ctx.labelRotation + 180) % 360);
        m_top = -m_metrics.height();
    }
}

void LabelWriter::write(int x, int y, const std::string& text) {
    if (!m_painter)
        return;
    const QString s = qs(text);
    QTransform place;
    place.translate(x, y);
    if (m_ctx.labelAtBottomLeft)
        place.rotate(m_turn);
    // This replaces the transform of the previous label; adding to it would make the positions
    // pile up.
    m_painter->setTransform(place);
    if (!m_ctx.labelBackgroundTransparent)
        m_painter->fillRect(QRectF(0, m_top, m_metrics.horizontalAdvance(s), m_metrics.height()),
                            m_ctx.labelBackground);
    // drawText expects the baseline, which lies one ascent below the top of the cell.
    m_painter->drawText(QPointF(0, m_top + m_metrics.ascent()), s);
}

void outtextxy(const DrawContext& ctx, int x, int y, const std::string& text) {
    // Opens and closes a painter for this one label; for a long run of labels keep one LabelWriter
    // and call write on it.
    LabelWriter(ctx).write(x, y, text);
}

void plotpnr(const DrawContext& ctx, int x, int y, const punkttype& point) {
    // The leading blank keeps the label clear of the point mark; at most 13 characters of the
    // number follow.
    outtextxy(ctx, x, y, " " + std::string(point.pktnr.view().substr(0, 13)));
}

void plotkod(const DrawContext& ctx, int x, int y, const std::string& text) {
    outtextxy(ctx, x, y, " " + text.substr(0, 10));
}

void plot_add_point(const DrawContext& ctx, int x, int y, const punkttype& point,
                    const std::string& labelKind) {
    // The mark is drawn for every label kind; a kind other than P, K or O adds no text to it.
    plot_point(ctx, x, y, false, 0, point.pcolor);
    if (labelKind == "P")
        plotpnr(ctx, x, y, point);
    else if (labelKind == "K")
        plotkod(ctx, x, y, point.pkode.str());
    else if (labelKind == "O")
        plotkod(ctx, x, y, point.oprind.str());
}

void PrintBitmap(QImage& canvas, const QRect& destination, const QImage& bitmap,
                 const QRect& source) {
    if (bitmap.isNull() || destination.isEmpty() || source.isEmpty())
        return;
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Source mode replaces the canvas pixels, alpha included, so transparent parts of the bitmap
    // do not let the map show through.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(destination, bitmap, source);
}

void updateSymbImg(const SymbologyLook& look, const std::function<QColor(int)>& colourOfIndex,
                   QImage& pointPreview, QImage& linePreview, QImage& areaPreview) {
    const auto colour = [&](int index) {
        if (colourOfIndex)
            return colourOfIndex(index);
        const int v = base::indexToDrawColor(index);
        return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    };
    // The list holds pointers so that the callers' images are filled and not copies of them.
    for (QImage* image : {&pointPreview, &linePreview, &areaPreview})
        image->fill(Qt::white);
    // A painter cannot be opened on a null image, so each preview is tested and may be left out by
    // passing an empty one.
    if (!pointPreview.isNull()) {
        const int w = pointPreview.width(), h = pointPreview.height();
        QPainter painter(&pointPreview);
        // The middle third in both directions: an image of 30 x 30 gets a square from 10 to 19.
        painter.fillRect(QRect(w / 3, h / 3, w / 3, h / 3), colour(look.symbColor));
    }
    if (!linePreview.isNull()) {
        const int w = linePreview.width(), h = linePreview.height();
        QPainter painter(&linePreview);
        QPen pen(colour(look.lineColor1));
        pen.setWidth(2);
        painter.setPen(pen);
        // In an image of 60 x 60 the line runs through (10,50), (30,10), (40,40) and (50,10).
        const QPoint zigzag[4] = {
            {w / 6, h - h / 6}, {w / 2, h - 5 * h / 6}, {2 * w / 3, h - h / 3}, {w - w / 6, h / 6}};
        painter.drawPolyline(zigzag, 4);
    }
    if (!areaPreview.isNull()) {
        const int w = areaPreview.width(), h = areaPreview.height();
        QPainter painter(&areaPreview);
        QPen pen(colour(look.shapeLineColor));
        // Negative widths become 0, which Qt draws as a line one pixel wide, so the outline does
        // not vanish.
        pen.setWidth(std::max(0, look.shapeLineWidth));
        painter.setPen(pen);
        Qt::BrushStyle style = Qt::SolidPattern;
        // Codes not listed here give a solid fill; 9 leaves the area empty.
        switch (look.shapeFillStyle) {
        case 2:
            style = Qt::DiagCrossPattern;
            break;
        case 3:
            style = Qt::CrossPattern;
            break;
        case 4:
            style = Qt::BDiagPattern;
            break;
        case 9:
            style = Qt::NoBrush;
            break;
        default:
            break;
        }
        painter.setBrush(QBrush(colour(look.shapeFillColor), style));
        painter.drawRect(QRect(w / 4, h / 4, w / 2, h / 2));
    }
}

namespace {
// The counterpart of drawStrokes that adds to a path instead of painting.
template <typename ToPixel>
void addStrokes(QPainterPath& path, const DrawContext& ctx, const StrokeVertices& vertices,
                ToPixel toPixel) {
    for (const StrokeStep& step : strokeSteps(vertices)) {
        const QPointF a = toPixel(vertices[step.a]), b = toPixel(vertices[step.b]);
        if (step.kind == StrokeStep::Line) {
            // A line that starts where the last one ended continues it, so that a chain of strokes
            // stays one connected outline.
            if (path.elementCount() == 0 || path.currentPosition() != a)
                path.moveTo(a);
            path.lineTo(b);
            continue;
        }
        const QPointF c3 = toPixel(vertices[step.c]);
        const CircleShape c = circleShape(ctx, a, b, c3, step.kind == StrokeStep::Arc);
        if (!c.drawn)
            continue;
        const QRectF box(c.cx - c.r, c.cy - c.r, 2 * c.r, 2 * c.r);
        if (step.kind == StrokeStep::Circle) {
            path.addEllipse(box);
        } else if (c.chord) {
            path.moveTo(a);
            path.lineTo(c3);
        } else {
            // Without this move arcTo would first draw a line from the current position to the
            // start of the arc. The path takes its angles in whole degrees, not in sixteenths as
            // drawArc does.
            path.arcMoveTo(box, c.start);
            path.arcTo(box, c.start, c.span);
        }
    }
}
} // namespace

// Gives the outline of the text and its box in canvas pixels. It needs no canvas, leaves the
// font's `loaded` flag alone, and comes back empty when the anchor is outside or the size is
// beyond the limits used in plottxt.
QPainterPath textPath(const DrawContext& ctx, const TextStyle& style, const std::string& text,
                      QPointF anchor) {
    QPainterPath path;
    if (!ctx.inside(static_cast<int>(std::lround(anchor.x())),
                    static_cast<int>(std::lround(anchor.y()))))
        return path;
    const double rotation = style.rotation + ctx.viewRotation;
    if (ctx.strokeFont && ctx.useStrokeFont && ctx.strokeFont->loaded && style.hasWorld &&
        ctx.worldToPixel) {
        forEachStrokeCharacter(ctx, *ctx.strokeFont, style, text, rotation,
                               [&](const StrokeVertices& vertices, const auto& toPixel) {
                                   addStrokes(path, ctx, vertices, toPixel);
                               });
        return path;
    }
    const long h = std::lround(style.size * 0.01 * ctx.pixelsPerMetre);
    if (!(h > 6 && h < ctx.height / 2))
        return path;
    QFont font(qs(style.fontName).trimmed());
    font.setPixelSize(static_cast<int>(h));
    font.setWeight(QFont::Bold);
    const QFontMetricsF metrics(font);
    // Laid out whole whatever its length, unlike on the screen, where visibleLayout cuts long
    // texts.
    const TextLayout layout = layoutText(style.justification, text, metrics);
    const double turn = static_cast<double>(std::lround(rotation + 180) % 360);
    const bool upright =
        std::abs(rotation - 180) <= 0.1 || std::abs(std::fmod(rotation, 360) - 180) <= 0.1;
    QPainterPath local;
    if (layout.hasBox && (style.boxKind == 1 || (style.boxKind == 2 && upright))) {
        const QRectF rect(QPointF(layout.left, layout.top), QPointF(layout.right, layout.bottom));
        if (style.boxKind == 2)
            local.addRoundedRect(rect, 5, 5);
        else
            local.addRect(rect);
    }
    for (const TextPiece& piece : layout.pieces)
        local.addText(piece.baseline, font, qs(piece.text));
    // Built around the anchor and then mapped: each point is turned first and moved afterwards,
    // just as the painter does it in plottxt.
    QTransform transform;
    transform.translate(anchor.x(), anchor.y());
    transform.rotate(-turn);
    return transform.map(local);
}

// Follows plot_symb's order for strokes and font symbols but does not change `loaded`.
QPainterPath symbolPath(const DrawContext& ctx, const punkttype& point, const SymbolLook* look,
                        int x, int y) {
    QPainterPath path;
    if (!look)
        return path;
    if (ctx.symbols && ctx.useSymbolFile && ctx.symbols->loaded && ctx.worldToPixel) {
        if (const StrokeVertices* vertices = ctx.symbols->find(look->symb)) {
            addStrokes(path, ctx, *vertices, [&](const StrokeVertex& v) {
                return ctx.worldToPixel(point.xp + v.first, point.yp + v.second);
            });
            return path;
        }
    }
    // Plain points and pictures have no outline here, so their path is empty and the caller has to
    // draw them in another way.
    if (look->symbType == 0 || look->symbType == 2 || !ctx.inside(x, y))
        return path;
    const std::optional<FontSymbol> symbol = fontSymbol(ctx, point, *look, x, y);
    if (!symbol)
        return path;
    QPainterPath local;
    local.addText(symbol->baseline, symbol->font, symbol->name);
    QTransform transform;
    transform.translate(symbol->origin.x(), symbol->origin.y());
    transform.rotate(-point.iRot / 10.0);
    return transform.map(local);
}

} // namespace zov::kuz::render

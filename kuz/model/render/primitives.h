#pragma once
// The small drawing operations of the map: point markers, selection squares, thin
// lines, circles through three pixels and text objects, each on the canvas it is given,
// in pixels, with the look of the code table and the display settings.

#include "kuz/model/records.h"
#include "kuz/model/render/stroke_vectors.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zov::kuz::render {

// Where and how a drawing call draws.
struct DrawContext {
    QImage* canvas = nullptr;
    int originX = 0, originY = 0; // the output's top-left pixel
    int width = 0, height = 0;    // pixel size including the origin
    int pointSize = 2;            // half side of a point marker (1 to 6)
    int lineWidthScale = 1;
    double lineWidthFactor = 1;
    bool showColours = true; // "N": every marker in colour index 0
    double pixelsPerMetre = 1;
    double viewRotation = 0; // degrees
    bool labelBackgroundTransparent = true;
    QColor labelBackground = Qt::white;
    // indexToDrawColor of the colour tables (black for every index in monochrome).
    std::function<QColor(int)> colourOfIndex;

    // Labels of points (numbers, codes): the point-label font and its colour.
    QFont labelFont = QFont("Arial", 8);
    QColor labelColour = Qt::black;
    // The redraw's labels: bottom-left on the pixel, turned by the label rotation
    // (escapement round(rotation + 180) degrees; 180 upright). Otherwise top-left.
    bool labelAtBottomLeft = false;
    double labelRotation = 180;
    // A two-colour printer: glyphs without grey edges.
    bool monochrome = false;
    // Model position to pixel (the view's worldToScreen); vector symbols and the stroke
    // font need it.
    std::function<QPointF(double x, double y)> worldToPixel;
    std::string axisOrder;
    // The vector symbols and the stroke font, each used only while its setting is on;
    // drawing with the setting off forgets that the file was loaded.
    VectorSymbols* symbols = nullptr;
    bool useSymbolFile = false;
    StrokeFont* strokeFont = nullptr;
    bool useStrokeFont = false;
    std::string symbolFont = "Arial"; // font of symbols of font number 0
    std::function<std::string(int)> fontNameByNumber;
    class SymbolPictures* symbolPictures = nullptr;
    bool printing = false;

    QColor colour(int index) const;
    // Strictly inside the output: origin < x < width, origin < y < height.
    bool inside(int x, int y) const {
        return originX < x && x < width && originY < y && y < height;
    }
};

// A square marker of half side `size` (0 or less: the context's point size) centred on
// the pixel: solid ones white inside, hollow ones only their border.
void plot_point(const DrawContext& ctx, int x, int y, bool solid, int size, int colourIndex);
// The selection square: half side 2 * point size, pen 2 * line-width scale.
void show_selected(const DrawContext& ctx, int x, int y, QColor pen, bool solidWhiteBrush);
// The same square at each pixel, in order, with one painter.
void show_selected(const DrawContext& ctx, const std::vector<PixelPoint>& at, QColor pen,
                   bool solidWhiteBrush);
// A line of pen width line-width scale (one pixel on screen).
void thin_line(const DrawContext& ctx, QPointF a, QPointF b, QColor colour);
// The circle (or, with `arc`, the counter-clockwise arc from the first to the last
// pixel through the middle one) through three pixels; radii of 5 pixels or less draw
// nothing, an arc of a radius of half the canvas width or more is drawn as its chord.
void circ(const DrawContext& ctx, QPointF p1, QPointF p2, QPointF p3, bool arc, QColor colour);

// One piece of a laid-out text: its characters and where its baseline starts,
// relative to the anchor, before the rotation.
struct TextPiece {
    std::string text; // Windows-1252
    QPointF baseline;
};
struct TextLayout {
    std::vector<TextPiece> pieces;
    bool hasBox = false;
    double left = 0, top = 0, right = 0, bottom = 0; // unrotated box about the anchor
};
// Alignment and box by justification (0-2 left, 6-8 centre, 12-14 right; top,
// baseline, bottom), 15 split before the first character after "9".
TextLayout layoutText(int justification, const std::string& text, const QFontMetricsF& metrics);

// The look of a text object.
struct TextStyle {
    int size = 100; // hundredths of a map unit
    double boxLineWidth = 1;
    QColor boxLineColour = Qt::black;
    QColor boxFillColour = Qt::white;
    int boxKind = 0;      // 0 none, 1 rectangle, 2 rounded rectangle
    bool outline = false; // text outlines shown and the code's outline on
    QColor outlineColour = Qt::white;
    int colourIndex = 1;
    std::string fontName = "Arial";
    int justification = 0;
    double rotation = 180; // degrees, 180 upright
    // The text's model position, for the stroke font.
    bool hasWorld = false;
    double xp = 0, yp = 0;
};

// Draws one text object at the anchor pixel; false when nothing was drawn (the anchor
// outside, or the text 6 pixels high or less, or half the canvas height or more).
// `corners` get the box corners (left, top), (left, bottom), (right, bottom),
// (right, top), turned with the text; cleared when nothing was drawn.
bool plottxt(const DrawContext& ctx, const TextStyle& style, const std::string& text,
             QPointF anchor, point4Type& corners);

// The symbology of one code-table entry that symbols and the previews use.
struct SymbolLook {
    std::string symb;    // a character, a picture number or a symbol-file name
    int symbType = 0;    // 0 none, 2 bitmap, others a font character
    double symbSize = 0; // map units
    int symbFontNr = 0;  // 0: the symbol font setting
    int symbColor = 1;
};

// The bitmap symbols: the symbol picture list (numbered from 1) and the decoded files,
// each file decoded once and a file that fails reported once.
class SymbolPictures {
public:
    explicit SymbolPictures(std::vector<std::string> files = {}) : m_files(std::move(files)) {}
    // Nothing for a number outside the list or a file that cannot be loaded.
    const QImage* image(int number);

private:
    std::vector<std::string> m_files;
    std::map<std::string, std::optional<QImage>> m_cache;
};

// The point's symbol at its pixel; `look` is its code's entry (nullptr: the code is not in
// the table). Without a symbol, or for an unknown code, a hollow marker.
void plot_symb(const DrawContext& ctx, const punkttype& point, const SymbolLook* look,
               int colourIndex, int x, int y);

// What plottxt and plot_symb would draw, as a path in pixels, for text-to-vector: the
// stroke font and vector symbols as their lines and circles, TrueType texts and font
// symbols as their glyph outlines, a text's box as a closed figure. Empty when nothing
// would be drawn (bitmap symbols, markers, texts too small or outside).
QPainterPath textPath(const DrawContext& ctx, const TextStyle& style, const std::string& text,
                      QPointF anchor);
QPainterPath symbolPath(const DrawContext& ctx, const punkttype& point, const SymbolLook* look,
                        int x, int y);

// A point label: text with its top left at the pixel, in the label font, on the label
// background unless that is transparent.
void outtextxy(const DrawContext& ctx, int x, int y, const std::string& text);

// Writes many point labels as outtextxy writes each, pixel for pixel, through one painter
// made ready once: the redraw labels up to a million points.
class LabelWriter {
public:
    explicit LabelWriter(const DrawContext& ctx);
    LabelWriter(const LabelWriter&) = delete;
    LabelWriter& operator=(const LabelWriter&) = delete;
    void write(int x, int y, const std::string& text);
    // The label's height in pixels.
    double height() const { return m_metrics.height(); }

private:
    const DrawContext& m_ctx;
    QFont m_font;
    QFontMetricsF m_metrics;
    std::optional<QPainter> m_painter;
    double m_turn = 0;
    double m_top = 0;
};
// " " and the point number (at most 13 characters).
void plotpnr(const DrawContext& ctx, int x, int y, const punkttype& point);
// " " and the text (at most 10 characters).
void plotkod(const DrawContext& ctx, int x, int y, const std::string& text);
// A newly picked vertex: a hollow marker in its colour and, by the label kind, its number
// ("P"), code ("K") or origin ("O").
void plot_add_point(const DrawContext& ctx, int x, int y, const punkttype& point,
                    const std::string& labelKind);

// Stretches the source rectangle of the bitmap onto the destination rectangle, smoothly
// (halftone), copying its pixels.
void PrintBitmap(QImage& canvas, const QRect& destination, const QImage& bitmap,
                 const QRect& source);

// The three symbology previews of an entry: point, line and area, redrawn on white.
struct SymbologyLook {
    int symbColor = 1;
    int lineColor1 = 1;
    int shapeLineColor = 1, shapeLineWidth = 1, shapeFillColor = 0, shapeFillStyle = 0;
};
void updateSymbImg(const SymbologyLook& look, const std::function<QColor(int)>& colourOfIndex,
                   QImage& pointPreview, QImage& linePreview, QImage& areaPreview);

} // namespace zov::kuz::render

#pragma once
// The small drawing operations of the map: point markers, selection squares, thin
// lines, circles through three pixels and text objects, each on the canvas it is given,
// in pixels, with the look of the code table and the display settings.

#include "kuz/model/records.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPointF>

#include <array>
#include <functional>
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
    bool showColours = true;      // "N": every marker in colour index 0
    double pixelsPerMetre = 1;
    double viewRotation = 0;      // degrees
    bool labelBackgroundTransparent = true;
    QColor labelBackground = Qt::white;
    // indexToDrawColor of the colour tables (black for every index in monochrome).
    std::function<QColor(int)> colourOfIndex;

    QColor colour(int index) const;
    // Strictly inside the output: origin < x < width, origin < y < height.
    bool inside(int x, int y) const { return originX < x && x < width && originY < y && y < height; }
};

// A square marker of half side `size` (0 or less: the context's point size) centred on
// the pixel: solid ones white inside, hollow ones only their border.
void plot_point(const DrawContext& ctx, int x, int y, bool solid, int size, int colourIndex);
// The selection square: half side 2 * point size, pen 2 * line-width scale.
void show_selected(const DrawContext& ctx, int x, int y, QColor pen, bool solidWhiteBrush);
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
    int size = 100;            // hundredths of a map unit
    double boxLineWidth = 1;
    QColor boxLineColour = Qt::black;
    QColor boxFillColour = Qt::white;
    int boxKind = 0;           // 0 none, 1 rectangle, 2 rounded rectangle
    bool outline = false;      // text outlines shown and the code's outline on
    QColor outlineColour = Qt::white;
    int colourIndex = 1;
    std::string fontName = "Arial";
    int justification = 0;
    double rotation = 180;     // degrees, 180 upright
};

// Draws one text object at the anchor pixel; false when nothing was drawn (the anchor
// outside, or the text 6 pixels high or less, or half the canvas height or more).
// `corners` get the box corners (left, top), (left, bottom), (right, bottom),
// (right, top), turned with the text; cleared when nothing was drawn.
bool plottxt(const DrawContext& ctx, const TextStyle& style, const std::string& text, QPointF anchor,
             point4Type& corners);

} // namespace zov::kuz::render

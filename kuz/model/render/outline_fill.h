#pragma once
// Filling and dashing of outlines in pixels: the blended transparent fill of an area,
// and dashed or dotted segments drawn as solid pieces.

#include <QColor>
#include <QImage>
#include <QPoint>

#include <vector>

namespace zov::kuz::render {

// The pixel outline of one object: its points, the points of each part (one part
// unless multi-part) and its pixel box.
struct PixelOutline {
    std::vector<QPoint> points;
    std::vector<int> partCounts; // empty: one part of all points
    int left = 0, top = 0, right = -1, bottom = -1;
    bool multiPart = false;
    bool hasSpline = false; // the object has spline vertices
    static constexpr std::size_t maxPixels = 125000;

    void add(QPoint p);
    // The outline builder's add: a pixel equal to the last is dropped once two are
    // stored (not in multi-part outlines); nothing beyond maxPixels.
    void addScreenPixel(QPoint p);
    void clear() { *this = PixelOutline{}; }
};

// Blends the interior of the outline (alternate filling, all parts one region) into
// the bitmap: ((100 - t) * brush + t * old) / 100 per channel, t the share of the old
// pixel (20, 60, 75 or 90). The top row of the outline's box is left out; outlines of
// more than 2000 pixels are not filled. The inside test is the pixel's centre.
void PaintPolyGon(QImage& bitmap, const PixelOutline& outline, QColor brush, int transparency);

// A one-pixel line from a up to, not including, b (as a pen of width 1 draws it).
void drawThinLine(QImage& bitmap, QPoint a, QPoint b, QColor colour);

// Pen styles of DrawDottedLine: 1 dashed, 2 dotted (others draw nothing).
// Dashed: pieces of 5 w s every 10 w s; dotted: w s every 3 w s (w the pen width, s
// the line-width scale); a period under one pixel draws nothing.
void DrawDottedLine(QImage& bitmap, QPoint first, int penStyle, QPoint second, QColor colour,
                    int penWidth, int lineWidthScale);

} // namespace zov::kuz::render

#pragma once
// The anti-aliased line drawer of the map: wide lines with round ends, coverage that
// fades over one and a half pixels, pen patterns measured along the line (carried across
// the segments of a polyline), transparency and the sixteen raster pen modes. It writes
// the bitmap's rows directly: only pixels near each segment are visited.

#include <QColor>
#include <QImage>
#include <QPointF>

#include <vector>

namespace zov::kuz::render {

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };

enum class PenMode {
    Black,
    White,
    Nop,
    Not,
    Copy,
    NotCopy,
    MergePenNot,
    MaskPenNot,
    MergeNotPen,
    MaskNotPen,
    Merge,
    NotMerge,
    Mask,
    NotMask,
    Xor,
    NotXor,
};

class EZLine {
public:
    // Red, width 2, anti-aliased, solid, copy, opaque, from distance 0, cut off.
    EZLine() = default;

    void SetProp(QColor color, double lineWidth, double transparency, double startDistance,
                 bool antiAlias, bool cutOff, PenStyle penStyle, PenMode penMode);

    // The open polyline through the points; the distance travelled (start distance
    // included).
    double PolyLine(const std::vector<QPointF>& points, QImage& bitmap);
    // Each part as a closed ring; `counts` holds the number of points of each part.
    double PolyPolyLine(const std::vector<QPointF>& points, const std::vector<int>& counts,
                        QImage& bitmap);

    // One segment from the start distance s0; s0 + its length.
    double segment(QPointF p1, QPointF p2, double s0, QImage& bitmap) const;

    QColor LineColor = QColor(255, 0, 0);
    double LineWidth = 2.0;
    bool AntiAlias = true;
    PenStyle Style = PenStyle::Solid;
    PenMode Mode = PenMode::Copy;
    double PenTransparency = 1.0; // opacity factor 0 ... 1
    double StartDistance = 0;
    bool UseCutoff = true;

    // The coverage of a pixel at distance d from the centre line of a line of width w
    // (already narrowed below 1), and the pattern factor at distance x along it.
    static int coverage(double w, double d);
    static double pattern(PenStyle style, double x);
    // A channel after blending pen channel p over old value q with alpha a.
    static int blend(PenMode mode, int a, int p, int q);

private:
    void plainPolyline(const std::vector<QPointF>& points, QImage& bitmap) const;
};

} // namespace zov::kuz::render

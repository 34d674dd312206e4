#include "kuz/model/render/map_redraw.h"

#include "base/core/colour_tables.h"
#include "base/core/plane_geometry.h"
#include "base/core/text_file.h"
#include "kuz/model/catalogue_geometry.h"
#include "kuz/model/map_furniture.h"
#include "kuz/model/model.h"
#include "kuz/model/picture_list.h"
#include "kuz/model/render/bitmap_files.h"
#include "kuz/model/render/ez_line.h"
#include "kuz/model/render/outline_builder.h"
#include "kuz/model/render/outline_fill.h"
#include "kuz/model/render/picture_effects.h"
#include "kuz/model/render/picture_slots.h"
#include "kuz/model/render/primitives.h"
#include "kuz/model/render/redraw_pass.h"
#include "kuz/model/terrain.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

namespace zov::kuz::render {

using namespace zov::platform::literals;
using namespace redraw_pass;

namespace redraw_pass {

QColor colourRef(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QColor drawColour(const RedrawSettings& s, int index) {
    return s.colourOfIndex ? s.colourOfIndex(index) : colourRef(base::indexToDrawColor(index));
}

// The position a point is drawn at (orthogonal points from their base line).
bool drawnPosition(const Model& model, const punkttype& p, double& x, double& y) {
    if (!p.orto) {
        x = p.xp;
        y = p.yp;
        return true;
    }
    return computeOrthoPoint(model, p, x, y);
}

} // namespace redraw_pass

namespace {

PenStyle penStyleOf(int lineStyle) {
    switch (lineStyle) {
    case 1:
        return PenStyle::Dash;
    case 2:
        return PenStyle::Dot;
    case 3:
        return PenStyle::DashDot;
    case 4:
        return PenStyle::DashDotDot;
    case 5:
        return PenStyle::Clear;
    default:
        return PenStyle::Solid;
    }
}

// Block codes of every object: the common cell of its box's corners.
void computeBlocks(Model& model) {
    const DataBox& box = model.dataBox;
    punkttype* first = nullptr;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        double x, y;
        if (!drawnPosition(model, *p, x, y))
            continue;
        model.dataExtents.extend(x, y, p->zp);
        if (!first) {
            first = p;
            xmin = xmax = x;
            ymin = ymax = y;
        } else {
            xmin = std::min(xmin, x);
            xmax = std::max(xmax, x);
            ymin = std::min(ymin, y);
            ymax = std::max(ymax, y);
        }
        if (Model::endsObject(p->gkod)) {
            const int code = first == p ? box.quadCellCode(x, y)
                                        : commonQuadPrefix(box.quadCellCode(xmax, ymax),
                                                           box.quadCellCode(xmin, ymin));
            for (punkttype* q = first; q; q = q->next) {
                q->bloknr = code;
                if (q == p)
                    break;
            }
            first = nullptr;
        }
    }
    for (txt_type* t = model.textHead; t; t = t->next)
        t->bloknr = box.quadCellCode(t->xp, t->yp);
}

// An arrow on the segment a-b pointing at its middle: 18 pixels long, 10 wide, drawn
// only when 22 pixels of the half segment are left behind it.
void drawArrow(QImage& image, QPointF a, QPointF b, QColor colour, double width, bool antiAlias) {
    const double half = std::hypot(b.x() - a.x(), b.y() - a.y()) / 2;
    if (!(half - 18 > 22))
        return;
    double tx, ty, lx, ly, rx, ry;
    base::stationOffsetPoint(tx, ty, a.x(), a.y(), b.x(), b.y(), half, 0);
    base::stationOffsetPoint(lx, ly, a.x(), a.y(), b.x(), b.y(), half - 18, 5);
    base::stationOffsetPoint(rx, ry, a.x(), a.y(), b.x(), b.y(), half - 18, -5);
    const QPointF triangle[3] = {{tx, ty}, {lx, ly}, {rx, ry}};
    QPainter painter(&image);
    painter.setPen(QPen(colour, width));
    painter.setBrush(colour);
    painter.drawPolygon(triangle, 3);
    painter.end();
    if (antiAlias) {
        EZLine ez;
        ez.SetProp(colour, width, 1.0, 0, true, false, PenStyle::Solid, PenMode::Copy);
        ez.PolyLine({triangle[0], triangle[1], triangle[2], triangle[0]}, image);
    }
}

// The running direction of lines and areas: an arrow on every segment after a line
// vertex, one on an area's closing segment, and a dot on each first vertex.
void drawDirectionArrows(const Model& model, QImage& image, const DrawContext& ctx,
                         const RedrawSettings& s, int lineWidthScale, bool antiAlias,
                         const std::function<QColor(const punkttype&)>& lineColour) {
    const ViewState& view = model.view;
    int previous = 0;
    QPointF last, first;
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0 || p->plotramme || !p->scaleOK || p->gkod == 0 ||
            (s.labelsOnSelectedOnly && !p->selected))
            continue;
        double x, y;
        if (!drawnPosition(model, *p, x, y))
            continue;
        const PixelPoint px = view.worldToScreen(x, y);
        const QPointF here(px.x, px.y);
        if (previous == 0 || previous == 6 || previous == 8 || previous == 9) {
            plot_point(ctx, px.x, px.y, true, 3, 255);
            first = here;
        } else if (previous == 1) {
            const QColor colour = lineColour(*p);
            const double width = s.lineWidthFactor * lineWidthScale;
            drawArrow(image, last, here, colour, width, antiAlias);
            if (p->gkod == 8)
                drawArrow(image, here, first, colour, width, antiAlias);
        }
        previous = p->gkod;
        last = here;
    }
}

// The plot frame through its corners first, third, fourth, second: on the screen white
// under red with the fourth-to-second side yellow, on the printer black.
void drawPlotFrame(const Model& model, QImage& image, const RedrawSettings& s, bool printer,
                   int lineWidthScale) {
    const ViewState& view = model.view;
    QPointF c[4];
    for (int i = 0; i < 4; ++i) {
        const PixelPoint px = view.worldToScreen(s.plotFrame[static_cast<std::size_t>(i)].x,
                                                 s.plotFrame[static_cast<std::size_t>(i)].y);
        c[i] = QPointF(px.x, px.y);
    }
    const QPointF ring[5] = {c[0], c[2], c[3], c[1], c[0]};
    QPainter painter(&image);
    if (printer) {
        painter.setPen(QPen(Qt::black, std::max(1, lineWidthScale)));
        painter.drawPolyline(ring, 5);
        return;
    }
    painter.setPen(QPen(Qt::white, 5));
    painter.drawPolyline(ring, 5);
    for (int k = 0; k < 4; ++k) {
        painter.setPen(QPen(k == 2 ? QColor(Qt::yellow) : QColor(Qt::red), 3));
        painter.drawLine(ring[k], ring[k + 1]);
    }
}

// Clears the image and fits the view to the output: the picture and the page keep the
// view as their job set it, the screen map is squared.
void prepareView(Redraw& r) {
    if (r.image.format() != QImage::Format_RGB32)
        r.image = r.image.convertToFormat(QImage::Format_RGB32);
    r.image.fill(r.mono ? QColor(Qt::white) : r.s.background);
    ViewState& view = r.view;
    if (r.picture) {
        // The picture: its own pixel extents; view 5 as the export set it.
        view.outputOrigin = {0, 0};
        view.scaleBasisX = r.image.width();
        view.scaleBasisY = r.image.height();
    } else if (r.printer) {
        // The page: its own pixel extents and offset; the view as the print job set it.
        view.outputOrigin = {r.out.originX, r.out.originY};
        view.scaleBasisX = r.image.width() - r.out.originX;
        view.scaleBasisY = r.image.height() - r.out.originY;
        if (r.out.pixelsPerCmX > 0)
            view.pixelsPerCmX = r.out.pixelsPerCmX;
        if (r.out.pixelsPerCmY > 0)
            view.pixelsPerCmY = r.out.pixelsPerCmY;
    } else {
        // The screen map is square: the shorter extent of the view grows.
        view.fitScreen(r.image.width(), r.image.height());
    }
}

void setUpDrawContext(Redraw& r) {
    const RedrawSettings& s = r.s;
    DrawContext& ctx = r.ctx;
    ctx.canvas = &r.image;
    ctx.width = r.image.width();
    ctx.height = r.image.height();
    ctx.pointSize = s.pointSize;
    ctx.originX = r.printer ? r.out.originX : 0;
    ctx.originY = r.printer ? r.out.originY : 0;
    ctx.lineWidthScale = r.lineWidthScale;
    ctx.lineWidthFactor = s.lineWidthFactor;
    ctx.viewRotation = r.view.current().rot;
    ctx.colourOfIndex = [&s, mono = r.mono](int index) {
        return mono ? QColor(Qt::black) : drawColour(s, index);
    };
    ctx.monochrome = r.mono;
    ctx.labelBackgroundTransparent = s.labelBackgroundTransparent;
    ctx.labelBackground = s.labelBackground;
    ctx.worldToPixel = [&view = r.view](double x, double y) {
        const PixelPoint p = view.worldToScreen(x, y);
        return QPointF(p.x, p.y);
    };
    ctx.axisOrder = s.axisOrder.empty() ? r.model.settings.axisOrder : s.axisOrder;
    ctx.symbols = s.symbols;
    ctx.useSymbolFile = s.useSymbolFile;
    ctx.strokeFont = s.strokeFont;
    ctx.useStrokeFont = s.useStrokeFont;
    ctx.symbolFont = s.symbolFont;
    ctx.fontNameByNumber = [&codes = r.codes](int number) {
        return codes.fontNameByNumber(number);
    };
    ctx.symbolPictures = s.symbolPictures;
    ctx.printing = r.printer;
}

void copyCodeTable(Redraw& r) {
    r.codeCount = r.codes.codeCount();
    r.entries.reserve(static_cast<std::size_t>(r.codeCount) + 1);
    for (int i = 0; i <= r.codeCount; ++i)
        r.entries.push_back(r.codes.entry(i));
    r.symbolLooks.resize(r.entries.size());
    for (std::size_t i = 0; i < r.entries.size(); ++i)
        r.symbolLooks[i] = {r.entries[i].symb, r.entries[i].symbType, r.entries[i].symbSize,
                            r.entries[i].symbFontNr, r.entries[i].symbColor};
}

// The pictures under the data, or those on top of it, with their look. Under the data the
// terrain picture of a loaded grid comes first: it is the ground the other pictures lie on.
void drawPictures(Redraw& r, bool onTop) {
    if (!r.s.showPictures)
        return;
    QPainter painter(&r.image);
    std::vector<std::size_t> order;
    order.reserve(r.model.pictures.size());
    for (std::size_t i = 1; i < r.model.pictures.size(); ++i)
        if (!onTop && r.model.pictures[i].PictName == terrainPictureName)
            order.insert(order.begin(), i);
        else
            order.push_back(i);
    for (const std::size_t i : order) {
        const Picture_type& p = r.model.pictures[i];
        const QImage* bitmap = pictureBitmap(p);
        if (!p.Used || !p.Vis || p.onTop != onTop || !bitmap || !p.located)
            continue;
        const WorldPoint tl = r.view.worldToScreenUnclamped(p.Rect.xmax, p.Rect.ymax);
        const WorldPoint br = r.view.worldToScreenUnclamped(p.Rect.xmin, p.Rect.ymin);
        // The picture's look: brightness, contrast, black and white, transparency.
        QImage shown = *bitmap;
        if (p.Light != 0)
            applyBrightness(shown, shown, p.Light);
        if (p.Contrast != 0)
            applyContrast(shown, shown, p.Contrast);
        if (p.Mono)
            shown = grayscaleBitmap(shown);
        painter.setOpacity(1.0 - std::clamp(p.AlphaPct, 0, 100) / 100.0);
        painter.drawImage(QRectF(QPointF(tl.x, tl.y), QPointF(br.x, br.y)), shown);
    }
}

// The scale and the status text from the canvas, the block code of the canvas for
// culling, and the objects' block codes when they are stale.
void measureCanvas(Redraw& r) {
    RedrawResult& result = r.result;
    // The canvas measured with the plain transform: net snapping must not change the scale.
    const WorldPoint origin = r.view.screenToWorld(0, 0);
    const WorldPoint down = r.view.screenToWorld(0, r.image.height());
    const WorldPoint across = r.view.screenToWorld(r.image.width(), 0);
    result.viewHeightM = std::hypot(down.x - origin.x, down.y - origin.y);
    result.viewWidthM = std::hypot(across.x - origin.x, across.y - origin.y);
    if (result.viewHeightM <= 1e-6) {
        result.scaleText = " ";
    } else {
        result.pixelsPerMetre = r.image.height() / result.viewHeightM;
        result.currentScale = r.view.pixelsPerCmY * 100 / result.pixelsPerMetre;
        r.model.currentScale = result.currentScale;
        result.scaleText = "1:" + std::to_string(std::llround(result.currentScale)) + " (" +
                           std::to_string(std::llround(result.viewWidthM)) + "x" +
                           std::to_string(std::llround(result.viewHeightM)) + "m)";
    }
    r.ctx.pixelsPerMetre = result.pixelsPerMetre;
    if (r.culling) {
        const WorldPoint br = r.view.screenToWorld(r.image.width(), r.image.height());
        r.viewBlock = commonQuadPrefix(r.model.dataBox.quadCellCode(origin.x, origin.y),
                                       r.model.dataBox.quadCellCode(br.x, br.y));
    }
    if (r.model.blocksStale)
        computeBlocks(r.model);
}

// Priority passes: pass i draws the codes of priority i. Passes without any point
// change nothing, so only the priorities in use are walked.
std::vector<int> priorityPasses(const Redraw& r) {
    if (!r.s.priorityDisplay)
        return {0};
    int highest = 0;
    for (int i = 1; i <= r.codeCount; ++i)
        highest = std::max(highest, r.priorityOfIndex(i));
    highest = std::min(highest, 1000);
    std::vector<char> used(static_cast<std::size_t>(highest) + 1, 0);
    for (punkttype* p = r.model.pointHead; p; p = p->next) {
        const int pr = r.priorityOfIndex(p->codeTableIdx);
        if (pr >= 0 && pr <= highest)
            used[static_cast<std::size_t>(pr)] = 1;
        else
            p->scaleOK = p->inside = false; // above the highest pass: never drawn
    }
    std::vector<int> passes;
    for (int i = 0; i <= highest; ++i)
        if (used[static_cast<std::size_t>(i)])
            passes.push_back(i);
    return passes;
}

// The state the walks of the points carry from point to point.
struct PointWalk {
    EZLine ez;
    std::vector<CurveVertex> vertices; // the line or area being gathered
    int previousGeometry = 0;
    int objectCounter = 0;
    int lastBlock = -1;
    bool lastMatch = true;
    bool firstPoint = true;
};

// The pixel outline of the gathered vertices, part by part (a 6 ends a part of a
// multi-part area); each part of an area is closed.
PixelOutline outlineOf(const Redraw& r, const std::vector<CurveVertex>& vertices, bool area) {
    PixelOutline outline;
    std::vector<CurveVertex> part;
    bool multiPart = false;
    for (const CurveVertex& v : vertices)
        multiPart = multiPart || (v.gkod == 6 && &v != &vertices.back());
    outline.multiPart = multiPart;
    std::size_t partStart = 0;
    for (std::size_t k = 0; k < vertices.size(); ++k) {
        part.push_back(vertices[k]);
        const bool partEnd = k + 1 == vertices.size() || vertices[k].gkod == 6;
        if (!partEnd)
            continue;
        const PixelPoint first = r.view.worldToScreen(part.front().x, part.front().y);
        outline.addScreenPixel(QPoint(first.x, first.y));
        show_spline(r.view, part, r.s.splinesShown, outline);
        if (area && outline.points.size() > partStart &&
            outline.points.back() != outline.points[partStart])
            outline.addScreenPixel(outline.points[partStart]);
        if (multiPart)
            outline.partCounts.push_back(static_cast<int>(outline.points.size() - partStart));
        partStart = outline.points.size();
        part.clear();
    }
    return outline;
}

struct Stroke {
    QColor colour;
    double width = 0;
    PenStyle style = PenStyle::Solid;
};

// The pen of an object's lines: its code's line or border, or the point's own width and
// style without a table entry, each only while its setting is on.
Stroke strokeOf(const Redraw& r, const punkttype& last, const CodeEntry* e, const Colours& colours,
                bool area) {
    const RedrawSettings& s = r.s;
    const double basicWidth = s.lineWidthFactor * r.lineWidthScale;
    Stroke stroke{r.colourOf(area ? colours.shapeLine : colours.line), basicWidth, PenStyle::Solid};
    if (area) {
        if (s.lineWidths)
            stroke.width = (e ? e->shapeLineWidth : std::max(last.pwidth, 0)) * basicWidth;
        if (e && e->shapeLineWidth == 0)
            stroke.width = 0; // a fill without a border
        if (s.lineTypes)
            stroke.style = penStyleOf(e ? e->shapeLineStyle : last.pStyle);
    } else {
        if (s.lineWidths)
            stroke.width = (e ? e->lineWidth1 : std::max(last.pwidth, 0)) * basicWidth;
        if (s.lineTypes)
            stroke.style = penStyleOf(e ? e->lineStyle1 : last.pStyle);
    }
    return stroke;
}

void strokeOutline(Redraw& r, EZLine& ez, const PixelOutline& outline,
                   const std::vector<QPointF>& points, const Stroke& stroke) {
    if (stroke.width <= 0 || stroke.style == PenStyle::Clear)
        return;
    if (outline.multiPart) {
        ez.SetProp(stroke.colour, stroke.width, 1.0, 0, r.antiAlias, false, stroke.style,
                   PenMode::Copy);
        ez.PolyPolyLine(points, outline.partCounts, r.image);
    } else if (r.antiAlias) {
        ez.SetProp(stroke.colour, stroke.width, 1.0, 0, true, false, stroke.style, PenMode::Copy);
        ez.PolyLine(points, r.image);
    } else if (stroke.style == PenStyle::Dash || stroke.style == PenStyle::Dot) {
        for (std::size_t k = 1; k < points.size(); ++k)
            DrawDottedLine(r.image, outline.points[k - 1], stroke.style == PenStyle::Dash ? 1 : 2,
                           outline.points[k], stroke.colour,
                           static_cast<int>(std::lround(stroke.width)), 1);
    } else {
        ez.SetProp(stroke.colour, stroke.width, 1.0, 0, false, false, stroke.style, PenMode::Copy);
        ez.PolyLine(points, r.image);
    }
}

// The code's fill style: 0 the menu's, 1 to 4 solid or hatched, 5 to 8 blended, 9 none.
struct FillLook {
    Qt::BrushStyle brush = Qt::SolidPattern;
    int transparency = 0;
};

FillLook fillLookOf(int fillStyle, int menuTransparency) {
    switch (fillStyle) {
    case 1:
        return {Qt::SolidPattern, 0};
    case 2:
        return {Qt::DiagCrossPattern, 0};
    case 3:
        return {Qt::CrossPattern, 0};
    case 4:
        return {Qt::BDiagPattern, 0};
    case 5:
        return {Qt::SolidPattern, 20};
    case 6:
        return {Qt::SolidPattern, 60};
    case 7:
        return {Qt::SolidPattern, 75};
    case 8:
        return {Qt::SolidPattern, 90};
    default:
        return {Qt::SolidPattern, menuTransparency};
    }
}

// An area's fill: blended on the screen, painted (all parts one odd-even region) on the
// printer, in monochrome and when solid.
void fillArea(Redraw& r, const PixelOutline& outline, const std::vector<QPointF>& points,
              const CodeEntry* e, const Colours& colours) {
    const int fillStyle = e ? e->shapeFillStyle : 0;
    const FillLook look = fillLookOf(fillStyle, r.s.fillTransparency);
    const QColor fill = r.colourOf(colours.shapeFill);
    if (fillStyle == 9)
        return;
    if (look.transparency > 0 && !r.printer && !r.mono) {
        PaintPolyGon(r.image, outline, fill, look.transparency);
        return;
    }
    QPainter painter(&r.image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(fill, look.brush));
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    std::size_t at = 0;
    const std::vector<int> counts =
        outline.multiPart ? outline.partCounts : std::vector<int>{static_cast<int>(points.size())};
    for (const int n : counts) {
        if (n > 0)
            path.addPolygon(QPolygonF(QList<QPointF>(points.begin() + static_cast<long>(at),
                                                     points.begin() + static_cast<long>(at) + n)));
        at += static_cast<std::size_t>(std::max(n, 0));
    }
    painter.drawPath(path);
}

// A finished line or area, in the look of its last point: the fill first, then the
// lines. Objects off the canvas reach no drawing call.
void drawObject(Redraw& r, PointWalk& walk, const punkttype& last, bool area) {
    if (walk.vertices.empty())
        return;
    const PixelOutline outline = outlineOf(r, walk.vertices, area);
    if (outline.points.empty() ||
        !(outline.right > r.ctx.originX && outline.left < r.image.width() &&
          outline.bottom > r.ctx.originY && outline.top < r.image.height()))
        return;
    const std::vector<QPointF> points(outline.points.begin(), outline.points.end());
    const Colours colours = r.coloursOf(last);
    const CodeEntry* e = r.entryOf(last.codeTableIdx);
    const Stroke stroke = strokeOf(r, last, e, colours, area);
    if (area && r.s.areaFill)
        fillArea(r, outline, points, e, colours);
    strokeOutline(r, walk.ez, outline, points, stroke);
}

// A single point: its code's symbol, or a plain marker.
void drawSinglePoint(Redraw& r, const punkttype& p, double x, double y, PixelPoint px) {
    const Colours colours = r.coloursOf(p);
    if (!r.s.showSymbols) {
        plot_point(r.ctx, px.x, px.y, false, 0, colours.symbol);
        return;
    }
    // The symbol of an ortho point stands where the point is drawn.
    punkttype placed = p;
    placed.xp = x;
    placed.yp = y;
    const CodeEntry* e = r.entryOf(p.codeTableIdx);
    plot_symb(r.ctx, placed, e ? &r.symbolLooks[static_cast<std::size_t>(p.codeTableIdx)] : nullptr,
              colours.symbol, px.x, px.y);
}

// The geometry digit a point is drawn with: an end without a line before it starts
// one, and a line ends where its code changes.
int drawnGeometry(const Redraw& r, const punkttype& p, int previousGeometry) {
    int g = p.gkod;
    if (g == 9 && previousGeometry != 1 && previousGeometry != 2 && previousGeometry != 3)
        g = 1;
    if ((g == 1 || g == 2 || g == 3) && (!p.next || r.codes.codeTableKey(p.next->pkode.view()) !=
                                                        r.codes.codeTableKey(p.pkode.view())))
        g = 9;
    return g;
}

// Whether the point is drawn in this pass, numbering its object and keeping the back
// links; a point of another printer pass, deleted, hidden, culled or out of scale is
// marked neither in scale nor inside (one of another priority pass is left alone).
// afterObject: the point before ended an object, so this one starts the next.
bool takesPart(Redraw& r, PointWalk& walk, punkttype* p, int pass, bool afterObject, double& x,
               double& y) {
    if (r.s.priorityDisplay && r.priorityOfIndex(p->codeTableIdx) != pass)
        return false;
    if (r.printer && p->plotramme != r.out.plotFramePass) {
        p->scaleOK = p->inside = false;
        return false;
    }
    if (p->next)
        p->next->prev = p;
    if (p->slettet != 0) {
        p->scaleOK = p->inside = false;
        return false;
    }
    if (afterObject || walk.firstPoint)
        ++walk.objectCounter;
    walk.firstPoint = false;
    p->objekt = walk.objectCounter;
    bool passesBlock = true;
    if (r.culling && p->bloknr != 0) {
        if (p->bloknr != walk.lastBlock) {
            walk.lastBlock = p->bloknr;
            walk.lastMatch = quadCodesMatch(r.viewBlock, p->bloknr);
        }
        passesBlock = walk.lastMatch;
    }
    if (!passesBlock || !p->vis || !r.inScale(p->codeTableIdx) ||
        !drawnPosition(r.model, *p, x, y)) {
        p->scaleOK = p->inside = false;
        return false;
    }
    p->scaleOK = p->inside = true;
    return true;
}

// One pass over the points: single points at once, lines and areas when their last
// vertex comes. False when a right click stopped it.
bool walkPoints(Redraw& r, PointWalk& walk, int pass) {
    if (r.model.pointHead)
        r.model.pointHead->prev = nullptr;
    walk.lastBlock = -1;
    walk.lastMatch = true;
    walk.vertices.clear();
    for (punkttype* p = r.model.pointHead; p; p = p->next) {
        // A right click asks to stop: looked at between objects, so none is left half drawn.
        const bool afterObject = Model::endsObject(walk.previousGeometry);
        if (afterObject && r.aborted())
            return false;
        double x = 0, y = 0;
        if (!takesPart(r, walk, p, pass, afterObject, x, y))
            continue;
        ++r.result.drawnPoints;
        const int g = drawnGeometry(r, *p, walk.previousGeometry);
        const PixelPoint px = r.view.worldToScreen(x, y);
        if (r.s.showLines) {
            if (g == 0) {
                drawSinglePoint(r, *p, x, y, px);
            } else {
                const int before = walk.previousGeometry;
                if (before == 0 || before == 7 || before == 8 || before == 9 ||
                    walk.vertices.empty())
                    walk.vertices.clear();
                if (walk.vertices.size() < maxCurveVertices && g != 7)
                    walk.vertices.push_back({g, x, y, p->zp});
                if (g == 8 || g == 9) {
                    drawObject(r, walk, *p, g == 8);
                    walk.vertices.clear();
                }
            }
        } else if (!r.out.plotFramePass) {
            plot_point(r.ctx, px.x, px.y, true, 0, 0);
        }
        walk.previousGeometry = g;
    }
    return true;
}

// Vertex markers over the lines.
void drawVertexMarkers(const Redraw& r) {
    for (const punkttype* p = r.model.pointHead; p; p = p->next) {
        double x, y;
        if (p->gkod == 0 || !p->scaleOK || p->slettet != 0 || !drawnPosition(r.model, *p, x, y))
            continue;
        const PixelPoint px = r.view.worldToScreen(x, y);
        plot_point(r.ctx, px.x, px.y, r.s.vertexMarkersSolid, 0, r.s.vertexMarkerColourIndex);
    }
}

// Of several marks on one pixel only the last is drawn: it covers the same pixels as
// the others and is drawn after them, so the picture is the same, and a million selected
// points paint no more squares than the map has pixels. The order is kept.
std::vector<PixelPoint> lastMarkPerPixel(const std::vector<PixelPoint>& marks, int width,
                                         int height) {
    std::vector<bool> taken(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::vector<PixelPoint> kept;
    for (auto m = marks.rbegin(); m != marks.rend(); ++m) {
        if (m->x >= 0 && m->y >= 0 && m->x < width && m->y < height) {
            const std::size_t at =
                static_cast<std::size_t>(m->y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(m->x);
            if (taken[at])
                continue;
            taken[at] = true;
        }
        kept.push_back(*m);
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

// The screen's marks: the selected points' squares and the drawing in progress.
void drawSelectionMarks(Redraw& r) {
    const RedrawSettings& s = r.s;
    if (s.selectionMarks && r.model.selectedCount > 0) {
        std::vector<PixelPoint> marks;
        bool aborted = false;
        for (const punkttype* p = r.model.pointHead; p && !aborted; p = p->next) {
            aborted = r.aborted();
            double x, y;
            if (!aborted && p->selected && p->inside && drawnPosition(r.model, *p, x, y))
                marks.push_back(r.view.worldToScreen(x, y));
        }
        show_selected(r.ctx, lastMarkPerPixel(marks, r.image.width(), r.image.height()),
                      s.selectionColour, s.selectionBrushSolid);
    }
    // The drawing in progress lives only while drawing or measuring.
    if (!s.drawingKept)
        r.model.clearDrawVertices();
    mark_sel_line(r.model, r.image, std::max(1, static_cast<int>(std::lround(s.lineWidthFactor))),
                  s.rubberColour, s.splinesShown);
}

// The plot frame (not in its own picture) and the north arrow, legend mark and scale
// bar placed with it.
void drawPlotFrameAndFurniture(const Redraw& r) {
    const RedrawSettings& s = r.s;
    if (!r.picture)
        drawPlotFrame(r.model, r.image, s, r.printer, r.lineWidthScale);
    if (s.hideFurniture)
        return;
    const QColor pen = r.colourOf(0);
    if (s.furniture.northArrowShown)
        tegnpil(r.view, r.image, s.furniture, pen);
    if (s.furniture.legendShown)
        tegnSignatur(r.view, r.image, s.furniture, pen);
    if (s.furniture.scaleBarShown)
        tegnMaalestok(r.view, r.image, s.furniture, pen, r.colourOf(8), s.textFont,
                      r.result.pixelsPerMetre);
}

} // namespace

void koordkryds(const Model& model, QImage& image, const RedrawSettings& s, double pixelsPerMetre) {
    if (!s.gridShown)
        return;
    NetStyle net;
    net.asLines = s.gridAsLines;
    net.numbers = s.gridNumbers;
    net.spacing = s.gridSpacing;
    const bool mono = base::colourTables().monochrome;
    net.colour = mono ? QColor(Qt::black) : drawColour(s, s.gridColourIndex);
    net.labelColour = mono ? QColor(Qt::black) : drawColour(s, 8);
    net.font = s.textFont;
    net.axisOrder = s.axisOrder.empty() ? model.settings.axisOrder : s.axisOrder;
    net.pixelsPerMetre = pixelsPerMetre;
    net.highDpi = s.highDpi;
    drawCoordinateNet(model.view, image, net);
}

RedrawResult plotpunkter(Model& model, QImage& image, const RedrawSettings& s,
                         MiniViews* miniViews) {
    return plotpunkter(model, image, s, RedrawOutput{}, miniViews);
}

namespace {

// What every redraw sets up before its layers.
void setUpRedraw(Redraw& r) {
    const RedrawOutput& out = r.out;
    r.printer = out.updateType == 1;
    r.picture = out.updateType == 2;
    r.mono = base::colourTables().monochrome;
    r.lineWidthScale = r.printer || r.picture ? std::max(out.lineWidthScale, 1) : 1;
    r.culling = r.s.blockCulling && !r.view.rotated() && !r.printer;
    r.antiAlias = r.s.antiAlias && !r.mono;
}

// The layers from the texts up, and the end of the redraw.
RedrawResult drawUpperLayers(Redraw& r, MiniViews* miniViews) {
    const RedrawSettings& s = r.s;
    const RedrawOutput& out = r.out;
    if (s.showTexts)
        drawTexts(r);
    if (!r.printer)
        drawSelectionMarks(r);
    if (s.plotFrameSet)
        drawPlotFrameAndFurniture(r);
    if (!out.plotFramePass)
        koordkryds(r.model, r.image, s, r.result.pixelsPerMetre);

    if (r.printer)
        base::colourTables().monochrome = false; // set by the print job for this page only
    if (s.abortRequest)
        s.abortRequest->store(false);
    r.model.blocksStale = false;
    if (miniViews && out.updateType == 0 && r.view.curView >= 1 && r.view.curView <= 4)
        miniViews->bitmaps[static_cast<std::size_t>(r.view.curView)] = r.image.copy();
    return r.result;
}

} // namespace

RedrawResult redrawAboveLowerLayers(Model& model, QImage& image, const RedrawSettings& s,
                                    const LowerLayers& lower, MiniViews* miniViews) {
    const RedrawOutput screen;
    Redraw r(model, image, s, screen);
    setUpRedraw(r);
    // The lower layers' own canvas, view and scale.
    image = lower.image;
    r.view.fitScreen(image.width(), image.height());
    r.view.initTrans();
    setUpDrawContext(r);
    copyCodeTable(r);
    r.result.viewHeightM = lower.viewHeightM;
    r.result.viewWidthM = lower.viewWidthM;
    r.result.pixelsPerMetre = lower.pixelsPerMetre;
    r.result.currentScale = lower.currentScale;
    r.result.scaleText = lower.scaleText;
    r.result.drawnPoints = lower.drawnPoints;
    r.ctx.pixelsPerMetre = lower.pixelsPerMetre;
    return drawUpperLayers(r, miniViews);
}

// The layers bottom up: pictures under the data, the points' lines, areas and symbols
// (by priority), vertex markers, direction arrows, point labels, pictures on top,
// texts, the screen's selection marks, the plot frame with its furniture, the net.
RedrawResult plotpunkter(Model& model, QImage& image, const RedrawSettings& s,
                         const RedrawOutput& out, MiniViews* miniViews) {
    if (image.isNull())
        return RedrawResult{};
    Redraw r(model, image, s, out);
    setUpRedraw(r);
    prepareView(r);
    r.view.initTrans();
    setUpDrawContext(r);
    copyCodeTable(r);

    drawPictures(r, false);
    measureCanvas(r);
    PointWalk walk;
    for (const int pass : priorityPasses(r))
        if (!walkPoints(r, walk, pass))
            break;
    if (s.vertexMarkers)
        drawVertexMarkers(r);
    if (s.labelKind == "L")
        drawDirectionArrows(model, image, r.ctx, s, r.lineWidthScale, r.antiAlias,
                            [&r](const punkttype& p) { return r.colourOf(r.coloursOf(p).line); });
    if (s.labelKind != "I" && !s.labelKind.empty())
        drawPointLabels(r);
    drawPictures(r, true);
    if (out.keepLowerLayers && out.updateType == 0) {
        // Kept only whole: an aborted redraw keeps nothing.
        LowerLayers& lower = *out.keepLowerLayers;
        lower = LowerLayers{};
        if (!r.aborted()) {
            lower.image = image.copy();
            lower.viewHeightM = r.result.viewHeightM;
            lower.viewWidthM = r.result.viewWidthM;
            lower.pixelsPerMetre = r.result.pixelsPerMetre;
            lower.currentScale = r.result.currentScale;
            lower.scaleText = r.result.scaleText;
            lower.drawnPoints = r.result.drawnPoints;
        }
    }
    return drawUpperLayers(r, miniViews);
}

std::optional<std::string> plotToPicture(Model& model, const RedrawSettings& s,
                                         const PictureExport& job) {
    if (!s.plotFrameSet || job.width < 1 || job.height < 1)
        return std::nullopt;
    ViewState& view = model.view;
    const int remembered = view.curView;
    view_type area;
    area.xmin = area.xmax = s.plotFrame[0].x;
    area.ymin = area.ymax = s.plotFrame[0].y;
    for (const WorldPoint& c : s.plotFrame) {
        area.xmin = std::min(area.xmin, c.x);
        area.xmax = std::max(area.xmax, c.x);
        area.ymin = std::min(area.ymin, c.y);
        area.ymax = std::max(area.ymax, c.y);
    }
    area.rot = view.current().rot;
    view.views[5] = area;
    view.curView = 5;
    QImage image(job.width, job.height, QImage::Format_RGB32);
    RedrawOutput out;
    out.updateType = 2;
    out.lineWidthScale = job.lineWidthScale;
    plotpunkter(model, image, s, out);
    platform::FileRequest request;
    request.caption = "Gem Billede";
    request.fileName = std::filesystem::path(model.catalogueFile.native()).stem().string();
    request.save = true;
    std::optional<std::string> file = platform::ui().selectFile(request);
    if (file) {
        bool saved;
        if (std::fabs(job.rotation) > 1e-6) {
            // A turned picture has no world file to place it.
            saved = saveBitmapFile(*file, rotateBitmap(image, true, s.background, job.rotation));
        } else {
            saved = saveBitmapFile(*file, image) &&
                    writeWorldFileOfBox(*file, image.width(), image.height(), area,
                                        model.settings.axisOrder);
        }
        if (saved) {
            platform::ui().setStatus(2, base::messageName(*file) + " gemt...");
        } else {
            platform::ui().showError(base::cannotSaveText(*file));
            file.reset();
        }
    }
    view.curView = remembered;
    view.initTrans();
    return file;
}

} // namespace zov::kuz::render

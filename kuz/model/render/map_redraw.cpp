#include "kuz/model/render/map_redraw.h"

#include "base/core/colour_tables.h"
#include "base/core/plane_geometry.h"
#include "kuz/model/catalogue_loader.h"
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

namespace {

QColor colourRef(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QColor drawColour(const RedrawSettings& s, int index) {
    return s.colourOfIndex ? s.colourOfIndex(index) : colourRef(base::indexToDrawColor(index));
}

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

// The position a point is drawn at (orthogonal points from their base line).
bool drawnPosition(const Model& model, const punkttype& p, double& x, double& y) {
    if (!p.orto) {
        x = p.xp;
        y = p.yp;
        return true;
    }
    return computeOrthoPoint(model, p, x, y);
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

// A height label: the height with the label decimals, "-" for heights below -999.9.
std::string heightLabel(double z, int decimals) {
    if (!(z >= -999.9))
        return "-";
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, z,
                                         std::chars_format::fixed, std::clamp(decimals, 0, 9));
    return ec == std::errc() ? std::string(buffer, end) : std::string("-");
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

RedrawResult plotpunkter(Model& model, QImage& image, const RedrawSettings& s,
                         const RedrawOutput& out, MiniViews* miniViews) {
    RedrawResult result;
    if (image.isNull())
        return result;
    const bool printer = out.updateType == 1;
    const bool picture = out.updateType == 2;
    base::ColourTables& colourTables = base::colourTables();
    // A two-colour printer: everything black on white paper, without grey edges.
    const bool mono = colourTables.monochrome;
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    image.fill(mono ? QColor(Qt::white) : s.background);
    ViewState& view = model.view;
    view_type& cur = view.current();
    if (picture) {
        // The picture: its own pixel extents; view 5 as the export set it.
        view.outputOrigin = {0, 0};
        view.scaleBasisX = image.width();
        view.scaleBasisY = image.height();
    } else if (printer) {
        // The page: its own pixel extents and offset; the view as the print job set it.
        view.outputOrigin = {out.originX, out.originY};
        view.scaleBasisX = image.width() - out.originX;
        view.scaleBasisY = image.height() - out.originY;
        if (out.pixelsPerCmX > 0)
            view.pixelsPerCmX = out.pixelsPerCmX;
        if (out.pixelsPerCmY > 0)
            view.pixelsPerCmY = out.pixelsPerCmY;
    } else {
        // The screen map is square: the shorter extent of the view grows.
        if (cur.xmax - cur.xmin > cur.ymax - cur.ymin)
            cur.ymax = cur.ymin + (cur.xmax - cur.xmin);
        else
            cur.xmax = cur.xmin + (cur.ymax - cur.ymin);
        view.scaleBasisX = view.scaleBasisY = std::min(image.width(), image.height());
        view.outputOrigin = {0, 0};
    }
    const int lineWidthScale = printer || picture ? std::max(out.lineWidthScale, 1) : 1;
    const bool culling = s.blockCulling && !view.rotated() && !printer;
    const bool antiAlias = s.antiAlias && !mono;
    view.initTrans();

    const auto colourOf = [&s, mono](int index) {
        return mono ? QColor(Qt::black) : drawColour(s, index);
    };
    const CodeLookup& codes = model.codes();
    DrawContext ctx;
    ctx.canvas = &image;
    ctx.width = image.width();
    ctx.height = image.height();
    ctx.pointSize = s.pointSize;
    ctx.originX = printer ? out.originX : 0;
    ctx.originY = printer ? out.originY : 0;
    ctx.lineWidthScale = lineWidthScale;
    ctx.lineWidthFactor = s.lineWidthFactor;
    ctx.viewRotation = cur.rot;
    ctx.colourOfIndex = colourOf;
    ctx.monochrome = mono;
    ctx.labelBackgroundTransparent = s.labelBackgroundTransparent;
    ctx.labelBackground = s.labelBackground;
    ctx.worldToPixel = [&view](double x, double y) {
        const PixelPoint p = view.worldToScreen(x, y);
        return QPointF(p.x, p.y);
    };
    ctx.axisOrder = s.axisOrder.empty() ? model.settings.axisOrder : s.axisOrder;
    ctx.symbols = s.symbols;
    ctx.useSymbolFile = s.useSymbolFile;
    ctx.strokeFont = s.strokeFont;
    ctx.useStrokeFont = s.useStrokeFont;
    ctx.symbolFont = s.symbolFont;
    ctx.fontNameByNumber = [&codes](int number) { return codes.fontNameByNumber(number); };
    ctx.symbolPictures = s.symbolPictures;
    ctx.printing = printer;

    // The code table as this redraw sees it: one copy of each entry instead of one a point.
    const int codeCount = codes.codeCount();
    std::vector<CodeEntry> entries;
    entries.reserve(static_cast<std::size_t>(codeCount) + 1);
    for (int i = 0; i <= codeCount; ++i)
        entries.push_back(codes.entry(i));
    const auto entryOf = [&](int index) -> const CodeEntry* {
        return index > 0 && index <= codeCount ? &entries[static_cast<std::size_t>(index)]
                                               : nullptr;
    };
    std::vector<SymbolLook> symbolLooks(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        symbolLooks[i] = {entries[i].symb, entries[i].symbType, entries[i].symbSize,
                          entries[i].symbFontNr, entries[i].symbColor};
    const auto aborted = [&s] {
        return s.abortRequest && s.abortRequest->load(std::memory_order_relaxed);
    };

    // Pictures under the data.
    const auto drawPictures = [&](bool onTop) {
        if (!s.showPictures)
            return;
        QPainter painter(&image);
        for (std::size_t i = 1; i < model.pictures.size(); ++i) {
            const Picture_type& p = model.pictures[i];
            const QImage* bitmap = pictureBitmap(p);
            if (!p.Used || !p.Vis || p.onTop != onTop || !bitmap || !p.located)
                continue;
            const WorldPoint tl = view.worldToScreenUnclamped(p.Rect.xmax, p.Rect.ymax);
            const WorldPoint br = view.worldToScreenUnclamped(p.Rect.xmin, p.Rect.ymin);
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
    };
    drawPictures(false);

    // The canvas measured with the plain transform: net snapping must not change the scale.
    const WorldPoint origin = view.screenToWorld(0, 0);
    const WorldPoint down = view.screenToWorld(0, image.height());
    const WorldPoint across = view.screenToWorld(image.width(), 0);
    result.viewHeightM = std::hypot(down.x - origin.x, down.y - origin.y);
    result.viewWidthM = std::hypot(across.x - origin.x, across.y - origin.y);
    if (result.viewHeightM <= 1e-6) {
        result.scaleText = " ";
    } else {
        result.pixelsPerMetre = image.height() / result.viewHeightM;
        result.currentScale = view.pixelsPerCmY * 100 / result.pixelsPerMetre;
        model.currentScale = result.currentScale;
        result.scaleText = "1:" + std::to_string(std::llround(result.currentScale)) + " (" +
                           std::to_string(std::llround(result.viewWidthM)) + "x" +
                           std::to_string(std::llround(result.viewHeightM)) + "m)";
    }
    ctx.pixelsPerMetre = result.pixelsPerMetre;
    int viewBlock = 0;
    if (culling) {
        const WorldPoint br = view.screenToWorld(image.width(), image.height());
        viewBlock = commonQuadPrefix(model.dataBox.quadCellCode(origin.x, origin.y),
                                     model.dataBox.quadCellCode(br.x, br.y));
    }
    if (model.blocksStale)
        computeBlocks(model);
    const auto inScale = [&](int index) {
        const CodeEntry* e = entryOf(index);
        return !s.scaleDependent || codeCount == 0 || !e ||
               (e->minScale < result.currentScale && result.currentScale < e->maxScale);
    };

    EZLine ez;
    std::vector<CurveVertex> vertices;
    int previousGeometry = 0;
    int objectCounter = 0;
    int lastBlock = -1;
    bool lastMatch = true;
    // The colours of an object: its code's, or the point's own without a table entry;
    // all dimmed for an unselected object while dimming is on.
    struct Colours {
        int current, symbol, line, shapeLine, shapeFill;
    };
    const auto coloursOf = [&](const punkttype& p) {
        if (s.dimUnselected && !p.selected)
            return Colours{9, 9, 9, 9, 9};
        if (const CodeEntry* e = entryOf(p.codeTableIdx))
            return Colours{p.pcolor, e->symbColor, e->lineColor1, e->shapeLineColor,
                           e->shapeFillColor};
        return Colours{p.pcolor, p.pcolor, p.pcolor, p.pcolor, p.pcolor};
    };
    const double basicWidth = s.lineWidthFactor * lineWidthScale;
    const auto drawObject = [&](const punkttype& last, bool area) {
        if (vertices.empty())
            return;
        // The pixel outline, part by part (a 6 ends a part of a multi-part area).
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
            const PixelPoint first = view.worldToScreen(part.front().x, part.front().y);
            outline.addScreenPixel(QPoint(first.x, first.y));
            show_spline(view, part, s.splinesShown, outline);
            if (area && outline.points.size() > partStart &&
                outline.points.back() != outline.points[partStart])
                outline.addScreenPixel(outline.points[partStart]);
            if (multiPart)
                outline.partCounts.push_back(static_cast<int>(outline.points.size() - partStart));
            partStart = outline.points.size();
            part.clear();
        }
        // Not on the canvas: not handed to the drawing calls.
        if (outline.points.empty() ||
            !(outline.right > ctx.originX && outline.left < image.width() &&
              outline.bottom > ctx.originY && outline.top < image.height()))
            return;
        std::vector<QPointF> points(outline.points.begin(), outline.points.end());
        const Colours colours = coloursOf(last);
        const CodeEntry* e = entryOf(last.codeTableIdx);
        const QColor lineColour = colourOf(area ? colours.shapeLine : colours.line);
        double width = basicWidth;
        PenStyle style = PenStyle::Solid;
        if (area) {
            if (s.lineWidths)
                width = (e ? e->shapeLineWidth : std::max(last.pwidth, 0)) * basicWidth;
            if (e && e->shapeLineWidth == 0)
                width = 0; // a fill without a border
            if (s.lineTypes)
                style = penStyleOf(e ? e->shapeLineStyle : last.pStyle);
        } else {
            if (s.lineWidths)
                width = (e ? e->lineWidth1 : std::max(last.pwidth, 0)) * basicWidth;
            if (s.lineTypes)
                style = penStyleOf(e ? e->lineStyle1 : last.pStyle);
        }
        const auto drawLines = [&] {
            if (width <= 0 || style == PenStyle::Clear)
                return;
            if (multiPart) {
                ez.SetProp(lineColour, width, 1.0, 0, antiAlias, false, style, PenMode::Copy);
                ez.PolyPolyLine(points, outline.partCounts, image);
            } else if (antiAlias) {
                ez.SetProp(lineColour, width, 1.0, 0, true, false, style, PenMode::Copy);
                ez.PolyLine(points, image);
            } else if (style == PenStyle::Dash || style == PenStyle::Dot) {
                for (std::size_t k = 1; k < points.size(); ++k)
                    DrawDottedLine(image, outline.points[k - 1], style == PenStyle::Dash ? 1 : 2,
                                   outline.points[k], lineColour,
                                   static_cast<int>(std::lround(width)), 1);
            } else {
                ez.SetProp(lineColour, width, 1.0, 0, false, false, style, PenMode::Copy);
                ez.PolyLine(points, image);
            }
        };
        if (area && s.areaFill) {
            // The code's fill style: 0 the menu's, 1 to 4 solid or hatched, 5 to 8 blended,
            // 9 none.
            const int fillStyle = e ? e->shapeFillStyle : 0;
            Qt::BrushStyle brush = Qt::SolidPattern;
            int transparency = s.fillTransparency;
            switch (fillStyle) {
            case 1:
                transparency = 0;
                break;
            case 2:
                brush = Qt::DiagCrossPattern;
                transparency = 0;
                break;
            case 3:
                brush = Qt::CrossPattern;
                transparency = 0;
                break;
            case 4:
                brush = Qt::BDiagPattern;
                transparency = 0;
                break;
            case 5:
                transparency = 20;
                break;
            case 6:
                transparency = 60;
                break;
            case 7:
                transparency = 75;
                break;
            case 8:
                transparency = 90;
                break;
            default:
                break;
            }
            const QColor fill = colourOf(colours.shapeFill);
            if (fillStyle != 9) {
                if (transparency > 0 && !printer && !mono) {
                    PaintPolyGon(image, outline, fill, transparency);
                } else {
                    QPainter painter(&image);
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(QBrush(fill, brush));
                    QPainterPath path;
                    path.setFillRule(Qt::OddEvenFill);
                    std::size_t at = 0;
                    const std::vector<int> counts =
                        multiPart ? outline.partCounts
                                  : std::vector<int>{static_cast<int>(points.size())};
                    for (const int n : counts) {
                        if (n > 0)
                            path.addPolygon(QPolygonF(
                                QList<QPointF>(points.begin() + static_cast<long>(at),
                                               points.begin() + static_cast<long>(at) + n)));
                        at += static_cast<std::size_t>(std::max(n, 0));
                    }
                    painter.drawPath(path);
                }
            }
        }
        drawLines();
    };

    // Priority passes: pass i draws the codes of priority i. Passes without any point
    // change nothing, so only the priorities in use are walked.
    const auto priorityOfIndex = [&](int index) {
        if (index <= 0)
            return 0;
        if (s.priorityOfCode)
            return s.priorityOfCode(index);
        const CodeEntry* e = entryOf(index);
        return e ? e->priority : 0;
    };
    std::vector<int> passes{0};
    if (s.priorityDisplay) {
        int highest = 0;
        for (int i = 1; i <= codeCount; ++i)
            highest = std::max(highest, priorityOfIndex(i));
        highest = std::min(highest, 1000);
        std::vector<char> used(static_cast<std::size_t>(highest) + 1, 0);
        for (punkttype* p = model.pointHead; p; p = p->next) {
            const int pr = priorityOfIndex(p->codeTableIdx);
            if (pr >= 0 && pr <= highest)
                used[static_cast<std::size_t>(pr)] = 1;
            else
                p->scaleOK = p->inside = false; // above the highest pass: never drawn
        }
        passes.clear();
        for (int i = 0; i <= highest; ++i)
            if (used[static_cast<std::size_t>(i)])
                passes.push_back(i);
    }
    bool firstPoint = true;
    bool stopped = false;
    for (const int pass : passes) {
        if (stopped)
            break;
        if (model.pointHead)
            model.pointHead->prev = nullptr;
        lastBlock = -1;
        lastMatch = true;
        vertices.clear();
        for (punkttype* p = model.pointHead; p; p = p->next) {
            // A right click asks to stop: looked at between objects, so none is left half drawn.
            if (Model::endsObject(previousGeometry) && aborted()) {
                stopped = true;
                break;
            }
            if (s.priorityDisplay && priorityOfIndex(p->codeTableIdx) != pass)
                continue;
            if (printer && p->plotramme != out.plotFramePass) {
                p->scaleOK = p->inside = false;
                continue;
            }
            if (p->next)
                p->next->prev = p;
            if (p->slettet != 0) {
                p->scaleOK = p->inside = false;
                continue;
            }
            if (Model::endsObject(previousGeometry) || firstPoint)
                ++objectCounter;
            firstPoint = false;
            p->objekt = objectCounter;
            bool passesBlock = true;
            if (culling && p->bloknr != 0) {
                if (p->bloknr != lastBlock) {
                    lastBlock = p->bloknr;
                    lastMatch = quadCodesMatch(viewBlock, p->bloknr);
                }
                passesBlock = lastMatch;
            }
            double x = 0, y = 0;
            if (!passesBlock || !p->vis || !inScale(p->codeTableIdx) ||
                !drawnPosition(model, *p, x, y)) {
                p->scaleOK = p->inside = false;
                continue;
            }
            p->scaleOK = p->inside = true;
            ++result.drawnPoints;
            int g = p->gkod;
            if (g == 9 && previousGeometry != 1 && previousGeometry != 2 && previousGeometry != 3)
                g = 1; // an end without a line before it starts one
            if ((g == 1 || g == 2 || g == 3) &&
                (!p->next ||
                 codes.codeTableKey(p->next->pkode.view()) != codes.codeTableKey(p->pkode.view())))
                g = 9; // a line ends where its code changes
            const PixelPoint px = view.worldToScreen(x, y);
            if (s.showLines) {
                if (g == 0) {
                    const Colours colours = coloursOf(*p);
                    if (s.showSymbols) {
                        // The symbol of an ortho point stands where the point is drawn.
                        punkttype placed = *p;
                        placed.xp = x;
                        placed.yp = y;
                        const CodeEntry* e = entryOf(p->codeTableIdx);
                        plot_symb(ctx, placed,
                                  e ? &symbolLooks[static_cast<std::size_t>(p->codeTableIdx)]
                                    : nullptr,
                                  colours.symbol, px.x, px.y);
                    } else {
                        plot_point(ctx, px.x, px.y, false, 0, colours.symbol);
                    }
                } else {
                    if (previousGeometry == 0 || previousGeometry == 7 || previousGeometry == 8 ||
                        previousGeometry == 9 || vertices.empty())
                        vertices.clear();
                    if (vertices.size() < maxCurveVertices && g != 7)
                        vertices.push_back({g, x, y, p->zp});
                    if (g == 8 || g == 9) {
                        drawObject(*p, g == 8);
                        vertices.clear();
                    }
                }
            } else if (!out.plotFramePass) {
                plot_point(ctx, px.x, px.y, true, 0, 0);
            }
            previousGeometry = g;
        }
    }

    // Vertex markers over the lines.
    if (s.vertexMarkers)
        for (const punkttype* p = model.pointHead; p; p = p->next) {
            double x, y;
            if (p->gkod == 0 || !p->scaleOK || p->slettet != 0 || !drawnPosition(model, *p, x, y))
                continue;
            const PixelPoint px = view.worldToScreen(x, y);
            plot_point(ctx, px.x, px.y, s.vertexMarkersSolid, 0, s.vertexMarkerColourIndex);
        }

    if (s.labelKind == "L")
        drawDirectionArrows(model, image, ctx, s, lineWidthScale, antiAlias,
                            [&](const punkttype& p) { return colourOf(coloursOf(p).line); });

    // Point labels: number, code, origin, height or running count, bottom-left on the point.
    if (s.labelKind != "I" && !s.labelKind.empty()) {
        DrawContext label = ctx;
        label.labelFont = s.labelFont;
        if (printer && out.pixelsPerInch > 0 && s.labelFont.pointSizeF() > 0)
            label.labelFont.setPixelSize(std::max(
                1,
                static_cast<int>(std::lround(s.labelFont.pointSizeF() * out.pixelsPerInch / 72))));
        label.labelColour = mono ? QColor(Qt::black) : s.labelColour;
        label.labelRotation = s.labelRotation;
        label.labelAtBottomLeft = true;
        // Labels that cannot reach the canvas however they are turned are not drawn.
        const QFontMetricsF metrics(label.labelFont);
        const double reach = metrics.height() + metrics.maxWidth() * 15;
        const auto reachesCanvas = [&](const PixelPoint& px) {
            return px.x > ctx.originX - reach && px.x < image.width() + reach &&
                   px.y > ctx.originY - reach && px.y < image.height() + reach;
        };
        long running = 0;
        for (const punkttype* p = model.pointHead; p; p = p->next) {
            if (p->slettet != 0)
                continue;
            ++running;
            if (!p->inside || p->plotramme || (s.labelsOnSelectedOnly && !p->selected))
                continue;
            double x, y;
            if (!drawnPosition(model, *p, x, y))
                continue;
            const PixelPoint px = view.worldToScreen(x, y);
            if (!reachesCanvas(px))
                continue;
            const bool hidden = p->pktnr.view().starts_with('-');
            if (s.labelKind == "P") {
                if (!hidden && !p->orto)
                    plotpnr(label, px.x, px.y, *p);
            } else if (s.labelKind == "K") {
                if (!hidden)
                    plotkod(label, px.x, px.y, p->pkode.str());
            } else if (s.labelKind == "O") {
                if (!hidden)
                    plotkod(label, px.x, px.y, p->oprind.str());
            } else if (s.labelKind == "Z") {
                outtextxy(label, px.x, px.y, " " + heightLabel(p->zp, s.labelHeightDecimals));
            } else if (s.labelKind == "L") {
                outtextxy(label, px.x, px.y, " " + std::to_string(running));
            }
        }
    }

    drawPictures(true);

    if (s.showTexts) {
        for (txt_type* t = model.textHead; t; t = t->next) {
            if (aborted())
                break;
            if (t->slettet != 0 || !t->vis || (printer && t->plotramme != out.plotFramePass))
                continue;
            model.dataExtents.extend(t->xp, t->yp, t->zp);
            if (culling && !quadCodesMatch(viewBlock, t->bloknr))
                continue;
            t->scaleOK = inScale(t->codeTableIdx);
            if (!t->scaleOK)
                continue;
            const PixelPoint px = view.worldToScreen(t->xp, t->yp);
            const CodeEntry* e = entryOf(t->codeTableIdx);
            const bool dim = s.dimUnselected && !t->selected;
            TextStyle style;
            style.size = t->size;
            style.boxKind = e ? e->textboks : t->textboks;
            if (e) {
                style.boxLineWidth = e->shapeLineWidth;
                style.boxLineColour = colourOf(dim ? 9 : e->shapeLineColor);
                style.boxFillColour = colourOf(dim ? 9 : e->shapeFillColor);
                style.outline = s.textOutlines && e->textOutline == 1;
                style.outlineColour = colourOf(e->textOutLineColor);
            }
            const int textColour = dim ? 9 : e ? e->textColor : t->pcolor;
            style.colourIndex = textColour;
            style.fontName = e                 ? codes.fontNameByNumber(e->textFontNr)
                             : t->font.empty() ? s.textFont
                                               : t->font;
            style.justification = t->just;
            style.rotation = t->rot;
            style.hasWorld = true;
            style.xp = t->xp;
            style.yp = t->yp;
            if (!plottxt(ctx, style, t->txt, QPointF(px.x, px.y), t->txtExtend) || s.vertexMarkers)
                plot_point(ctx, px.x, px.y, false, 0, textColour);
            if (!printer && t->selected && s.selectionMarks)
                show_selected(ctx, px.x, px.y, mono ? QColor(Qt::black) : s.rubberColour, true);
        }
    }
    if (!printer) {
        if (s.selectionMarks && model.selectedCount > 0) {
            for (const punkttype* p = model.pointHead; p; p = p->next) {
                if (aborted())
                    break;
                if (p->selected && p->inside) {
                    double x, y;
                    if (drawnPosition(model, *p, x, y)) {
                        const PixelPoint px = view.worldToScreen(x, y);
                        show_selected(ctx, px.x, px.y, s.selectionColour, s.selectionBrushSolid);
                    }
                }
            }
        }
        // The drawing in progress lives only while drawing or measuring.
        if (s.mode != 2 && s.mode != 201)
            model.clearDrawVertices();
        mark_sel_line(model, image, std::max(1, static_cast<int>(std::lround(s.lineWidthFactor))),
                      s.rubberColour, s.splinesShown);
    }
    if (s.plotFrameSet) {
        if (!picture)
            drawPlotFrame(model, image, s, printer, lineWidthScale);
        if (!s.hideFurniture) {
            const QColor pen = colourOf(0);
            if (s.furniture.northArrowShown)
                tegnpil(view, image, s.furniture, pen);
            if (s.furniture.legendShown)
                tegnSignatur(view, image, s.furniture, pen);
            if (s.furniture.scaleBarShown)
                tegnMaalestok(view, image, s.furniture, pen, colourOf(8), s.textFont,
                              result.pixelsPerMetre);
        }
    }
    if (!out.plotFramePass)
        koordkryds(model, image, s, result.pixelsPerMetre);
    if (printer)
        colourTables.monochrome = false; // set by the print job for this page only
    if (s.abortRequest)
        s.abortRequest->store(false);
    model.blocksStale = false;
    if (miniViews && out.updateType == 0 && view.curView >= 1 && view.curView <= 4)
        miniViews->bitmaps[static_cast<std::size_t>(view.curView)] = image.copy();
    return result;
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
    request.fileName = std::filesystem::path(model.catalogueFile).stem().string();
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
            platform::ui().setStatus(2, *file + " gemt...");
        } else {
            platform::ui().showError("Filen " + *file + std::string(" kan ikke gemmes !"_cp));
            file.reset();
        }
    }
    view.curView = remembered;
    view.initTrans();
    return file;
}

} // namespace zov::kuz::render

#include "kuz/model/render/map_redraw.h"

#include "base/core/colour_tables.h"
#include "base/core/plane_geometry.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/map_furniture.h"
#include "kuz/model/model.h"
#include "kuz/model/picture_list.h"
#include "kuz/model/render/bitmap_files.h"
#include "kuz/model/render/ez_line.h"
#include "kuz/model/render/outline_fill.h"
#include "kuz/model/render/picture_effects.h"
#include "kuz/model/render/picture_slots.h"
#include "kuz/model/render/primitives.h"
#include "kuz/model/terrain.h"

#include <QPainter>
#include <QPolygonF>

#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <filesystem>
#include <cmath>

namespace zov::kuz::render {

using namespace zov::platform::literals;

namespace {

QColor colourRef(int value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

QColor drawColour(const RedrawSettings& s, int index) {
    return s.colourOfIndex ? s.colourOfIndex(index) : colourRef(base::indexToDrawColor(index));
}

PenStyle penStyleOf(int lineStyle) {
    switch (lineStyle) {
    case 1: return PenStyle::Dash;
    case 2: return PenStyle::Dot;
    case 3: return PenStyle::DashDot;
    case 4: return PenStyle::DashDotDot;
    case 5: return PenStyle::Clear;
    default: return PenStyle::Solid;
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
                                        : commonQuadPrefix(box.quadCellCode(xmax, ymax), box.quadCellCode(xmin, ymin));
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

struct ObjectStyle {
    QColor colour;
    double width = 1;
    PenStyle style = PenStyle::Solid;
};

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
void drawDirectionArrows(const Model& model, QImage& image, const DrawContext& ctx, const RedrawSettings& s,
                         int lineWidthScale) {
    const ViewState& view = model.view;
    int previous = 0;
    QPointF last, first;
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0 || p->plotramme || !p->scaleOK || p->gkod == 0 || (s.labelsOnSelectedOnly && !p->selected))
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
            const QColor colour = drawColour(s, s.dimUnselected && !p->selected ? 9 : p->pcolor);
            const double width = s.lineWidthFactor * lineWidthScale;
            drawArrow(image, last, here, colour, width, s.antiAlias);
            if (p->gkod == 8)
                drawArrow(image, here, first, colour, width, s.antiAlias);
        }
        previous = p->gkod;
        last = here;
    }
}

// The plot frame through its corners first, third, fourth, second: on the screen white
// under red with the fourth-to-second side yellow, on the printer black.
void drawPlotFrame(const Model& model, QImage& image, const RedrawSettings& s, bool printer, int lineWidthScale) {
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

} // namespace

void koordkryds(const Model& model, QImage& image, const RedrawSettings& s, double pixelsPerMetre) {
    const ViewState& view = model.view;
    if (!s.gridShown || !(s.gridSpacing > 0) || !netDrawable(view, s.gridSpacing))
        return;
    const QColor colour = drawColour(s, s.gridColourIndex);
    DrawContext ctx;
    ctx.canvas = &image;
    ctx.width = image.width();
    ctx.height = image.height();
    const WorldPoint a = view.screenToWorld(0, 0), b = view.screenToWorld(image.width(), image.height());
    const double r = std::hypot(b.x - a.x, b.y - a.y);
    const double cx = view.viewCentreX, cy = view.viewCentreY, g = s.gridSpacing;
    const double x0 = std::floor((cx - r) / g) * g - g, y0 = std::floor((cy - r) / g) * g - g;
    const auto pixel = [&](double x, double y) {
        const PixelPoint p = view.worldToScreen(x, y);
        return QPointF(p.x, p.y);
    };
    const long n = static_cast<long>(std::ceil((2 * r + 2 * g) / g)) + 1;
    if (n > 20000)
        return;
    for (long i = 0; i <= n; ++i) {
        const double v = x0 + static_cast<double>(i) * g;
        const double w = y0 + static_cast<double>(i) * g;
        if (s.gridAsLines) {
            thin_line(ctx, pixel(v, y0), pixel(v, cy + r), colour);
            thin_line(ctx, pixel(x0, w), pixel(cx + r, w), colour);
        } else {
            for (long j = 0; j <= n; ++j) {
                const QPointF p = pixel(v, y0 + static_cast<double>(j) * g);
                if (p.x() < 0 || p.y() < 0 || p.x() >= image.width() || p.y() >= image.height())
                    continue;
                const double arm = view.cmToPixelsX(0.1);
                thin_line(ctx, p - QPointF(arm, 0), p + QPointF(arm + 1, 0), colour);
                thin_line(ctx, p - QPointF(0, arm), p + QPointF(0, arm + 1), colour);
            }
        }
    }
    (void)pixelsPerMetre;
}

RedrawResult plotpunkter(Model& model, QImage& image, const RedrawSettings& s, MiniViews* miniViews) {
    return plotpunkter(model, image, s, RedrawOutput{}, miniViews);
}

RedrawResult plotpunkter(Model& model, QImage& image, const RedrawSettings& s, const RedrawOutput& out,
                         MiniViews* miniViews) {
    RedrawResult result;
    if (image.isNull())
        return result;
    const bool printer = out.updateType == 1;
    const bool picture = out.updateType == 2;
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    image.fill(s.background);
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
    view.initTrans();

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
    ctx.colourOfIndex = [&s](int i) { return drawColour(s, i); };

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
        viewBlock = commonQuadPrefix(model.dataBox.quadCellCode(origin.x, origin.y), model.dataBox.quadCellCode(br.x, br.y));
    }
    if (model.blocksStale)
        computeBlocks(model);

    EZLine ez;
    std::vector<CurveVertex> vertices;
    int previousGeometry = 0;
    int objectCounter = 0;
    int lastBlock = -1;
    bool lastMatch = true;
    const CodeLookup& codes = model.codes();
    const auto styleOf = [&](const punkttype& p) {
        ObjectStyle st;
        const int index = s.dimUnselected && !p.selected ? 9 : p.pcolor;
        st.colour = drawColour(s, index);
        st.width = s.lineWidthFactor * lineWidthScale * (s.lineWidths ? std::max(p.pwidth, 0) : 1);
        st.style = s.lineTypes ? penStyleOf(p.pStyle) : PenStyle::Solid;
        return st;
    };
    const auto drawObject = [&](const punkttype& last, bool area) {
        if (vertices.empty())
            return;
        bool curved = false;
        for (const CurveVertex& v : vertices)
            curved = curved || v.gkod == 2 || v.gkod == 3;
        const std::vector<CurveVertex> dense = curved ? splineThroughVertices(model, vertices, 5, 1.0) : vertices;
        PixelOutline outline;
        std::vector<QPointF> points;
        for (const CurveVertex& v : dense) {
            const PixelPoint px = view.worldToScreen(v.x, v.y);
            if (outline.points.size() >= 2 && outline.points.back() == QPoint(px.x, px.y))
                continue;
            outline.add(QPoint(px.x, px.y));
            points.emplace_back(px.x, px.y);
        }
        if (area && !points.empty() && points.front() != points.back()) {
            outline.add(outline.points.front());
            points.push_back(points.front());
        }
        // Not on the canvas: not handed to the drawing calls.
        if (!(outline.right > 0 && outline.left < image.width() && outline.bottom > 0 && outline.top < image.height()))
            return;
        const ObjectStyle st = styleOf(last);
        if (area && s.areaFill) {
            if (s.fillTransparency > 0) {
                PaintPolyGon(image, outline, st.colour, s.fillTransparency);
            } else {
                QPainter painter(&image);
                painter.setPen(Qt::NoPen);
                painter.setBrush(st.colour);
                painter.drawPolygon(QPolygonF(QList<QPointF>(points.begin(), points.end())), Qt::OddEvenFill);
            }
        }
        if (st.width <= 0)
            return;
        if (s.antiAlias) {
            ez.SetProp(st.colour, st.width, 1.0, 0, true, false, st.style, PenMode::Copy);
            ez.PolyLine(points, image);
        } else if (st.style == PenStyle::Dash || st.style == PenStyle::Dot) {
            for (std::size_t k = 1; k < points.size(); ++k)
                DrawDottedLine(image, points[k - 1].toPoint(), st.style == PenStyle::Dash ? 1 : 2, points[k].toPoint(),
                               st.colour, static_cast<int>(std::lround(st.width)), 1);
        } else {
            ez.SetProp(st.colour, st.width, 1.0, 0, false, false, st.style, PenMode::Copy);
            ez.PolyLine(points, image);
        }
    };

    // Priority passes: pass i draws the codes of priority i. Passes without any point
    // change nothing, so only the priorities in use are walked.
    const auto priorityOf = [&](const punkttype& p) {
        return s.priorityOfCode && p.codeTableIdx > 0 ? s.priorityOfCode(p.codeTableIdx) : 0;
    };
    std::vector<int> passes{0};
    if (s.priorityDisplay) {
        int highest = 0;
        if (s.priorityOfCode)
            for (int i = 1; i <= codes.codeCount(); ++i)
                highest = std::max(highest, s.priorityOfCode(i));
        highest = std::min(highest, 1000);
        std::vector<char> used(static_cast<std::size_t>(highest) + 1, 0);
        for (punkttype* p = model.pointHead; p; p = p->next) {
            const int pr = priorityOf(*p);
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
    for (const int pass : passes) {
        if (model.pointHead)
            model.pointHead->prev = nullptr;
        lastBlock = -1;
        lastMatch = true;
        vertices.clear();
        for (punkttype* p = model.pointHead; p; p = p->next) {
            if (s.priorityDisplay && priorityOf(*p) != pass)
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
            const bool inScale = !s.scaleDependent || (p->codeTableIdx == 0) ||
                                 (codes.entry(p->codeTableIdx).minScale < result.currentScale &&
                                  result.currentScale < codes.entry(p->codeTableIdx).maxScale);
            double x = 0, y = 0;
            if (!passesBlock || !p->vis || !inScale || !drawnPosition(model, *p, x, y)) {
                p->scaleOK = p->inside = false;
                continue;
            }
            p->scaleOK = p->inside = true;
            ++result.drawnPoints;
            int g = p->gkod;
            if (g == 9 && previousGeometry != 1 && previousGeometry != 2 && previousGeometry != 3)
                g = 1; // an end without a line before it starts one
            if ((g == 1 || g == 2 || g == 3) &&
                (!p->next || codes.codeTableKey(p->next->pkode.view()) != codes.codeTableKey(p->pkode.view())))
                g = 9; // a line ends where its code changes
            const PixelPoint px = view.worldToScreen(x, y);
            if (s.showLines) {
                if (g == 0) {
                    plot_point(ctx, px.x, px.y, false, 0, s.dimUnselected && !p->selected ? 9 : p->pcolor);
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
            if (s.vertexMarkers && g != 0)
                plot_point(ctx, px.x, px.y, true, 0, 1);
            previousGeometry = g;
        }
    }

    if (s.labelKind == "L")
        drawDirectionArrows(model, image, ctx, s, lineWidthScale);

    drawPictures(true);

    if (s.showTexts) {
        for (txt_type* t = model.textHead; t; t = t->next) {
            if (t->slettet != 0 || !t->vis || (printer && t->plotramme != out.plotFramePass))
                continue;
            if (culling && !quadCodesMatch(viewBlock, t->bloknr))
                continue;
            const PixelPoint px = view.worldToScreen(t->xp, t->yp);
            TextStyle style;
            style.size = t->size;
            style.boxKind = t->textboks;
            style.colourIndex = s.dimUnselected && !t->selected ? 9 : t->pcolor;
            style.fontName = t->font.empty() ? s.textFont : t->font;
            style.justification = t->just;
            style.rotation = t->rot;
            if (!plottxt(ctx, style, t->txt, QPointF(px.x, px.y), t->txtExtend) || s.vertexMarkers)
                plot_point(ctx, px.x, px.y, false, 0, t->pcolor);
            if (!printer && t->selected && s.selectionMarks)
                show_selected(ctx, px.x, px.y, s.selectionColour, true);
        }
    }
    if (!printer && s.selectionMarks && model.selectedCount > 0)
        for (const punkttype* p = model.pointHead; p; p = p->next)
            if (p->selected && p->inside) {
                double x, y;
                if (drawnPosition(model, *p, x, y)) {
                    const PixelPoint px = view.worldToScreen(x, y);
                    show_selected(ctx, px.x, px.y, s.selectionColour, true);
                }
            }
    if (s.plotFrameSet && !picture)
        drawPlotFrame(model, image, s, printer, lineWidthScale);
    if (!out.plotFramePass)
        koordkryds(model, image, s, result.pixelsPerMetre);
    model.blocksStale = false;
    if (miniViews && out.updateType == 0 && view.curView >= 1 && view.curView <= 4)
        miniViews->bitmaps[static_cast<std::size_t>(view.curView)] = image.copy();
    return result;
}

std::optional<std::string> plotToPicture(Model& model, const RedrawSettings& s, const PictureExport& job) {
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
                    writeWorldFile(*file, image.width(), image.height(), area.xmax - area.xmin, area.ymax, -area.xmax,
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

// The point labels and the texts of the redraw.

#include "kuz/model/render/redraw_pass.h"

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

namespace zov::kuz::render::redraw_pass {

using namespace zov::platform::literals;

namespace {

// A height label: the height with the label decimals, "-" for heights below -999.9.
std::string heightLabel(double z, int decimals) {
    if (!(z >= -999.9))
        return "-";
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, z,
                                         std::chars_format::fixed, std::clamp(decimals, 0, 9));
    return ec == std::errc() ? std::string(buffer, end) : std::string("-");
}

// The drawing context of the point labels: their font (in printer pixels on the
// printer), colour and rotation, bottom-left on the point.
DrawContext labelContext(const Redraw& r) {
    const RedrawSettings& s = r.s;
    DrawContext label = r.ctx;
    label.labelFont = s.labelFont;
    if (r.printer && r.out.pixelsPerInch > 0 && s.labelFont.pointSizeF() > 0)
        label.labelFont.setPixelSize(std::max(
            1, static_cast<int>(std::lround(s.labelFont.pointSizeF() * r.out.pixelsPerInch / 72))));
    label.labelColour = r.mono ? QColor(Qt::black) : s.labelColour;
    label.labelRotation = s.labelRotation;
    label.labelAtBottomLeft = true;
    return label;
}

} // namespace

// Point labels: number, code, origin, height or running count, bottom-left on the point.
// A label is written over by the labels of its neighbours when more than two others start
// within one label height of it (a cell of the label's height): such labels cannot be
// read at the scale, as texts below their size rule cannot, and are not laid out at all.
void drawPointLabels(const Redraw& r) {
    const RedrawSettings& s = r.s;
    const DrawContext label = labelContext(r);
    LabelWriter writer(label);
    // Labels that cannot reach the canvas however they are turned are not drawn.
    const QFontMetricsF metrics(label.labelFont);
    const double reach = metrics.height() + metrics.maxWidth() * 15;
    const auto reachesCanvas = [&](const PixelPoint& px) {
        return px.x > r.ctx.originX - reach && px.x < r.image.width() + reach &&
               px.y > r.ctx.originY - reach && px.y < r.image.height() + reach;
    };
    struct Label {
        const punkttype* point;
        PixelPoint at;
        long running;
    };
    std::vector<Label> labels;
    long running = 0;
    for (const punkttype* p = r.model.pointHead; p; p = p->next) {
        if (p->slettet != 0)
            continue;
        ++running;
        if (!p->inside || p->plotramme || (s.labelsOnSelectedOnly && !p->selected))
            continue;
        const bool hidden = p->pktnr.view().starts_with('-');
        if ((s.labelKind == "P" && (hidden || p->orto)) ||
            ((s.labelKind == "K" || s.labelKind == "O") && hidden))
            continue;
        double x, y;
        if (!drawnPosition(r.model, *p, x, y))
            continue;
        const PixelPoint px = r.view.worldToScreen(x, y);
        if (reachesCanvas(px))
            labels.push_back({p, px, running});
    }
    // Labels started in each cell of the label's height over the reach of the canvas.
    const double cell = std::max(1.0, std::ceil(writer.height()));
    const double left = r.ctx.originX - reach, top = r.ctx.originY - reach;
    const auto columns = static_cast<std::size_t>((r.image.width() + reach - left) / cell) + 1;
    const auto rows = static_cast<std::size_t>((r.image.height() + reach - top) / cell) + 1;
    const auto cellOf = [&](const PixelPoint& px) {
        const auto column = std::min(columns - 1, static_cast<std::size_t>((px.x - left) / cell));
        const auto row = std::min(rows - 1, static_cast<std::size_t>((px.y - top) / cell));
        return row * columns + column;
    };
    constexpr std::uint8_t readable = 3; // labels that one cell can show
    std::vector<std::uint8_t> started(columns * rows, 0);
    for (const Label& l : labels) {
        std::uint8_t& n = started[cellOf(l.at)];
        if (n <= readable)
            ++n;
    }
    for (const Label& l : labels) {
        if (started[cellOf(l.at)] > readable)
            continue;
        const punkttype& p = *l.point;
        const int x = l.at.x, y = l.at.y;
        if (s.labelKind == "P")
            writer.write(x, y, " " + std::string(p.pktnr.view().substr(0, 13)));
        else if (s.labelKind == "K")
            writer.write(x, y, " " + p.pkode.str().substr(0, 10));
        else if (s.labelKind == "O")
            writer.write(x, y, " " + p.oprind.str().substr(0, 10));
        else if (s.labelKind == "Z")
            writer.write(x, y, " " + heightLabel(p.zp, s.labelHeightDecimals));
        else if (s.labelKind == "L")
            writer.write(x, y, " " + std::to_string(l.running));
    }
}

namespace {

// A text's look: its code's box, colours, outline and font, or its own without a table
// entry; grey for an unselected text while dimming is on.
TextStyle textStyleOf(const Redraw& r, const txt_type& t, const CodeEntry* e, bool dim) {
    TextStyle style;
    style.size = t.size;
    style.boxKind = e ? e->textboks : t.textboks;
    if (e) {
        style.boxLineWidth = e->shapeLineWidth;
        style.boxLineColour = r.colourOf(dim ? 9 : e->shapeLineColor);
        style.boxFillColour = r.colourOf(dim ? 9 : e->shapeFillColor);
        style.outline = r.s.textOutlines && e->textOutline == 1;
        style.outlineColour = r.colourOf(e->textOutLineColor);
    }
    style.colourIndex = dim ? 9 : e ? e->textColor : t.pcolor;
    style.fontName = e                ? r.codes.fontNameByNumber(e->textFontNr)
                     : t.font.empty() ? r.s.textFont
                                      : t.font;
    style.justification = t.just;
    style.rotation = t.rot;
    style.hasWorld = true;
    style.xp = t.xp;
    style.yp = t.yp;
    return style;
}

} // namespace

// The texts, with a marker where one cannot be drawn (or under vertex markers) and the
// selection mark of a selected text on the screen.
void drawTexts(Redraw& r) {
    const RedrawSettings& s = r.s;
    for (txt_type* t = r.model.textHead; t; t = t->next) {
        if (r.aborted())
            break;
        if (t->slettet != 0 || !t->vis || (r.printer && t->plotramme != r.out.plotFramePass))
            continue;
        r.model.dataExtents.extend(t->xp, t->yp, t->zp);
        if (r.culling && !quadCodesMatch(r.viewBlock, t->bloknr))
            continue;
        t->scaleOK = r.inScale(t->codeTableIdx);
        if (!t->scaleOK)
            continue;
        const PixelPoint px = r.view.worldToScreen(t->xp, t->yp);
        const CodeEntry* e = r.entryOf(t->codeTableIdx);
        const TextStyle style = textStyleOf(r, *t, e, s.dimUnselected && !t->selected);
        if (!plottxt(r.ctx, style, t->txt, QPointF(px.x, px.y), t->txtExtend) || s.vertexMarkers)
            plot_point(r.ctx, px.x, px.y, false, 0, style.colourIndex);
        if (!r.printer && t->selected && s.selectionMarks)
            show_selected(r.ctx, px.x, px.y, r.mono ? QColor(Qt::black) : s.rubberColour, true);
    }
}

} // namespace zov::kuz::render::redraw_pass

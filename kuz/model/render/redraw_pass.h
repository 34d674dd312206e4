#pragma once
// What the passes of one redraw share (inside the drawing layer only): the redraw's job and
// context, the colours of an object, and the passes drawn outside map_redraw.cpp.

#include "kuz/model/code_lookup.h"
#include "kuz/model/model.h"
#include "kuz/model/render/map_redraw.h"
#include "kuz/model/render/primitives.h"

#include <QColor>
#include <QImage>

#include <vector>

namespace zov::kuz::render::redraw_pass {

QColor colourRef(int value);
QColor drawColour(const RedrawSettings& s, int index);
// The position a point is drawn at (orthogonal points from their base line).
bool drawnPosition(const Model& model, const punkttype& p, double& x, double& y);

// The colours of an object: its code's, or the point's own without a table entry; all
// dimmed for an unselected object while dimming is on.
struct Colours {
    int current, symbol, line, shapeLine, shapeFill;
};

// What the passes of one redraw share: the job, the output's kind, the drawing context
// and the code table as this redraw sees it.
struct Redraw {
    Model& model;
    QImage& image;
    const RedrawSettings& s;
    const RedrawOutput& out;
    ViewState& view;
    const CodeLookup& codes;
    bool printer = false, picture = false;
    bool mono = false; // a two-colour printer: everything black on white paper
    bool culling = false, antiAlias = false;
    int lineWidthScale = 1;
    DrawContext ctx;
    // One copy of each code-table entry instead of one a point; index 0 unused.
    int codeCount = 0;
    std::vector<CodeEntry> entries;
    std::vector<SymbolLook> symbolLooks;
    int viewBlock = 0;      // the block code of the canvas while culling
    mutable long looks = 0; // at the abort request, counted for the input polls
    RedrawResult result;

    Redraw(Model& m, QImage& i, const RedrawSettings& settings, const RedrawOutput& output)
        : model(m), image(i), s(settings), out(output), view(m.view), codes(m.codes()) {}

    QColor colourOf(int index) const { return mono ? QColor(Qt::black) : drawColour(s, index); }
    const CodeEntry* entryOf(int index) const {
        return index > 0 && index <= codeCount ? &entries[static_cast<std::size_t>(index)]
                                               : nullptr;
    }
    bool aborted() const {
        if (s.pollInput && ++looks % RedrawSettings::pollInterval == 0)
            s.pollInput();
        return s.abortRequest && s.abortRequest->load(std::memory_order_relaxed);
    }
    bool inScale(int index) const {
        const CodeEntry* e = entryOf(index);
        return !s.scaleDependent || codeCount == 0 || !e ||
               (e->minScale < result.currentScale && result.currentScale < e->maxScale);
    }
    Colours coloursOf(const punkttype& p) const {
        if (s.dimUnselected && !p.selected)
            return Colours{9, 9, 9, 9, 9};
        if (const CodeEntry* e = entryOf(p.codeTableIdx))
            return Colours{p.pcolor, e->symbColor, e->lineColor1, e->shapeLineColor,
                           e->shapeFillColor};
        return Colours{p.pcolor, p.pcolor, p.pcolor, p.pcolor, p.pcolor};
    }
    // The drawing priority of a code: the settings' hook, else the entry's own.
    int priorityOfIndex(int index) const {
        if (index <= 0)
            return 0;
        if (s.priorityOfCode)
            return s.priorityOfCode(index);
        const CodeEntry* e = entryOf(index);
        return e ? e->priority : 0;
    }
};

// The point labels (number, code, height) and the texts (redraw_texts.cpp).
void drawPointLabels(const Redraw& r);
void drawTexts(Redraw& r);

} // namespace zov::kuz::render::redraw_pass

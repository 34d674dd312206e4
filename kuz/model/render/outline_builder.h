#pragma once
// The pixel outline of one line or area object from its world vertices (straight
// segments, spline segments, circular arcs and arc-closed circles), and the highlighted
// outline of the drawing in progress.

#include "kuz/model/render/outline_fill.h"
#include "kuz/model/terrain.h"
#include "kuz/model/view_transform.h"

#include <QColor>
#include <QImage>

#include <vector>

namespace zov::kuz {
class Model;
}

namespace zov::kuz::render {

// Appends the pixels of `vertices` (one object, or one part) to `outline`; the caller
// has stored the first vertex's pixel. Spline vertices (2) are smoothed only with
// `splinesShown`. Arcs of 5 pixels radius or less add nothing; an arc that closes an
// area (3, 3, 8) replaces the outline by the whole circle.
void show_spline(const ViewState& view, const std::vector<CurveVertex>& vertices, bool splinesShown,
                 PixelOutline& outline);

// Outlines the drawing in progress (the model's draw list) in `colour` at pen width
// `width`: closed parts as polygons without fill, an open line as a polyline.
void mark_sel_line(const Model& model, QImage& image, int width, QColor colour, bool splinesShown);

} // namespace zov::kuz::render

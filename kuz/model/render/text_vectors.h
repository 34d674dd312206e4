#pragma once
// Text and symbols turned into line objects: the outline of a text as plottxt draws it,
// and the new points that follow a flattened outline figure by figure.

#include "kuz/model/render/primitives.h"
#include "kuz/model/text_to_vector.h"

#include <QPainterPath>

#include <string>
#include <vector>

namespace zov::kuz {
class Model;
}

namespace zov::kuz::render {

// The glyph outline of a text object placed as plottxt places it (font, size,
// justification, rotation), in pixels; empty when plottxt would draw nothing.
QPainterPath textOutlinePath(const DrawContext& ctx, const TextStyle& style,
                             const std::string& text, QPointF anchor);

// The figures of a pixel path with their curves flattened, as text-to-vector reads them:
// a closed figure's repeated start is no point of its own, a figure of one point no line.
std::vector<OutlinePoint> flattenedOutline(const QPainterPath& path);

// Vektor_txt: the pixel outline `path` (a text's or a symbol's, its curves flattened)
// becomes new points after the last point: the active code with geometry 1 where the
// figure goes on, 9 before a new figure, 6 where a figure closes and 8 at the very
// end; numbered on from the last point, the default origin, the world position of the
// pixel and `height`. Returns the number of points made.
int Vektor_txt(Model& model, const QPainterPath& path, double height);

} // namespace zov::kuz::render

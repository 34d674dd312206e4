#pragma once
// "&Stroke": the selected lines, arcs, circles and splines traced as dense line strings
// in a new group; the stroked objects stay as they are.

#include "kuz/construct/geometry_work.h"

#include <optional>

namespace zov::kuz::selection {

using construct::GeometryWork;

struct StrokeOptions {
    double spacing = 10;   // "Stroke pkt. afstand", above 0
    int minimumPoints = 1; // "Min. antal mellempkt. (>0)"
    bool curvesOnly = false;
    bool keepCode = false;
};

// `strokeSelected` with the handler's answers; the number of points made. The new
// points belong to a new group, one above the highest in use, which becomes active.
int strokeSelected(GeometryWork& work, const StrokeOptions& options);
// The handler: its prompts and questions, then strokeSelected. A spacing not above 0 is
// refused ("Ulovligt input"): the trace would never advance.
std::optional<int> strokeSelectedAsked(GeometryWork& work);

} // namespace zov::kuz::selection

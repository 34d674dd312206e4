#pragma once
// Commands that change how vertices are joined: split a line string at a vertex, close
// line strings into areas, open areas into line strings, and Douglas-Peucker thinning,
// which leaves selected the vertices that can be dropped.

#include "kuz/construct/geometry_work.h"

namespace zov::kuz::construct {

// `splitLineStringAtVertex` (mode 910): only at an inner vertex with digit 1. True when
// split.
bool splitLineStringAtVertex(GeometryWork& work, punkttype* picked);

// `areasFromLineStrings` ("Dan fl&ader"): prompts " Tolerance : " and confirms. The number
// of areas made.
int areasFromLineStrings(GeometryWork& work);
int areasFromLineStringsWith(GeometryWork& work, double tolerance);
// `lineStringsFromAreas` ("Dan &liniefølger (fra flader)"). The number of lines made.
int lineStringsFromAreas(GeometryWork& work);

// `douglasPeucker`: keeps (deselects, or with `restore` undeletes) the vertices of
// vertices[first..last] that the rule keeps at `tolerance`. A chord whose ends coincide
// (a closed ring) is split at the vertex farthest from its start.
void douglasPeucker(Model& model, const std::vector<punkttype*>& vertices, std::size_t first,
                    std::size_t last, bool restore, double tolerance);
// `thinLines`: every visible line's inner vertices that thinning at `tolerance` drops
// end selected (the handler's " Maks. Pilehøjde" deselects everything first).
int thinLines(GeometryWork& work, double tolerance);

} // namespace zov::kuz::construct

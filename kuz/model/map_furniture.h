#pragma once
// The measures of the map's furniture: the coordinate net's spacing in pixels and the
// scale bar's unit and labels.

#include "kuz/model/view_transform.h"

#include <string>
#include <vector>

namespace zov::kuz {

// Pixel length of one net spacing along x at the current view's lower left corner;
// the net is drawn when it is at least 10 pixels (initkryds).
double netSpacingPixels(const ViewState& view, double spacing);
inline bool netDrawable(const ViewState& view, double spacing) {
    return netSpacingPixels(view, spacing) >= 10;
}

// The unit of the scale bar (map units) at scale 1:S. From 1:7500000 on the steps go
// on by 1, 2.5 and 5 (250000, 500000, 1000000 ...).
double scaleBarUnit(double scale);
// The labels of the five ticks: round(j u), the last with " m"; above 1:149000 in km.
std::vector<std::string> scaleBarLabels(double scale);

} // namespace zov::kuz

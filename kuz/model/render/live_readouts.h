#pragma once
// The read-outs that follow the mouse in the measuring and construction modes: polar
// values from the last drawn segment, and the perpendicular offset at a line's end.

#include "kuz/model/view_transform.h"

#include <QColor>
#include <QImage>
#include <QPoint>

#include <optional>
#include <string>
#include <string_view>

namespace zov::kuz::render {

struct PolarReadout {
    double distance = 0; // map units from the segment's start to the cursor
    double angle = 0;    // in the angle unit, clockwise on the map from the segment
    std::string distanceText, angleText;
};

// visafstvin: the cursor against the segment from `start` to `end` (the last two picked
// points), the angle in `angleUnit`, both texts with the point dialog's decimals.
// Nothing when start and end coincide.
std::optional<PolarReadout> visafstvin(const ViewState& view, QPoint cursor, WorldPoint start,
                                       WorldPoint end, std::string_view angleUnit,
                                       int distanceDecimals, int angleDecimals);

// cline: a line between two pixels with the given pen.
void cline(QImage& image, QPoint a, QPoint b, QColor pen, int width = 1);

// visret: the cursor's distance from the line through start and end, drawn from the
// end perpendicular to the line on the cursor's side; gives the prompt text
// (Windows-1252) " Længde  = " + the distance in 11 characters with 3 decimals.
// Nothing drawn and nothing given when start and end coincide.
std::optional<std::string> visret(const ViewState& view, QImage& image, QPoint cursor,
                                  WorldPoint start, WorldPoint end, QColor pen, int width = 1);

} // namespace zov::kuz::render

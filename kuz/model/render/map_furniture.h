#pragma once
// The map's furniture drawn over the data: the coordinate net with its values and fine
// dots, and with a plot frame the north arrow, the legend mark and the scale bar; and
// the small map helpers of other commands: a triangle of a triangulation and the
// picture rectangle that moves a picture's placement.

#include "kuz/model/view_transform.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>
#include <string>

namespace zov::kuz {
class Model;
}

namespace zov::kuz::render {

// How the coordinate net looks.
struct NetStyle {
    bool asLines = true;           // lines, else crosses at the net points
    bool numbers = false;          // the net values along the bottom and left edges
    double spacing = 100;          // map units
    QColor colour = Qt::gray;      // the net colour
    QColor labelColour = Qt::gray; // colour index 8
    std::string font = "Arial";
    std::string axisOrder = "NW"; // "NE" and "EN" show the first axis negated
    double pixelsPerMetre = 1;
    bool highDpi = false; // more than 1.5 x 96 dots per inch: fat fine dots
};

// The coordinate net of the view (koordkryds): nothing when one spacing is under 10
// pixels or the spacing is not positive.
void drawCoordinateNet(const ViewState& view, QImage& image, const NetStyle& style);

// The plot frame and the furniture placed with it (world units).
struct PlotFrame {
    double centreX = 0, centreY = 0, halfWidth = 0, halfHeight = 0;
    WorldPoint northArrow, scaleBar, legend;
    bool northArrowShown = false, scaleBarShown = false, legendShown = false;
    double layoutScale = 500; // 1:S of the plot layout
    double paperWidth = 1;    // the layout's paper width in paper units
};

// North arrow (tegnpil): a 1.5 cm shaft up from its anchor, head strokes to 0.2 cm
// either side at 1 cm up; thin lines in `pen`.
void tegnpil(const ViewState& view, QImage& image, const PlotFrame& frame, QColor pen);
// Legend mark (tegnSignatur): a line from its anchor 2.5 cm straight up.
void tegnSignatur(const ViewState& view, QImage& image, const PlotFrame& frame, QColor pen);
// Scale bar (tegnMaalestok): four fields of the unit, the first in fifths, and five
// labels (colour index 8, the text font). False when the layout gives no bar.
bool tegnMaalestok(const ViewState& view, QImage& image, const PlotFrame& frame, QColor pen,
                   QColor labelColour, const std::string& font, double pixelsPerMetre);

// One triangle of a triangulation joined as a closed outline (in the rubber-band colour).
void drawTriangle(const ViewState& view, QImage& image, WorldPoint a, WorldPoint b, WorldPoint c,
                  QColor colour);

// The paint of the picture rectangle (RectBox1Paint): while rectangle editing is on and
// any side of `rectangle` (map image pixels) is 3 pixels or more from the pixel box of
// picture `picture`'s placement, the placement becomes the rectangle's world box. True
// when the placement changed (the caller leaves the redraw to the timer).
bool RectBox1Paint(Model& model, int picture, QRect rectangle, bool editing);

} // namespace zov::kuz::render

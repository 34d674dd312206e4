#pragma once
// View navigation: the zoom, pan and fit commands, the zoom window of a drag or two
// clicks, zooming by the wheel and about the cursor, the previous and next view, the
// four stored views and stepping through the selected points. Every command changes the
// box of the current view and ends with a redraw.

#include "kuz/model/view_transform.h"

#include <optional>

namespace zov::kuz::window {

class KuzEditor;
class ModeTable;
class CommandTable;

// The square view box that shows the world box between `a` and `b` centred on a map of
// `width` by `height` pixels: the side is the box's height on a wide map and its width
// otherwise, and the map's longer extent reaches past the square on both sides alike.
// The release of a drag and the second click of the zoom window both use it.
view_type zoomWindowBox(WorldPoint a, WorldPoint b, int width, int height);

// The zoom window between two map pixels. "Udsnit kan ikke blive mindre!" when the box is
// under 0.1 high (not in the "GEO" system); the view then stays. Redraws either way.
void zoomWindow(KuzEditor& editor, PixelPoint first, PixelPoint second);

// Zoom about a map pixel: the box becomes its world point ± `halfSideFactor` times the
// view's width in both axes (0.25 zooms in by 2, 1 out by 2). Silently refused while the
// view reaches beyond ±1e8.
void zoomAboutPixel(KuzEditor& editor, PixelPoint pixel, double halfSideFactor);

// The wheel's zoom: the box becomes its centre ± f times its width and height. "Der kan
// ikke zoomes mere ind !" below 0.1 of height when zooming in (f < 0.5, not "GEO");
// nothing changes when a corner would pass ±1e7.
void zoomInOut(KuzEditor& editor, double factor);

// "Vindue Center - Indtast": the centre as the catalogue lists a point (first and second
// coordinate of the project's axis order) and the side of the view's square box ("Min.
// str."), the shorter extent the map shows.
struct CentreEntry {
    double first = 0, second = 0, size = 0;
};

// The coordinate dialog of "Vindue Center - Indtast" (caption "Vindue center"), opened
// with the world point under the cursor and the current box's side; nothing on cancel.
class CentreEntryPort {
public:
    virtual ~CentreEntryPort() = default;
    virtual std::optional<CentreEntry> askCentre(const CentreEntry& start) = 0;
};

// The view centred on the catalogue position with the shorter shown extent `size`, on
// wide and tall maps alike (the box of zoomWindowBox around a square of that side);
// redraws. A size not above 0 leaves the view.
void centreWindowOn(KuzEditor& editor, const CentreEntry& entry);

// The modes 1/1 (zoom window), 4/1 (pan) and 933 (zoom out by click).
void registerNavigationModes(ModeTable& modes);
// "Zoom &ind", "Zoom &ud", "Panorér", "&Opdatér", "&Tilpas", the previous and next view,
// the four views, the popup zooms and the stepping through selected points.
void registerNavigationCommands(CommandTable& commands);

} // namespace zov::kuz::window

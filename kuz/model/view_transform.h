#pragma once
// The mapping between model coordinates and output pixels through the current view,
// the stored views, and the quad-cell codes that let picking and drawing skip objects
// far from the cursor or the window.
//
// Model axes: the map's rightward axis is -xp and its upward axis yp, so column
// grows as x falls and row grows as y falls.

#include "kuz/model/records.h"

#include <array>
#include <string>

namespace zov::kuz {

struct WorldPoint {
    double x = 0;
    double y = 0;
};

// Plane and height extents of the data; empty is min 99999999, max -99999999.
struct DataExtents {
    double xmin = 99999999, xmax = -99999999;
    double ymin = 99999999, ymax = -99999999;
    double zmin = 99999999, zmax = -99999999;

    void reset() { *this = DataExtents{}; }
    // Widens the plane extents by (x, y) and the heights by z when z is defined.
    void extend(double x, double y, double z);
    bool hasPlane() const { return xmin <= xmax && ymin <= ymax; }
};

// The enlarged data box the quad-cell codes are computed in.
struct DataBox {
    double boxW = 0, boxH = 0, boxX0 = 0, boxY0 = 0, boxSide = 0;

    static DataBox fromExtents(const DataExtents& e);
    // 0 when the box is under 0.01 wide or high, else 1111 ... 4444.
    int quadCellCode(double x, double y) const;
};

// The cell code both codes lie in (a trailing 0 stands for any digit).
int commonQuadPrefix(int a, int c);
// True when either is 0, or the codes agree on every digit both still have.
bool quadCodesMatch(int a, int c);

class ViewState {
public:
    // Views 1 to 7 are stored views (index 0 unused); 1 to 4 go into the catalogue,
    // 5 is the view of picture and print output.
    std::array<view_type, 8> views{};
    int curView = 1;
    view_type prevView;
    std::array<view_type, 8> savedViews{};

    // Transform state, set by initTrans.
    double viewCos = 1, viewSin = 0;
    double viewCentreX = 0, viewCentreY = 0;
    double viewScaleX = 1, viewScaleY = 1;
    // Pixel extents and origin of the output, set by the redraw.
    double scaleBasisX = 1000, scaleBasisY = 1000;
    PixelPoint outputOrigin;
    double pixelsPerCmX = 38, pixelsPerCmY = 38;

    // Coordinate net.
    double gridSpacing = 10;
    std::string gridSnap = "N"; // "J" rounds clicks to a tenth of the net spacing
    bool gridShown = false;

    view_type& current() { return views[static_cast<std::size_t>(clampedView())]; }
    const view_type& current() const { return views[static_cast<std::size_t>(clampedView())]; }

    // Sets the transform from the current view; a box under 0.01 wide or high keeps
    // the previous transform.
    void initTrans();
    // Model position to pixel, each axis clamped to -32768 ... 32767 and rounded.
    PixelPoint worldToScreen(double x, double y) const;
    // The same without the clamp (pictures); rounded.
    WorldPoint worldToScreenUnclamped(double x, double y) const;
    // Pixel to model position (the output origin is not subtracted).
    WorldPoint screenToWorld(double column, double row) const;
    // screenToWorld, rounded to a tenth of the net spacing when net snapping is on.
    WorldPoint screenToWorldSnapped(double column, double row) const;
    int cmToPixelsX(double cm) const;
    int cmToPixelsY(double cm) const;

    // Makes the current view square, 1.02 times its larger side.
    void squareCurrentView();
    // Fits the current view to a screen map of `width` by `height` pixels as the redraw
    // does: the shorter extent of the box grows to make it square, the scale basis is the
    // shorter side of the map, and the transform is set. Mouse commands that convert
    // pixels before the next redraw rely on exactly this fit.
    void fitScreen(int width, int height);
    // The current view's box becomes the extents, rotation 0.
    void viewFromExtents(const DataExtents& e);
    // Switches the net off when the view is smaller than one net spacing.
    void updateNetMenu();
    void rememberView();
    void backupViews();
    void restoreViews();

    enum class PanKey { Left, Right, Up, Down, Other };
    enum class Modifiers { None, Ctrl, Other };
    void panViewByKey(PanKey key, Modifiers modifiers);

    // A view counts as rotated when |rot| exceeds the program tolerance (negative
    // rotations included).
    bool rotated() const;

private:
    int clampedView() const { return curView < 1 || curView > 7 ? 1 : curView; }
    WorldPoint rotateForward(double x, double y) const;
};

// Default extents of an empty catalogue: y 0 ... 110 and x 0 ... 110, or x -110 ... 0
// for the axis order "NE".
void setDefaultExtents(DataExtents& e, std::string_view axisOrder);

// A coordinate for display: kind 1 plain, 2 negated for the axis orders "EN" and "NE",
// 3 a height; "-----------" when undefined.
std::string coordinateToText(int kind, double value, std::string_view axisOrder,
                             int coordinateDecimals, int heightDecimals);
// The first real of a text (undefined when there is none), negated for kind 2 in "EN"/"NE".
double textToCoordinate(std::string_view text, int kind, std::string_view axisOrder);

} // namespace zov::kuz

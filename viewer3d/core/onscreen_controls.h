#pragma once
// The on-screen controls over the lower left corner of the view: the north arrow and
// nine control sprites (zoom, closer and farther, four pan arrows, orbit), their places,
// which of them lie under the pointer, and what one 20 ms repeat tick of each does.
// Window pixels, y from the top.

#include "viewer3d/core/camera_rules.h"

#include <array>
#include <string_view>
#include <vector>

namespace zov::viewer3d {

// In the order in which the pointer is tested against them.
enum class Control { Plus, Minus, Up, Down, PanDown, PanUp, PanLeft, PanRight, Circle };
inline constexpr int controlCount = 9;

struct ScreenPoint {
    double x = 0, y = 0;
};

struct ControlLayout {
    ScreenPoint northArrow;
    std::array<ScreenPoint, controlCount> centres;
    double backdropWidth = 0, backdropHeight = 0; // in the lower left corner
    double viewHeight = 0;
    const ScreenPoint& at(Control c) const { return centres[static_cast<std::size_t>(c)]; }
};

// shownordpil: with B = half the north arrow's width + the width of Plus + 4 and H the
// view's height; the sprites are 24 pixels, the arrow 128.
ControlLayout shownordpil(double viewHeight, double arrowWidth = 128, double spriteSize = 24);
// The controls within 20 pixels (exclusive) of the pointer on both axes.
std::vector<Control> controlsUnder(const ControlLayout& layout, double x, double y);
// A press left of Minus's centre + 20 and below pan_Up's centre - 20.
bool inControlArea(const ControlLayout& layout, double x, double y);
bool onNorthArrow(const ControlLayout& layout, double x, double y);
// The status text of a control ("Zoom ind" ...), Windows-1252.
std::string_view controlText(Control control);

struct Orbit {
    double radius = 0;
    double startDirection = 0; // radians
    double angle = 0;          // accumulated, project angle unit
};
// Arming Circle1 fixes the orbit from the camera and target.
Orbit startOrbit(const Camera& camera);
// One acting tick: step s (stepSize x 0.2 with Ctrl, x 5 with Shift), orbit factor k
// (1; 0.2 with Ctrl; -1 with Shift), the zoom step.
void controlTick(Camera& camera, Control control, double s, double k, int zoomStep, Orbit& orbit,
                 std::string_view angleUnit);

} // namespace zov::viewer3d

/*
 * Places the view's on-screen controls and turns pointer positions and repeat ticks into camera
 * changes. shownordpil computes every centre from the view height, and the hit tests compare the
 * pointer with that layout, so it has to be computed again when the height changes. controlTick
 * applies one step of one control; for Circle it reads the orbit that startOrbit took from the
 * camera, so startOrbit must run before the first Circle tick.
 */
#include "viewer3d/core/onscreen_controls.h"

#include "base/core/plane_geometry.h"
#include "platform/cp1252.h"

#include <cmath>

using namespace zov::platform::literals;

namespace zov::viewer3d {

ControlLayout shownordpil(double viewHeight, double arrowWidth, double spriteSize) {
    ControlLayout layout;
    // With the default sizes b = 64 + 24 + 4 = 92, so a 600 pixel high view has the arrow's centre
    // at (92, 508), Plus at (172, 476) and PanUp at (92, 436).
    const double b = arrowWidth / 2 + spriteSize + 4;
    const double h = viewHeight;
    layout.viewHeight = h;
    layout.northArrow = {b, h - b};
    auto set = [&](Control c, double x, double y) {
        layout.centres[static_cast<std::size_t>(c)] = {x, y};
    };
    set(Control::Plus, b + 80, h - b - 32);
    set(Control::Minus, b + 112, h - b - 32);
    set(Control::Up, b + 80, h - b + 32);
    set(Control::Down, b + 112, h - b + 32);
    set(Control::PanUp, b, h - b - 72);
    set(Control::PanDown, b, h - b + 72);
    set(Control::PanLeft, b - 72, h - b);
    set(Control::PanRight, b + 72, h - b);
    set(Control::Circle, b - 65, h - b + 65);
    layout.backdropWidth = b + 112 + spriteSize;
    layout.backdropHeight = b + 72 + spriteSize;
    return layout;
}

namespace {
bool near20(const ScreenPoint& c, double x, double y) {
    return std::abs(x - c.x) < 20 && std::abs(y - c.y) < 20;
}
} // namespace

std::vector<Control> controlsUnder(const ControlLayout& layout, double x, double y) {
    // Neighbours overlap: Plus and Minus lie 32 pixels apart and each reaches 20, so a pointer
    // midway is 16 from both and arms both, in enum order.
    std::vector<Control> armed;
    for (int i = 0; i < controlCount; ++i)
        if (near20(layout.centres[static_cast<std::size_t>(i)], x, y))
            armed.push_back(static_cast<Control>(i));
    return armed;
}

bool inControlArea(const ControlLayout& layout, double x, double y) {
    return x < layout.at(Control::Minus).x + 20 && y > layout.at(Control::PanUp).y - 20;
}

bool onNorthArrow(const ControlLayout& layout, double x, double y) {
    return near20(layout.northArrow, x, y);
}

std::string_view controlText(Control control) {
    switch (control) {
    case Control::Plus:
        return "Zoom ind";
    case Control::Minus:
        return "Zoom ud";
    case Control::Up:
        return "Flyt tættere på"_cp;
    case Control::Down:
        return "Flyt væk fra"_cp;
    case Control::PanUp:
        return "Op";
    case Control::PanDown:
        return "Ned";
    case Control::PanLeft:
        return "Venstre";
    case Control::PanRight:
        return "Højre"_cp;
    case Control::Circle:
        return "Roter";
    }
    return {};
}

Orbit startOrbit(const Camera& camera) {
    Orbit orbit;
    // Only x and z count, so the orbit is a level circle around the target.
    orbit.radius =
        zov::base::distance2D(camera.eye.x, camera.eye.z, camera.target.x, camera.target.z);
    int nullFlag = 0;
    orbit.startDirection = zov::base::directionAngle(nullFlag, camera.eye.x - camera.target.x,
                                                     camera.eye.z - camera.target.z);
    orbit.angle = 0;
    return orbit;
}

void controlTick(Camera& camera, Control control, double s, double k, int zoomStep, Orbit& orbit,
                 std::string_view angleUnit) {
    switch (control) {
    case Control::Plus:
        camera.focalLength += zoomStep;
        break;
    case Control::Minus:
        camera.focalLength -= zoomStep;
        break;
    case Control::Up:
        moveCloser(camera, true);
        break;
    case Control::Down:
        moveCloser(camera, false);
        break;
    case Control::PanUp:
        moveForward(camera, s);
        break;
    case Control::PanDown:
        moveForward(camera, -s);
        break;
    case Control::PanLeft:
        slide(camera, -s);
        break;
    case Control::PanRight:
        slide(camera, s);
        break;
    case Control::Circle: {
        // The eye is placed anew from the fixed start direction and the whole accumulated angle,
        // so errors in its position are not carried from tick to tick; eye.y keeps its value. With
        // k = 1 ten ticks make 50 angle units, with k = 0.2 they make 10.
        orbit.angle += 5 * k;
        double x = 0, z = 0;
        zov::base::polarPoint(x, z, camera.target.x, camera.target.z, orbit.radius,
                              orbit.startDirection,
                              zov::base::angleToRadians(orbit.angle, angleUnit));
        camera.eye.x = x;
        camera.eye.z = z;
        break;
    }
    }
}

} // namespace zov::viewer3d

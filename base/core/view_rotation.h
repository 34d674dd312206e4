#pragma once
// The state of the rotated 3D view that the map redraw sets before drawing a rotated view.

#include "base/core/spatial_geometry.h"

#include <array>

namespace zov::base {

struct View3D {
    std::array<int, 3> screenSize{};    // absolute screen sizes of the three axes
    std::array<int, 3> screenExtra{};   // the three further integers given with them
    std::array<double, 3> worldSize{};  // absolute world sizes
    std::array<double, 3> scale{};      // screen size / world size (0 for a zero world size)
    std::array<double, 3> halfScreen{}; // half screen sizes
    std::array<int, 6> window{};        // first group of screen window limits
    std::array<int, 6> screenWindow{};  // second group
    std::array<double, 3> anglesDegrees{};
    std::array<Matrix4, 3> rotations{}; // about the first, second and third axis
    Matrix4 product{};                  // first x second x third
};

// The program-wide view.
View3D& view3D();

void setViewport3D(View3D& view, const std::array<int, 3>& screenSizes,
                   const std::array<int, 3>& extra, const std::array<double, 3>& worldSizes,
                   const std::array<int, 6>& window);
void setScreenWindow3D(View3D& view, const std::array<int, 6>& window);
void resetViewMatrices3D(View3D& view);
// Angles in degrees.
void setViewAngles3D(View3D& view, double angle1, double angle2, double angle3);

} // namespace zov::base

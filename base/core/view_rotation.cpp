#include "base/core/view_rotation.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace zov::base {

namespace {

Matrix4 identity() {
    Matrix4 m{};
    for (int i = 0; i < 4; ++i)
        m[i][i] = 1;
    return m;
}

Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}
} // namespace

View3D& view3D() {
    static View3D instance;
    return instance;
}

void setViewport3D(View3D& view, const std::array<int, 3>& screenSizes,
                   const std::array<int, 3>& extra, const std::array<double, 3>& worldSizes,
                   const std::array<int, 6>& window) {
    for (int i = 0; i < 3; ++i) {
        view.screenSize[i] = std::abs(screenSizes[i]);
        view.screenExtra[i] = extra[i];
        view.worldSize[i] = std::fabs(worldSizes[i]);
        view.scale[i] = view.worldSize[i] > 0 ? view.screenSize[i] / view.worldSize[i] : 0.0;
        view.halfScreen[i] = view.screenSize[i] / 2.0;
    }
    view.window = window;
}

void setScreenWindow3D(View3D& view, const std::array<int, 6>& window) {
    view.screenWindow = window;
}

void resetViewMatrices3D(View3D& view) {
    for (Matrix4& m : view.rotations)
        m = identity();
    view.product = identity();
}

void setViewAngles3D(View3D& view, double angle1, double angle2, double angle3) {
    view.anglesDegrees = {angle1, angle2, angle3};
    resetViewMatrices3D(view);
    const double a = angle1 * std::numbers::pi / 180, b = angle2 * std::numbers::pi / 180,
                 c = angle3 * std::numbers::pi / 180;
    Matrix4& r1 = view.rotations[0];
    r1[1][1] = std::cos(a);
    r1[1][2] = -std::sin(a);
    r1[2][1] = std::sin(a);
    r1[2][2] = std::cos(a);
    Matrix4& r2 = view.rotations[1];
    r2[0][0] = std::cos(b);
    r2[0][2] = std::sin(b);
    r2[2][0] = -std::sin(b);
    r2[2][2] = std::cos(b);
    Matrix4& r3 = view.rotations[2];
    r3[0][0] = std::cos(c);
    r3[0][1] = -std::sin(c);
    r3[1][0] = std::sin(c);
    r3[1][1] = std::cos(c);
    view.product = multiply(multiply(r1, r2), r3);
}

} // namespace zov::base

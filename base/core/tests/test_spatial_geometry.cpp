#include "base/core/spatial_geometry.h"

#include "platform/fake_ui_port.h"
#include "platform/ui_port.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zov::base;

namespace {

void expectNear(const Vector3& a, const Vector3& b, double tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST(SpatialGeometry, DistancesFeetAndPlanes) {
    EXPECT_DOUBLE_EQ(distance3D({0, 0, 5}, {3, 4, -999.999}), 5);
    EXPECT_DOUBLE_EQ(distance3D({0, 0, 0}, {2, 3, 6}), 7);
    expectNear(perpendicularFoot3D({1, 5, 0}, {0, 0, 0}, {10, 0, 0}), {1, 0, 0}, 1e-12);

    Vector3 p1, p2;
    ASSERT_TRUE(closestPointsOfLines3D({0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0, 2, 1}, p1, p2));
    expectNear(p1, {0, 0, 0}, 1e-12);
    expectNear(p2, {0, 0, 1}, 1e-12);
    EXPECT_FALSE(closestPointsOfLines3D({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 1, 0}, p1, p2));

    Vector3 x{7, 7, 7};
    bool parallel = true;
    linePlaneIntersection({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 3, 5}, {2, 3, -1}, x, parallel);
    EXPECT_FALSE(parallel);
    expectNear(x, {2, 3, 0}, 1e-12);
    x = {7, 7, 7};
    linePlaneIntersection({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 5, 1}, x, parallel);
    EXPECT_TRUE(parallel);
    expectNear(x, {7, 7, 7}, 0);

    ASSERT_TRUE(projectOntoPlane({0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {4, 5, 9}, x));
    expectNear(x, {4, 5, 2}, 1e-12);
    EXPECT_NEAR(triangleArea3D({0, 0, 0}, {4, 0, 0}, {0, 3, 0}), 6, 1e-12);
    EXPECT_TRUE(insideTriangle3D({1, 1, 0}, {0, 0, 0}, {4, 0, 0}, {0, 3, 0}));
    EXPECT_FALSE(insideTriangle3D({3, 3, 0}, {0, 0, 0}, {4, 0, 0}, {0, 3, 0}));
}

TEST(SpatialGeometry, SphereThroughFourPoints) {
    const Vector3 c{1.5, -2, 3};
    const double r = 4;
    Vector3 centre;
    double radius = 0;
    ASSERT_TRUE(sphereThroughPoints(c + Vector3{r, 0, 0}, c + Vector3{0, r, 0},
                                    c + Vector3{0, 0, r}, c + Vector3{-r, 0, 0}, centre, radius));
    expectNear(centre, c, 1e-9);
    EXPECT_NEAR(radius, r, 1e-9);

    zov::platform::FakeUiPort ui;
    auto* previous = zov::platform::setUi(&ui);
    centre = {9, 9, 9};
    EXPECT_FALSE(sphereThroughPoints({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, centre, radius));
    zov::platform::setUi(previous);
    const auto shown = ui.texts(zov::platform::UiCallKind::ShowError);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "The points dont define a sphere!");
    expectNear(centre, {9, 9, 9}, 0);
}

TEST(SpatialGeometry, DeterminantAndRotation) {
    Matrix4 m{{{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {1, 2, 3, 5}}};
    EXPECT_DOUBLE_EQ(determinant(m, 4), 120);
    EXPECT_DOUBLE_EQ(determinant(m, 2), 6);
    Matrix4 n{{{1, 2, 3, 4}, {5, 6, 7, 8}, {2, 6, 4, 8}, {3, 1, 1, 2}}};
    EXPECT_NEAR(determinant(n, 4), 72, 1e-9);
    expectNear(rotateAboutAxis({1, 0, 0}, {0, 0, 1}, M_PI / 2), {0, 1, 0}, 1e-12);
}

TEST(SpatialGeometry, PerpendicularVectorForEveryDirectionAndRotation) {
    // Directions along (1,1,1) gave the zero vector before; every direction, rotated all
    // round, must give a vector of the asked length perpendicular to it.
    std::vector<Vector3> directions{
        {1, 1, 1}, {-2, -2, -2}, {1, 1, 1.0000001}, {0, 0, 1}, {3, -1, 2}};
    for (const Vector3& base : directions) {
        for (int step = 0; step < 24; ++step) {
            const Vector3 d = rotateAboutAxis(base, {0.6, 0.0, 0.8}, step * M_PI / 12);
            for (double angle : {0.0, 1.0, 2.5}) {
                const Vector3 v =
                    perpendicularVector3D({1, 2, 3}, Vector3{1, 2, 3} + d, angle, 2.5);
                EXPECT_NEAR(norm(v), 2.5, 1e-9);
                EXPECT_NEAR(dot(v, d) / norm(d), 0, 1e-9);
            }
        }
    }
    const Vector3 zero = perpendicularVector3D({1, 1, 1}, {1, 1, 1}, 0, 1);
    EXPECT_EQ(norm(zero), 0);
}

TEST(SpatialGeometry, ClipTriangleByPlane) {
    const Vector3 normal{0, 0, 1}, origin{0, 0, 0};
    ClipTriangle front{{{{0, 0, 1}, {1, 0, 1}, {0, 1, 2}}}, {}};
    const ClipTriangle frontCopy = front;
    EXPECT_EQ(clipTriangleByPlane(front, normal, origin), 0);
    expectNear(front.vertices[2], frontCopy.vertices[2], 0);

    ClipTriangle behind{{{{0, 0, -1}, {1, 0, -1}, {0, 1, 0}}}, {}};
    EXPECT_EQ(clipTriangleByPlane(behind, normal, origin), 3);
    expectNear(behind.vertices[0], {0, 0, -1}, 0);

    ClipTriangle oneFront{{{{0, 0, 1}, {2, 0, -1}, {0, 2, -1}}}, {}};
    EXPECT_EQ(clipTriangleByPlane(oneFront, normal, origin), 4);
    expectNear(oneFront.vertices[0], {1, 0, 0}, 1e-12);
    expectNear(oneFront.fourth, {0, 1, 0}, 1e-12);

    ClipTriangle oneBehind{{{{0, 0, -1}, {2, 0, 1}, {0, 2, 1}}}, {}};
    EXPECT_EQ(clipTriangleByPlane(oneBehind, normal, origin), 3);
    expectNear(oneBehind.vertices[1], {1, 0, 0}, 1e-12);
    expectNear(oneBehind.vertices[2], {0, 1, 0}, 1e-12);

    ClipTriangle straddle{{{{0, 0, 0}, {1, 0, 1}, {0, 1, -1}}}, {}};
    EXPECT_EQ(clipTriangleByPlane(straddle, normal, origin), -1);
}

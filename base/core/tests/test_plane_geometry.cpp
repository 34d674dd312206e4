#include "base/core/plane_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zov::base;

namespace {
constexpr double kPi = M_PI;

// Rotates (x, y) about the origin by `a`.
void rotate(double& x, double& y, double a) {
    const double rx = x * std::cos(a) - y * std::sin(a);
    const double ry = x * std::sin(a) + y * std::cos(a);
    x = rx;
    y = ry;
}

LinePair rotated(LinePair l, double a) {
    for (int i = 0; i < 4; ++i)
        rotate(l.first[i], l.second[i], a);
    return l;
}
} // namespace

TEST(PlaneGeometry, DirectionAngleQuadrantsAndNullFlag) {
    int flag = 7;
    EXPECT_EQ(directionAngle(flag, 0, 0), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_DOUBLE_EQ(directionAngle(flag, 0, 5), kPi / 2);
    EXPECT_EQ(flag, 0);
    EXPECT_DOUBLE_EQ(directionAngle(flag, 0, -5), 3 * kPi / 2);
    EXPECT_DOUBLE_EQ(directionAngle(flag, 1, -1), -kPi / 4);
    EXPECT_DOUBLE_EQ(directionAngle(flag, -1, -1), 5 * kPi / 4);
    EXPECT_DOUBLE_EQ(directionOf(0, -3), -kPi / 2);
}

// Vectors within 0.1 mm of the second axis keep their own direction: only two coincident
// points (both components within 0.1 mm) are the null case, and only an exact zero takes
// the axis. The values are atan2's, folded into (-pi/2, 3pi/2).
TEST(PlaneGeometry, DirectionNearTheSecondAxisIsItsOwn) {
    struct Case {
        double du, dv;
    };
    for (const Case c : {Case{8e-5, 0.7}, Case{-8e-5, 0.7}, Case{5e-5, -4}, Case{-1e-4, -0.5},
                         Case{1e-4, 2e-4}, Case{0, 0.2}, Case{0, -0.2}}) {
        int flag = 7;
        double expected = std::atan2(c.dv, c.du);
        if (expected <= -kPi / 2)
            expected += 2 * kPi;
        EXPECT_NEAR(directionAngle(flag, c.du, c.dv), expected, 1e-15) << c.du << " " << c.dv;
        EXPECT_EQ(flag, 0);
    }
    int flag = 0;
    EXPECT_EQ(directionAngle(flag, 8e-5, -9e-5), 0);
    EXPECT_EQ(flag, 1);
}

TEST(PlaneGeometry, InsideTests) {
    EXPECT_TRUE(insideBox(10 + 0.5e-6, 5, 0, 0, 10, 10));
    EXPECT_FALSE(insideBox(10 + 2e-6, 5, 0, 0, 10, 10));
    EXPECT_FALSE(insideIntRect(10, 5, 0, 0, 10, 10));
    EXPECT_TRUE(insideIntRect(5, 5, 10, 10, 0, 0));
    EXPECT_TRUE(insideTriangle(1, 1, 0, 0, 4, 0, 0, 4));
    EXPECT_TRUE(insideTriangle(2, 0, 0, 0, 4, 0, 0, 4)); // on an edge
    EXPECT_TRUE(insideTriangle(0, 0, 0, 0, 4, 0, 0, 4)); // a corner
    EXPECT_FALSE(insideTriangle(3, 3, 0, 0, 4, 0, 0, 4));
    EXPECT_EQ(sideOfLine(0, 1e-12, -1, 0, 1, 0), 0);
    EXPECT_EQ(orientationSign(0, 1e-12, -1, 0, 1, 0), 1);
}

TEST(PlaneGeometry, PolarAndStationOffsetPoints) {
    double x = 1, y = 2;
    polarOffset(x, y, kPi / 2, 3); // a bearing of a quarter turn steps along the first axis
    EXPECT_NEAR(x, 4, 1e-12);
    EXPECT_NEAR(y, 2, 1e-12);
    stationOffsetPoint(x, y, 0, 0, 10, 0, 4, 2);
    EXPECT_NEAR(x, 4, 1e-12);
    EXPECT_NEAR(y, 2, 1e-12);
    stationOffsetPoint(x, y, 0, 0, 10, 0, 4, -2);
    EXPECT_NEAR(y, -2, 1e-12);
    stationOffsetPoint(x, y, 0, 0, 10, 0, 4, -999.999);
    EXPECT_NEAR(y, 0, 1e-12);
}

TEST(PlaneGeometry, LineIntersectionStatuses) {
    double x = 99, y = 99;
    int status = -1;
    lineIntersection({{0, 10, 5, 5}, {0, 0, -5, 5}}, x, y, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(x, 5, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    x = y = 99;
    lineIntersection({{0, 0, 5, 5}, {0, 0, -5, 5}}, x, y, status);
    EXPECT_EQ(status, 1);
    lineIntersection({{0, 10, 10, 0}, {0, 0, 1, 1}}, x, y, status); // directions differ by pi
    EXPECT_EQ(status, 2);
    EXPECT_EQ(x, 99);
}

TEST(PlaneGeometry, NearlyVerticalParallelLinesAcrossTheSeamAreParallel) {
    // Directions just above -pi/2 and just below 3pi/2: 2pi apart in raw value, 4e-7 rad as lines.
    LinePair l{{0, 2e-4, 100, 100 - 2e-4}, {0, -1000, 0, -1000}};
    double x = 0, y = 0;
    int status = -1;
    lineIntersection(l, x, y, status);
    EXPECT_EQ(status, 2);
    for (double a : {0.3, 1.0, 2.0, 3.5, 5.0}) {
        lineIntersection(rotated(l, a), x, y, status);
        EXPECT_EQ(status, 2) << a;
    }
}

TEST(PlaneGeometry, CircleRoutines) {
    double cx = 0, cy = 0, r = 0;
    int collinear = -1;
    circleThroughPoints({1, -1, 0}, {0, 0, 1}, cx, cy, r, collinear);
    EXPECT_EQ(collinear, 0);
    EXPECT_NEAR(cx, 0, 1e-12);
    EXPECT_NEAR(cy, 0, 1e-12);
    EXPECT_NEAR(r, 1, 1e-12);
    circleThroughPoints({0, 1, 2}, {0, 1, 2}, cx, cy, r, collinear);
    EXPECT_EQ(collinear, 1);

    double fx = 0, fy = 0, sx = 0, sy = 0;
    int status = -1;
    lineCircleIntersection(-5, 0, 5, 0, 0, 0, 2, fx, fy, sx, sy, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(fx, 2, 1e-12);
    EXPECT_NEAR(sx, -2, 1e-12);
    lineCircleIntersection(-5, 2, 5, 2, 0, 0, 2, fx, fy, sx, sy, status); // a tangent misses
    EXPECT_EQ(status, 2);
    lineCircleIntersection(1, 1, 1, 1, 0, 0, 2, fx, fy, sx, sy, status);
    EXPECT_EQ(status, 1);
}

TEST(PlaneGeometry, CornerChordDoesNotChangeSideWhenRotated) {
    // Two lines meeting at (10, 0): the chord of length 2 for every rotation of the figure
    // must be the rotated chord of the unrotated figure.
    const LinePair base{{0, 10, 10, 10}, {0, 0, 10, 0}};
    double px = 0, py = 0, qx = 0, qy = 0;
    int status = -1;
    cornerChordPoints(base, 2, px, py, qx, qy, status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(distance2D(px, py, qx, qy), 2, 1e-9);
    for (int step = 1; step < 72; ++step) {
        const double a = step * 2 * kPi / 72;
        double rpx = 0, rpy = 0, rqx = 0, rqy = 0;
        cornerChordPoints(rotated(base, a), 2, rpx, rpy, rqx, rqy, status);
        ASSERT_EQ(status, 0);
        double epx = px, epy = py, eqx = qx, eqy = qy;
        rotate(epx, epy, a);
        rotate(eqx, eqy, a);
        EXPECT_NEAR(rpx, epx, 1e-9) << step;
        EXPECT_NEAR(rpy, epy, 1e-9) << step;
        EXPECT_NEAR(rqx, eqx, 1e-9) << step;
        EXPECT_NEAR(rqy, eqy, 1e-9) << step;
    }
}

TEST(PlaneGeometry, CornerFilletIsTangentToBothLinesForEveryRotation) {
    const LinePair base{{0, 10, 10, 10}, {0, 0, 10, 0}};
    for (int step = 0; step < 36; ++step) {
        const LinePair l = rotated(base, step * 2 * kPi / 36);
        double cx = 0, cy = 0, t1x = 0, t1y = 0, t2x = 0, t2y = 0;
        int status = -1;
        cornerFillet(l, 3, cx, cy, t1x, t1y, t2x, t2y, status);
        ASSERT_EQ(status, 0);
        EXPECT_NEAR(distance2D(cx, cy, t1x, t1y), 3, 1e-9) << step;
        EXPECT_NEAR(distance2D(cx, cy, t2x, t2y), 3, 1e-9) << step;
    }
}

TEST(PlaneGeometry, AngleUnits) {
    EXPECT_NEAR(angleToRadians(90, "360 GRAD"), kPi / 2, 1e-15);
    EXPECT_NEAR(radiansToAngle(kPi, "360 GRAD"), 180, 1e-12);
    EXPECT_NEAR(angleToRadians(100, "400 GON"), kPi / 2, 1e-15);
    EXPECT_NEAR(radiansToAngle(kPi, "400 GON"), 200, 1e-12);
    EXPECT_NEAR(angleToRadians(1, "RAD"), 1, 1e-15);
    EXPECT_NEAR(angleToRadians(100, "ukendt"), kPi / 2, 1e-15);
    const double dms = (12 + 30 / 60.0 + 45 / 3600.0) * kPi / 180;
    EXPECT_NEAR(angleToRadians(12.3045, "360 GMS"), dms, 1e-12);
    EXPECT_NEAR(radiansToAngle(dms, "360 GMS"), 12.3045, 1e-10);
    EXPECT_NEAR(angleToRadians(-12.3045, "360 GMS"), 2 * kPi - dms, 1e-12);
    EXPECT_NEAR(angleToRadians(-100, "400 GON"), 3 * kPi / 2, 1e-12);
}

TEST(PlaneGeometry, FastSine) {
    EXPECT_EQ(sineLinearZone(), 41);
    EXPECT_DOUBLE_EQ(fastSine(0.1), 0.1);
    EXPECT_DOUBLE_EQ(fastSine(kPi / 2), std::sin(256.5 * kPi / 512));
    for (double x = -20; x < 20; x += 0.01) {
        EXPECT_NEAR(fastSine(x), std::sin(x), kPi / 1024 + 1e-12) << x;
        EXPECT_NEAR(fastCosine(x), std::cos(x), kPi / 1024 + 1e-12) << x;
    }
    EXPECT_NEAR(fastSine(1e12), std::sin(1e12), 0.01);
}

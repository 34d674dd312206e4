// Circle, line intersection and foot point, with the statuses for coinciding and
// parallel input and a defined foot on a degenerate line.
#include <gtest/gtest.h>

#include "complib/plane_geometry.h"

using namespace zov::complib;

namespace plane_geometry_test {

// a holds the first coordinates of four points and b the second ones. Points 1 and 2 give one
// line, 3 and 4 the other: the first case crosses (0,0)-(10,0) with (5,-5)-(5,5) at (5,0).
struct LinesCase {
    FourCoordinates a, b;
    int status;
    double x, y;
};

TEST(Intersection, Cases) {
    const LinesCase cases[] = {
        {{0, 10, 5, 5}, {0, 0, -5, 5}, 0, 5, 0},   {{0, 10, 0, 10}, {0, 0, 1, 1}, 2, -1, -1},
        {{0, 10, 10, 0}, {0, 0, 1, 1}, 2, -1, -1}, // opposite direction
        {{0, 1, 5, 5}, {0, 0, 7, 8}, 0, 5, 0},     // outside both segments
        {{3, 3, 0, 1}, {4, 4, 0, 1}, 1, -1, -1},   // P1 = P2
    };
    for (const auto& c : cases) {
        // Parallel or coinciding input must leave x and y alone, so the failing cases expect these
        // -1 values back. -7 is no valid status and shows that one was set.
        double x = -1, y = -1;
        std::int32_t status = -7;
        _intll_(c.a, c.b, x, y, status);
        EXPECT_EQ(status, c.status);
        EXPECT_NEAR(x, c.x, 1e-12);
        EXPECT_NEAR(y, c.y, 1e-12);
    }
}

TEST(FootPoint, OntoALineAndOntoAPoint) {
    FourCoordinates a{0, 10, 3, 0}, b{0, 0, 4, 0};
    double x = 0, y = 0;
    _projp_(a, b, x, y);
    EXPECT_NEAR(x, 3, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    // The fourth element is working space and gets overwritten: (3,14) is the point (3,4) moved by
    // the line direction (10,0) turned a quarter.
    EXPECT_EQ(a[3], 3);
    EXPECT_EQ(b[3], 14);

    FourCoordinates c{2, 2, 7, 0}, d{5, 5, 9, 0};
    _projp_(c, d, x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 5);
}

TEST(Circle, ThroughThreePoints) {
    FourCoordinates a{-6, 6, 8, 0}, b{8, 8, -6, 0};
    double cx = 1, cy = 1, r = 0;
    std::int32_t status = -1;
    _circle_(a, b, cx, cy, r, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(cx, 0, 1e-12);
    EXPECT_NEAR(cy, 0, 1e-12);
    EXPECT_NEAR(r, 10, 1e-12);
    // The input arrays do not survive a successful call. The first point is replaced by the
    // midpoint (0,8) of points 1 and 2, and the fourth place takes the midpoint (7,1) of points 2
    // and 3.
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(b[0], 8);
    EXPECT_EQ(a[3], 7);
    EXPECT_EQ(b[3], 1);

    FourCoordinates v{0, 10, 10, 0}, w{0, 0, 10, 0}; // a chord parallel to each axis
    _circle_(v, w, cx, cy, r, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(cx, 5, 1e-12);
    EXPECT_NEAR(cy, 5, 1e-12);
}

TEST(Circle, DegenerateInput) {
    // Three points on one line, then a third point equal to the first: both give status 2 and
    // leave arrays and results untouched. Equal first and second points give 1.
    for (FourCoordinates a : {FourCoordinates{0, 1, 2, 0}, FourCoordinates{0, 1, 0, 0}}) {
        FourCoordinates b = a;
        const FourCoordinates before = a;
        double cx = 9, cy = 9, r = 9;
        std::int32_t status = 0;
        _circle_(a, b, cx, cy, r, status);
        EXPECT_EQ(status, 2);
        EXPECT_EQ(a, before);
        EXPECT_EQ(cx, 9);
    }
    FourCoordinates a{1, 1, 2, 0}, b{1, 1, 3, 0};
    double cx = 0, cy = 0, r = 0;
    std::int32_t status = 0;
    _circle_(a, b, cx, cy, r, status);
    EXPECT_EQ(status, 1);
}

} // namespace plane_geometry_test

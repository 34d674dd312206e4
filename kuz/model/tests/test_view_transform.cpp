// The view transform maps model to pixels and back consistently, in rotated views
// too (negative rotations included), and clamps far points instead of overflowing.

#include "kuz/model/view_transform.h"

#include <gtest/gtest.h>

namespace zov::kuz {
namespace view_transform_test {

ViewState viewOf(double xmin, double ymin, double xmax, double ymax, double rot = 0) {
    ViewState v;
    v.current() = {xmin, ymin, xmax, ymax, rot};
    v.scaleBasisX = 1000;
    v.scaleBasisY = 1000;
    v.initTrans();
    return v;
}

TEST(ViewTransformTest, ModelXGrowsLeftAndYUp) {
    const ViewState v = viewOf(0, 0, 100, 100);
    EXPECT_EQ(v.worldToScreen(100, 100).x, 0);
    EXPECT_EQ(v.worldToScreen(100, 100).y, 0);
    EXPECT_EQ(v.worldToScreen(0, 0).x, 1000);
    EXPECT_EQ(v.worldToScreen(0, 0).y, 1000);
    const WorldPoint w = v.screenToWorld(250, 750);
    EXPECT_DOUBLE_EQ(w.x, 75);
    EXPECT_DOUBLE_EQ(w.y, 25);
}

TEST(ViewTransformTest, FarPointsAreClamped) {
    const ViewState v = viewOf(0, 0, 100, 100);
    EXPECT_EQ(v.worldToScreen(-1e9, 50).x, 32767);
    EXPECT_EQ(v.worldToScreen(1e9, 50).x, -32768);
    EXPECT_EQ(v.worldToScreen(50, -1e12).y, 32767);
    EXPECT_GT(v.worldToScreenUnclamped(-1e9, 50).x, 32767);
}

TEST(ViewTransformTest, RotationRoundTripsForBothSigns) {
    for (const double rot : {0.0, 1e-7, 1e-5, 30.0, -30.0, -135.0}) {
        const ViewState v = viewOf(0, 0, 100, 100, rot);
        const WorldPoint w = v.screenToWorld(200, 300);
        const WorldPoint back = v.worldToScreenUnclamped(w.x, w.y);
        EXPECT_NEAR(back.x, 200, 1e-6) << rot;
        EXPECT_NEAR(back.y, 300, 1e-6) << rot;
    }
    // A tiny rotation is no rotation; a negative one does rotate.
    EXPECT_EQ(viewOf(0, 0, 100, 100, 1e-7).screenToWorld(0, 0).x, 100);
    EXPECT_NE(viewOf(0, 0, 100, 100, 1e-5).screenToWorld(0, 0).x, 100);
    EXPECT_NE(viewOf(0, 0, 100, 100, -10).screenToWorld(0, 0).x, 100);
}

TEST(ViewTransformTest, DegenerateViewKeepsTheTransform) {
    ViewState v = viewOf(0, 0, 100, 100);
    v.current() = {0, 0, 0.005, 100, 0};
    v.initTrans();
    EXPECT_DOUBLE_EQ(v.viewScaleX, 10);
}

TEST(ViewTransformTest, SquareViewGrowsByTwoPercentAroundTheLowerCorner) {
    ViewState v = viewOf(0, 0, 100, 40);
    v.squareCurrentView();
    EXPECT_DOUBLE_EQ(v.current().xmin, -1);
    EXPECT_DOUBLE_EQ(v.current().ymin, -1);
    EXPECT_DOUBLE_EQ(v.current().xmax, 101);
    EXPECT_DOUBLE_EQ(v.current().ymax, 101);
}

TEST(ViewTransformTest, NetSnapRoundsToATenthOfTheSpacing) {
    ViewState v = viewOf(0, 0, 1000, 1000);
    v.gridSnap = "J";
    v.gridSpacing = 10;
    const WorldPoint w = v.screenToWorldSnapped(1000 - 13.26, 1000 - 7.04);
    EXPECT_NEAR(w.x, 13.0, 1e-9);
    EXPECT_NEAR(w.y, 7.0, 1e-9);
}

TEST(ViewTransformTest, QuadCodes) {
    struct Case {
        int a, c;
        bool match;
    };
    for (const Case& k : {Case{1234, 1200, true}, Case{1234, 1300, false}, Case{2000, 2444, true},
                          Case{0, 4321, true}, Case{1111, 1111, true}, Case{1230, 1234, true},
                          Case{4321, 4322, false}})
        EXPECT_EQ(quadCodesMatch(k.a, k.c), k.match) << k.a << " " << k.c;
    EXPECT_EQ(commonQuadPrefix(1234, 1239), 1230);
    EXPECT_EQ(commonQuadPrefix(1234, 1334), 1000);
    EXPECT_EQ(commonQuadPrefix(1234, 2234), 0);
    EXPECT_EQ(commonQuadPrefix(1234, 1234), 1234);

    DataExtents e;
    e.extend(0, 0, undefinedReal);
    e.extend(100, 100, undefinedReal);
    const DataBox box = DataBox::fromExtents(e);
    EXPECT_EQ(box.quadCellCode(-11, -11), 1111);
    EXPECT_EQ(box.quadCellCode(111, 111), 4444);
    EXPECT_EQ(box.quadCellCode(-11, 111), 2222);
    EXPECT_EQ(box.quadCellCode(0, 0), 1114);
    DataExtents flat;
    flat.extend(0, 5, undefinedReal);
    flat.extend(100, 5.001, undefinedReal);
    EXPECT_EQ(DataBox::fromExtents(flat).quadCellCode(50, 5), 0);
}

TEST(ViewTransformTest, DefaultExtentsAndPanning) {
    DataExtents e;
    setDefaultExtents(e, "NE");
    EXPECT_EQ(e.xmin, -110);
    EXPECT_EQ(e.xmax, 0);
    setDefaultExtents(e, "EN");
    EXPECT_EQ(e.xmin, 0);

    ViewState v = viewOf(0, 0, 100, 100);
    v.panViewByKey(ViewState::PanKey::Left, ViewState::Modifiers::None);
    EXPECT_DOUBLE_EQ(v.current().xmin, 50);
    v.panViewByKey(ViewState::PanKey::Down, ViewState::Modifiers::Ctrl);
    EXPECT_DOUBLE_EQ(v.current().ymin, -5);
    v.panViewByKey(ViewState::PanKey::Up, ViewState::Modifiers::Other);
    EXPECT_DOUBLE_EQ(v.current().ymin, -5);
}

TEST(ViewTransformTest, CoordinateText) {
    EXPECT_EQ(coordinateToText(1, undefinedReal, "NE", 3, 3), "-----------");
    EXPECT_EQ(coordinateToText(2, 12.5, "NE", 3, 3), "-12.500");
    EXPECT_EQ(coordinateToText(2, 12.5, "NW", 3, 3), "12.500");
    EXPECT_EQ(coordinateToText(3, 1.23456, "NW", 3, 2), "1.23");
    EXPECT_NEAR(textToCoordinate(" 12.5 m", 2, "EN"), -12.5, 1e-9);
    EXPECT_EQ(textToCoordinate("x", 2, "EN"), undefinedReal);
}

} // namespace view_transform_test
} // namespace zov::kuz

// The world conversion undoes the placement of catalogue points exactly in every axis
// order, and the "NE" order mirrors the second coordinate.

#include "viewer3d/core/scene_geometry.h"

#include <gtest/gtest.h>

using namespace zov::viewer3d;

TEST(SceneGeometry, WorldToScreenUndoesScreenToWorld) {
    for (const char* order : {"NE", "EN", "NW", ""}) {
        SceneGeometry g;
        g.rows = 300;
        g.columns = 200;
        g.cellSize = 2.5;
        g.m3_OriginX = 612000.5;
        g.m3_OriginY = 6170000.25;
        g.terrainHeightScale = 2;
        g.axisOrder = order;
        g.updateDataHeightScale();
        for (const Vec3 p : {Vec3{0, 0, 0}, Vec3{-150, 3.5, 99.75}, Vec3{12.25, -7, -100}}) {
            double w1 = 0, w2 = 0, h = 0;
            g.ScreenToWorld(p, w1, w2, h);
            const Vec3 back = g.WorldToScreen(w1, w2, h);
            EXPECT_NEAR(back.x, p.x, 1e-9) << order;
            EXPECT_NEAR(back.y, p.y, 1e-9) << order;
            EXPECT_NEAR(back.z, p.z, 1e-9) << order;
        }
    }
}

TEST(SceneGeometry, AxisOrderNEPlacesAsTheMirroredPair) {
    SceneGeometry ne;
    ne.axisOrder = "NE";
    SceneGeometry plain;
    const Vec3 a = ne.WorldToScreen(100, 200, 5);
    const Vec3 b = plain.WorldToScreen(100, -200, 5);
    EXPECT_DOUBLE_EQ(a.x, b.x);
    EXPECT_DOUBLE_EQ(a.z, b.z);
    // One cell per scene unit, heights times dataHeightScale (1 / cell size).
    SceneGeometry cells;
    cells.cellSize = 2;
    cells.updateDataHeightScale();
    const Vec3 c = cells.WorldToScreen(4, 0, 10);
    EXPECT_DOUBLE_EQ(c.x, 4 / 2.0 - 1);
    EXPECT_DOUBLE_EQ(c.y, 5);
}

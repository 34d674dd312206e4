// Picking by a ray: the nearest pickable objects first, point clouds, hidden objects and
// objects that are not pickable passed over, lines found only by the line search.

#include "viewer3d/core/picking.h"

#include <gtest/gtest.h>

using namespace zov::viewer3d;

TEST(Picking, NearestFirstAndWhatIsPassedOver) {
    SceneObjects objects;
    auto cube = [&](double x, bool pickable = true, bool visible = true) {
        SceneObject* c = objects.add(ObjectKind::Cube);
        c->position = {x, 0, 0};
        c->size = 1;
        c->Pickable = pickable;
        c->visible = visible;
        c->Hint = "K" + std::to_string(int(x));
    };
    cube(10);
    cube(5);
    cube(7, false);
    cube(8, true, false);
    SceneObject* cloud = objects.add(ObjectKind::PointCloud);
    cloud->nodes = {{3, 0, 0}};
    cloud->visible = true;
    SceneObject* polygon = objects.add(ObjectKind::Polygon);
    polygon->nodes = {{20, -1, -1}, {20, 1, -1}, {20, 1, 1}, {20, -1, 1}, {20, -1, -1}};
    polygon->visible = true;
    SceneObject* line = objects.add(ObjectKind::Line);
    line->nodes = {{4, -5, 0.01}, {4, 5, 0.01}};
    line->visible = true;

    const auto hits = pickObjects(objects, {0, 0, 0}, {1, 0, 0}, 0.001);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].index, 1); // the cube at 5
    EXPECT_EQ(hits[1].index, 0);
    EXPECT_EQ(hits[2].kind, ObjectKind::Polygon);
    EXPECT_NEAR(hits[2].distance, 20, 1e-9);
    EXPECT_EQ(pickLine(objects, {0, 0, 0}, {1, 0, 0}, 0.01), 0);
    // Beside everything: nothing.
    EXPECT_TRUE(pickObjects(objects, {0, 3, 0}, {1, 0, 0}, 0.001).empty());
    EXPECT_FALSE(pickLine(objects, {0, 0, 3}, {1, 0, 0}, 0.001));
    // At most eight hits.
    for (int i = 0; i < 12; ++i)
        cube(30 + i);
    EXPECT_EQ(pickObjects(objects, {0, 0, 0}, {1, 0, 0}, 0.001).size(), 8u);
}

// The object commands: line width and point size scaling, snap cubes, "Slet", raising all
// data and the path motion.

#include "viewer3d/core/object_commands.h"

#include <gtest/gtest.h>

using namespace zov::viewer3d;

// Fills a SceneObjects by hand, runs the commands on it and reads the tables back, with nothing
// drawn. The two size commands scale by the ratio of new to old and return the new value, which
// the caller must pass to the next call. The height scale works the other way: it starts from the
// built heights each time, so repeated calls do not add up. PathMotion keeps its own place between
// ticks.
TEST(ObjectCommands, LineWidthAndPointSize) {
    SceneObjects objects;
    objects.add(ObjectKind::Line)->size = 3;
    objects.add(ObjectKind::EdgeLine)->size = 1;
    objects.add(ObjectKind::Cube)->size = 0.4;
    objects.add(ObjectKind::Sphere)->size = 1;
    double scale = setLineWidthScale(objects, 2, 4);
    EXPECT_EQ(scale, 4);
    EXPECT_DOUBLE_EQ(objects.table(ObjectKind::Line)[0].size, 6); // doubled
    EXPECT_DOUBLE_EQ(objects.table(ObjectKind::EdgeLine)[0].size, 2);
    // The scale returned before goes in as the old one: 6 * 2 / 4 = 3. Passing a stale value here
    // would leave the widths wrong.
    scale = setLineWidthScale(objects, scale, 2);
    EXPECT_DOUBLE_EQ(objects.table(ObjectKind::Line)[0].size, 3); // restored
    // A scale of 0 would make every width 0, and no later ratio could bring them back, so the old
    // scale 2 is returned.
    EXPECT_EQ(setLineWidthScale(objects, scale, 0), 2);           // refused
    // The setting 2 becomes the point size 0.2, twice the old 0.1, so the cube goes from 0.4 to
    // 0.8 and the sphere from 1 to 2.
    double point = setPointSize(objects, 0.1, 2);
    EXPECT_DOUBLE_EQ(point, 0.2);
    EXPECT_DOUBLE_EQ(objects.table(ObjectKind::Cube)[0].size, 0.8);
    EXPECT_DOUBLE_EQ(objects.table(ObjectKind::Sphere)[0].size, 2);
    // From 0.2 to 0.5 is a factor of 2.5, so the cube goes from 0.8 to 2.0.
    point = setPointSize(objects, point, 5);
    EXPECT_DOUBLE_EQ(objects.table(ObjectKind::Cube)[0].size, 2.0);
}

TEST(ObjectCommands, SnapCubesDeleteAndRaise) {
    SceneObjects objects;
    objects.add(ObjectKind::Cube)->Hint = "SNP+3";
    objects.add(ObjectKind::Cube)->Hint = "SNP+4";
    objects.add(ObjectKind::Cube)->Hint = "SNP";
    objects.add(ObjectKind::Cube)->Hint = "K1";
    // The number after "SNP+" is what the predicate is asked about. A bare "SNP" has no number and
    // stays hidden.
    showSnapCubes(objects, true, [](int slot) { return slot == 3; });
    auto& cubes = objects.table(ObjectKind::Cube);
    EXPECT_TRUE(cubes[0].visible);
    EXPECT_FALSE(cubes[1].visible);
    EXPECT_FALSE(cubes[2].visible);
    // Switching off hides the cubes even where the predicate says yes.
    showSnapCubes(objects, false, [](int) { return true; });
    EXPECT_FALSE(cubes[0].visible);

    Look saved;
    saved.diffuse = {1, 0, 0, 1};
    cubes[3].visible = true;
    cubes[3].look.diffuse = {1, 1, 0, 1}; // the highlight of the pick
    // The saved look is put back as the object is deleted, otherwise the highlight colour would
    // stay in it.
    deleteObject(cubes[3], saved, {});
    EXPECT_FALSE(cubes[3].visible);
    EXPECT_TRUE(isDeleted(cubes[3]));
    EXPECT_EQ(cubes[3].look.diffuse, saved.diffuse);
    SceneObject* line = objects.add(ObjectKind::Line);
    line->nodesDrawn = true;
    // A line carries its colour in lineColour, so it is restored from the third argument and not
    // from the saved look.
    deleteObject(*line, saved, {0, 0, 1, 1});
    EXPECT_EQ(line->lineColour, (Colour{0, 0, 1, 1}));
    EXPECT_FALSE(line->nodesDrawn);

    SceneObject* sphere = objects.add(ObjectKind::Sphere);
    sphere->position.y = 1;
    SceneObject* fire = objects.add(ObjectKind::Fire);
    fire->position.y = 2;
    line->nodes = {{0, 1, 0}, {1, 2, 1}};
    SceneObject* text = objects.add(ObjectKind::FlatText);
    text->position.y = 7;
    SceneObject* cloud = objects.add(ObjectKind::PointCloud);
    cloud->nodes = {{0, 3, 0}};
    // Spheres, fires and line nodes rise by 5, the deleted and hidden line among them; flat texts
    // and point clouds stay where they are.
    raiseAllData(objects, 5);
    EXPECT_DOUBLE_EQ(sphere->position.y, 6);
    EXPECT_DOUBLE_EQ(fire->position.y, 7);
    EXPECT_DOUBLE_EQ(line->nodes[1].y, 7);
    EXPECT_DOUBLE_EQ(text->position.y, 7);
    EXPECT_DOUBLE_EQ(cloud->nodes[0].y, 3);
}

TEST(ObjectCommands, PathOfTenPointsVisitsTwoToTen) {
    SceneObjects objects;
    objects.add(ObjectKind::PointCloud)->Hint = "P1";
    objects.add(ObjectKind::PointCloud)->Hint = "P2";
    objects.add(ObjectKind::PointCloud)->Hint = "P1";
    // Clouds 0 and 2 are both named P1, and the last one wins.
    EXPECT_EQ(pathCloudOf(objects, "P1"), 2);
    EXPECT_EQ(pathCloudOf(objects, "P9"), -1);
    for (bool repeat : {false, true}) {
        PathMotion motion;
        motion.running = true;
        motion.repeat = repeat;
        std::vector<int> visited;
        // Each tick moves on before it returns a 0-based index, so the first gives 1 and index 0
        // is never visited.
        for (int i = 0; i < 9; ++i)
            visited.push_back(motion.tick(10));
        EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})); // points 2..10
        // The tick after the last point returns -1 in both modes; only with repeat does the motion
        // keep running and start over on the next tick.
        EXPECT_EQ(motion.tick(10), -1);
        EXPECT_EQ(motion.running, repeat);
        EXPECT_EQ(motion.tick(10), repeat ? 1 : -1); // again from point 2
    }
}

// The "Data" height scale by kind: heights scaled from those built (2 twice scales once,
// 1 restores them exactly), spheres stretched, cubes kept; "Gem data" sees built heights.
TEST(ObjectCommands, DataHeightScaleDoesNotCompound) {
    SceneObjects objects;
    const std::vector<Vec3> nodes{{0, 3, 0}, {1, 5, 0}, {2, 7.3, 1}};
    for (ObjectKind kind : {ObjectKind::Polygon, ObjectKind::Line, ObjectKind::EdgeLine,
                            ObjectKind::Pipe, ObjectKind::PointCloud, ObjectKind::Mesh})
        objects.add(kind)->nodes = nodes;
    SceneObject* plane = objects.add(ObjectKind::Plane);
    plane->position = {1, 4, 1};
    SceneObject* sphere = objects.add(ObjectKind::Sphere);
    sphere->position = {1, 4, 1};
    SceneObject* cube = objects.add(ObjectKind::Cube);
    cube->position = {1, 4, 1};
    cube->scaleY = 1;

    // The second 2 is there to catch compounding: a node built at 5 must give 10, 10 and 15, not
    // 10, 20 and 60.
    for (double value : {2.0, 2.0, 3.0}) {
        ASSERT_TRUE(setDataHeightScale(objects, value));
        for (ObjectKind kind : {ObjectKind::Polygon, ObjectKind::Line, ObjectKind::EdgeLine,
                                ObjectKind::Pipe, ObjectKind::PointCloud, ObjectKind::Mesh})
            for (std::size_t i = 0; i < nodes.size(); ++i)
                EXPECT_NEAR(objects.table(kind)[0].nodes[i].y, nodes[i].y * value, 1e-12);
        EXPECT_NEAR(objects.table(ObjectKind::Plane)[0].position.y, 4 * value, 1e-12);
        // A sphere takes the scale in its shape and keeps its centre at 4, while a plane is moved.
        EXPECT_EQ(objects.table(ObjectKind::Sphere)[0].scaleY, value);
        EXPECT_EQ(objects.table(ObjectKind::Sphere)[0].position.y, 4);
        EXPECT_EQ(objects.table(ObjectKind::Cube)[0].position.y, 4);
        EXPECT_EQ(objects.table(ObjectKind::Cube)[0].scaleY, 1);
        // What "Gem data" writes: the heights as built.
        const SceneObjects built = withBuiltHeights(objects, 1);
        for (std::size_t i = 0; i < nodes.size(); ++i)
            EXPECT_NEAR(built.table(ObjectKind::Line)[0].nodes[i].y, nodes[i].y, 1e-12);
        EXPECT_EQ(built.table(ObjectKind::Cube)[0].position.y, 4);
    }
    EXPECT_FALSE(setDataHeightScale(objects, 0));
    EXPECT_FALSE(setDataHeightScale(objects, -1));
    EXPECT_NEAR(objects.table(ObjectKind::Line)[0].nodes[1].y, 15, 1e-12); // 0 changed nothing
    ASSERT_TRUE(setDataHeightScale(objects, 1));
    for (std::size_t i = 0; i < nodes.size(); ++i)
        EXPECT_DOUBLE_EQ(objects.table(ObjectKind::Line)[0].nodes[i].y, nodes[i].y);
    EXPECT_EQ(objects.table(ObjectKind::Sphere)[0].scaleY, 1);
}

// Objects made while the terrain's scale was 0.5 scene units a metre give their catalogue
// heights in units of the scale now (2 after "Terræn" 4), "Data" or no "Data".
TEST(ObjectCommands, CatalogueHeightsAfterTheTerrainScaleChanged) {
    SceneObjects objects;
    // Set before the adds, because each object's heights are read by the scale in force when it
    // was added: 20 / 0.5 = 40 m.
    objects.heightScale = 0.5;
    SceneObject* line = objects.add(ObjectKind::Line);
    line->nodes = {{0, 20, 0}, {1, 22, 0}}; // 40 m and 44 m
    SceneObject* cube = objects.add(ObjectKind::Cube);
    cube->position = {0, 21, 0}; // 42 m
    objects.heightScale = 2;
    // Drawn heights are 4 times the built ones, 22 * 4 = 88, which is also 44 m at 2 units a
    // metre.
    ASSERT_TRUE(setDataHeightScale(objects, 4)); // the data drawn to match the terrain
    EXPECT_DOUBLE_EQ(objects.table(ObjectKind::Line)[0].nodes[1].y, 88);
    // The metres must come out the same whichever scale is asked for: 44 m is 88 units at 2 and 22
    // units at 0.5.
    for (double now : {2.0, 0.5}) {
        const SceneObjects built = withBuiltHeights(objects, now);
        EXPECT_DOUBLE_EQ(built.table(ObjectKind::Line)[0].nodes[0].y / now, 40);
        EXPECT_DOUBLE_EQ(built.table(ObjectKind::Line)[0].nodes[1].y / now, 44);
        EXPECT_DOUBLE_EQ(built.table(ObjectKind::Cube)[0].position.y / now, 42);
    }
    SceneObject* drawn = objects.add(ObjectKind::Line); // made at the scale of 2
    drawn->nodes = {{0, 90, 0}};
    // The line was added after the data scale became 4, so its 90 is taken as built and not
    // divided by 4: 90 / 2 = 45 m.
    EXPECT_DOUBLE_EQ(withBuiltHeights(objects, 2).table(ObjectKind::Line)[1].nodes[0].y / 2, 45);
}

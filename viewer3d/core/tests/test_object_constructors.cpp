// The drawing tool's constructors: what each makes of the collected points, the widths
// of drawn lines, snap cubes hidden while "Vis snap-punkter" is off, the lists, the
// limits, and freeObjects leaving the temporary drawing objects.

#include "viewer3d/core/object_constructors.h"

#include <gtest/gtest.h>

using namespace zov::viewer3d;

namespace {

struct Constructors : ::testing::Test {
    Constructors()
        : builder(table, materials, objects, geometry),
          make(builder, table, materials, objects, geometry) {
        table_data_3d line = defaultEntry3D(1);
        line.mat_type = "LINE";
        line.mat_code = "VEJ";
        line.mat_scale = 0;
        table.append(line);
        make.drawnPoints.points = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
    }
    CodeTable3D table;
    Materials materials;
    SceneObjects objects;
    SceneGeometry geometry;
    SceneBuilder builder;
    ObjectConstructors make;
};

} // namespace

TEST_F(Constructors, LinesPlanesAndTemporaryObjects) {
    ASSERT_TRUE(make.addLine3D("1", "VEJ", "opr"));
    // Scale 0: twice lineWidthScale when drawn (the catalogue's lines get it once).
    EXPECT_DOUBLE_EQ(objects.table(ObjectKind::Line)[0].size, 4);
    // A hidden snap cube per point.
    ASSERT_EQ(objects.count(ObjectKind::Cube), 3);
    EXPECT_EQ(objects.table(ObjectKind::Cube)[0].Hint, "SNP+1");
    EXPECT_FALSE(objects.table(ObjectKind::Cube)[0].visible);
    // Three points make no plane.
    EXPECT_FALSE(make.addPlane3D("2", "VEJ", "opr", true));
    EXPECT_EQ(objects.count(ObjectKind::Plane), 0);
    make.drawnPoints.points.push_back({0, 0, 1});
    EXPECT_TRUE(make.addPlane3D("2", "VEJ", "opr", false));
    EXPECT_DOUBLE_EQ(objects.table(ObjectKind::Plane)[0].width, 1);
    EXPECT_DOUBLE_EQ(objects.table(ObjectKind::Plane)[0].direction.y, 1); // back: -(u x v)
    EXPECT_TRUE(make.addTempLine3D("VEJ"));
    EXPECT_TRUE(make.addTempPoints3D("VEJ"));
    objects.freeObjects();
    EXPECT_EQ(objects.count(ObjectKind::Line), 0);
    EXPECT_EQ(objects.count(ObjectKind::TempLine), 1);
    EXPECT_EQ(objects.count(ObjectKind::TempPoint), 1);
}

TEST_F(Constructors, PointsListsAndLimits) {
    BuildResult lists;
    builder.addPoint("T9", "TPO.0", {1, 2, 3}, "opr", &lists);
    ASSERT_EQ(lists.targetPoints.size(), 1u);
    EXPECT_EQ(lists.targetPoints[0].number, "T9");
    builder.settings.showSnapPoints = true;
    builder.addPoint("S", "SNP+4", {0, 0, 0}, "", nullptr);
    EXPECT_TRUE(objects.table(ObjectKind::Cube).back().visible);
    // 99 temporary lines at most.
    for (int i = 0; i < 99; ++i)
        ASSERT_TRUE(make.addTempLine3D("VEJ"));
    EXPECT_FALSE(make.addTempLine3D("VEJ"));
    EXPECT_EQ(objects.count(ObjectKind::TempLine), 99);
    // One sphere per point, up to 9999.
    EXPECT_EQ(make.addSphere3D("1", "VEJ", ""), 3);
    int polygon = 0;
    EXPECT_TRUE(make.addPolygon3D("1", "VEJ", "", polygon));
    EXPECT_EQ(polygon, 1);
}

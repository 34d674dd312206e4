// The scene build as tables: catalogue lines in, objects with their nodes and looks out.
// Guards the grouping by geometry digit, the closing of areas, new codes becoming red
// cubes, the circle warning, the lists and lights, and that a full table stops the build
// with a message instead of going past its capacity.

#include "viewer3d/core/scene_builder.h"

#include "base/core/record_lines.h"
#include "base/core/tests/project_fixture.h"

#include <gtest/gtest.h>

using namespace zov::viewer3d;
using zov::base::testing::ProjectFixture;

namespace {

// Turns catalogue lines into a scene with SceneBuilder::GetPntFile and checks the object tables,
// the code table and the BuildResult. Points are formatted into text lines first, so each test
// also goes through the reading of records. Entries must be in the table before the build, since
// an unknown code gets an entry of its own. The table and the objects outlive a build within one
// test, so a test that builds twice has to empty the objects in between.
std::string point(const std::string& number, const std::string& code, double a, double b,
                  double h = 10) {
    zov::base::PointRecord p;
    p.number = number;
    p.code = code;
    p.first = a;
    p.second = b;
    p.height = h;
    return zov::base::formatPointRecord(p).line;
}

class SceneBuild : public ProjectFixture {
protected:
    // The builder lives for this call only. Tests that read usedCodes() or set the terrain make
    // their own builder instead.
    BuildResult build(const std::vector<std::string>& lines) {
        SceneBuilder builder(table, materials, objects, geometry);
        builder.settings = settings;
        return builder.GetPntFile(lines);
    }
    // The colour has red in its lowest byte: 0x00FF0000 is blue, 0x0000FF00 green and 255 red. The
    // scale becomes the object's size or width, with 0 standing for the default line width.
    void entry(const std::string& type, const std::string& code, unsigned colour = 0x00FF0000,
               float scale = 1, const std::string& file = "-") {
        table_data_3d e = defaultEntry3D(table.count() + 1);
        e.mat_type = type;
        e.mat_code = code;
        e.mat_color = colour;
        e.mat_scale = scale;
        e.mat_filename = file;
        e.mat_direction = {0, 0, 0};
        ASSERT_TRUE(table.append(e));
    }
    // This is the live table and not a copy, so a reference to one of its objects must not be kept
    // across freeAll() or another build.
    const std::vector<SceneObject>& of(ObjectKind kind) const { return objects.table(kind); }

    CodeTable3D table;
    Materials materials;
    SceneObjects objects;
    SceneGeometry geometry;
    BuildSettings settings;
};

} // namespace

TEST_F(SceneBuild, AreasCloseOnTheirFirstPoint) {
    entry("POLYGON", "HUS");
    // The last point decides. At (10, 0) it is a corner of its own, so the first point is added
    // again and 3 points give 4 nodes. At (0.005, 0) it counts as the first point, and the 3 nodes
    // stand.
    struct Case {
        const char* name;
        double lastA, lastB;
        std::size_t nodes;
    } cases[] = {{"open", 10, 0, 4}, {"closed", 0.005, 0, 3}};
    for (const Case& c : cases) {
        // Without this the second round would find the first round's polygon and snap cubes as
        // well.
        objects.freeAll();
        build({point("1", "HUS.1", 0, 0), point("2", "HUS.2", 10, 10),
               point("3", "HUS.8", c.lastA, c.lastB)});
        ASSERT_EQ(of(ObjectKind::Polygon).size(), 1u) << c.name;
        const SceneObject& polygon = of(ObjectKind::Polygon)[0];
        EXPECT_EQ(polygon.nodes.size(), c.nodes) << c.name;
        EXPECT_EQ(polygon.Tag, 1);
        EXPECT_EQ(polygon.Hint, "HUS");
        EXPECT_TRUE(polygon.visible);
        EXPECT_EQ(polygon.look.diffuse, (Colour{0, 0, 1, 1})) << c.name;
        // A snap cube, hidden, at every node.
        EXPECT_EQ(of(ObjectKind::Cube).size(), c.nodes) << c.name;
        EXPECT_EQ(of(ObjectKind::Cube)[0].Hint, "SNP+1");
        EXPECT_FALSE(of(ObjectKind::Cube)[0].visible);
    }
}

TEST_F(SceneBuild, UnknownCodeBecomesARedCubeEntry) {
    const BuildResult result = build({point("1", "NY.0", 5, 5)});
    ASSERT_EQ(table.count(), 1);
    EXPECT_EQ(table.entry(1).mat_type, "CUBE");
    EXPECT_EQ(table.entry(1).mat_code, "NY");
    EXPECT_EQ(table.entry(1).mat_color, 255u);
    // The entry was added by the build, and that alone does not mark the table as changed.
    EXPECT_FALSE(table.changed);
    ASSERT_EQ(of(ObjectKind::Cube).size(), 1u);
    EXPECT_EQ(of(ObjectKind::Cube)[0].look.diffuse, (Colour{1, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(of(ObjectKind::Cube)[0].size, 0.3);
    EXPECT_TRUE(result.messages.empty());
}

// Two runs of points with digit 3 are tried, one ended by 9 and one closed by 8. Neither may leave
// a line or polygon behind; the flag in the result is the only trace.
TEST_F(SceneBuild, CirclesAreSkippedAndWarned) {
    entry("LINE", "VEJ");
    const BuildResult result =
        build({point("1", "VEJ.3", 0, 0), point("2", "VEJ.3", 1, 1), point("3", "VEJ.9", 2, 0),
               point("4", "VEJ.3", 0, 0), point("5", "VEJ.8", 1, 1)});
    EXPECT_TRUE(result.circleSkipped);
    EXPECT_TRUE(of(ObjectKind::Line).empty());
    EXPECT_TRUE(of(ObjectKind::Polygon).empty());
}

TEST_F(SceneBuild, ObjectTypesByEntry) {
    // Four corners plus the closing point under PLANE without a picture give a polygon.
    entry("PLANE", "TAG");
    entry("LINE", "VEJ", 0x0000FF00, 0);
    entry("PIPE", "ROR", 0, 0.5f);
    entry("SPHERE", "TRAE", 0, 2);
    entry("POINT", "SKY", 0, 3);
    // The digit after the code groups the points: 1 carries a run on, 9 ends it open, 8 ends it
    // closed, and 0 is a point by itself. TAG has 4 corners, and closing on the first gives 5
    // nodes.
    build({point("1", "TAG.1", 0, 0), point("2", "TAG.1", 1, 0), point("3", "TAG.1", 1, 1),
           point("4", "TAG.8", 0, 1), point("5", "VEJ.1", 0, 0), point("6", "VEJ.9", 5, 0),
           point("7", "ROR.1", 0, 0), point("8", "ROR.9", 0, 5), point("9", "TRAE.0", 3, 3),
           point("10", "SKY.0", 1, 1), point("11", "SKY.0", 2, 2)});
    EXPECT_EQ(of(ObjectKind::Plane).size(), 0u);
    ASSERT_EQ(of(ObjectKind::Polygon).size(), 1u);
    EXPECT_EQ(of(ObjectKind::Polygon)[0].nodes.size(), 5u);
    ASSERT_EQ(of(ObjectKind::Line).size(), 1u);
    // Scale 0: the line is lineWidthScale wide.
    EXPECT_DOUBLE_EQ(of(ObjectKind::Line)[0].size, 2);
    EXPECT_EQ(of(ObjectKind::Line)[0].lineColour, (Colour{0, 1, 0, 1}));
    ASSERT_EQ(of(ObjectKind::Pipe).size(), 1u);
    EXPECT_DOUBLE_EQ(of(ObjectKind::Pipe)[0].size, 0.5);
    ASSERT_EQ(of(ObjectKind::Sphere).size(), 1u);
    EXPECT_DOUBLE_EQ(of(ObjectKind::Sphere)[0].size, 2);
    // One cloud per code, every point of the code in it.
    ASSERT_EQ(of(ObjectKind::PointCloud).size(), 1u);
    EXPECT_EQ(of(ObjectKind::PointCloud)[0].nodes.size(), 2u);
}

TEST_F(SceneBuild, ListsLightsAndTexts) {
    entry("CUBE", "VPO");
    entry("CUBE", "TPO");
    const BuildResult result =
        build({point("E1", "VPO.0", 1, 1), point("T1", "TPO.0", 2, 2), point("T2", "TPO.0", 3, 3),
               point("L", "LS2.0", 4, 4, 20), "10 TXT 100.00 200.00 0.0 250 7 Hej med dig"});
    ASSERT_EQ(result.eyePoints.size(), 1u);
    EXPECT_EQ(result.eyePoints[0].number, "E1");
    ASSERT_EQ(result.targetPoints.size(), 2u);
    // The index is the 0-based place in the cube table: E1, T1 and T2 made cubes 0, 1 and 2 in the
    // order of the lines.
    EXPECT_EQ(result.targetPoints[1].cubeIndex, 2);
    // rfind from position 0 can only match at the start, so this tests the beginning of the hint
    // and leaves the rest open.
    EXPECT_EQ(of(ObjectKind::Cube)[0].Hint.rfind("E1 VPO", 0), 0u);
    // Lights are stored from 0, so LS2 fills lights[1] and lights[0] stays empty.
    ASSERT_TRUE(result.lights[1].has_value());
    EXPECT_NEAR(result.lights[1]->y, 20, 1e-9);
    EXPECT_FALSE(result.lights[0].has_value());
    // A text of record 10 lies at the default height.
    ASSERT_EQ(of(ObjectKind::FlatText).size(), 1u);
    EXPECT_EQ(of(ObjectKind::FlatText)[0].text, "Hej med dig");
    EXPECT_DOUBLE_EQ(of(ObjectKind::FlatText)[0].position.y, 0);
    EXPECT_EQ(of(ObjectKind::FlatText)[0].alignment, 1);
}

TEST_F(SceneBuild, FullTableStopsWithAMessage) {
    // The 51st POINT code needs a 51st point cloud.
    std::vector<std::string> lines;
    // There are 52 codes, one more than is needed to overflow, so a build that ran on past the
    // first failure would show up as a second message below.
    for (int code = 0; code < 52; ++code) {
        entry("POINT", "P" + std::to_string(code));
        lines.push_back(point(std::to_string(code), "P" + std::to_string(code) + ".0", code, 0));
    }
    const BuildResult result = build(lines);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(of(ObjectKind::PointCloud).size(), 50u);
    ASSERT_EQ(result.messages.size(), 1u);
    // The message must name the limit, so that the user can see what ran full.
    EXPECT_NE(result.messages[0].find("50"), std::string::npos) << result.messages[0];
}

TEST_F(SceneBuild, UndefinedHeightsStayOutOfTheHeightBounds) {
    entry("CUBE", "PKT");
    geometry.rows = geometry.columns = 10;
    SceneBuilder builder(table, materials, objects, geometry);
    // The terrain is asked for a height only where a point has none. Point 1 at (5, 1) lies inside
    // the 10 by 10 grid and gets 7, while point 2 at (100, -100) lies outside and keeps -999.999.
    builder.gridLoaded = true;
    builder.terrainHeight = [](double, double) { return 7.0; };
    const BuildResult result = builder.GetPntFile({point("1", "PKT.0", 5, 1, -999.999),
                                                   point("2", "PKT.0", 100, -100, -999.999),
                                                   point("3", "PKT.0", 6, 2, 3)});
    ASSERT_EQ(of(ObjectKind::Cube).size(), 3u);
    // Inside the grid on the terrain, outside it at the undefined height.
    EXPECT_DOUBLE_EQ(of(ObjectKind::Cube)[0].position.y, 7);
    EXPECT_NEAR(of(ObjectKind::Cube)[1].position.y, -999.999, 1e-9);
    // The lowest height is the 3 of the third point: letting -999.999 in would stretch the bounds
    // far below the scene. The 7 taken from the terrain does count.
    EXPECT_NEAR(result.bounds.minY, 3, 1e-9);
    EXPECT_DOUBLE_EQ(result.bounds.maxY, 7);
}

TEST_F(SceneBuild, UsedCodesAreSorted) {
    SceneBuilder builder(table, materials, objects, geometry);
    builder.GetPntFile({point("1", "ZZ.0", 0, 0), point("2", "AA.0", 0, 0),
                        point("3", "MM.0", 0, 0), point("4", "AA.0", 1, 0)});
    // AA occurs twice but is listed once.
    ASSERT_EQ(builder.usedCodes().size(), 3u);
    EXPECT_EQ(builder.usedCodes()[0].code, "AA");
    EXPECT_EQ(builder.usedCodes()[2].code, "ZZ");
    // Sorting moves only the list. ZZ was read first and so got entry 1, and codeIdx must still
    // point there although ZZ is now last.
    EXPECT_EQ(builder.usedCodes()[2].codeIdx, 1);
}

// The drawing tool's records and "Gem data", and the grid of "Koder/Materialer".

#include "viewer3d/core/code_windows.h"
#include "viewer3d/core/drawing_tool.h"
#include "viewer3d/core/terrain_analysis.h"

#include "base/core/record_lines.h"

#include <gtest/gtest.h>

using namespace zov::viewer3d;

namespace {

// The two origins differ and lie far from 0, so swapped axes or a forgotten origin give clearly
// wrong coordinates.
SceneGeometry unitGeometry() {
    SceneGeometry g;
    g.rows = 10;
    g.columns = 10;
    g.cellSize = 1;
    g.m3_OriginX = 1000;
    g.m3_OriginY = 2000;
    g.axisOrder = "EN";
    return g;
}

zov::base::PointRecord parsed(const std::string& line) {
    zov::base::PointRecord point;
    // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a value. A
    // line that doesn't parse fails the test and yields the record as it stands.
    EXPECT_TRUE(zov::base::parsePointRecord(line, point)) << line;
    return point;
}

} // namespace

// A code gets a dot and a digit for the point's role; the number adds the point's place in the
// drawing. The third and last point of a LINE is thus K1.9 with number K1.93. The last point has 9
// for LINE, SLINE and MESH, 8 for POLYGON, and no digit of its own for CUBE. A LINE of one point
// has only the closing digit.
TEST(DrawingTool, FinishedDrawingNumbersAndDigits) {
    const SceneGeometry g = unitGeometry();
    const std::vector<Vec3> three{{0, 0, 0}, {1, 0, 0}, {2, 0, 1}};
    struct Case {
        std::string code, type;
        std::size_t points;
        std::vector<std::string> numbers, codes;
    } cases[] = {
        {"K1", "LINE", 3, {"K1.11", "K1.12", "K1.93"}, {"K1.1", "K1.1", "K1.9"}},
        {"K1", "LINE", 1, {"K1.91"}, {"K1.9"}},
        {"C", "CUBE", 3, {"C.01", "C.02", "C.03"}, {"C.0", "C.0", "C.0"}},
        {"S", "SLINE", 2, {"S.21", "S.92"}, {"S.2", "S.9"}},
        {"H", "POLYGON", 3, {"H.11", "H.12", "H.83"}, {"H.1", "H.1", "H.8"}},
        {"X", "MESH", 2, {"X.11", "X.92"}, {"X.1", "X.9"}},
    };
    for (const Case& c : cases) {
        const std::vector<Vec3> points(three.begin(), three.begin() + long(c.points));
        // The blanks around the code must be trimmed, as the expected numbers have none.
        const auto lines = drawnRecords(points, " " + c.code + " ", c.type, g);
        ASSERT_EQ(lines.size(), c.points) << c.type;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto p = parsed(lines[i]);
            EXPECT_EQ(p.number, c.numbers[i]) << c.type;
            EXPECT_EQ(p.code, c.codes[i]) << c.type;
            EXPECT_EQ(p.origin, "NEW");
            double w1 = 0, w2 = 0, h = 0;
            // The expected position comes from the geometry's own conversion, so the test follows
            // its axis order. The tolerance leaves room for the rounding of coordinates written as
            // text.
            g.ScreenToWorld(points[i], w1, w2, h);
            EXPECT_NEAR(p.first, w1, 1e-3);
            EXPECT_NEAR(p.second, w2, 1e-3);
        }
    }
}

TEST(DrawingTool, PlacingLiftsByDeltaZAndStopsAtTheSharedPoints) {
    DrawingTool tool;
    EXPECT_FALSE(tool.place({1, 2, 3}, 0.5)); // not drawing
    tool.start();
    tool.deltaZ = 4;
    EXPECT_TRUE(tool.place({1, 2, 3}, 0.5));
    // The point's height 2 ends at 4, a lift of 2 with deltaZ 4 and a second argument of 0.5.
    EXPECT_DOUBLE_EQ(tool.points[0].y, 4);
    EXPECT_EQ(tool.prompt(), "Udpeg 2. punkt");
    // Fills the list at once instead of placing every point, leaving room for exactly one more.
    tool.points.resize(maxDrawnPoints - 2);
    EXPECT_TRUE(tool.place({0, 0, 0}, 1));
    EXPECT_FALSE(tool.place({0, 0, 0}, 1)); // slot 199999 is the last
    // The refused point must not have been added.
    EXPECT_EQ(tool.points.size(), maxDrawnPoints - 1);
    std::string code, type;
    splitCodeChoice(" K1 | LINE ", code, type);
    EXPECT_EQ(code, "K1");
    EXPECT_EQ(type, "LINE");
}

TEST(DrawingTool, SaveDataNumbersEveryObjectAndLeavesOutDeletedAndSnapCubes) {
    const SceneGeometry g = unitGeometry();
    // Two lines of three points, one kept cube and the eye cube make 3 + 3 + 1 + 1 = 8 records.
    // The snap cube and the deleted cube give none.
    SceneObjects objects;
    for (int i = 0; i < 2; ++i) {
        SceneObject* line = objects.add(ObjectKind::Line);
        line->Hint = "2000";
        line->nodes = {{0, 0, double(i)}, {1, 0, double(i)}, {2, 1, double(i)}};
    }
    objects.add(ObjectKind::Cube)->Hint = "SNP+1";
    SceneObject* deleted = objects.add(ObjectKind::Cube);
    deleted->Hint = "FIKS";
    // This tag is what marks an object as deleted. Its hint is the same as the kept cube's, so
    // only the tag can tell them apart.
    deleted->Tag = -1;
    SceneObject* kept = objects.add(ObjectKind::Cube);
    kept->Hint = "FIKS";
    kept->position = {3, 0, 3};
    SceneObject* eye = objects.add(ObjectKind::Cube);
    eye->Hint = "VPO1 VPO 50";
    struct Case {
        int codeSystem;
        // The systems differ in the dot: 2 joins the digit to the code, as in 20001, while 3
        // writes 2000.1.
        std::string middle, last, point;
    } cases[] = {{2, "20001", "20009", "FIKS0"}, {3, "2000.1", "2000.9", "FIKS.0"}};
    for (const Case& c : cases) {
        const auto lines = saveDataRecords(objects, g, c.codeSystem);
        ASSERT_EQ(lines.size(), 8u);
        // Numbers run on across objects and don't restart for each line.
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(parsed(lines[i]).number, std::to_string(i + 1));
        EXPECT_EQ(parsed(lines[0]).code, c.middle);
        EXPECT_EQ(parsed(lines[2]).code, c.last);
        // Record 5 ends the second line, which shows that the closing digit is given per object.
        EXPECT_EQ(parsed(lines[5]).code, c.last);
        EXPECT_EQ(parsed(lines[6]).code, c.point);
        EXPECT_NE(lines[6].find(" ---------- "), std::string::npos) << lines[6];
        // Of the hint "VPO1 VPO 50" the code keeps VPO, with the point digit 0 in place of the 1.
        EXPECT_EQ(parsed(lines[7]).code, c.codeSystem == 2 ? "VPO0" : "VPO.0");
    }
    // A whole number is counted up; a number with a code in it can't be, so numbering starts at 1.
    EXPECT_EQ(nextNewPointNumber("41"), "42");
    EXPECT_EQ(nextNewPointNumber("K1.11"), "1");
}

TEST(CodeWindows, GridRowsTakeInsertAndStop) {
    CodeTable3D table;
    table_data_3d entry;
    entry.mat_code = "BYG";
    entry.mat_color = 0x4080FF;
    entry.mat_scale = 2.5f;
    table.append(entry);
    entry.mat_code = "VEJ";
    entry.mat_type = "LINE";
    table.append(entry);
    std::vector<CodeGridRow> rows = codeGridRows(table);
    ASSERT_EQ(rows.size(), 2u);
    // Colours are shown as eight hex digits, padded with zeros.
    EXPECT_EQ(rows[0][2], "$004080FF");
    EXPECT_EQ(rows[0][4], "2.50");
    EXPECT_EQ(rows[0][16], "1");
    // "&Indsæt" on the last row, then "&Anvend": a third entry 999 of type POLYGON.
    rows.push_back(insertedCodeRow());
    EXPECT_EQ(takeCodeGrid(rows, table), "");
    ASSERT_EQ(table.count(), 3);
    EXPECT_EQ(table.entry(3).mat_code, "999");
    EXPECT_EQ(table.entry(3).mat_type, "POLYGON");
    EXPECT_EQ(table.entry(3).mat_color, 0xFFu);
    // The scale went through the grid as the text "2.50" and came back unchanged.
    EXPECT_FLOAT_EQ(table.entry(1).mat_scale, 2.5f);
    // A blank code ends the table there.
    rows[1][0] = "  ";
    EXPECT_EQ(takeCodeGrid(rows, table), "");
    // The third row has a code but comes after the blank one, so it is dropped as well.
    EXPECT_EQ(table.count(), 1);
    // A colour that does not convert stops with its message; the count stays.
    rows = codeGridRows(table);
    rows.push_back(insertedCodeRow());
    // A good change in row 0 ahead of the bad colour in row 1 shows how far the rows are taken
    // before the stop.
    rows[0][0] = "NY";
    rows[1][2] = "$GG";
    const std::string message = takeCodeGrid(rows, table);
    EXPECT_NE(message.find("$GG"), std::string::npos);
    // Both rows would have made 2; the count is still the one from before the call.
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(table.entry(1).mat_code, "NY"); // the rows before it are taken
}

TEST(CodeWindows, CodeVisibleByTheFirstUsedCodeOfTheSlot) {
    // Both codes use slot 2 with opposite flags, so the answer depends on which is found first: A
    // decides, and B isn't asked.
    const std::vector<code_type> used{{"A", false, true, 2}, {"B", true, false, 2}};
    EXPECT_FALSE(codeVisible(used, 2));
    // No code uses slot 7, and such a slot counts as visible.
    EXPECT_TRUE(codeVisible(used, 7));
    EXPECT_EQ(usedCodeLine(used[0]), "A (p)");
    EXPECT_EQ(usedCodeLine(used[1]), "B");
}

// Terrain editing: the brush and its operators with their volumes, the marks, "Accept" and
// "Fortryd", the area test, the second model, and the edited grid written as zov3d.asc and
// read back by GDAL.

#include "viewer3d/core/terrain_editing.h"

#include "platform/tests/scratch_folder.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

using namespace zov::viewer3d;
using zov::base::TGrd;
using zov::platform::testing::ScratchFolder;
using zov::test_support::onPath;

namespace {
TGrd grid10(float z = 5) {
    TGrd g = TGrd::CreateBase(10, 10, 500000, 6200000, 2.0f, z);
    g.null = -9999;
    g.maxz = z;
    return g;
}
int countChanged(const TGrd& g, float from) {
    int n = 0;
    for (int r = 0; r < g.height; ++r)
        for (int c = 0; c < g.width; ++c)
            n += g.pts[r][c] != from;
    return n;
}
} // namespace

TEST(TerrainEditing, RelativeBrushRaisesEachCellOnceUntilAccept) {
    TGrd g = grid10();
    TerrainEditor editor(&g, true);
    // Scene (0, 0) in NE order is cell (6, 6); brush 3 covers rows and columns 5..7.
    Volumes v = editor.setTerrainZ(0, 0, 1, 3, ActionAdd);
    EXPECT_EQ(countChanged(g, 5), 9);
    for (int r = 5; r <= 7; ++r)
        for (int c = 5; c <= 7; ++c)
            EXPECT_EQ(g.pts[r][c], 6) << r << "," << c;
    EXPECT_DOUBLE_EQ(v.minus, 9 * 1 * 4.0); // fill: 9 cells of 2 x 2 m raised 1 m
    EXPECT_DOUBLE_EQ(v.plus, 0);
    EXPECT_TRUE(editor.dtmChanged);
    v = editor.setTerrainZ(0, 0, 1, 3, ActionAdd); // marked: nothing raised, nothing counted
    EXPECT_EQ(g.pts[6][6], 6);
    EXPECT_DOUBLE_EQ(v.minus, 0);
    editor.resetDHM();
    editor.setTerrainZ(0, 0, 1, 3, ActionAdd);
    EXPECT_EQ(g.pts[6][6], 7);
    // Brush 1 and brush 2 in half-cell steps.
    TGrd small = grid10();
    TerrainEditor one(&small, true);
    one.setTerrainZ(0, 0, 1, 1, ActionAdd);
    EXPECT_EQ(countChanged(small, 5), 1);
    one.setTerrainZ(-3, -3, 1, 2, ActionAdd);
    EXPECT_EQ(countChanged(small, 5), 1 + 4);
}

TEST(TerrainEditing, Operators) {
    struct Case {
        int editOperator;
        float value;
        float expected;
        double plus, minus;
    } cases[] = {
        {0, 2, 2, 9 * 3 * 4.0, 0},       // Abs
        {2, 5, 5, 0, 0},                 // Min at a target on the terrain: nothing lowered
        {2, 3, 3, 9 * 2 * 4.0, 0},       // Min below
        {3, 4, 5, 0, 0},                 // Max below: nothing
        {3, 8, 8, 0, 9 * 3 * 4.0},       // Max above
        {4, 7.5, 7.5, 0, 9 * 2.5 * 4.0}, // Z
        {5, 12, 7, 0, 9 * 2 * 4.0},      // Dif: value minus height, once per cell
    };
    for (const Case& c : cases) {
        TGrd g = grid10();
        TerrainEditor editor(&g, true);
        const Volumes v = editor.setTerrainZ(0, 0, c.value, 3, actionOfOperator(c.editOperator));
        for (int r = 5; r <= 7; ++r)
            for (int col = 5; col <= 7; ++col)
                EXPECT_EQ(g.pts[r][col], c.expected) << c.editOperator;
        EXPECT_EQ(g.pts[4][6], 5) << c.editOperator;
        EXPECT_DOUBLE_EQ(v.plus, c.plus) << c.editOperator;
        EXPECT_DOUBLE_EQ(v.minus, c.minus) << c.editOperator;
    }
    EXPECT_STREQ(operatorHint(1), "Add\xe9r v\xe6rdi til h\xf8jde");
    EXPECT_STREQ(operatorHint(5), "Subtraher sekund\xe6r h\xf8jdemodel");
}

TEST(TerrainEditing, EdgesNullCellsAndNoGrid) {
    TGrd g = grid10();
    g.pts[0][1] = g.null;
    TerrainEditor editor(&g, true);
    // Scene (-6, -6) is cell (0, 0): the brush of 3 reaches rows and columns -1..1.
    editor.setTerrainZ(-6, -6, 1, 3, ActionSet);
    EXPECT_EQ(countChanged(g, 5), 3 + 1); // (0,0), (1,0), (1,1) and the null cell
    EXPECT_EQ(g.pts[0][0], 1);
    EXPECT_EQ(g.pts[1][1], 1);
    EXPECT_EQ(g.pts[0][1], g.null);
    EXPECT_EQ(g.pts[10][0], 5); // the spare row is never edited
    TerrainEditor none(nullptr);
    const Volumes v = none.setTerrainZ(0, 0, 1, 3, ActionSet);
    EXPECT_EQ(v.plus + v.minus, 0);
    EXPECT_FALSE(none.dtmChanged);
    none.undoDHM();
}

TEST(TerrainEditing, UndoRestoresEveryCellExactlyButNotTheMerge) {
    TGrd g = grid10();
    for (int r = 0; r <= 10; ++r)
        for (int c = 0; c <= 10; ++c)
            g.pts[r][c] = 100.0f + r * 0.123457f + c * 1e-5f;
    const TGrd original = g;
    TerrainEditor editor(&g, true, 1);
    editor.setTerrainZ(0, 0, 0.3f, 4, ActionAdd, 33);
    editor.setTerrainZ(2, -1, 99.123f, 3, ActionSet, 10);
    editor.setTerrainZ(-2, 2, 3.7f, 5, ActionValueMinus);
    ASSERT_GT(countChanged(g, -1), 0);
    editor.undoDHM();
    for (int r = 0; r <= 10; ++r)
        EXPECT_EQ(std::memcmp(g.pts[r], original.pts[r], sizeof(float) * 11), 0) << r;

    // The merge marks nothing: "Fortryd" keeps its heights. A 2 x 2 model at the main
    // grid's lower-left corner; the main grid's scene origin by the same NE rule.
    TGrd second = TGrd::CreateBase(2, 2, 500000, 6200000, 2.0f, 1.0f);
    editor.mergeSecondModel(second, 1, 6200000 - 1, -500000 - 10 * 2 + 1);
    const TGrd merged = g;
    EXPECT_GT(countChanged(g, -1), 0);
    int changed = 0;
    for (int r = 0; r <= 10; ++r)
        for (int c = 0; c <= 10; ++c)
            changed += merged.pts[r][c] != original.pts[r][c];
    EXPECT_EQ(changed, 4);
    editor.undoDHM();
    for (int r = 0; r <= 10; ++r)
        EXPECT_EQ(std::memcmp(g.pts[r], merged.pts[r], sizeof(float) * 11), 0) << r;
}

TEST(TerrainEditing, PointInPolygon) {
    const std::vector<double> x = {0, 4, 4, 0, 0};
    const std::vector<double> z = {0, 0, 4, 4, 0};
    EXPECT_TRUE(pointInPolygon(x, z, 2, 2));
    EXPECT_TRUE(pointInPolygon(x, z, 0, 0));  // lower-left edge counts
    EXPECT_FALSE(pointInPolygon(x, z, 4, 2)); // right edge does not
    EXPECT_FALSE(pointInPolygon(x, z, 2, 4));
    EXPECT_FALSE(pointInPolygon(x, z, 5, 2));
    EXPECT_FALSE(pointInPolygon({}, {}, 0, 0));
}

TEST(TerrainEditing, SavedGridReadsBackInGdal) {
    ZOV_REQUIRE_PEER(onPath("gdalinfo"), "gdalinfo (gdal-bin)");
    TGrd g = grid10();
    TerrainEditor editor(&g, true);
    editor.setTerrainZ(0, 0, 1, 3, ActionAdd);
    ScratchFolder folder;
    const std::string path = folder.file("zov3d.asc");
    ASSERT_TRUE(g.savefile(path).ok);
    const auto info = zov::test_support::runProgram({"gdalinfo", "-stats", path});
    EXPECT_NE(info.out.find("Size is 10, 10"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Minimum=5.000, Maximum=6.000"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Mean=5.090"), std::string::npos) << info.out;
    // Read back by the grid class itself, cell for cell.
    TGrd back;
    ASSERT_TRUE(back.Loadfromfile(path).ok);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(back.pts[r][c], g.pts[r][c]) << r << "," << c;
    // A save into a folder that does not exist fails and leaves no file.
    EXPECT_FALSE(g.savefile(folder.file("no/such/zov3d.asc")).ok);
}

TEST(TerrainEditing, ProfileFileIsWrittenWholeOrNotAtAll) {
    ScratchFolder folder;
    const std::string path = folder.write("profile.pkt", "old\r\n");
    const std::vector<std::string> lines = {" 6 a", " 6 b"};
    EXPECT_EQ(writeProfileFile(path, lines), "");
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), " 6 a\r\n 6 b\r\n");
    EXPECT_NE(writeProfileFile(folder.file("no/such/profile.pkt"), lines), "");
}

#include "base/core/colour_tables.h"

#include "project_fixture.h"

using namespace zov::base;
using ColourFiles = zov::base::testing::ProjectFixture;

namespace {
struct ColourScope {
    ColourScope() : saved(colourTables()) {}
    ~ColourScope() { colourTables() = saved; }
    ColourTables saved;
};
} // namespace

TEST_F(ColourFiles, DrawColoursWithoutATable) {
    ColourScope scope;
    readColorTable(path("absent.tab"));
    ColourTables& t = colourTables();
    EXPECT_FALSE(t.colorTableLoaded);
    t.backgroundColorIndex = 1;
    EXPECT_EQ(indexToDrawColor(3), 0x0000FF);
    EXPECT_EQ(indexToDrawColor(24), 0xFF0000); // 24 modulo 23 is blue
    EXPECT_EQ(indexToDrawColor(22), noColor);
    EXPECT_EQ(indexToDrawColor(-1), noColor);
    t.backgroundColorIndex = 0;
    EXPECT_EQ(indexToDrawColor(0), 0xFFFFFF); // black background: black draws white
    EXPECT_EQ(indexToColor(0), 0x000000);
    t.backgroundColorIndex = 15;
    EXPECT_EQ(indexToDrawColor(15), 0x000000);
    t.monochrome = true;
    EXPECT_EQ(indexToDrawColor(3), 0);
    EXPECT_EQ(indexToColor(3), 0x0000FF);
}

TEST_F(ColourFiles, ConversionTableReadMapAndWrite) {
    ColourScope scope;
    write("colmap2.tab", "1 $00FF00FF\r\n2 5\r\n3 3\r\n4 4\r\n40 $00123456\r\n");
    std::string lines;
    for (int k = 1; k <= 21; ++k)
        lines += std::to_string(k) + " $00000000\r\n";
    lines += "30 $00ABCDEF\r\n";
    write("full.tab", lines);
    readColorTable(path("full.tab"));
    ColourTables& t = colourTables();
    t.backgroundColorIndex = 1;
    EXPECT_TRUE(t.colorTableLoaded);
    EXPECT_EQ(t.colorTableCount, 22);
    EXPECT_EQ(mapColorIndex(30), 0xABCDEF);
    EXPECT_EQ(mapColorIndex(20), 20); // at most 24: never mapped
    EXPECT_EQ(mapColorIndex(31), 31);
    EXPECT_EQ(indexToDrawColor(24), 24); // with a table, a colour value
    EXPECT_EQ(t.colorTo[5], 0xFF00FF);   // the fixed colours stay

    readColorTable(path("colmap2.tab"));
    EXPECT_EQ(t.colorFrom[5], 40); // the fifth line sets colorFrom only
    EXPECT_EQ(t.colorTo[5], 0xFF00FF);
    EXPECT_EQ(mapColorIndex(40), 0xFF00FF);

    t.colorTo[100] = 0x00C0FFEE;
    ASSERT_TRUE(writeColorTable(path("out.tab")));
    const std::string written = read("out.tab");
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 256);
    EXPECT_EQ(written.substr(0, 13), "1 $00FF0000\r\n");
    EXPECT_NE(written.find("\r\n100 $00C0FFEE\r\n"), std::string::npos);
    EXPECT_TRUE(t.colorTableLoaded);
    EXPECT_FALSE(writeColorTable("  "));
    EXPECT_FALSE(t.colorTableLoaded);
}

TEST_F(ColourFiles, FontTableRoundTripKeepsNames) {
    ColourScope scope;
    write("zovWin.fon", "1 Arial\r\n2 Courier New Italic\r\n\r\n99  Symbol  \r\n");
    readFontTable(path("zovWin.fon"));
    ColourTables& t = colourTables();
    EXPECT_EQ(t.fontCount, 3);
    EXPECT_EQ(t.fontNames[2], "Courier New Italic");
    EXPECT_EQ(t.fontNames[3], "Symbol");
    ASSERT_TRUE(writeFontTable(path("out.fon")));
    EXPECT_EQ(read("out.fon"), "1 Arial\r\n2 Courier New Italic\r\n99 Symbol\r\n");
    readFontTable(path("out.fon"));
    EXPECT_EQ(t.fontNames[3], "Symbol");
}

TEST_F(ColourFiles, CodePairAndInformationTables) {
    ColourScope scope;
    write("pairs.txt", "abc def\r\n100 200\r\n");
    readConnectionCodes(path("pairs.txt"));
    ASSERT_EQ(colourTables().connectionCodes.size(), 2u);
    EXPECT_EQ(colourTables().connectionCodes[0].first, "ABC");
    EXPECT_EQ(colourTables().connectionCodes[0].second, "DEF");
    write("info.txt", "k1   Skel mellem matrikler  \r\n");
    readCodeInfoTable(path("info.txt"));
    ASSERT_EQ(colourTables().codeInfoTable.size(), 1u);
    EXPECT_EQ(colourTables().codeInfoTable[0].second, "Skel mellem matrikler");
}

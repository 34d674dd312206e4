// The readers of the symbol and stroke-font vertices: only record-6 lines with a number
// count, the values are placed by the axis order, and a font vertex goes to its character.
#include "base/core/symbol_vertices.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace zov::base;

TEST(SymbolVertices, RecordSixLinesByAxisOrder) {
    const std::string file =
        "1 header\r\n6 1 kryds 10.5 -2\r\n6 2 kryds x y\r\n5 3 kryds 1 1\r\n6 3 kryds 4 -\r\n";
    struct Case {
        const char* order;
        double x, y;
    };
    for (const Case c : {Case{"NW", -2, 10.5}, Case{"EN", -10.5, -2}, Case{"NE", 2, 10.5}}) {
        std::istringstream in(file);
        std::vector<SymbolVertex> list;
        ASSERT_TRUE(readSymbolVertex(in, c.order, list));
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].code, "KRYDS");
        EXPECT_NEAR(list[0].x, c.x, 1e-9) << c.order;
        EXPECT_NEAR(list[0].y, c.y, 1e-9) << c.order;
        // Letters in both values and other records are skipped; one number is enough.
        ASSERT_TRUE(readSymbolVertex(in, c.order, list));
        EXPECT_FALSE(readSymbolVertex(in, c.order, list));
        EXPECT_EQ(list.size(), 2u);
    }
}

TEST(SymbolVertices, FontVerticesGoToTheirCharacter) {
    std::istringstream in("0 Font\n6 1 a 1 2\n6 2 A 3 4\n6 3 x\n");
    StrokeFontVertices font;
    ASSERT_TRUE(readFontVertex(in, font));
    ASSERT_TRUE(readFontVertex(in, font));
    EXPECT_FALSE(readFontVertex(in, font));
    ASSERT_EQ(font.characters['a'].size(), 1u);
    ASSERT_EQ(font.characters['A'].size(), 1u);
    EXPECT_NEAR(font.characters['a'][0].x, 2, 1e-9);
    EXPECT_NEAR(font.characters['a'][0].y, 1, 1e-9);
    EXPECT_EQ(font.characters['A'][0].code, "A");
}

// Codes derived from design-file symbology must follow the project's code
// system exactly: these codes are what the catalogue's geometry digits and
// line numbers are read from.
#include "cadconv/dgn_code_deriver.h"

#include <gtest/gtest.h>

using namespace zov::cadconv;

namespace {

MstCodeTable tableWithHus() {
    MstCodeTable t({});
    CodeTableLine hus;
    hus.code = "HUS";
    hus.level = 5;
    hus.colour = 2;
    hus.font = 0;
    t.addLine(hus, nullptr);
    CodeTableLine tree;
    tree.code = "TRE";
    tree.level = 9;
    tree.cellName = "TREE";
    t.addLine(tree, nullptr);
    return t;
}

ElementSymbologyKey husElement() {
    ElementSymbologyKey e;
    e.level = 5;
    e.colour = 2;
    return e;
}

} // namespace

TEST(DgnCodeDeriver, SuffixesByCodeSystem) {
    struct Case {
        int type;
        std::vector<int> kinds;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {1, {1, 9}, {"HUS1", "HUS9"}},
        {3, {1, 9}, {"HUS.1", "HUS.9"}},
        {4, {1, 9, 1, 1, 8}, {"HUS.10", "HUS.98", "HUS.10", "HUS.10", "HUS.89"}},
        {2, {1, 9, 1, 9}, {"HUS.301", "HUS.301", "HUS.302", "HUS.302"}},
        {2, {2, 2, 9, 8}, {"HUS.3018", "HUS.3019", "HUS.3018", "HUS.3026"}},
        {2, {0, 3}, {"HUS", "HUS"}},
    };
    for (const Case& c : cases) {
        MstCodeTable t = tableWithHus();
        CodeSystemSettings s;
        s.type = c.type;
        DgnCodeDeriver d(t, s, false, nullptr, nullptr);
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            int kind = c.kinds[i];
            EXPECT_EQ(d.code(husElement(), kind, 0), c.codes[i]) << c.type << " #" << i;
        }
    }
}

TEST(DgnCodeDeriver, LineNumbersWrapAfter399) {
    MstCodeTable t = tableWithHus();
    CodeSystemSettings s;
    s.type = 2;
    DgnCodeDeriver d(t, s, false, nullptr, nullptr);
    std::string last;
    for (int line = 301; line <= 400; ++line) {
        int kind = 9;
        last = d.code(husElement(), kind, 0);
    }
    EXPECT_EQ(last, "HUS.301");
}

TEST(DgnCodeDeriver, CellNameLookupAndMissingCodes) {
    MstCodeTable t = tableWithHus();
    std::vector<std::string> lines;
    DgnCodeDeriver d(t, {}, false, nullptr, [&](const std::string& l) { lines.push_back(l); });
    ElementSymbologyKey cell;
    cell.level = 40; // whatever the level: the name decides
    cell.cellName = "TREE  ";
    int kind = 10;
    EXPECT_EQ(d.code(cell, kind, 3), "TRE0");
    EXPECT_EQ(kind, 0);
    ElementSymbologyKey unknown;
    unknown.level = 12;
    unknown.colour = 3;
    unknown.font = 1;
    kind = 1;
    EXPECT_EQ(d.code(unknown, kind, 7), "----------");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Linie      7: Ingen kode, LV=12 CO= 3 LC= 0 WT= 0 FT=  1 AC=      ");
    EXPECT_TRUE(d.isMissing("----------"));
}

TEST(DgnCodeDeriver, BuildModeNumbersNewRows) {
    MstCodeTable t({});
    std::vector<std::string> written;
    DgnCodeDeriver d(
        t, {}, true, [&](const MstCodeRow& r) { written.push_back(r.code); }, nullptr);
    ElementSymbologyKey a;
    a.level = 3;
    ElementSymbologyKey b;
    b.level = 4;
    int kind = 1;
    EXPECT_EQ(d.code(a, kind, 0), "1011");
    kind = 9;
    EXPECT_EQ(d.code(a, kind, 0), "1019");
    kind = 0;
    EXPECT_EQ(d.code(b, kind, 0), "1020");
    EXPECT_EQ(written, (std::vector<std::string>{"101", "102"}));
}

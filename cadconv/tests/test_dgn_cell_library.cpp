// A placed cell must carry the header matrix, range and level mask other
// readers rely on, and all its members must be moved, scaled and turned the
// way the matrix says, with ranges that enclose them.
#include "cadconv/dgn_cell_library.h"
#include "cadconv/dgn_reader.h"
#include "dgn_test_library.h"
#include "dgn_test_words.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace zov::cadconv;

namespace {

std::vector<DgnElement> elementsOf(const DgnWordStream& out) {
    DgnReader reader(test::toBytes(out.words()), true);
    std::vector<DgnElement> all;
    DgnElement e;
    while (reader.next(e) == ReadStatus::Element)
        all.push_back(e);
    return all;
}

struct Placed {
    std::vector<DgnElement> elements;
    std::string problem;
    bool ok = false;
};

Placed place(const test::LibraryBuilder& lib, bool file3d, const CellPlacement& p) {
    DgnCellLibrary library(test::toBytes(lib.words()));
    DgnWordStream out;
    DgnElementCounts counts;
    DgnElementWriter writer({file3d, 1000, false}, out, counts);
    Placed r;
    r.ok = library.place(library.find("ABC"), p, writer, r.problem);
    r.elements = elementsOf(out);
    return r;
}

CellPlacement at1000(double rotation = 0, double sx = 100, double sy = 100) {
    CellPlacement p;
    p.at = {1000, 2000, 0};
    p.rotation = rotation;
    p.scaleX = sx;
    p.scaleY = sy;
    p.level = 7;
    p.symbology = {7, 4, 2, 1};
    return p;
}

} // namespace

TEST(DgnCellLibrary, IndexesNamesAndDimension) {
    test::LibraryBuilder lib(false);
    lib.cell("ABC", 0, 0, 10, 10);
    lib.line(0, 0, 10, 0);
    lib.cell("TREE", -5, -5, 5, 5);
    lib.ellipse(0, 0, 5);
    DgnCellLibrary library(test::toBytes(lib.words()));
    EXPECT_EQ(library.names(), (std::vector<std::string>{"ABC", "TREE"}));
    EXPECT_EQ(library.find("TREE  "), 1);
    EXPECT_EQ(library.find("NONE"), -1);
    EXPECT_FALSE(library.is3d());
}

TEST(DgnCellLibrary, UnturnedCell) {
    test::LibraryBuilder lib(false);
    lib.cell("ABC", 0, 0, 10, 10);
    lib.line(0, 0, 10, 0);
    const Placed r = place(lib, false, at1000());
    ASSERT_TRUE(r.ok) << r.problem;
    ASSERT_EQ(r.elements.size(), 2u);
    const DgnElement& h = r.elements[0];
    EXPECT_EQ(h.type, 2);
    EXPECT_EQ(h.wordsToFollow, 44);
    EXPECT_EQ(h.attributeIndex, 46);
    EXPECT_EQ(h.word(19), 27 + 26); // words after word 19 of the header, then the member
    EXPECT_EQ(h.word(23), 1 << 6);  // level 7 in the mask
    EXPECT_EQ(h.longAt(27), 0);     // the library cell's own range
    EXPECT_EQ(h.longAt(31), 10);
    EXPECT_EQ(h.longAt(35), 214748);
    EXPECT_EQ(h.longAt(37), 0);
    EXPECT_EQ(h.longAt(39), 0);
    EXPECT_EQ(h.longAt(41), 214748);
    EXPECT_EQ(h.longAt(43), 1000);
    EXPECT_EQ(h.longAt(45), 2000);
    EXPECT_EQ(h.symbology, 4 * 256 + 2 * 8 + 1);
    const DgnElement& line = r.elements[1];
    EXPECT_TRUE(line.complex);
    EXPECT_EQ(line.level, 7);
    EXPECT_EQ(line.symbology, 4 * 256 + 2 * 8 + 1);
    EXPECT_EQ(line.longAt(19), 1000);
    EXPECT_EQ(line.longAt(23), 1010);
    EXPECT_EQ(line.longAt(25), 2000);
    EXPECT_EQ(h.range[0], 1000);
    EXPECT_EQ(h.range[3], 1010);
}

TEST(DgnCellLibrary, TurnedCellTurnsEveryMember) {
    test::LibraryBuilder lib(false);
    lib.cell("ABC", 0, 0, 10, 10);
    lib.line(0, 0, 10, 0);
    lib.ellipse(10, 0, 5);
    const Placed r = place(lib, false, at1000(std::numbers::pi / 2));
    ASSERT_TRUE(r.ok) << r.problem;
    ASSERT_EQ(r.elements.size(), 3u);
    const DgnElement& h = r.elements[0];
    EXPECT_EQ(h.longAt(35), 0);
    EXPECT_EQ(h.longAt(37), 214748);
    EXPECT_EQ(h.longAt(39), -214748);
    EXPECT_EQ(h.longAt(41), 0);
    const DgnElement& line = r.elements[1];
    EXPECT_EQ(line.longAt(23), 1000); // the line turns with the cell
    EXPECT_EQ(line.longAt(25), 2010);
    EXPECT_EQ(line.range[3], 1000);
    EXPECT_EQ(line.range[4], 2010);
    const DgnElement& ellipse = r.elements[2];
    EXPECT_EQ(ellipse.realAt(29), 1000.0);
    EXPECT_EQ(ellipse.realAt(33), 2010.0);
    EXPECT_EQ(ellipse.range[0], 995);
    EXPECT_EQ(ellipse.range[4], 2015);
}

TEST(DgnCellLibrary, ComplexHeaderSpansTheWholeTurnedCell) {
    test::LibraryBuilder lib(false);
    lib.cell("ABC", 0, 0, 20, 10);
    lib.complexChain(1);
    lib.lineString({{0, 0}, {20, 0}, {20, 10}});
    const Placed r = place(lib, false, at1000(std::numbers::pi / 2));
    ASSERT_TRUE(r.ok) << r.problem;
    ASSERT_EQ(r.elements.size(), 3u);
    const DgnElement& header = r.elements[0];
    const DgnElement& chain = r.elements[1];
    const DgnElement& string = r.elements[2];
    EXPECT_EQ(chain.type, dgntype::ComplexChain);
    EXPECT_EQ(chain.word(20), 1); // its own words stay
    // A quarter turn about the insertion point: (20, 0) goes to (1000, 2020).
    EXPECT_EQ(string.word(19), 3);
    const int expected[6] = {1000, 2000, 1000, 2020, 990, 2020};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(string.longAt(20 + 2 * i), expected[i]) << "value " << i;
    // The chain carries the range of the whole cell, not an empty one of its own.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(chain.range[i], header.range[i]) << "range value " << i;
        EXPECT_EQ(chain.range[i], string.range[i]) << "range value " << i;
    }
    EXPECT_LE(chain.range[0], 990);
    EXPECT_GE(chain.range[4], 2020);
}

TEST(DgnCellLibrary, ScaledCell) {
    test::LibraryBuilder lib(false);
    lib.cell("ABC", 0, 0, 10, 10);
    lib.line(0, 0, 10, 10);
    const Placed r = place(lib, false, at1000(0, 200, 50));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.elements[0].longAt(35), 429497); // 2 K truncated
    EXPECT_EQ(r.elements[0].longAt(41), 107374); // K / 2 truncated
    EXPECT_EQ(r.elements[1].longAt(23), 1020);
    EXPECT_EQ(r.elements[1].longAt(25), 2005);
}

TEST(DgnCellLibrary, TwoDimensionalLibraryInThreeDimensionalFile) {
    test::LibraryBuilder lib(false);
    lib.cell("ABC", 0, 0, 10, 10);
    lib.line(0, 0, 10, 0);
    lib.line(0, 0, 0, 10);
    CellPlacement p = at1000();
    p.at.z = 500;
    const Placed r = place(lib, true, p);
    ASSERT_TRUE(r.ok) << r.problem;
    ASSERT_EQ(r.elements.size(), 3u);
    EXPECT_EQ(r.elements[0].wordsToFollow, 60);
    EXPECT_EQ(r.elements[0].attributeIndex, 63);
    EXPECT_EQ(r.elements[0].word(19), 43 + 30 + 30);
    EXPECT_EQ(r.elements[1].wordsToFollow, 28);
    EXPECT_EQ(r.elements[1].longAt(23), 500); // z of the insertion point
}

TEST(DgnCellLibrary, TextBetweenDimensionsStopsTheCell) {
    test::LibraryBuilder lib(false);
    lib.cell("ABC", 0, 0, 10, 10);
    lib.line(0, 0, 10, 0);
    lib.text('X');
    lib.line(0, 0, 0, 10);
    const Placed r = place(lib, true, at1000());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.problem, "Cellen ABC    indeholder ulovligt element type:  17");
    ASSERT_EQ(r.elements.size(), 2u); // header and the first line
    EXPECT_EQ(r.elements[0].word(19), 43 + 30);
}

TEST(DgnCellLibrary, TextMemberTurnsWithCell) {
    test::LibraryBuilder lib(false);
    lib.cell("ABC", 0, 0, 10, 10);
    lib.text('X');
    const Placed r = place(lib, false, at1000(std::numbers::pi / 2));
    ASSERT_TRUE(r.ok) << r.problem;
    ASSERT_EQ(r.elements.size(), 2u);
    EXPECT_EQ(r.elements[1].longAt(24), 90 * 360000);
    EXPECT_EQ(r.elements[1].longAt(26), 1000);
    EXPECT_EQ(r.elements[1].word(31), 'X');
}

TEST(DgnCellLibrary, MemberTooLongForTheFileIsRefused) {
    // A 2D line string grows by two words a vertex in a 3D file: placed whole it must
    // still fit the 768-word element every reader holds; one that would not is named
    // as damaged and the cell ends before it.
    for (const std::size_t n : {120u, 124u, 125u, 127u}) {
        SCOPED_TRACE(std::to_string(n) + " vertices");
        test::LibraryBuilder lib(false);
        lib.cell("ABC", 0, 0, 10, 10);
        std::vector<std::pair<int, int>> vertices;
        for (std::size_t i = 0; i < n; ++i)
            vertices.emplace_back(static_cast<int>(i), static_cast<int>(i % 2));
        lib.lineString(vertices);
        const Placed r = place(lib, true, at1000());
        const bool fits = 18 + 1 + 6 * n <= 768;
        EXPECT_EQ(r.problem.empty(), fits) << r.problem;
        ASSERT_EQ(r.elements.size(), fits ? 2u : 1u);
        for (const DgnElement& e : r.elements)
            EXPECT_LE(e.words.size(), 768u);
        if (fits) {
            EXPECT_EQ(r.elements[1].words.size(), 19 + 6 * n);
        }
    }
}

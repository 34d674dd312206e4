// The parallel of a line keeps its distance from every segment, reaches |d| beyond the
// ends when extended, and as a buffer closes into one ring; shapely checks the ring.

#include "kuz/selection/parallel_copy.h"
#include "kuz/selection/tests/selection_fixture.h"
#include "platform/cp1252.h"

namespace zov::kuz::selection::testing {
namespace parallel_copy_test {

using namespace zov::platform::literals;

using Parallel = SelectionFixture;
using construct::testing::pythonPoints;
using construct::testing::runShapely;
using construct::testing::toDouble;

// Sums plan distances from xp and yp only, so heights never enter the result. Starting at index 1
// lets a line of no or one vertex give 0.
double length(const std::vector<punkttype*>& line) {
    double s = 0;
    for (std::size_t i = 1; i < line.size(); ++i)
        s += std::hypot(line[i]->xp - line[i - 1]->xp, line[i]->yp - line[i - 1]->yp);
    return s;
}

// The first flag asks for the extension: the 10 long line gains the offset of 2 at both ends, 10 +
// 2 + 2 = 14.
TEST_F(Parallel, ExtendedParallelOfTenLongLineIsFourteenLong) {
    const punkttype* first = object({{0, 0, '1', 1}, {10, 0, '9', 2}});
    const auto made = parallelCopy(work, first, true, false, 2);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NEAR(length(made), 14, 1e-9);
    // The absolute value accepts the copy on either side of the line; the side itself is pinned by
    // the table test further down.
    EXPECT_NEAR(std::fabs(made[0]->yp), 2, 1e-9);
    // The heights are those of the source ends and are not carried on along the slope. The line
    // rises 0.1 per unit, so extrapolating over the extra 2 would give 0.8 and 2.2 instead.
    EXPECT_DOUBLE_EQ(made[0]->zp, 1);
    EXPECT_DOUBLE_EQ(made[1]->zp, 2);
    EXPECT_EQ(made[1]->gkod, 9);
}

TEST_F(Parallel, CornersOfAnOpenLineMeetAtTheOffsetDistance) {
    const punkttype* first = object({{0, 0, '1'}, {10, 0, '1'}, {10, 10, '9'}});
    const auto made = parallelCopy(work, first, false, false, 1);
    ASSERT_EQ(made.size(), 3u);
    // The corner lies 1 from both segments.
    EXPECT_NEAR(std::fabs(made[1]->yp), 1, 1e-9);
    // Together with the check on y this accepts (9, 1) for a copy to the left and (11, -1) for one
    // to the right.
    EXPECT_NEAR(std::fabs(made[1]->xp - 10), 1, 1e-9);
}

TEST_F(Parallel, ClosedAreaGivesAClosedParallel) {
    const punkttype* first =
        object({{0, 0, '1'}, {10, 0, '1'}, {10, 10, '1'}, {0, 10, '1'}, {0, 0, '8'}});
    const auto made = parallelCopy(work, first, false, false, 1);
    // The source repeats its first vertex under the digit 8, and that repeat is copied as a vertex
    // of its own, hence five and not four.
    ASSERT_EQ(made.size(), 5u);
    EXPECT_EQ(made.back()->gkod, 8);
    EXPECT_DOUBLE_EQ(made.back()->xp, made.front()->xp);
    EXPECT_DOUBLE_EQ(made.back()->yp, made.front()->yp);
}

// The square closed by its digit 8 alone, closed by a repeat of its first vertex, and a
// road line: copied 1 inwards (to the left), every corner lies 1 from both of its sides
// (the square's corners by hand: (1,1), (9,1), (9,9), (1,9)), and each copied vertex has
// its own source vertex's height.
TEST_F(Parallel, EveryCopiedVertexIsItsOwnCornerWithItsOwnHeight) {
    // The two lists run in parallel: the height and digit of copied vertex i are read from
    // vertices[i], its position from expected[i]. A new row needs both lists equally long.
    struct Case {
        const char* name;
        std::vector<construct::testing::Vertex> vertices;
        std::vector<std::pair<double, double>> expected;
    };
    // In the road line the ends move square to their only segment, (0,0) to (0,1) and (20,10) to
    // (20,11). The vertical segment moves to x = 9, so the left turn gives (9,1) and the right
    // turn (9,11).
    const std::vector<Case> table = {
        {"closed by its digit",
         {{0, 0, '1', 40.1}, {10, 0, '1', 41.2}, {10, 10, '1', 42.5}, {0, 10, '8', 52.4}},
         {{1, 1}, {9, 1}, {9, 9}, {1, 9}}},
        {"closed by its first vertex",
         {{0, 0, '1', 40.1},
          {10, 0, '1', 41.2},
          {10, 10, '1', 42.5},
          {0, 10, '1', 52.4},
          {0, 0, '8', 40.1}},
         {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}}},
        {"a road line",
         {{0, 0, '1', 40.1}, {10, 0, '1', 41.2}, {10, 10, '1', 42.5}, {20, 10, '9', 52.4}},
         {{0, 1}, {9, 1}, {9, 11}, {20, 11}}},
    };
    for (const Case& c : table) {
        // The rows share one fixture, so the points of the previous row have to go before the next
        // object is built.
        model.clear();
        const punkttype* first = nullptr;
        for (const auto& v : c.vertices) {
            const punkttype* p = add(v.x, v.y, v.digit, v.z);
            if (!first)
                first = p;
        }
        const auto made = parallelCopy(work, first, false, false, 1);
        ASSERT_EQ(made.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < made.size(); ++i) {
            EXPECT_NEAR(made[i]->xp, c.expected[i].first, 1e-9) << c.name << " " << i;
            EXPECT_NEAR(made[i]->yp, c.expected[i].second, 1e-9) << c.name << " " << i;
            EXPECT_DOUBLE_EQ(made[i]->zp, c.vertices[i].z) << c.name << " " << i;
            // The table holds the digit as a character and gkod as a number, so '8' has to become
            // 8 before they are compared.
            EXPECT_EQ(made[i]->gkod, c.vertices[i].digit - '0') << c.name << " " << i;
        }
    }
}

// Neither vertex carries an ending digit, 8 or 9, so the copy comes back empty and the reason is
// reported as an error.
TEST_F(Parallel, ObjectWithoutEndIsRefused) {
    const punkttype* first = object({{0, 0, '1'}, {10, 0, '1'}});
    ui.answerSilenceErrors(false);
    EXPECT_TRUE(parallelCopy(work, first, false, false, 1).empty());
    EXPECT_EQ(errors(), std::vector<std::string>{std::string("Kun liniefølger/flader"_cp)});
}

TEST_F(Parallel, BufferIsOneClosedRingAroundTheLine) {
    ZOV_REQUIRE_PEER(construct::testing::haveShapely(), "shapely (python3-shapely)");
    const punkttype* first = object({{0, 0, '1'}, {10, 0, '9'}});
    // New points are appended to the model, so the count taken before the call is the index of the
    // first ring vertex.
    const std::size_t before = pointTotal();
    ui.answerReal(2).answerConfirm(platform::ConfirmAnswer::Yes);
    ASSERT_TRUE(parallelCopyMode(work, first));
    const auto all = points();
    std::vector<std::pair<double, double>> ring;
    for (std::size_t i = before; i < all.size(); ++i)
        ring.push_back({all[i]->xp, all[i]->yp});
    // The ring has four corners without a repeated first vertex; the digit 8 on the last one
    // closes it.
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_EQ(all.back()->gkod, 8);
    EXPECT_EQ(all[before + 1]->gkod, 1);
    const std::string out = runShapely("from shapely.geometry import Polygon\n"
                                       "p = Polygon(" +
                                       pythonPoints(ring) + ")\nprint(p.is_valid, p.area)\n");
    // The script prints the validity and the area separated by one blank, as in "True 56.0":
    // characters 0 to 3 hold the word and the number starts at 5.
    EXPECT_EQ(out.substr(0, 4), "True");
    // The ends are square, not rounded: length 10 + 2 + 2 = 14 times width 2 + 2 = 4 gives 56.
    EXPECT_NEAR(toDouble(out.substr(5)), 14 * 4, 1e-6);
}

} // namespace parallel_copy_test
} // namespace zov::kuz::selection::testing

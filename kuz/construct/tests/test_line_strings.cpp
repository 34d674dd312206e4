// Line strings, areas and thinning: recoding of end digits, closing vertices, and the
// vertices thinning leaves selected, against shapely's Douglas-Peucker simplification.

#include "kuz/construct/line_strings.h"
#include "kuz/construct/tests/construct_fixture.h"

namespace zov::kuz::construct {
namespace line_strings_test {

using testing::ConstructFixture;

struct ConstructLineStringsTest : ConstructFixture {
    std::vector<int> digits() {
        std::vector<int> out;
        for (const punkttype* p : points())
            out.push_back(p->gkod);
        return out;
    }
    std::vector<bool> selection() {
        std::vector<bool> out;
        for (const punkttype* p : points())
            out.push_back(p->selected);
        return out;
    }
};

TEST_F(ConstructLineStringsTest, SplitAtInnerVertexOnly) {
    punkttype* first = object({{0, 0, '1'}, {1, 0, '1'}, {2, 0, '1'}, {3, 0, '9'}});
    EXPECT_FALSE(splitLineStringAtVertex(work, first));
    EXPECT_FALSE(splitLineStringAtVertex(work, model.pointTail));
    ASSERT_TRUE(splitLineStringAtVertex(work, first->next));
    EXPECT_EQ(digits(), (std::vector<int>{1, 9, 1, 1, 9}));
    const auto v = points();
    EXPECT_EQ(v[2]->xp, 1);
    // "3" follows "2" but is taken: the new vertex gets the first free number.
    EXPECT_EQ(v[2]->pktnr, std::string_view("5"));
}

TEST_F(ConstructLineStringsTest, LinesBecomeAreasAndBack) {
    object({{0, 0, '1'}, {4, 0, '1'}, {4, 4, '1'}, {0, 4, '1'}, {0.005, 0, '9'}}, "101", true);
    object({{10, 0, '1'}, {14, 0, '1'}, {14, 4, '1'}, {10, 4, '1'}, {10.5, 0, '9'}}, "101", true);
    object({{20, 0, '1'}, {24, 0, '1'}, {24, 4, '9'}}, "101", true); // far from its start
    EXPECT_EQ(areasFromLineStringsWith(work, 1), 2);
    EXPECT_EQ(digits(), (std::vector<int>{1, 1, 1, 1, 8, 1, 1, 1, 1, 1, 8, 1, 1, 9}));
    EXPECT_EQ(points()[10]->xp, 10); // the sixth vertex lies on the start
    for (punkttype* p : points())
        model.setSelected(p, true);
    EXPECT_EQ(lineStringsFromAreas(work), 2);
    EXPECT_EQ(digits(), (std::vector<int>{1, 1, 1, 1, 9, 1, 1, 1, 1, 1, 9, 1, 1, 9}));
    model.clear();
    EXPECT_EQ(areasFromLineStringsWith(work, 1), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{"Der er ikke valgt punkter !"});
}

TEST_F(ConstructLineStringsTest, ThinningCollinearAndSagitta) {
    for (int i = 0; i < 10; ++i)
        add(i, 0, i == 9 ? '9' : '1');
    EXPECT_EQ(thinLines(work, 0.1), 8);
    model.clear();
    object({{0, 0, '1'}, {1, 1, '1'}, {2, 0, '9'}});
    EXPECT_EQ(thinLines(work, 0.5), 0);
    EXPECT_EQ(thinLines(work, 1), 1); // 1 does not exceed 1: removable
}

TEST_F(ConstructLineStringsTest, ClosedRingIsSplitAtItsFarthestVertex) {
    // A ring whose last vertex lies on its first: no chord to measure from.
    object({{0, 0, '1'}, {5, 0.1, '1'}, {10, 0, '1'}, {10, 10, '1'}, {0, 10, '1'}, {0, 0, '8'}});
    thinLines(work, 0.5);
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, false, false, false, false}));
}

TEST_F(ConstructLineStringsTest, ThinningKeepsWhatShapelyKeeps) {
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 200; ++i) {
        const double x = i * 0.5;
        pts.emplace_back(x, 3 * std::sin(x / 4) + 0.3 * std::sin(x * 3.1));
    }
    for (std::size_t i = 0; i < pts.size(); ++i)
        add(pts[i].first, pts[i].second, i + 1 == pts.size() ? '9' : '1');
    thinLines(work, 0.25);
    std::vector<std::pair<double, double>> kept;
    for (const punkttype* p : points())
        if (!p->selected)
            kept.emplace_back(p->xp, p->yp);
    ZOV_REQUIRE_PEER(testing::haveShapely(), "shapely (python3-shapely)");
    const std::string out = testing::runShapely(
        "from shapely.geometry import LineString\n"
        "for x,y in LineString(" +
        testing::pythonPoints(pts) +
        ").simplify(0.25, preserve_topology=False).coords: print(repr(x), repr(y))");
    std::vector<std::pair<double, double>> theirs;
    std::size_t at = 0;
    while (at < out.size()) {
        const auto nl = out.find('\n', at);
        const std::string line = out.substr(at, nl - at);
        const auto sp = line.find(' ');
        theirs.emplace_back(testing::toDouble(line.substr(0, sp)),
                            testing::toDouble(line.substr(sp + 1)));
        at = nl + 1;
    }
    ASSERT_EQ(kept.size(), theirs.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_NEAR(kept[i].first, theirs[i].first, 1e-8); // nine decimals reach python
        EXPECT_NEAR(kept[i].second, theirs[i].second, 1e-8);
    }
}

} // namespace line_strings_test
} // namespace zov::kuz::construct

// Extrusion into walls: four-vertex walls per straight segment with their ".1" to ".4"
// numbers, the closing wall of an area, the height kinds, and vertices of unknown height
// left out instead of walls at -999.

#include "kuz/construct/extrusion.h"
#include "kuz/construct/tests/construct_fixture.h"

namespace zov::kuz::construct {
namespace extrusion_test {

using testing::ConstructFixture;

struct ConstructExtrusionTest : ConstructFixture {
    std::vector<punkttype*> from(std::size_t index) {
        auto all = points();
        return {all.begin() + static_cast<long>(index), all.end()};
    }
};

TEST_F(ConstructExtrusionTest, SquareRelativeGivesFourWalls) {
    punkttype* a = object({{0, 0, '1', 10}, {4, 0, '1', 11}, {4, 4, '1', 12}, {0, 4, '8', 13}});
    const auto r = extrudeObject3D(work, a, ExtrusionHeight::Relative, false, 3);
    EXPECT_EQ(r.walls, 4);
    const auto v = from(4);
    ASSERT_EQ(v.size(), 16u);
    // The first wall, from A to B: B at its height, A, A on top, B on top.
    EXPECT_EQ(v[0]->pktnr, std::string_view("2.1"));
    EXPECT_EQ(v[1]->pktnr, std::string_view("1.2"));
    EXPECT_EQ(v[2]->pktnr, std::string_view("1.3"));
    EXPECT_EQ(v[3]->pktnr, std::string_view("2.4"));
    EXPECT_EQ(v[0]->zp, 11);
    EXPECT_EQ(v[2]->zp, 13);
    EXPECT_EQ(v[3]->zp, 14);
    EXPECT_EQ(v[3]->gkod, 8);
    // The fourth wall closes from D back to A; numbers already given move on.
    EXPECT_EQ(v[12]->xp, 0);
    EXPECT_EQ(v[12]->yp, 4);
    EXPECT_EQ(v[13]->xp, 0);
    EXPECT_EQ(v[13]->yp, 0);
    std::set<std::string> numbers;
    for (const punkttype* p : points())
        EXPECT_TRUE(numbers.insert(std::string(p->pktnr.view())).second) << p->pktnr.view();
}

TEST_F(ConstructExtrusionTest, ClosedOnFirstVertexLinesAndPoints) {
    punkttype* a =
        object({{0, 0, '1', 0}, {4, 0, '1', 0}, {4, 4, '1', 0}, {0, 4, '1', 0}, {0, 0, '8', 0}});
    EXPECT_EQ(extrudeObject3D(work, a, ExtrusionHeight::Absolute, false, 5).walls, 4);
    punkttype* l = object({{10, 0, '1', 0}, {14, 0, '1', 0}, {14, 4, '9', 0}});
    EXPECT_EQ(extrudeObject3D(work, l, ExtrusionHeight::Absolute, false, 5).walls, 2);
    const std::size_t before = pointTotal();
    punkttype* single = add(20, 20, '0', 2);
    EXPECT_EQ(extrudeObject3D(work, single, ExtrusionHeight::Relative, false, 5).walls, 1);
    const auto v = from(before + 1);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0]->zp, 2);
    EXPECT_EQ(v[1]->zp, 7);
    EXPECT_EQ(v[1]->gkod, 9);
}

TEST_F(ConstructExtrusionTest, HeightsFromOriginsAndTop) {
    punkttype* a = object({{0, 0, '1', 1}, {4, 0, '1', 2}, {4, 4, '8', 3}});
    for (punkttype* p : points())
        p->oprind = "12.5";
    EXPECT_EQ(extrudeObject3D(work, a, ExtrusionHeight::AbsoluteFromOrigin, true, 0).walls, 3);
    const auto walls = from(3);
    ASSERT_EQ(walls.size(), 12u);
    for (std::size_t w = 0; w < 3; ++w) {
        EXPECT_NEAR(walls[4 * w + 2]->zp, 12.5, 1e-9); // the tops
        EXPECT_NEAR(walls[4 * w + 3]->zp, 12.5, 1e-9);
    }
    // The object itself became the roof.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(points()[static_cast<std::size_t>(i)]->zp, 12.5, 1e-9);
}

TEST_F(ConstructExtrusionTest, UnknownHeightsAreLeftOutAndSaid) {
    punkttype* a = object({{0, 0, '1', 1}, {4, 0, '1'}, {4, 4, '9', 3}});
    const auto r = extrudeObject3D(work, a, ExtrusionHeight::Relative, false, 3);
    EXPECT_EQ(r.walls, 0);
    EXPECT_EQ(r.skipped, 2);
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(pointTotal(), 3u);
    // An origin that is no number has no top.
    a->oprind = "GPS";
    a->next->zp = 2;
    a->next->oprind = "4";
    a->next->next->oprind = "4";
    EXPECT_EQ(extrudeObject3D(work, a, ExtrusionHeight::RelativeFromOrigin, false, 0).walls, 1);
}

} // namespace extrusion_test
} // namespace zov::kuz::construct

// The construction menu's own computations. Invariants: a text
// on a line reads along the segment and never upside down; "Ud&fyld" makes exactly the
// grid points that shapely finds inside the area, and a selected line string never joins
// an area's outline.

#include "base/core/project_settings.h"
#include "kuz/construct/menu_computations.h"
#include "kuz/construct/tests/construct_fixture.h"
#include "kuz/model/terrain.h"

#include <set>

namespace zov::kuz::construct::testing {
namespace menu_commands_test {

TEST(LineTexts, RotationReadsAlongTheSegment) {
    struct Case {
        PlanePoint p, v;
        double rotation;
    } cases[] = {
        {{0, 0}, {0, 10}, 270}, {{0, 0}, {10, 0}, 180},  {{10, 0}, {0, 0}, 180},
        {{0, 10}, {0, 0}, 90},  {{0, 0}, {10, 10}, 135}, {{10, 10}, {0, 0}, 135},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(lineTextRotation(c.p, c.v), c.rotation, 1e-9)
            << c.p.x << "," << c.p.y << " -> " << c.v.x << "," << c.v.y;
}

struct MenuCommands : ConstructFixture {};

TEST_F(MenuCommands, TextsOnSelectedLineVertices) {
    // A selected line (0,0) -> (0,10): the first vertex has no line predecessor.
    object({{0, 0, '1'}, {0, 10, '9'}}, "101", true);
    EXPECT_EQ(textsOnLines(work, LineTextKind::Length), 1);
    const txt_type* t = model.textHead;
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(t->xp, 0);
    EXPECT_DOUBLE_EQ(t->yp, 5);
    EXPECT_DOUBLE_EQ(t->rot, 270);
    EXPECT_EQ(t->zp, undefinedReal);
    EXPECT_EQ(t->txt.substr(0, 6), "10.000");
    EXPECT_EQ(t->next, nullptr);
}

TEST_F(MenuCommands, DirectionTextsAndTheFirstVertexOfALine) {
    base::settings().angleUnitName = "400 GON";
    // The selected first vertex follows a lone point: no text for it.
    add(50, 50, '0');
    object({{0, 0, '1', undefinedReal}, {10, 0, '9'}}, "101", true);
    EXPECT_EQ(textsOnLines(work, LineTextKind::Direction), 1);
    ASSERT_TRUE(model.textHead);
    // From V (10,0) to P (0,0): half a circle.
    EXPECT_EQ(model.textHead->txt.substr(0, 8), "200.0000");
}

TEST_F(MenuCommands, ProjectedHeightsKeepSurveyedHeightsOutsideTheTerrain) {
    struct Grid : TerrainGrid {
        double getTerrainZ(double gx, double gy) const override {
            return gx > 0 ? gx + gy : undefinedReal;
        }
    } grid;
    model.terrainGrid = &grid;
    model.terrainGridActive = true;
    punkttype* inside = add(-3, 4, '0', 1.5, "101", true);
    punkttype* outside = add(3, 4, '0', 2.5, "101", true);
    punkttype* unselected = add(-3, 4, '0', 3.5);
    const HeightProjection r = projectHeightsFromTerrain(model);
    EXPECT_EQ(r.changed, 1);
    EXPECT_EQ(r.outside, 1);
    EXPECT_DOUBLE_EQ(inside->zp, 7);
    EXPECT_DOUBLE_EQ(outside->zp, 2.5);
    EXPECT_DOUBLE_EQ(unselected->zp, 3.5);
}

TEST_F(MenuCommands, FillMatchesShapelyInside) {
    ZOV_REQUIRE_PEER(haveShapely(), "python3-shapely");
    // A selected line string before the area must not join its outline.
    object({{-50, -50, '1'}, {-40, -50, '9'}}, "101", true);
    // Corners off the grid, so no grid point lies on the outline.
    object(
        {{0.3, -10.3, '1'}, {10.1, 0.1, '1'}, {0.2, 9.7, '1'}, {-9.9, 0.2, '1'}, {0.3, -10.3, '8'}},
        "101", true);
    const std::size_t before = pointTotal();
    const int made = fillSelectedAreas(work, 1, 2.5);
    std::set<std::pair<long, long>> ours;
    const auto pts = points();
    for (std::size_t i = before; i < pts.size(); ++i)
        ours.emplace(std::lround(pts[i]->xp * 1000), std::lround(pts[i]->yp * 1000));
    EXPECT_EQ(static_cast<std::size_t>(made), ours.size());
    const std::string out =
        runShapely("from shapely.geometry import Polygon, Point\n"
                   "P=Polygon([(0.3,-10.3),(10.1,0.1),(0.2,9.7),(-9.9,0.2)])\n"
                   "for i in range(9):\n for j in range(9):\n  x,y=-9.9+2.5*i,-10.3+2.5*j\n"
                   "  if P.contains(Point(x,y)): print(round(x*1000),round(y*1000))\n");
    std::set<std::pair<long, long>> theirs;
    std::istringstream in(out);
    long x = 0, y = 0;
    while (in >> x >> y)
        theirs.emplace(x, y);
    EXPECT_FALSE(theirs.empty());
    EXPECT_EQ(ours, theirs);
    EXPECT_EQ(fillSelectedAreas(work, 1, 0), 0);
    EXPECT_EQ(fillSelectedAreas(work, 1, -2), 0);
}

} // namespace menu_commands_test
} // namespace zov::kuz::construct::testing

// Projection of the selection onto a line: where each point lands (a perpendicular foot
// inside a segment and clear of its ends, else the nearest vertex, else nowhere), what
// the switches add, and the feet against shapely's nearest point on the line.

#include "kuz/selection/project_on_line.h"
#include "kuz/selection/tests/selection_fixture.h"

#include <random>
#include <sstream>

namespace zov::kuz::selection::testing {
namespace project_on_line_test {

using construct::testing::haveShapely;
using construct::testing::pythonPoints;
using construct::testing::runShapely;

struct Projections : SelectionFixture {
    // An open L: (0,0) - (10,0) - (10,10), numbered 1-3.
    punkttype* lShape() { return object({{0, 0, '1', 0}, {10, 0, '1', 0}, {10, 10, '9', 10}}); }
    // Returns how many selected points found a place on the line. The report of the run is
    // appended to work.lines, which the tests read afterwards.
    int project(punkttype* first, const ProjectionSettings& s) {
        return projectSelectedOnLine(work, first, s);
    }
    // Searching backwards from position 0 can match only at the start of a line, so a prefix found
    // further in is not counted.
    std::size_t countLines(std::string_view prefix) const {
        return static_cast<std::size_t>(
            std::count_if(work.lines.begin(), work.lines.end(),
                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
};

TEST_F(Projections, EachPointLandsWhereTheRuleSays) {
    // The fields fx and fy count only when found is true; otherwise the point is expected to stay
    // at x, y.
    struct Case {
        double x, y;
        bool found;
        double fx, fy;
        const char* why;
    };
    // For (0.05, 3) the first foot is (0.05, 0), only 0.05 from a vertex and under the minimum of
    // 0.1, so the second segment's foot (10, 3) wins although it is 9.95 away. For (12, -2) the
    // feet (12, 0) and (10, -2) both miss their segments, which leaves the vertex (10, 0). For (5,
    // 200) even the nearest vertex is about 190 away, beyond the maximum of 100.
    const Case cases[] = {
        {5, 3, true, 5, 0, "foot inside the first segment"},
        {12, 5, true, 10, 5, "foot inside the second segment"},
        {12, -2, true, 10, 0, "beyond both segments: the corner vertex"},
        {0.05, 3, true, 10, 3, "first foot too close to its end: the other segment"},
        {11, 11, true, 10, 10, "beyond the end: the end vertex"},
        {5, 200, false, 0, 0, "farther than the maximum distance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Both the model and the report are emptied, since the point total and the line counts
        // below are meant for one row.
        model.clear();
        work.lines.clear();
        punkttype* first = lShape();
        punkttype* p = selectedPoint("P", c.x, c.y, 7);
        ProjectionSettings s;
        s.moveSelected = true;
        EXPECT_EQ(project(first, s), c.found ? 1 : 0);
        EXPECT_DOUBLE_EQ(p->xp, c.found ? c.fx : c.x);
        EXPECT_DOUBLE_EQ(p->yp, c.found ? c.fy : c.y);
        EXPECT_DOUBLE_EQ(p->zp, 7); // 2D keeps the height
        // Three vertices and P: moving changes the point in place and adds nothing.
        EXPECT_EQ(pointTotal(), 4u);
        // The position before is reported for a point that lands nowhere as well; the position
        // after is written only when a place was found.
        EXPECT_EQ(countLines("F\xF8r proj:"), 1u);
        EXPECT_EQ(countLines("Efter proj:"), c.found ? 1u : 0u);
    }
}

TEST_F(Projections, ListsTheSettingsAndTheWholeLine) {
    punkttype* first = lShape();
    selectedPoint("P", 5, 3, 0);
    ProjectionSettings s;
    s.threeD = true;
    ASSERT_EQ(project(first, s), 1);
    const std::vector<std::string> head(work.lines.begin(), work.lines.begin() + 10);
    // These are the defaults, with only the 3D switch changed: limits of 100 and 0.1, no moving
    // and no new vertices. The escapes are single bytes, as the report is not UTF-8.
    const std::vector<std::string> expected{"Valgte indstillinger:",
                                            "",
                                            "Max. afstand (punkt-linje):   100.000",
                                            "Min. afstand (punkt-punkt p\xE5 linje):     0.100",
                                            "Projektionspunkter flyttes IKKE til linje",
                                            "Der inds\xE6ttes IKKE nye punkter p\xE5 linje",
                                            "",
                                            "Der projiceres i 3D",
                                            "",
                                            "Projektionslinje"};
    EXPECT_EQ(head, expected);
    // The three vertices of the line, its end included.
    EXPECT_EQ(countLines("# "), 3u + 2u);
    // With one point selected, its distance is the last thing written.
    EXPECT_EQ(work.lines.back().rfind("Afstand: ", 0), 0u);
}

TEST_F(Projections, NewPointsLinesAndVertices) {
    punkttype* first = lShape();
    punkttype* p = selectedPoint("P", 5, 3, 7);
    ProjectionSettings s; // "Opret nye"
    s.connect = true;
    s.newOnLine = true;
    ASSERT_EQ(project(first, s), 1);
    EXPECT_DOUBLE_EQ(p->xp, 5); // the original stays
    const auto pts = points();
    // Four vertices of the line with the inserted one, then P, its projected point and the two
    // ends of the connecting line: 4 + 1 + 1 + 2 = 8. The insertion shifts P from index 3 to 4.
    ASSERT_EQ(pts.size(), 8u);
    // The line: 1, the new vertex numbered and coded as 1, then 2 and 3.
    EXPECT_EQ(pts[1]->pktnr.view(), "1");
    EXPECT_EQ(pts[1]->pkode.view(), pts[0]->pkode.view());
    EXPECT_DOUBLE_EQ(pts[1]->xp, 5);
    EXPECT_DOUBLE_EQ(pts[1]->yp, 0);
    EXPECT_EQ(pts[2]->pktnr.view(), "2");
    // The new point with P's number and code, then the connecting line of the active code.
    EXPECT_EQ(pts[5]->pktnr.view(), "P");
    EXPECT_EQ(pts[5]->pkode.view(), p->pkode.view());
    EXPECT_DOUBLE_EQ(pts[5]->yp, 0);
    // The last digit of the code tells the place in the line: 1011 starts it at P and 1019 ends it
    // at the foot.
    EXPECT_EQ(pts[6]->pkode.view(), "1011");
    EXPECT_DOUBLE_EQ(pts[6]->yp, 3);
    EXPECT_EQ(pts[7]->pkode.view(), "1019");
    EXPECT_DOUBLE_EQ(pts[7]->yp, 0);
    EXPECT_EQ(pts[6]->pktnr.view(), "P");
    EXPECT_TRUE(model.dataChanged);
    // A foot on a vertex inserts nothing.
    p->xp = 12, p->yp = -2;
    // P now lands on the corner (10, 0). The run adds a projected point and two line ends, 8 + 3 =
    // 11; an inserted vertex would make 12. The result 1 also shows that the point created by the
    // first run is not selected.
    ASSERT_EQ(project(first, s), 1);
    EXPECT_EQ(pointTotal(), 11u);
}

// The side from (0,10) back to (0,0) has no vertices of its own between the last and the first, so
// its foot (0, 5) can only be inserted after the last vertex.
TEST_F(Projections, AClosingSideTakesTheNewVertexAsTheAreaEnd) {
    // The square (0,0) (10,0) (10,10) (0,10) closed with 8; the point beside its left side.
    punkttype* first = object({{0, 0, '1'}, {10, 0, '1'}, {10, 10, '1'}, {0, 10, '8'}});
    selectedPoint("P", -2, 5, 0);
    ProjectionSettings s;
    s.moveSelected = true;
    s.newOnLine = true;
    ASSERT_EQ(project(first, s), 1);
    const auto pts = points();
    ASSERT_EQ(pts.size(), 6u);
    // The former last vertex gives up its 8 for a 1, and the new one takes over the 8. Were both
    // to keep it, the area would end one vertex early.
    EXPECT_EQ(pts[3]->gkod, 1);
    EXPECT_EQ(pts[4]->gkod, 8);
    EXPECT_EQ(pts[4]->pktnr.view(), "4");
    EXPECT_DOUBLE_EQ(pts[4]->xp, 0);
    EXPECT_DOUBLE_EQ(pts[4]->yp, 5);
    // The last point is P itself, moved from x = -2 onto the side.
    EXPECT_DOUBLE_EQ(pts[5]->xp, 0);
}

TEST_F(Projections, ThreeDimensionsTakeTheFootInSpace) {
    // A rising segment (0,0,0)-(10,0,10); the foot of (2,3,8) in space is (5,0,5).
    punkttype* first = object({{0, 0, '1', 0}, {10, 0, '9', 10}});
    punkttype* p = selectedPoint("P", 2, 3, 8);
    ProjectionSettings s;
    s.moveSelected = true;
    s.threeD = true;
    // Along (10,0,10) the point (2,3,8) gives (2 * 10 + 8 * 10) / 200 = 0.5, the middle of the
    // segment. The plane foot would have been (2, 0).
    ASSERT_EQ(project(first, s), 1);
    EXPECT_NEAR(p->xp, 5, 1e-9);
    EXPECT_NEAR(p->yp, 0, 1e-9);
    EXPECT_NEAR(p->zp, 5, 1e-9);
    // Without a height the plane foot is taken and the height stays undefined.
    punkttype* q = selectedPoint("Q", 2, 3, undefinedReal);
    // P is still in the model and would be projected again; deselecting it makes the result 1
    // stand for Q alone.
    model.setSelected(p, false);
    ASSERT_EQ(project(first, s), 1);
    EXPECT_NEAR(q->xp, 2, 1e-9);
    EXPECT_TRUE(isUndefinedReal(q->zp));
}

// The extra point exists but is not selected. The refusal comes before the settings are listed, so
// the report stays empty and the model keeps its 3 + 1 points.
TEST_F(Projections, NothingSelectedIsRefused) {
    punkttype* first = lShape();
    add(5, 3, '0');
    EXPECT_EQ(project(first, ProjectionSettings{}), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{"Der er ikke valgt punkter !"});
    EXPECT_EQ(pointTotal(), 4u);
    EXPECT_TRUE(work.lines.empty());
}

TEST_F(Projections, FeetEqualShapelysNearestPointOnTheLine) {
    ZOV_REQUIRE_PEER(haveShapely(), "python3-shapely");
    const std::vector<std::pair<double, double>> zigzag{{0, 0}, {20, 5}, {35, -10}, {60, 0}};
    punkttype* first = object({{0, 0, '1'}, {20, 5, '1'}, {35, -10, '1'}, {60, 0, '9'}});
    // The fixed seed repeats the same points on each run with a given library. The ranges reach
    // past the line on all sides but stay well within the maximum distance of 100.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(-5, 65), y(-25, 25);
    std::vector<std::pair<double, double>> start;
    for (int i = 0; i < 40; ++i) {
        // The start positions are kept apart because the projection overwrites the points, and
        // shapely needs the unmoved ones.
        start.emplace_back(x(random), y(random));
        selectedPoint("Q" + std::to_string(i), start.back().first, start.back().second, 0);
    }
    ProjectionSettings s;
    s.moveSelected = true;
    project(first, s);
    // shapely: the nearest point and whether it lies clear of every vertex.
    const std::string out =
        runShapely("from shapely.geometry import LineString, Point\n"
                   "l = LineString(" +
                   pythonPoints(zigzag) + ")\nfor p in " + pythonPoints(start) +
                   ":\n"
                   "    q = l.interpolate(l.project(Point(p)))\n"
                   "    clear = min(q.distance(Point(v)) for v in l.coords) > 0.2\n"
                   "    print(repr(q.x), repr(q.y), int(clear))\n");
    // The script's repr writes enough digits to read back the same double, so the tolerance below
    // covers only the difference between the two calculations.
    std::istringstream lines(out);
    int compared = 0;
    const auto pts = points();
    for (std::size_t i = 0; i < start.size(); ++i) {
        double qx = 0, qy = 0;
        int clear = 0;
        // Each line is read before it may be skipped, which keeps the stream in step with i.
        ASSERT_TRUE(lines >> qx >> qy >> clear);
        // Near a vertex the two rules differ: within 0.1 the projection rejects the foot, while
        // shapely keeps it. The script's margin of 0.2 leaves those points out, as well as those
        // whose nearest point is a vertex.
        if (!clear)
            continue;
        // The four vertices of the line come first and nothing is inserted, so point i stays at
        // index 4 + i.
        const punkttype* moved = pts[4 + i];
        EXPECT_NEAR(moved->xp, qx, 1e-7) << i;
        EXPECT_NEAR(moved->yp, qy, 1e-7) << i;
        ++compared;
    }
    // Without a lower bound the test would pass even if every point had been skipped.
    EXPECT_GT(compared, 20);
}

} // namespace project_on_line_test
} // namespace zov::kuz::selection::testing

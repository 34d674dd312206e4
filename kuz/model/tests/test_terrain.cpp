// Terrain heights, contour lines and the densified vertices of curves.

#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/terrain.h"
#include "kuz/model/tests/model_points.h"
#include "kuz/model/tests/scripted_ui.h"
#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace zov::kuz {
namespace terrain_test {

using namespace platform::literals;

punkttype* addPoint(Model& m, std::string_view nr, char digit, double x, double y, double z) {
    return kuz::testing::appendPoint(m, nr, makePointCode(m.codes(), "100", digit, '0'), x, y, z,
                                     "T");
}

// The plane z = 10.2 + 0.1 x + 0.05 y.
double plane(double x, double y) {
    return 10.2 + 0.1 * x + 0.05 * y;
}

void addPlaneTriangle(Model& m, double x0, double y0, bool select = true, double lift = 0) {
    const double c[3][2] = {{x0, y0}, {x0 + 40, y0 + 5}, {x0 + 10, y0 + 30}};
    const char digits[3] = {'1', '1', '8'};
    for (int i = 0; i < 3; ++i) {
        punkttype* p = addPoint(m, std::to_string(m.pointCount + 1), digits[i], c[i][0], c[i][1],
                                plane(c[i][0], c[i][1]) + lift);
        if (select)
            m.setSelected(p, true);
    }
}

// The labels of the main contours read upright however the contour runs: a text's
// rotation is 180 when level, and it reads upright from over 90 up to 270.
TEST(TerrainTest, ContourLabelsAreNeverUpsideDown) {
    // One triangle turned about the origin in eight steps, on the plane z = 10 + 0.1 x.
    for (int step = 0; step < 8; ++step) {
        testing::ScriptedUi ui;
        Model m;
        const double a = step * std::numbers::pi / 4;
        const double c[3][2] = {{0, 0}, {40, 5}, {10, 30}};
        const char digits[3] = {'1', '1', '8'};
        for (int i = 0; i < 3; ++i) {
            const double x = c[i][0] * std::cos(a) - c[i][1] * std::sin(a) + 500;
            const double y = c[i][0] * std::sin(a) + c[i][1] * std::cos(a) + 500;
            m.setSelected(addPoint(m, std::to_string(i + 1), digits[i], x, y, 10 + 0.1 * x), true);
        }
        ui.port.answerText("100").answerText("101").answerText("TXT").answerReal(1).answerInteger(
            0);
        ASSERT_TRUE(heightContours(m));
        int labels = 0;
        for (const txt_type* t = m.textHead; t; t = t->next, ++labels)
            EXPECT_TRUE(t->rot > 90 && t->rot <= 270) << "step " << step << ": " << t->rot;
        EXPECT_GT(labels, 0) << step;
    }
}

TEST(TerrainTest, ContourOnAPlanarTriangleIsTheAnalyticLine) {
    testing::ScriptedUi ui;
    Model m;
    addPlaneTriangle(m, 0, 0);
    const int before = m.pointCount;
    ui.port.answerText("100").answerText("101").answerText("-").answerReal(0.5).answerInteger(0);
    ASSERT_TRUE(heightContours(m));
    EXPECT_TRUE(ui.port.errors().empty());
    const auto prompts = ui.port.texts(platform::UiCallKind::PromptReal);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], "Interval (min=10.200, max=14.450)");
    int lines = 0;
    int vertices = 0;
    for (const punkttype* p = m.pointHead; p; p = p->next) {
        if (p->pktnr == "1" || p->pktnr == "2" || p->pktnr == "3")
            continue;
        ++vertices;
        // Every vertex lies on the plane at its level and on the triangle's outline.
        EXPECT_NEAR(plane(p->xp, p->yp), p->zp, 1e-9) << p->pktnr.view();
        EXPECT_NEAR(std::fmod(p->zp, 0.5), 0.0, 1e-9);
        if (p->gkod == 9)
            ++lines;
        else
            EXPECT_EQ(p->gkod, 2);
    }
    // Levels 10.0 ... 14.0: 10.0 lies below the triangle, 10.5 ... 14.0 cross it.
    EXPECT_EQ(lines, 8);
    EXPECT_EQ(vertices, 16);
    EXPECT_EQ(m.pointCount, before + 16);
}

TEST(TerrainTest, ContourSegmentsAtCornersAndFlatFaces) {
    const TriangleFace f{{0, 0}, {10, 0}, {0, 10}, 5, 7, 9};
    // Level 7 at corner b counts as if b were 7.001: the line runs from edge a-b,
    // a thousandth short of b, to edge c-a.
    const auto atCorner = contourSegments({f}, 7);
    ASSERT_EQ(atCorner.size(), 1u);
    EXPECT_NEAR(atCorner[0][0].x, 10 * 2 / 2.001, 1e-9);
    EXPECT_NEAR(atCorner[0][1].y, 5, 1e-9);
    const TriangleFace flat{{0, 0}, {10, 0}, {0, 10}, 4, 4, 4};
    EXPECT_TRUE(contourSegments({flat}, 4).empty());
    EXPECT_TRUE(contourSegments({flat}, 3).empty());
    // Chaining: two faces sharing an edge give one open line of three vertices.
    const TriangleFace g{{10, 0}, {10, 10}, {0, 10}, 7, 11, 9};
    const auto lines = chainContourSegments(contourSegments({f, g}, 8));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 3u);
}

// The join as the rule reads, scanning every segment for every step: the reference the
// hashed join must reproduce line for line.
std::vector<std::vector<WorldPoint>> plainJoin(const std::vector<ContourSegment>& segments) {
    const auto meets = [](const WorldPoint& a, const WorldPoint& b) {
        return std::abs(a.x - b.x) <= 0.01 && std::abs(a.y - b.y) <= 0.01;
    };
    std::vector<bool> used(segments.size(), false);
    std::size_t left = segments.size();
    const auto isFree = [&](std::size_t i, const WorldPoint& end) {
        for (std::size_t k = 0; k < segments.size(); ++k)
            if (k != i && !used[k] && (meets(segments[k][0], end) || meets(segments[k][1], end)))
                return false;
        return true;
    };
    std::vector<std::vector<WorldPoint>> lines;
    while (left > 0) {
        std::size_t start = segments.size();
        int startEnd = 0;
        for (std::size_t i = 0; i < segments.size() && start == segments.size(); ++i)
            for (int e = 0; e < 2 && !used[i]; ++e)
                if (isFree(i, segments[i][std::size_t(e)])) {
                    start = i;
                    startEnd = e;
                    break;
                }
        if (start == segments.size())
            for (std::size_t i = 0; i < segments.size() && start == segments.size(); ++i)
                if (!used[i])
                    start = i;
        used[start] = true;
        --left;
        std::vector<WorldPoint> line{segments[start][std::size_t(startEnd)],
                                     segments[start][std::size_t(1 - startEnd)]};
        for (bool extended = true; extended && left > 0;) {
            extended = false;
            for (std::size_t k = 0; k < segments.size() && !extended; ++k)
                for (int e = 0; e < 2 && !used[k]; ++e)
                    if (meets(segments[k][std::size_t(e)], line.back())) {
                        line.push_back(segments[k][std::size_t(1 - e)]);
                        used[k] = true;
                        --left;
                        extended = true;
                        break;
                    }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The contours of a bumpy terrain of triangles (open lines at its edge, closed ones around
// its hills, at the national grid), and segment sets with branches and ends within 0.01 of
// each other: the same lines as the plain join.
TEST(TerrainTest, HashedJoinMakesThePlainJoinsLines) {
    std::vector<TriangleFace> faces;
    const double ox = -712373, oy = 6212295;
    const auto z = [&](double x, double y) {
        return 10 + 3 * std::sin((x - ox) / 7) * std::cos((y - oy) / 5);
    };
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 30; ++i) {
            const double x = ox + 2.0 * i, y = oy + 2.0 * j;
            const WorldPoint a{x, y}, b{x + 2, y}, c{x + 2, y + 2}, d{x, y + 2};
            faces.push_back({a, b, c, z(a.x, a.y), z(b.x, b.y), z(c.x, c.y)});
            faces.push_back({a, c, d, z(a.x, a.y), z(c.x, c.y), z(d.x, d.y)});
        }
    std::vector<std::vector<ContourSegment>> sets;
    for (const double level : {7.5, 9.0, 10.3, 12.2})
        sets.push_back(contourSegments(faces, level));
    // One pass over the faces for every level gives each level's segments, also on a corner
    // height (10 at every corner of the first row) and within the 0.001 lift of one.
    const std::vector<double> levels = {7.5, 9.0, 9.9995, 10, 10.001, 10.3, 12.2, 14};
    const auto all = contourSegmentsOfLevels(faces, levels);
    ASSERT_EQ(all.size(), levels.size());
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const auto one = contourSegments(faces, levels[k]);
        ASSERT_EQ(all[k].size(), one.size()) << levels[k];
        for (std::size_t i = 0; i < one.size(); ++i)
            for (std::size_t e = 0; e < 2; ++e) {
                EXPECT_EQ(all[k][i][e].x, one[i][e].x) << levels[k];
                EXPECT_EQ(all[k][i][e].y, one[i][e].y) << levels[k];
            }
    }
    EXPECT_FALSE(all[3].empty());
    // A star of four segments from one point, a chain with an end 0.008 off, a loop.
    sets.push_back({{WorldPoint{0, 0}, WorldPoint{1, 0}},
                    {WorldPoint{0, 0}, WorldPoint{0, 1}},
                    {WorldPoint{-1, 0}, WorldPoint{0.004, 0.004}},
                    {WorldPoint{0, -1}, WorldPoint{0, 0}},
                    {WorldPoint{1, 0.008}, WorldPoint{2, 0}},
                    {WorldPoint{5, 5}, WorldPoint{6, 5}},
                    {WorldPoint{6, 5}, WorldPoint{5, 6}},
                    {WorldPoint{5, 6}, WorldPoint{5, 5}}});
    for (std::size_t k = 0; k < sets.size(); ++k) {
        const auto expected = plainJoin(sets[k]);
        const auto got = chainContourSegments(sets[k]);
        ASSERT_EQ(got.size(), expected.size()) << k;
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].size(), expected[i].size()) << k << " line " << i;
            for (std::size_t j = 0; j < got[i].size(); ++j) {
                EXPECT_EQ(got[i][j].x, expected[i][j].x) << k << " line " << i;
                EXPECT_EQ(got[i][j].y, expected[i][j].y) << k << " line " << i;
            }
        }
    }
}

TEST(TerrainTest, ContourRunsThatCannotEndAreRefused) {
    EXPECT_TRUE(contourLevels(0, 10, 0, 0).empty());
    EXPECT_TRUE(contourLevels(0, 10, -1, 0).empty());
    EXPECT_TRUE(contourLevels(0, 10, 1, -1).empty());
    EXPECT_EQ(contourLevels(0.4, 2.5, 1, 1).size(), 5u); // 0, 0.5, 1, 1.5, 2
    testing::ScriptedUi ui;
    Model m;
    addPlaneTriangle(m, 0, 0);
    ui.port.answerText("100").answerText("101").answerText("-").answerReal(0).answerInteger(0);
    EXPECT_FALSE(heightContours(m));
    EXPECT_EQ(ui.port.texts(platform::UiCallKind::ShowError),
              std::vector<std::string>{"Ulovligt input"});
    Model empty;
    EXPECT_FALSE(heightContours(empty));
    EXPECT_EQ(ui.port.texts(platform::UiCallKind::ShowError).back(), "Der er ikke valgt punkter !");
}

TEST(TerrainTest, TerrainHeightFromTrianglesAndGrid) {
    Model m;
    addPlaneTriangle(m, 100, 200);
    addPlaneTriangle(m, 0, 0, false); // not selected: no face
    const auto z = terrainHeightAt(m, 112, 208);
    ASSERT_TRUE(z);
    EXPECT_NEAR(*z, plane(112, 208), 1e-9);
    EXPECT_FALSE(terrainHeightAt(m, 5, 5));
    EXPECT_FALSE(terrainHeightAt(m, 90, 200));

    struct Grid : TerrainGrid {
        double getTerrainZ(double gx, double gy) const override {
            return gx > 0 ? gx + gy : undefinedReal;
        }
    } grid;
    m.terrainGrid = &grid;
    m.terrainGridActive = true;
    EXPECT_EQ(terrainHeightAt(m, -3, 4), 7.0); // the grid's first coordinate is -x
    EXPECT_FALSE(terrainHeightAt(m, 3, 4));
}

// A cell number from any real: the nearest cell for a position outside, and one that would
// overflow an int (a side limit of 1e9 over cells of a millimetre) kept in range.
TEST(TerrainTest, CellNumbersStayInTheGrid) {
    const struct {
        double cells;
        int expected;
    } rows[] = {{0, 0},        {0.999, 0},     {3.7, 3},         {9.999, 9}, {10, 9},
                {-0.5, 0},     {-1e300, 0},    {4e9, 9},         {-4e9, 0},  {1e300, 9},
                {HUGE_VAL, 9}, {-HUGE_VAL, 0}, {std::nan(""), 0}};
    for (const auto& row : rows)
        EXPECT_EQ(clampedCell(row.cells, 10), row.expected) << row.cells;
    EXPECT_EQ(clampedCell(5e9, 4096), 4095);
    EXPECT_EQ(clampedCell(0.5, 1), 0);
}

// A command's heights are those of the walk over the list at its first question: the first
// triangle that holds the point where two overlap, the edge's within 1 mm, and the grid
// when one is loaded. Heights changed after that question (the command's own) leave them.
TEST(TerrainTest, TerrainHeightsAreTheWalksAtTheFirstQuestion) {
    Model m;
    addPlaneTriangle(m, 100, 200);
    addPlaneTriangle(m, 105, 203, true, 5); // overlapping the first, 5 m higher
    const double positions[][2] = {{112, 208},    {120, 215},   {115, 232}, {100, 199.9995},
                                   {100, 199.99}, {142, 207.5}, {5, 5},     {1e12, -1e12}};
    TerrainHeights heights(m);
    std::vector<std::optional<double>> first;
    for (const auto& [x, y] : positions) {
        first.push_back(heights.heightAt(x, y));
        EXPECT_EQ(first.back(), terrainHeightAt(m, x, y)) << x << " " << y;
    }
    EXPECT_NEAR(first[0].value_or(0), plane(112, 208), 1e-9); // the first of the two
    EXPECT_NEAR(first[1].value_or(0), plane(120, 215), 1e-9);
    EXPECT_NEAR(first[2].value_or(0), plane(115, 232) + 5, 1e-9);
    EXPECT_NEAR(first[3].value_or(0), plane(100, 200), 1e-3); // the corner 0.5 mm away
    for (std::size_t i = 4; i < first.size(); ++i)
        EXPECT_FALSE(first[i]) << positions[i][0] << " " << positions[i][1];
    for (punkttype* p = m.pointHead; p; p = p->next)
        p->zp += 100;
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(heights.heightAt(positions[i][0], positions[i][1]), first[i]) << i;

    struct Grid : TerrainGrid {
        double getTerrainZ(double gx, double gy) const override {
            return gx < 0 ? -gx + gy : undefinedReal;
        }
    } grid;
    m.terrainGrid = &grid;
    m.terrainGridActive = true;
    TerrainHeights onGrid(m);
    EXPECT_EQ(onGrid.heightAt(3, 4), 7.0);
    EXPECT_FALSE(onGrid.heightAt(-3, 4));
}

TEST(TerrainTest, InverseDistanceWeights) {
    Model m;
    addPoint(m, "1", '0', 0, 0, 10);
    addPoint(m, "2", '0', 2, 0, 20);
    // A point exactly at the position weighs 1000 against 1/2.
    EXPECT_NEAR(*interpolateZIdw(m, "-", false, 5, 0, 0), (1000 * 10 + 0.5 * 20) / 1000.5, 1e-12);
    EXPECT_EQ(*interpolateZIdw(m, "-", true, 5, 1, 0), 10);
    EXPECT_FALSE(interpolateZIdw(m, "100", false, 5, 1, 0)); // every point has the excluded code
    EXPECT_FALSE(interpolateZIdw(m, "-", false, 0.5, 1, 0));
    // Of twelve points in the window only the first ten count.
    Model twelve;
    for (int i = 0; i < 12; ++i)
        addPoint(twelve, std::to_string(i + 1), '0', 1, 0, i < 10 ? 5 : 100);
    EXPECT_NEAR(*interpolateZIdw(twelve, "-", false, 3, 0, 0), 5, 1e-12);
}

TEST(TerrainTest, CurvesThroughArcAndSplineVertices) {
    Model m;
    const auto onCircle = [](const std::vector<CurveVertex>& v, double cx, double cy, double r) {
        for (const CurveVertex& p : v)
            if (std::abs(std::hypot(p.x - cx, p.y - cy) - r) > 1e-6)
                return false;
        return true;
    };
    // 3, 3, 3, 8 and 3, 3, 8 close a full circle: 181 vertices 2 degrees apart.
    const std::vector<CurveVertex> four{{3, 5, 0, 0}, {3, 0, 5, 0}, {3, -5, 0, 0}, {8, 5, 0, 0}};
    const auto circle = splineThroughVertices(m, four, 5, 0.01);
    EXPECT_TRUE(onCircle(circle, 0, 0, 5));
    EXPECT_EQ(circle.size(), 181u); // the first vertex (0 degrees), then 2 ... 360 degrees
    EXPECT_EQ(circle.back().gkod, 8);
    const std::vector<CurveVertex> three{{3, 5, 0, 0}, {3, 0, 5, 0}, {8, -5, 0, 0}};
    EXPECT_TRUE(onCircle(splineThroughVertices(m, three, 5, 0.01), 0, 0, 5));
    // An arc through three vertices passes the middle one.
    const std::vector<CurveVertex> arc{{3, 5, 0, 0}, {3, 0, -5, 0}, {9, -5, 0, 0}};
    const auto a = splineThroughVertices(m, arc, 5, 0.01);
    EXPECT_TRUE(onCircle(a, 0, 0, 5));
    bool below = true;
    for (const CurveVertex& p : a)
        below = below && p.y <= 1e-9;
    EXPECT_TRUE(below);
    EXPECT_EQ(a.size(), 2 + 359u);
    // A straight segment of 10 in steps of min(10 / 4, 1): 10 pieces, heights linear.
    const auto line = splineThroughVertices(m, {{1, 0, 0, 0}, {1, 10, 0, 20}}, 4, 1);
    ASSERT_EQ(line.size(), 11u);
    EXPECT_NEAR(line[5].x, 5, 1e-12);
    EXPECT_NEAR(line[5].z, 10, 1e-12);
    // A smooth curve through its vertices.
    const std::vector<CurveVertex> wave{{2, 0, 0, 0}, {2, 10, 5, 0}, {2, 20, 0, 0}, {9, 30, 5, 0}};
    const auto smooth = splineThroughVertices(m, wave, 10, 100);
    EXPECT_GT(smooth.size(), 20u);
    EXPECT_EQ(smooth.back().x, 30);
    // Steps that would never end are refused.
    EXPECT_TRUE(splineThroughVertices(m, wave, 0, 1).empty());
    EXPECT_TRUE(splineThroughVertices(m, wave, 5, 0).empty());
    EXPECT_TRUE(splineThroughVertices(m, wave, 5, -1).empty());
}

TEST(TerrainTest, SplineTangentsByTheNeighbouringSlopes) {
    Model m;
    // Steps of 5 on segments of 10: each segment gives its middle. The middle of a cubic
    // segment is p0 + 5 t0 + 25 c2 + 125 c3 with c2 = (3 D - 2 t0 - t1) / 10 and
    // c3 = (t0 + t1 - 2 D) / 100, D the chord's direction.
    struct Case {
        const char* what;
        std::vector<CurveVertex> input;
        std::vector<std::pair<double, double>> expected;
    };
    const Case cases[] = {
        // A right-angled corner at (20, 0) between straight runs: both slope differences
        // are 0 there, so its tangent is the mean of the two slopes after it, (0, 1).
        // Tangents: (1, 0) at (10, 0); (0, 1) at (20, 0) and (20, 10). The segment into the
        // corner bulges below: x = 10 + 5 + 2.5 - 1.25, y = 0 - 2.5 + 1.25. The last
        // segment ends in a 9: no curve, the vertex itself.
        {"corner",
         {{1, 0, 0, 0}, {2, 10, 0, 0}, {2, 20, 0, 0}, {2, 20, 10, 0}, {9, 20, 20, 0}},
         {{0, 0}, {5, 0}, {10, 0}, {16.25, -1.25}, {20, 0}, {20, 5}, {20, 10}, {20, 20}}},
        // Slopes (1, 0), (0.6, 0.8), (0, 1), (-0.8, 0.6). At (16, 8) the differences weigh
        // the neighbours: x (0.8 * 0.6 + 0.4 * 0) / 1.2 = 0.4, y (0.4 * 0.8 + 0.8 * 1) / 1.2
        // = 0.9333...; at (10, 0) the tangent is (1, 0). The middle of the curved segment:
        // x = 10 + 5 - 1.5 + 0.25, y = 0 + 3.6667 - 0.8333.
        {"weighted",
         {{1, 0, 0, 0}, {1, 10, 0, 0}, {2, 16, 8, 0}, {1, 16, 18, 0}, {9, 8, 24, 0}},
         {{0, 0}, {5, 0}, {10, 0}, {13.75, 2.8333333333333}, {16, 8}, {16, 13}, {16, 18}, {8, 24}}},
    };
    for (const Case& c : cases) {
        const auto out = splineThroughVertices(m, c.input, 2, 100);
        ASSERT_EQ(out.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i].x, c.expected[i].first, 1e-9) << c.what << " vertex " << i;
            EXPECT_NEAR(out[i].y, c.expected[i].second, 1e-9) << c.what << " vertex " << i;
        }
    }
}

} // namespace terrain_test
} // namespace zov::kuz

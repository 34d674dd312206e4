// The hull encloses exactly what qconvex finds (faces and volume), a flat point set gives
// the double triangle, and ear clipping covers an area with n - 2 triangles whose areas
// add up to the area's own, ending (complete or reported) on any polygon.
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/tests/scripted_ui.h"
#include "kuz/terrain/convex_hull.h"
#include "kuz/terrain/ear_clipping.h"
#include "platform/tests/scratch_folder.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

namespace zov::kuz {
namespace hull_and_ears_test {

const std::vector<HullPoint> cube = {{0, 0, 0}, {-1, 0, 0}, {-1, 1, 0}, {0, 1, 0},
                                     {0, 0, 1}, {-1, 0, 1}, {-1, 1, 1}, {0, 1, 1}};

double qconvexVolume(const std::vector<HullPoint>& points, std::size_t& facets) {
    platform::testing::ScratchFolder folder;
    std::ostringstream input;
    input.precision(17);
    input << "3\n" << points.size() << "\n";
    for (const HullPoint& p : points)
        input << p.x << " " << p.y << " " << p.z << "\n";
    const std::string file = folder.write("points.txt", input.str());
    const test_support::ProgramRun run =
        test_support::runProgram({"qconvex", "TI", file, "Qt", "s", "FA"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const std::size_t count = run.out.find("Number of facets:");
    facets = count == std::string::npos ? 0 : std::stoul(run.out.substr(count + 17));
    // "Total volume:" or, after merging coplanar facets, "Approximate volume:".
    const std::size_t at = run.out.find(" volume:");
    return at == std::string::npos ? -1 : std::stod(run.out.substr(at + 8));
}

TEST(ConvexHull, CubeAndRandomPointsAgreeWithQconvex) {
    ZOV_REQUIRE_PEER(test_support::onPath("qconvex"), "qconvex (qhull-bin)");
    const HullResult hull = convexHull3D(cube);
    EXPECT_EQ(hull.faces.size(), 12u);
    EXPECT_NEAR(hull.volume, 1.0, 1e-12);
    std::size_t facets = 0;
    EXPECT_NEAR(qconvexVolume(cube, facets), 1.0, 1e-9);
    EXPECT_EQ(facets, 12u) << "qconvex Qt triangulates the cube's squares";
    EXPECT_EQ(convexHull3D({{0, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}).volume * 6, 1.0);

    std::mt19937 random(35);
    std::uniform_real_distribution<double> coordinate(-50, 50);
    std::vector<HullPoint> points;
    for (int i = 0; i < 300; ++i)
        points.push_back({std::round(coordinate(random) * 100) / 100,
                          std::round(coordinate(random) * 100) / 100,
                          std::round(coordinate(random) * 100) / 100});
    const HullResult random3d = convexHull3D(points);
    const double expected = qconvexVolume(points, facets);
    EXPECT_NEAR(random3d.volume, expected, expected * 1e-4);
    EXPECT_EQ(random3d.faces.size(), facets);
}

TEST(ConvexHull, FlatAndCollinearPoints) {
    const HullResult flat =
        convexHull3D({{0, 0, 5}, {-10, 0, 5}, {-10, 10, 5}, {0, 10, 5}, {-5, 5, 5}});
    EXPECT_FALSE(flat.collinear);
    EXPECT_EQ(flat.faces.size(), 2u) << "the double triangle";
    EXPECT_EQ(flat.volume, 0.0);
    EXPECT_TRUE(convexHull3D({{0, 0, 0}, {-1, 1, 1}, {-2, 2, 2}, {-3, 3, 3}}).collinear);
    EXPECT_TRUE(convexHull3D({{0, 0, 0}, {0, 0, 0}}).collinear);
}

TEST(ConvexHull, CommandMakesTrianglesAndReportsTheVolume) {
    testing::ScriptedUi ui;
    Model m;
    for (const HullPoint& p : cube)
        m.setSelected(addCodedPoint(m, '0', "100", p.z, p.y, p.x), true);
    EXPECT_EQ(Omfangsobjekt(m), 12);
    EXPECT_EQ(m.pointCount, 8 + 12 * 4);
    EXPECT_EQ(ui.port.texts(platform::UiCallKind::ShowInfo),
              std::vector<std::string>{"Vol = 1.000"});

    testing::ScriptedUi few;
    Model three;
    for (int i = 0; i < 3; ++i)
        three.setSelected(addCodedPoint(three, '0', "100", 0, i, 0), true);
    EXPECT_EQ(Omfangsobjekt(three), 0);
    EXPECT_EQ(few.port.texts(platform::UiCallKind::ShowError),
              std::vector<std::string>{"Der er ikke valgt nok punkter (>3)"});
}

std::vector<PolygonVertex> ring(const std::vector<std::pair<long long, long long>>& corners) {
    std::vector<PolygonVertex> v;
    for (const auto& [x, y] : corners)
        v.push_back({int(v.size()) + 1, x, y, double(x), double(y), 0});
    return v;
}

long long twiceArea(const std::vector<PolygonVertex>& v, const std::array<int, 3>& t) {
    const PolygonVertex &a = v[std::size_t(t[0])], &b = v[std::size_t(t[1])],
                        &c = v[std::size_t(t[2])];
    return std::llabs((b.ix - a.ix) * (c.iy - a.iy) - (c.ix - a.ix) * (b.iy - a.iy));
}

long long twiceRingArea(const std::vector<PolygonVertex>& v) {
    long long s = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const PolygonVertex &a = v[i], &b = v[(i + 1) % v.size()];
        s += a.ix * b.iy - b.ix * a.iy;
    }
    return std::llabs(s);
}

// A comb of `teeth` teeth: 4 * teeth + 2 vertices, deeply concave.
std::vector<PolygonVertex> comb(int teeth) {
    std::vector<std::pair<long long, long long>> c;
    c.push_back({0, 0});
    c.push_back({4LL * teeth, 0});
    for (int t = teeth - 1; t >= 0; --t) {
        c.push_back({4LL * t + 4, 100});
        c.push_back({4LL * t + 2, 100});
        c.push_back({4LL * t + 2, 10});
        c.push_back({4LL * t + 1, 10});
    }
    c.pop_back();
    c.push_back({0, 100});
    return ring(c);
}

TEST(EarClipping, CoversTheAreaWithNMinusTwoTriangles) {
    struct Case {
        const char* name;
        std::vector<PolygonVertex> polygon;
    };
    const Case cases[] = {
        {"square", ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}})},
        {"clockwise square", ring({{0, 0}, {0, 10}, {10, 10}, {10, 0}})},
        {"L shape", ring({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}})},
        {"comb of 500 teeth (2002 vertices)", comb(500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EarClipResult result = earClipTriangulate(c.polygon);
        EXPECT_TRUE(result.complete);
        EXPECT_EQ(result.triangles.size(), c.polygon.size() - 2);
        long long sum = 0;
        for (const auto& t : result.triangles)
            sum += twiceArea(c.polygon, t);
        EXPECT_EQ(sum, twiceRingArea(c.polygon));
    }
}

TEST(EarClipping, SelfCrossingPolygonEndsIncomplete) {
    // A bow tie, and a 2000-vertex zigzag that crosses itself everywhere.
    std::vector<std::pair<long long, long long>> zigzag;
    for (int i = 0; i < 2000; ++i)
        zigzag.push_back({(i % 2) * 1000LL, i * 3LL});
    for (const auto& polygon :
         {ring({{0, 0}, {10, 10}, {10, 0}, {0, 10}, {5, 20}}), ring(zigzag)}) {
        const EarClipResult result = earClipTriangulate(polygon);
        EXPECT_FALSE(result.complete);
        EXPECT_GE(result.verticesLeft, 3);
        EXPECT_EQ(result.triangles.size() + std::size_t(result.verticesLeft), polygon.size());
    }
}

TEST(EarClipping, ObjectWithClosingVertexGivesTwoTriangles) {
    testing::ScriptedUi ui;
    Model m;
    m.activeCode = "100";
    addQuadArea(
        m, {Position3{0, 0, 1}, Position3{-10, 0, 2}, Position3{-10, 10, 3}, Position3{0, 10, 4}});
    const std::vector<PolygonVertex> polygon = loadTriangulationPolygon(m, 1);
    ASSERT_EQ(polygon.size(), 4u) << "the closing repetition is dropped";
    EXPECT_EQ(triangulateObject(m, 1), 2);
    EXPECT_EQ(m.pointCount, 5 + 6);
    const punkttype* last = m.pointTail;
    EXPECT_EQ(last->gkod, 8);
    EXPECT_TRUE(ui.port.texts(platform::UiCallKind::ShowError).empty());
}

} // namespace hull_and_ears_test
} // namespace zov::kuz

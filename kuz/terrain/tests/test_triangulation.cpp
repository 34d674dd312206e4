// The indexed triangulation makes exactly the triangles of the plain scan over every
// point in index order (ties included), which for points in general position are the
// Delaunay triangles qdelaunay finds; the command stores each triangle as four points.
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/tests/scripted_ui.h"
#include "kuz/terrain/triangulation.h"
#include "platform/cp1252.h"
#include "platform/tests/scratch_folder.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <set>
#include <sstream>

namespace zov::kuz {
namespace {

using namespace platform::literals;
using Triple = std::array<int, 3>;

std::set<Triple> triangleSet(const std::vector<TriangleCorners>& triangles) {
    std::set<Triple> set;
    for (const TriangleCorners& t : triangles) {
        Triple k{t.a, t.b, t.c};
        std::sort(k.begin(), k.end());
        set.insert(k);
    }
    return set;
}

// The search as written: every point scanned in index order for every side.
std::vector<TriangleCorners> plainScan(const std::vector<TrianglePoint>& p, double L,
                                       bool overlap) {
    struct S {
        int a, b;
        bool l, r;
    };
    std::vector<S> sides;
    std::vector<TriangleCorners> tris;
    std::set<Triple> made; // the corners of tris, sorted
    const int n = int(p.size());
    int seed = -1;
    double best = 1e300;
    for (int i = 1; i < n; ++i) {
        const double d = std::hypot(p[i].mx - p[0].mx, p[i].my - p[0].my);
        if (d > 0.01 && d < best)
            best = d, seed = i;
    }
    if (seed < 0 || !(best < L))
        return tris;
    auto hasSide = [&](int a, int b) {
        return std::any_of(sides.begin(), sides.end(), [&](const S& s) {
            return (s.a == a && s.b == b) || (s.a == b && s.b == a);
        });
    };
    auto high = [&](int u, int v, int w) {
        return (p[v].x - p[u].x) * (p[w].y - p[u].y) - (p[v].y - p[u].y) * (p[w].x - p[u].x) >= 0;
    };
    auto crosses = [&](int P, int Q) {
        for (const S& s : sides) {
            if (s.a == P || s.a == Q || s.b == P || s.b == Q)
                continue;
            if (high(P, Q, s.a) != high(P, Q, s.b) && high(s.a, s.b, P) != high(s.a, s.b, Q))
                return true;
        }
        return false;
    };
    auto search = [&](int a, int c) {
        double bestAngle = -9999;
        int d = -1;
        for (int i = 0; i < n; ++i) {
            if (i == a || i == c)
                continue;
            if (std::fabs(p[i].x - p[a].x) > L || std::fabs(p[i].y - p[a].y) > L ||
                std::fabs(p[i].x - p[c].x) > L || std::fabs(p[i].y - p[c].y) > L)
                continue;
            if (!((p[c].x - p[a].x) * (p[i].y - p[a].y) - (p[c].y - p[a].y) * (p[i].x - p[a].x) >
                  0))
                continue;
            const double ux = p[a].x - p[i].x, uy = p[a].y - p[i].y, vx = p[c].x - p[i].x,
                         vy = p[c].y - p[i].y;
            const double angle = std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy);
            if (angle > bestAngle && !(overlap && (crosses(a, i) || crosses(c, i))))
                bestAngle = angle, d = i;
        }
        if (d < 0)
            return;
        if (!hasSide(a, d))
            sides.push_back({a, d, false, true});
        if (!hasSide(c, d))
            sides.push_back({c, d, true, false});
        Triple k{a, c, d};
        std::sort(k.begin(), k.end());
        if (made.insert(k).second)
            tris.push_back({a, c, d});
    };
    sides.push_back({0, seed, false, false});
    for (std::size_t s = 0; s < sides.size(); ++s) {
        if (!sides[s].l) {
            sides[s].l = true;
            search(sides[s].a, sides[s].b);
        }
        if (!sides[s].r) {
            sides[s].r = true;
            search(sides[s].b, sides[s].a);
        }
    }
    return tris;
}

std::vector<TrianglePoint> randomPoints(int n, unsigned seed, double size) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(0, size);
    std::vector<TrianglePoint> points;
    for (int i = 0; i < n; ++i) {
        const double x = coordinate(random), y = coordinate(random);
        points.push_back({x, y, 10 + x / 100, x, y});
    }
    return points;
}

std::vector<TrianglePoint> gridPoints(int side, double spacing) {
    std::vector<TrianglePoint> points;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
            points.push_back({i * spacing, j * spacing, 0, i * spacing, j * spacing});
    return points;
}

// qdelaunay's triangles of the points (moved to their mean, as qhull does for scipy),
// every one, the thin ones along the hull included.
std::set<Triple> qdelaunayTriangles(const std::vector<TrianglePoint>& points) {
    double mx = 0, my = 0;
    for (const TrianglePoint& p : points) {
        mx += p.x / double(points.size());
        my += p.y / double(points.size());
    }
    platform::testing::ScratchFolder folder;
    std::ostringstream input;
    input.precision(17);
    input << "2\n" << points.size() << "\n";
    for (const TrianglePoint& p : points)
        input << p.x - mx << " " << p.y - my << "\n";
    const std::string file = folder.write("points.txt", input.str());
    const test_support::ProgramRun run =
        test_support::runProgram({"qdelaunay", "TI", file, "Qt", "Qz", "i"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    std::istringstream lines(run.out);
    std::size_t count = 0;
    lines >> count;
    std::set<Triple> triangles;
    for (std::size_t i = 0; i < count; ++i) {
        Triple t;
        lines >> t[0] >> t[1] >> t[2];
        std::sort(t.begin(), t.end());
        triangles.insert(t);
    }
    EXPECT_EQ(triangles.size(), count);
    return triangles;
}

void expectSameTriangles(const std::set<Triple>& expected, const std::set<Triple>& made) {
    for (const Triple& t : expected)
        EXPECT_TRUE(made.count(t)) << "missing " << t[0] << " " << t[1] << " " << t[2];
    for (const Triple& t : made)
        EXPECT_TRUE(expected.count(t)) << "extra " << t[0] << " " << t[1] << " " << t[2];
}

TEST(Triangulation, SameTrianglesAsQdelaunay) {
    ZOV_REQUIRE_PEER(test_support::onPath("qdelaunay"), "qdelaunay (qhull-bin)");
    const std::vector<TrianglePoint> points = randomPoints(200, 20261216, 1000);
    TriangulationOptions options;
    options.maxSide = 1e6;
    const TriangulationResult result = triangulate(points, options);
    ASSERT_EQ(result.status, TriangulationStatus::ok);
    expectSameTriangles(qdelaunayTriangles(points), triangleSet(result.triangles));
}

// A side limit of any size the field takes leaves every Delaunay triangle (a limit of 1e9
// ran the cell numbers out of the integers and made none): a small triangle, and two kerb
// lines 0.15 m apart at the national grid, each limit typed and as a number.
TEST(Triangulation, AnyLargeLimitKeepsTheDelaunayTriangles) {
    ZOV_REQUIRE_PEER(test_support::onPath("qdelaunay"), "qdelaunay (qhull-bin)");
    std::vector<TrianglePoint> kerbs;
    std::mt19937 random(15);
    std::uniform_real_distribution<double> wobble(-0.02, 0.02);
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 120; ++k) {
            const double along = 0.5 * k + wobble(random),
                         across = 0.15 * side + wobble(random) / 4;
            const double x = -712373 + along * 0.8 - across * 0.6;
            const double y = 6212295 + along * 0.6 + across * 0.8;
            kerbs.push_back({x, y, 40 + 0.15 * side, x, y});
        }
    const std::vector<std::pair<const char*, std::vector<TrianglePoint>>> fixtures = {
        {"triangle", {{0, 0, 1, 0, 0}, {0.5, 0, 2, 0.5, 0}, {0.25, 0.15, 3, 0.25, 0.15}}},
        {"kerbs", kerbs}};
    const std::string huge = "1" + std::string(300, '0');
    for (const auto& [name, points] : fixtures) {
        SCOPED_TRACE(name);
        const std::set<Triple> expected = qdelaunayTriangles(points);
        for (const double limit : {1e9, 1e15, 1e300, HUGE_VAL}) {
            SCOPED_TRACE(limit);
            TriangulationOptions options;
            options.maxSide = limit;
            const TriangulationResult result = triangulate(points, options);
            ASSERT_EQ(result.status, TriangulationStatus::ok);
            expectSameTriangles(expected, triangleSet(result.triangles));
        }
        for (const std::string& typed : {std::string("1000000000"), std::string(20, '9'), huge}) {
            testing::ScriptedUi ui;
            Model m;
            for (const TrianglePoint& p : points)
                m.setSelected(addCodedPoint(m, '0', "100", p.z, p.y, p.x), true);
            TriangulationSettings settings;
            settings.maxSideText = typed;
            EXPECT_EQ(Dantrekanter(m, settings), long(expected.size())) << typed.size();
        }
    }
    // A number beyond the reals is no limit: the Part's refusal, nothing stored.
    testing::ScriptedUi ui;
    Model m;
    for (const TrianglePoint& p : fixtures[0].second)
        m.setSelected(addCodedPoint(m, '0', "100", p.z, p.y, p.x), true);
    TriangulationSettings settings;
    settings.maxSideText = "1" + std::string(400, '0');
    EXPECT_EQ(Dantrekanter(m, settings), 0);
    EXPECT_EQ(ui.port.texts(platform::UiCallKind::ShowError),
              std::vector<std::string>{platform::utf8ToCp1252("Max. sidelængde er for lille...")});
    EXPECT_EQ(m.pointCount, 3);
}

// The volume above height 0 of a triangulation: each triangle's plane area times its
// mean height.
double prismVolume(const std::vector<TrianglePoint>& p, const std::vector<Triple>& triangles) {
    double v = 0;
    for (const Triple& t : triangles) {
        const TrianglePoint &a = p[t[0]], &b = p[t[1]], &c = p[t[2]];
        const double area = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
        v += area * (a.z + b.z + c.z) / 3;
    }
    return v;
}

// A surveyed road section at the national grid (cross sections every 8 m over 240 m,
// nine points across 14 m with a crown, the stations a little irregular), and a square
// with a point 0.4 m inside a 500 m outer side: every point is a vertex, and the volume
// is that of scipy's Delaunay triangles of the same points.
TEST(Triangulation, EveryPointIsAVertexAndTheVolumeIsScipys) {
    ZOV_REQUIRE_PEER(test_support::havePythonModule("scipy.spatial"), "python3-scipy");
    std::vector<TrianglePoint> road;
    std::mt19937 random(56);
    std::uniform_real_distribution<double> wobble(-0.3, 0.3);
    for (int k = 0; k <= 30; ++k)
        for (int j = 0; j < 9; ++j) {
            const double along = 8.0 * k + wobble(random), across = -7 + 1.75 * j + wobble(random);
            const double x = -712373 + along * 0.8 - across * 0.6;
            const double y = 6212295 + along * 0.6 + across * 0.8;
            const double z = 40 + along * 0.02 - 0.0025 * across * across + wobble(random) / 10;
            road.push_back({x, y, z, x, y});
        }
    std::vector<TrianglePoint> square = randomPoints(300, 11, 500);
    for (TrianglePoint& q : square)
        q.y += 1; // keep every random point above the point near the side
    for (const auto& [x, y] :
         {std::pair{0.0, 0.0}, {500.0, 0.0}, {500.0, 501.0}, {0.0, 501.0}, {517.0 / 2, 0.41}})
        square.push_back({x, y, 12, x, y});
    for (const auto& [name, points] : {std::pair{"road", road}, {"square", square}}) {
        SCOPED_TRACE(name);
        TriangulationOptions options;
        options.maxSide = 1e6;
        const TriangulationResult result = triangulate(points, options);
        ASSERT_EQ(result.status, TriangulationStatus::ok);
        std::vector<int> used(points.size(), 0);
        std::vector<Triple> made;
        for (const TriangleCorners& t : result.triangles) {
            used[t.a] = used[t.b] = used[t.c] = 1;
            made.push_back({t.a, t.b, t.c});
        }
        EXPECT_EQ(std::count(used.begin(), used.end(), 0), 0);

        std::ostringstream py;
        py.precision(17);
        py << "import numpy as np\nfrom scipy.spatial import Delaunay\nP=np.array([";
        for (const TrianglePoint& q : points)
            py << "[" << q.x << "," << q.y << "," << q.z << "],";
        // scipy triangulates the points moved to their mean, as qhull itself does.
        py << "])\nd=Delaunay(P[:,:2]-P[:,:2].mean(0))\nv=0.0\n"
              "for a,b,c in d.simplices:\n"
              " u=P[b]-P[a]; w=P[c]-P[a]\n"
              " v+=abs(u[0]*w[1]-u[1]*w[0])/2*(P[a,2]+P[b,2]+P[c,2])/3\n"
              "print(len(d.simplices), repr(v))\n";
        const auto run = test_support::runProgram({"/usr/bin/python3", "-c", py.str()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::istringstream in(run.out);
        std::size_t count = 0;
        double volume = 0;
        in >> count >> volume;
        ASSERT_TRUE(in) << run.out;
        EXPECT_EQ(made.size(), count);
        EXPECT_NEAR(prismVolume(points, made), volume, 1e-6 * volume);
    }
}

TEST(Triangulation, IndexedSearchMakesTheTrianglesOfThePlainScan) {
    struct Case {
        const char* name;
        std::vector<TrianglePoint> points;
        double limit;
        bool overlap;
    };
    const Case cases[] = {
        {"random, large limit", randomPoints(400, 7, 500), 1e6, true},
        {"random, limit cuts the mesh", randomPoints(400, 8, 500), 40, true},
        {"random, no crossing check", randomPoints(300, 9, 500), 60, false},
        // A regular grid: every four neighbours are cocircular, so ties decide.
        {"regular grid", gridPoints(15, 2.0), 1e6, true},
        {"regular grid, short limit", gridPoints(12, 1.0), 1.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriangulationOptions options;
        options.maxSide = c.limit;
        options.checkOverlap = c.overlap;
        const TriangulationResult result = triangulate(c.points, options);
        const std::vector<TriangleCorners> expected = plainScan(c.points, c.limit, c.overlap);
        ASSERT_EQ(result.triangles.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(result.triangles[i].a, expected[i].a) << i;
            EXPECT_EQ(result.triangles[i].b, expected[i].b) << i;
            EXPECT_EQ(result.triangles[i].c, expected[i].c) << i;
        }
    }
}

TEST(Triangulation, DegenerateInputsGiveTheirStatus) {
    TriangulationOptions options;
    options.maxSide = 100;
    auto pt = [](double x, double y) { return TrianglePoint{x, y, 0, x, y}; };
    EXPECT_EQ(triangulate({pt(0, 0), pt(1, 0)}, options).status, TriangulationStatus::tooFewPoints);
    EXPECT_EQ(triangulate({pt(0, 0), pt(1, 0), pt(2, 0)}, options).status,
              TriangulationStatus::noTriangles);
    const TriangulationResult square =
        triangulate({pt(0, 0), pt(10, 0), pt(10, 10), pt(0, 10)}, options);
    EXPECT_EQ(square.status, TriangulationStatus::ok);
    EXPECT_EQ(square.triangles.size(), 2u);
    options.maxSide = 5;
    EXPECT_EQ(triangulate({pt(0, 0), pt(10, 0), pt(10, 10)}, options).status,
              TriangulationStatus::sideLimitTooSmall);
    options.maxSide = std::nan("");
    EXPECT_EQ(triangulate({pt(0, 0), pt(10, 0), pt(10, 10)}, options).status,
              TriangulationStatus::sideLimitTooSmall);
}

void addSelected(Model& m, const std::string& code, char digit, double x, double y, double z) {
    punkttype* p = addCodedPoint(m, digit, code, z, y, x);
    m.setSelected(p, true);
}

std::vector<std::string> codesOf(const Model& m, std::size_t skip) {
    std::vector<std::string> codes;
    for (const punkttype* p = m.pointHead; p; p = p->next)
        if (skip > 0)
            --skip;
        else
            codes.push_back(std::string(p->pkode.view()));
    return codes;
}

TEST(Triangulation, CommandStoresFourPointsPerTriangle) {
    testing::ScriptedUi ui;
    Model m;
    addSelected(m, "100", '0', 0, 0, 1);
    addSelected(m, "100", '0', 10, 0, 2);
    addSelected(m, "100", '0', 10, 10, 3);
    addSelected(m, "100", '0', 0, 10, 4);
    addSelected(m, "100", '0', 0.005, 10, 9); // closer than 0.01 to the one before: left out
    TriangulationSettings settings;
    settings.maxSideText = "100";
    settings.makeCentroids = true;
    EXPECT_EQ(Dantrekanter(m, settings), 2);
    const std::vector<std::string> codes = codesOf(m, 5);
    const std::vector<std::string> expected = {"TRK1", "TRK1", "TRK1", "TRK8", "CTR0",
                                               "TRK1", "TRK1", "TRK1", "TRK8", "CTR0"};
    EXPECT_EQ(codes, expected);
    int index = 0;
    for (const punkttype* p = m.pointHead; p; p = p->next) {
        if (++index > 5) {
            EXPECT_NE(p->zp, 9.0) << "the near duplicate is no corner";
        }
    }

    // With "Benyt omfangspolygon" and no polygon of its code, no triangle is stored.
    Model b;
    addSelected(b, "100", '0', 0, 0, 1);
    addSelected(b, "100", '0', 10, 0, 2);
    addSelected(b, "100", '0', 10, 10, 3);
    settings.useBoundary = true;
    settings.boundaryCode = "OMF";
    EXPECT_EQ(Dantrekanter(b, settings), 0);
    EXPECT_EQ(b.pointCount, 3);
}

TEST(Triangulation, BoundaryByCrossingNumber) {
    // A square ring with its first vertex repeated, and a hole ring after a vertex of 6.
    const std::vector<BoundaryVertex> ring = {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1},
                                              {0, 0, 6}, {4, 4, 1},  {6, 4, 1},   {6, 6, 1},
                                              {4, 6, 1}, {4, 4, 8}};
    struct Case {
        double x, y;
        bool inside;
    };
    const Case cases[] = {
        {1, 1, true}, {5, 5, false}, {11, 5, false}, {9, 9, true}, {5, -1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(insideBoundary(ring, c.x, c.y), c.inside) << c.x << " " << c.y;
}

TEST(Triangulation, CommandMessages) {
    struct Case {
        const char* name;
        int points;
        const char* limit;
        const char* message;
    };
    const Case cases[] = {
        {"nothing selected", 0, "100", "Der er ikke valgt punkter !"},
        {"two points", 2, "100", "Ikke nok punkter til triangulering"},
        {"limit too small", 3, "1", "Max. sidelængde er for lille..."},
        {"limit no number", 3, "abc", "Max. sidelængde er for lille..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScriptedUi ui;
        Model m;
        for (int i = 0; i < c.points; ++i)
            addSelected(m, "100", '0', i * 10.0, (i % 2) * 10.0, 1);
        TriangulationSettings settings;
        settings.maxSideText = c.limit;
        EXPECT_EQ(Dantrekanter(m, settings), 0);
        std::vector<std::string> shown = ui.port.texts(platform::UiCallKind::ShowError);
        for (const std::string& info : ui.port.texts(platform::UiCallKind::ShowInfo))
            shown.push_back(info);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], platform::utf8ToCp1252(c.message));
    }
}

} // namespace
} // namespace zov::kuz

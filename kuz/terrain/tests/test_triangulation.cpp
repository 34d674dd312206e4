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
        return (p[v].x - p[u].x) * p[w].y - (p[v].y - p[u].y) * p[w].x >=
               (p[v].x - p[u].x) * p[u].y - (p[v].y - p[u].y) * p[u].x;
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
            const double cs = (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
            const double angle = (cs < -0.99999 || cs > 0.99999) ? -99999 : std::acos(cs);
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
        if (!triangleSet(tris).count(k))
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

TEST(Triangulation, SameTrianglesAsQdelaunay) {
    ZOV_REQUIRE_PEER(test_support::onPath("qdelaunay"), "qdelaunay (qhull-bin)");
    const std::vector<TrianglePoint> points = randomPoints(200, 20261216, 1000);
    TriangulationOptions options;
    options.maxSide = 1e6;
    const TriangulationResult result = triangulate(points, options);
    ASSERT_EQ(result.status, TriangulationStatus::ok);

    platform::testing::ScratchFolder folder;
    std::ostringstream input;
    input.precision(17);
    input << "2\n" << points.size() << "\n";
    for (const TrianglePoint& p : points)
        input << p.x << " " << p.y << "\n";
    const std::string file = folder.write("points.txt", input.str());
    const test_support::ProgramRun run =
        test_support::runProgram({"qdelaunay", "TI", file, "Qt", "i"});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::istringstream lines(run.out);
    std::size_t count = 0;
    lines >> count;
    // The search counts an angle whose cosine is beyond -0.99999 (over 179.74 degrees) as
    // degenerate and never takes it, so the flat slivers qhull puts on the hull stay out.
    auto flat = [&](const Triple& t) {
        for (int k = 0; k < 3; ++k) {
            const TrianglePoint& i = points[t[k]];
            const TrianglePoint& a = points[t[(k + 1) % 3]];
            const TrianglePoint& b = points[t[(k + 2) % 3]];
            const double ux = a.x - i.x, uy = a.y - i.y, vx = b.x - i.x, vy = b.y - i.y;
            if ((ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy)) < -0.99999)
                return true;
        }
        return false;
    };
    std::set<Triple> expected;
    std::size_t slivers = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Triple t;
        lines >> t[0] >> t[1] >> t[2];
        std::sort(t.begin(), t.end());
        if (flat(t))
            ++slivers;
        else
            expected.insert(t);
    }
    EXPECT_EQ(expected.size() + slivers, count);
    EXPECT_LE(slivers, 2u);
    const std::set<Triple> made = triangleSet(result.triangles);
    for (const Triple& t : expected)
        EXPECT_TRUE(made.count(t)) << "missing " << t[0] << " " << t[1] << " " << t[2];
    for (const Triple& t : made)
        EXPECT_TRUE(expected.count(t)) << "extra " << t[0] << " " << t[1] << " " << t[2];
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

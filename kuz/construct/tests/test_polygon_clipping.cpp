// Polygon booleans and buffers on Clipper: result rings and their digits, origins, the
// precision of the integer conversion at national grid coordinates, and areas checked
// against shapely's own booleans and buffer.

#include "kuz/construct/polygon_clipping.h"
#include "kuz/construct/tests/construct_fixture.h"

#include <numbers>

namespace zov::kuz::construct {
namespace polygon_clipping_test {

using std::numbers::pi;
using testing::ConstructFixture;

using Ring = std::vector<std::pair<double, double>>;

struct ConstructClippingTest : ConstructFixture {
    punkttype* area(const Ring& ring, const std::string& key = "101") {
        punkttype* first = nullptr;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            punkttype* p = add(ring[i].first, ring[i].second, i + 1 == ring.size() ? '8' : '1',
                               undefinedReal, key);
            if (!first)
                first = p;
        }
        return first;
    }
    static Ring square(double x, double y, double size) {
        return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    }
    // The rings of the points of `key` made by the command, as written (digits 6 and 8
    // end them).
    std::vector<Ring> rings(const std::string& key) {
        std::vector<Ring> out;
        Ring r;
        for (const punkttype* p : points()) {
            if (model.codes().codeTableKey(p->pkode.view()) != key)
                continue;
            r.emplace_back(p->xp, p->yp);
            if (p->gkod == 6 || p->gkod == 8) {
                out.push_back(r);
                r.clear();
            }
        }
        return out;
    }
    static double evenOddArea(const std::vector<Ring>& rs) {
        double total = 0;
        for (const Ring& r : rs) {
            double s = 0;
            for (std::size_t i = 0; i < r.size(); ++i) {
                const auto& a = r[i];
                const auto& b = r[(i + 1) % r.size()];
                s += (a.first + b.first) * (b.second - a.second) / 2;
            }
            total += s; // Clipper writes holes the other way round
        }
        return std::fabs(total);
    }
    static std::string pythonRings(const std::vector<Ring>& rs) {
        std::string out = "[";
        for (const Ring& r : rs)
            out += testing::pythonPoints(r) + ",";
        return out + "]";
    }
};

TEST_F(ConstructClippingTest, IntersectionOfOffsetSquares) {
    punkttype* a = area(square(0, 0, 1));
    punkttype* b = area(square(0.5, 0, 1));
    EXPECT_EQ(boolFaces(work, a, b, AreaOperation::Intersection, "200"), 1);
    const auto r = rings("200");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(evenOddArea(r), 0.5, 1e-9);
    EXPECT_EQ(model.pointTail->gkod, 8);
    EXPECT_EQ(model.pointTail->oprind.view().substr(0, 4), "clp_");
    // The closing vertex repeats the ring's first point.
    EXPECT_EQ(r[0].front(), r[0].back());
}

TEST_F(ConstructClippingTest, UnionOfDisjointSquaresAndDifferenceWithAHole) {
    punkttype* a = area(square(0, 0, 1));
    punkttype* b = area(square(5, 0, 1));
    EXPECT_EQ(boolFaces(work, a, b, AreaOperation::Union, "200"), 2);
    std::vector<int> ends;
    for (const punkttype* p : points())
        if (p->gkod == 6 || p->gkod == 8)
            ends.push_back(p->gkod);
    EXPECT_EQ(ends, (std::vector<int>{8, 8, 6, 8}));

    punkttype* outer = area(square(10, 10, 10));
    punkttype* inner = area(square(13, 13, 2));
    EXPECT_EQ(boolFaces(work, outer, inner, AreaOperation::Difference, "300"), 2);
    EXPECT_NEAR(evenOddArea(rings("300")), 96, 1e-9);
}

TEST_F(ConstructClippingTest, NationalGridCoordinatesKeepTheirDigits) {
    const double x = 512345.12345, y = 6123456.65432;
    punkttype* a = area(square(x, y, 10));
    punkttype* b = area(square(x + 5, y + 5, 10));
    EXPECT_EQ(boolFaces(work, a, b, AreaOperation::Intersection, "200"), 1);
    const auto made = rings("200");
    ASSERT_EQ(made.size(), 1u);
    for (const auto& [px, py] : made[0]) {
        EXPECT_TRUE(std::fabs(px - (x + 5)) < 1e-5 || std::fabs(px - (x + 10)) < 1e-5) << px;
        EXPECT_TRUE(std::fabs(py - (y + 5)) < 1e-5 || std::fabs(py - (y + 10)) < 1e-5) << py;
    }
}

TEST_F(ConstructClippingTest, RefusalsChangeNothing) {
    punkttype* a = area(square(0, 0, 1));
    punkttype* line = object({{3, 3, '1'}, {4, 4, '9'}});
    EXPECT_EQ(boolFaces(work, line, a, AreaOperation::Union, "200"), -1);
    EXPECT_EQ(boolFaces(work, a, line, AreaOperation::Union, "200"), -1);
    EXPECT_EQ(polygonOperationByCode(work, "555", "101", "200", AreaOperation::Union, true), 0);
    EXPECT_EQ(bufferPolygons(work, "555", "200", BufferEnds::Round, false, 1), 0);
    EXPECT_EQ(bufferPolygons(work, "101", "200", BufferEnds::Round, true, 0), 0);
    // A zero-area ring gives an empty solution: said, nothing made.
    punkttype* flat = area({{0, 0}, {1, 1}, {2, 2}});
    EXPECT_EQ(boolFaces(work, flat, flat, AreaOperation::Intersection, "200"), 0);
    const auto e = errors();
    ASSERT_EQ(e.size(), 6u) << ::testing::PrintToString(e);
    EXPECT_EQ(std::vector<std::string>(e.begin(), e.begin() + 4),
              (std::vector<std::string>{"Der er ikke udpeget en flade (1)",
                                        "Der er ikke udpeget en flade (2)", "Ingen polygoner",
                                        "Ingen polygoner"}));
    EXPECT_EQ(pointTotal(), 9u);
}

TEST_F(ConstructClippingTest, BooleansAgreeWithShapely) {
    const Ring s = {{0, 0}, {10, 0}, {12, 7}, {5, 11}, {-2, 6}};
    const Ring c = {{4, -3}, {15, 2}, {9, 9}, {3, 5}};
    const Ring c2 = {{-5, 8}, {0, 8}, {0, 13}, {-5, 13}};
    area(s, "101");
    area(c, "102");
    area(c2, "102");
    const char* const ops[4] = {"difference", "intersection", "symmetric_difference", "union"};
    std::vector<double> ours;
    for (int k = 0; k < 4; ++k) {
        const std::string key = "2" + std::to_string(k) + "0";
        EXPECT_GT(
            polygonOperationByCode(work, "101", "102", key, static_cast<AreaOperation>(k), true),
            0);
        ours.push_back(evenOddArea(rings(key)));
    }
    // Pair by pair: the subject with each clip area on its own.
    EXPECT_EQ(polygonOperationByCode(work, "101", "102", "290", AreaOperation::Intersection, false),
              1);
    ZOV_REQUIRE_PEER(testing::haveShapely(), "shapely (python3-shapely)");
    const std::string out = testing::runShapely(
        "from shapely.geometry import Polygon, MultiPolygon\nfrom shapely.ops import unary_union\n"
        "s=Polygon(" +
        testing::pythonPoints(s) + ")\nc=unary_union([Polygon(" + testing::pythonPoints(c) +
        "),Polygon(" + testing::pythonPoints(c2) +
        ")])\n"
        "for op in ['difference','intersection','symmetric_difference','union']:\n"
        "  print(repr(getattr(s,op)(c).area))");
    std::size_t at = 0;
    for (int k = 0; k < 4; ++k) {
        const auto nl = out.find('\n', at);
        EXPECT_NEAR(ours[static_cast<std::size_t>(k)], testing::toDouble(out.substr(at, nl - at)),
                    1e-4) // the crossings are rounded to the 0.00001 m grid
            << ops[k];
        at = nl + 1;
    }
}

TEST_F(ConstructClippingTest, BufferAroundALineAndAnArea) {
    object({{0, 0, '1'}, {10, 0, '9'}}, "400");
    EXPECT_EQ(bufferPolygons(work, "400", "410", BufferEnds::Round, true, 1), 1);
    const double lineBuffer = evenOddArea(rings("410"));
    // Arcs are cut at 0.05 m from the true circle: the ends come out about one percent short.
    EXPECT_NEAR(lineBuffer, 20 + pi, 0.01 * (20 + pi));
    EXPECT_EQ(model.pointTail->gkod, 8);
    EXPECT_EQ(bufferPolygons(work, "400", "420", BufferEnds::Square, true, 1), 1);
    EXPECT_NEAR(evenOddArea(rings("420")), 24, 1e-6);

    const Ring l = {{0, 20}, {6, 20}, {6, 22}, {2, 22}, {2, 25}, {0, 25}};
    area(l, "500");
    EXPECT_EQ(bufferPolygons(work, "500", "510", BufferEnds::Miter, false, 0.5), 1);
    const double areaBuffer = evenOddArea(rings("510"));
    ZOV_REQUIRE_PEER(testing::haveShapely(), "shapely (python3-shapely)");
    const std::string out = testing::runShapely(
        "from shapely.geometry import Polygon, LineString\n"
        "print(repr(LineString([(0,0),(10,0)]).buffer(1).area))\n"
        "print(repr(Polygon(" +
        testing::pythonPoints(l) + ").buffer(0.5, join_style=2, mitre_limit=2).area))");
    const auto nl = out.find('\n');
    EXPECT_NEAR(lineBuffer, testing::toDouble(out.substr(0, nl)), 0.01 * (20 + pi));
    EXPECT_NEAR(areaBuffer, testing::toDouble(out.substr(nl + 1)), 1e-6);
}

// Round buffers of lines turning by many angles, at several distances and at the national
// grid: every vertex of the buffer lies at the distance from the line, and the middle of
// every side of the buffer (where a chord is farthest from its arc) within 0.05 m of it.
TEST_F(ConstructClippingTest, RoundBuffersStayWithinTheArcTolerance) {
    const auto distanceToLine = [](const Ring& line, double x, double y) {
        double best = 1e300;
        for (std::size_t i = 1; i < line.size(); ++i) {
            const double ax = line[i - 1].first, ay = line[i - 1].second;
            const double dx = line[i].first - ax, dy = line[i].second - ay;
            const double t =
                std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
        }
        return best;
    };
    for (const auto& [ox, oy] : {std::pair{0.0, 0.0}, {-712373.0, 6212295.0}})
        for (const double d : {0.7, 3.0, 12.0, 40.0}) {
            model.clear();
            // A zigzag whose corners turn by 8 to 150 degrees.
            Ring line;
            double x = ox, y = oy, heading = 0;
            line.emplace_back(x, y);
            for (const double turn : {8, -15, 23, -31, 38, -47, 61, -75, 90, -110, 150, -20}) {
                x += 30 * std::cos(heading);
                y += 30 * std::sin(heading);
                line.emplace_back(x, y);
                heading += turn * pi / 180;
            }
            line.emplace_back(x + 30 * std::cos(heading), y + 30 * std::sin(heading));
            for (std::size_t i = 0; i < line.size(); ++i)
                add(line[i].first, line[i].second, i + 1 == line.size() ? '9' : '1', undefinedReal,
                    "400");
            ASSERT_GE(bufferPolygons(work, "400", "410", BufferEnds::Round, true, d), 1) << d;
            double worst = 0;
            for (const Ring& r : rings("410"))
                for (std::size_t i = 0; i < r.size(); ++i) {
                    const auto& p = r[i];
                    const auto& q = r[(i + 1) % r.size()];
                    const double atVertex = distanceToLine(line, p.first, p.second);
                    // Vertices lie on the offset, or where two of its chords cross: never
                    // farther out, nor farther in, than the tolerance.
                    worst = std::max({worst, d - atVertex, atVertex - d});
                    const double mid =
                        distanceToLine(line, (p.first + q.first) / 2, (p.second + q.second) / 2);
                    worst = std::max(worst, d - mid);
                }
            EXPECT_LE(worst, 0.05) << "distance " << d << " at " << ox;
        }
}

} // namespace polygon_clipping_test
} // namespace zov::kuz::construct

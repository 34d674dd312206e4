// Measuring: the areas and lengths of picked points and objects. The oracles are closed
// forms (polygon areas, circle area, the segment area r^2 (theta - sin theta) / 2) and
// shapely for an irregular ring; both routines must agree on arcs in either orientation.

#include "kuz/construct/measuring.h"
#include "kuz/construct/tests/construct_fixture.h"
#include "platform/cp1252.h"

#include <numbers>
#include <sstream>

namespace zov::kuz::construct {
namespace measuring_test {

using namespace platform::literals;
using std::numbers::pi;
using testing::ConstructFixture;

struct ConstructMeasuringTest : ConstructFixture {};

TEST_F(ConstructMeasuringTest, UnitSquareEitherOrientation) {
    for (const bool clockwise : {false, true}) {
        model.clear();
        punkttype* first = clockwise ? object({{0, 0, '1'}, {0, 1, '1'}, {1, 1, '1'}, {1, 0, '8'}})
                                     : object({{0, 0, '1'}, {1, 0, '1'}, {1, 1, '1'}, {0, 1, '8'}});
        ui.clear();
        const auto r = measureObject(work, MeasureMode::Area, first);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->shown[0], " Antal     = 4");
        EXPECT_EQ(r->shown[1], " Omkreds   = 4.000 m");
        EXPECT_EQ(r->shown[2], std::string(" Areal     = 1.000 m²"_cp));
        EXPECT_EQ(ui.texts(platform::UiCallKind::ShowInfo).size(), 1u);
        int index = -1;
        const auto p = measureAreaPolygon(work, first->next, index);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->area, 1, 1e-12);
        EXPECT_EQ(index, 1);
        EXPECT_EQ(work.workPolygon.size(), 5u);
    }
}

TEST_F(ConstructMeasuringTest, CircleObjectAreaAndBlankPerimeter) {
    punkttype* first = object({{10, 0, '3'}, {0, 10, '3'}, {-10, 0, '8'}});
    const auto r = measureObject(work, MeasureMode::Area, first->next);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->area, pi * 100, 1e-9);
    EXPECT_EQ(r->shown[1], " ");
    EXPECT_EQ(r->shown[2], std::string(" Areal     = 314.159 m²"_cp));
}

// A 2 x 2 square whose right side is a half circle of radius 1, bulging out or in.
TEST_F(ConstructMeasuringTest, HalfCircleSideInBothRoutines) {
    struct Case {
        double middleX;
        double expected;
    };
    for (const Case c : {Case{3, 4 + pi / 2}, Case{1, 4 - pi / 2}}) {
        model.clear();
        punkttype* first =
            object({{0, 0, '1'}, {2, 0, '3'}, {c.middleX, 1, '3'}, {2, 2, '1'}, {0, 2, '8'}});
        const auto r = measureObject(work, MeasureMode::Area, first);
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->area, c.expected, 1e-9);
        EXPECT_EQ(r->shown[1], " "); // an arc blanks the perimeter
        int index = 0;
        const auto p = measureAreaPolygon(work, first, index);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->area, c.expected, 1e-9);
    }
}

// An arc beyond half a circle (240 degrees of radius 2) closing a triangle: the segment
// is r^2 (theta - sin theta) / 2 with theta = 4 pi / 3, in either orientation, in both
// routines (collecting the polygon used to take the minor arc and to drop the ring's
// orientation).
TEST_F(ConstructMeasuringTest, MajorArcSegmentEitherOrientation) {
    const double s3 = std::sqrt(3.0);
    const double theta = 4 * pi / 3;
    const double expected = 4 * (theta - std::sin(theta)) / 2 + 0.5 * 2 * s3 * 2;
    for (const bool clockwise : {true, false}) {
        model.clear();
        punkttype* first = clockwise
                               ? object({{1, -s3, '3'}, {-2, 0, '3'}, {1, s3, '1'}, {3, 0, '8'}})
                               : object({{1, s3, '3'}, {-2, 0, '3'}, {1, -s3, '1'}, {3, 0, '8'}});
        const auto r = measureObject(work, MeasureMode::Area, first);
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->area, expected, 1e-9) << clockwise;
        int index = 0;
        const auto p = measureAreaPolygon(work, first, index);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->area, expected, 1e-9) << clockwise;
    }
    EXPECT_NEAR(arcSegmentArea({1, -s3}, {-2, 0}, {1, s3}), -4 * (theta - std::sin(theta)) / 2,
                1e-9);
}

TEST_F(ConstructMeasuringTest, LinesRefusedAsAreasAndMeasuredAsLengths) {
    punkttype* first = object({{0, 0, '1', 10}, {3, 4, '1', 10}, {3, 8, '9'}});
    EXPECT_FALSE(measureObject(work, MeasureMode::Area, first));
    EXPECT_EQ(errors(), std::vector<std::string>{std::string("Areal skal være en flade !"_cp)});
    const auto r = measureObject(work, MeasureMode::Length, first);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->shown[0], " Antal     = 3");
    EXPECT_NEAR(r->length2D, 9, 1e-12);
    // The last segment has no height at one end: it counts in the plane.
    EXPECT_NEAR(r->length3D, 9, 1e-12);
    EXPECT_EQ(r->shown[2], std::string(" 3D længde = 9.000 m"_cp));
    // A single point does nothing.
    punkttype* single = add(50, 50, '0');
    ui.clear();
    EXPECT_FALSE(measureObject(work, MeasureMode::Length, single));
    EXPECT_TRUE(ui.calls().empty());
    EXPECT_EQ(model.drawCount, 0);
}

TEST_F(ConstructMeasuringTest, PickedPointsTriangleAndRefusal) {
    model.addDrawVertex("a", 0, 0, undefinedReal);
    model.addDrawVertex("b", 1, 0, undefinedReal);
    ui.answerAccept(true);
    model.addDrawVertex("c", 0, 1, undefinedReal);
    const auto r = areaOfPickedPoints(work);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->shown[0], " Antal = 3");
    EXPECT_EQ(r->shown[1], std::string(" Areal = 0.500 m²"_cp));
    // Yes made an area of three renumbered vertices, the last one closing it.
    ASSERT_EQ(pointTotal(), 3u);
    EXPECT_EQ(points()[2]->gkod, 8);
    EXPECT_EQ(points()[0]->pktnr, std::string_view("1"));
    EXPECT_EQ(model.drawCount, 0);

    model.addDrawVertex("a", 0, 0, undefinedReal);
    model.addDrawVertex("b", 1, 0, undefinedReal);
    EXPECT_FALSE(areaOfPickedPoints(work));
    EXPECT_EQ(errors().back(), std::string("For få punkter defineret !"_cp));
    EXPECT_EQ(pointTotal(), 3u);
}

TEST_F(ConstructMeasuringTest, IrregularRingAgreesWithShapely) {
    const std::vector<std::pair<double, double>> ring = {{512345.12, 6123456.78},
                                                         {512380.5, 6123440.1},
                                                         {512401.9, 6123470.33},
                                                         {512377.25, 6123499.9},
                                                         {512350.0, 6123488.8}};
    punkttype* first = nullptr;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        punkttype* p = add(ring[i].first, ring[i].second, i + 1 == ring.size() ? '8' : '1');
        if (!first)
            first = p;
    }
    const auto r = measureObject(work, MeasureMode::Area, first);
    ASSERT_TRUE(r);
    ZOV_REQUIRE_PEER(testing::haveShapely(), "shapely (python3-shapely)");
    const std::string out = testing::runShapely("from shapely.geometry import Polygon\np=Polygon(" +
                                                testing::pythonPoints(ring) +
                                                ")\nprint(repr(p.area))\nprint(repr(p.length))");
    const auto nl = out.find('\n');
    EXPECT_NEAR(r->area, testing::toDouble(out.substr(0, nl)), 1e-6);
    EXPECT_NEAR(r->perimeter, testing::toDouble(out.substr(nl + 1)), 1e-6);
}

// An area with a hole, its rings closed implicitly (as the area-group command builds
// them: the ring's last vertex carries 6) or explicitly (the first vertex repeated, as the
// booleans write them), the hole either way round, the outer ring either way round, at
// local and national coordinates: area and perimeter are shapely's.
TEST_F(ConstructMeasuringTest, AreasWithHolesEitherWayRoundMatchShapely) {
    ZOV_REQUIRE_PEER(testing::haveShapely(), "shapely (python3-shapely)");
    using Ring = std::vector<std::pair<double, double>>;
    const Ring outer = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Ring hole = {{4, 4}, {6, 4}, {6, 6.5}, {4, 6}};
    const Ring island = {{20, 0}, {23, 0}, {23, 3}};
    const auto reversed = [](Ring r) {
        std::reverse(r.begin(), r.end());
        return r;
    };
    const auto moved = [](Ring r, double ox, double oy) {
        for (auto& [x, y] : r) {
            x += ox;
            y += oy;
        }
        return r;
    };
    struct Case {
        const char* name;
        std::vector<Ring> rings; // the first ring and its holes, then an island
        bool explicitClosure;
    };
    std::vector<Case> table;
    for (const bool explicitClosure : {false, true}) {
        table.push_back({"hole the same way", {outer, hole}, explicitClosure});
        table.push_back({"hole the other way", {outer, reversed(hole)}, explicitClosure});
        table.push_back({"clockwise outer", {reversed(outer), hole}, explicitClosure});
        table.push_back({"hole first", {hole, outer}, explicitClosure});
        table.push_back({"with an island", {outer, reversed(hole), island}, explicitClosure});
    }
    struct Run {
        std::string name;
        std::vector<Ring> rings;
    };
    std::vector<Run> runs;
    std::string program = "from shapely.geometry import Polygon\nfrom functools import reduce\n"
                          "for rs in [";
    for (const auto& [ox, oy] : {std::pair{0.0, 0.0}, {-712373.0, 6212295.0}})
        for (const Case& c : table) {
            Run run{std::string(c.name) + (c.explicitClosure ? " closed explicitly" : "") +
                        (ox != 0 ? " at the national grid" : ""),
                    {}};
            program += "[";
            for (const Ring& ring : c.rings) {
                Ring r = moved(ring, ox, oy);
                if (c.explicitClosure)
                    r.push_back(r.front());
                program += "Polygon(" + testing::pythonPoints(r) + "),";
                run.rings.push_back(std::move(r));
            }
            program += "],";
            runs.push_back(std::move(run));
        }
    // shapely's own reading of the rings: nested ones are holes (symmetric difference),
    // whichever comes first.
    program += "]:\n p=reduce(lambda a,b: a.symmetric_difference(b), rs)\n"
               " print(repr(p.area), repr(sum(r.exterior.length for r in rs)))\n";
    std::istringstream out(testing::runShapely(program));
    for (const Run& run : runs) {
        double area = 0, length = 0;
        out >> area >> length;
        ASSERT_TRUE(out) << run.name;
        model.clear();
        punkttype* first = nullptr;
        for (std::size_t k = 0; k < run.rings.size(); ++k) {
            const Ring& r = run.rings[k];
            for (std::size_t i = 0; i < r.size(); ++i) {
                const bool ringEnd = i + 1 == r.size();
                const char digit = !ringEnd ? '1' : (k + 1 == run.rings.size() ? '8' : '6');
                punkttype* p = add(r[i].first, r[i].second, digit);
                if (!first)
                    first = p;
            }
        }
        ui.clear();
        const auto m = measureObject(work, MeasureMode::Area, first);
        ASSERT_TRUE(m) << run.name;
        EXPECT_NEAR(m->area, area, 1e-6) << run.name;
        EXPECT_NEAR(m->perimeter, length, 1e-6) << run.name;
        int index = -1;
        const auto q = measureAreaPolygon(work, first, index);
        ASSERT_TRUE(q) << run.name;
        EXPECT_NEAR(q->area, area, 1e-6) << run.name;
        EXPECT_NEAR(q->perimeter, length, 1e-6) << run.name;
    }
}

TEST_F(ConstructMeasuringTest, PolygonBeyondTheLimitIsRefused) {
    punkttype* first = nullptr;
    for (int i = 0; i < 1000; ++i) {
        const double a = 2 * pi * i / 1000;
        punkttype* p = add(std::cos(a), std::sin(a), i == 999 ? '8' : '1');
        if (!first)
            first = p;
    }
    int index = 0;
    EXPECT_FALSE(measureAreaPolygon(work, first, index));
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_TRUE(work.workPolygon.empty());
}

} // namespace measuring_test
} // namespace zov::kuz::construct

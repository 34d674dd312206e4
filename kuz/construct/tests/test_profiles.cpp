// Profiles, sections and stationing: diagram coordinates (xp = -s, yp = k z), station
// numbers and positions along straight lines and circles, and the bounds that keep a
// tiny interval from filling the model.

#include "kuz/construct/profiles.h"
#include "kuz/construct/tests/construct_fixture.h"
#include "platform/cp1252.h"

#include <cmath>
#include <numbers>
#include <random>

namespace zov::kuz::construct {
namespace profiles_test {

using namespace platform::literals;
using std::numbers::pi;
using testing::ConstructFixture;

struct ConstructProfilesTest : ConstructFixture {
    std::vector<punkttype*> from(std::size_t index) {
        auto all = points();
        return {all.begin() + static_cast<long>(index), all.end()};
    }
    static std::vector<std::string> numbersOf(const std::vector<punkttype*>& v) {
        std::vector<std::string> out;
        for (const punkttype* p : v)
            out.emplace_back(p->pktnr.view());
        return out;
    }
};

TEST_F(ConstructProfilesTest, LengthProfileDiagramCoordinates) {
    add(5, 3, '0', 10, "101", true);
    add(-2, -1, '0', 12, "101", true); // behind the start
    add(7, 7, '0', undefinedReal, "101", true);
    work.pickedPoint1 = {0, 0, undefinedReal};
    work.pickedPoint2 = {10, 0};
    EXPECT_EQ(lengthProfile(work, 2), 2);
    const auto v = from(3);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0]->xp, -5, 1e-12);
    EXPECT_NEAR(v[0]->yp, 20, 1e-12);
    EXPECT_EQ(v[0]->zp, 0);
    EXPECT_NEAR(v[1]->xp, 2, 1e-12); // positive: the foot lies behind the start
    EXPECT_NEAR(v[1]->yp, 24, 1e-12);
    EXPECT_EQ(errors().size(), 1u); // the point without a height is named, not drawn at -2000
}

TEST_F(ConstructProfilesTest, ObjectProfileRunningDistance) {
    add(0, 0, '1', 1, "101", true);
    add(3, 4, '1', 2, "101", true);
    add(3, 10, '9', 3, "101", true);
    EXPECT_EQ(objectProfile(work, 1), 3);
    const auto v = from(3);
    EXPECT_NEAR(v[1]->xp, -5, 1e-12);
    EXPECT_NEAR(v[2]->xp, -11, 1e-12);
    EXPECT_EQ(v[2]->oprind, std::string_view("-11.000"));
    EXPECT_EQ(v[2]->pktnr, std::string_view("3"));
    EXPECT_EQ(v[2]->gkod, 9);
}

TEST_F(ConstructProfilesTest, StationingAtIntervalWithOffset) {
    punkttype* first = object({{0, 0, '1'}, {25, 0, '9'}});
    EXPECT_EQ(stationLineWith(work, first, 10, 5, false), 4);
    const auto v = from(2);
    EXPECT_EQ(numbersOf(v), (std::vector<std::string>{"0.000", "10.000", "20.000", "20.000"}));
    EXPECT_NEAR(v[0]->xp, 5, 1e-12);
    EXPECT_NEAR(v[2]->xp, 25, 1e-12);
    EXPECT_NEAR(v[3]->xp, 25, 1e-12);
    EXPECT_EQ(v[3]->gkod, 9);
    EXPECT_EQ(v[2]->gkod, 1);
    EXPECT_EQ(work.lastNewNumber, "20.000");
}

TEST_F(ConstructProfilesTest, StationingVerticesOnly) {
    punkttype* first = object({{0, 0, '1'}, {10, 0, '1'}, {10, 15, '9'}});
    EXPECT_EQ(stationLineWith(work, first, 0, 0, false), 3);
    EXPECT_EQ(numbersOf(from(3)), (std::vector<std::string>{"0.000", "10.000", "25.000"}));
}

TEST_F(ConstructProfilesTest, StationingThreeDimensional) {
    punkttype* first = object({{0, 0, '1', 0}, {3, 0, '9', 4}});
    ui.answerReal(2.5).answerReal(0).answerChoice(1);
    EXPECT_EQ(stationLine(work, first), 4);
    EXPECT_EQ(ui.texts(platform::UiCallKind::PromptReal)[0],
              std::string(" Interval (0=>Kun knækpunkter): "_cp));
    const auto v = from(2);
    EXPECT_EQ(numbersOf(v), (std::vector<std::string>{"0.000", "2.500", "5.000", "5.000"}));
    EXPECT_NEAR(v[1]->xp, 1.5, 1e-12);
    EXPECT_NEAR(v[1]->zp, 2, 1e-12);
}

TEST_F(ConstructProfilesTest, FullCircleAtAQuarter) {
    const double r = 4;
    punkttype* first = object({{r, 0, '3'}, {0, r, '3'}, {-r, 0, '8'}});
    EXPECT_EQ(stationLineWith(work, first, 2 * pi * r / 4, 0, false), 4);
    const auto v = from(3);
    ASSERT_EQ(v.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const double a = static_cast<double>(i) * pi / 2;
        EXPECT_NEAR(v[i]->xp, r * std::cos(a), 1e-9) << i;
        EXPECT_NEAR(v[i]->yp, r * std::sin(a), 1e-9) << i;
    }
    EXPECT_EQ(v[3]->gkod, 8);
}

TEST_F(ConstructProfilesTest, HalfCircleArcAlongItsLength) {
    // An arc of radius 5 from (5, 0) through (0, 5) to (-5, 0), stationed at a quarter
    // of its circle: 5 pi / 2 apart along the arc, not along its chords.
    punkttype* first = object({{5, 0, '3'}, {0, 5, '3'}, {-5, 0, '9'}});
    EXPECT_EQ(stationLineWith(work, first, 5 * pi / 2, 0, false), 4);
    const auto v = from(3);
    EXPECT_EQ(numbersOf(v), (std::vector<std::string>{"0.000", "7.854", "15.708", "15.708"}));
    EXPECT_NEAR(v[1]->xp, 0, 1e-9);
    EXPECT_NEAR(v[1]->yp, 5, 1e-9);
    EXPECT_NEAR(v[2]->xp, -5, 1e-9);
    EXPECT_EQ(v[3]->gkod, 9);
}

TEST_F(ConstructProfilesTest, TooManyStationsCreateNothing) {
    punkttype* first = object({{0, 0, '1'}, {1001, 0, '9'}});
    EXPECT_EQ(stationLineWith(work, first, 0.001, 0, false), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{"Der er for mange stationspunkter ! > 1000000"});
    EXPECT_EQ(pointTotal(), 2u);
}

TEST_F(ConstructProfilesTest, CrossSectionDiagramAndProjectedHeights) {
    // Two selected lines crossing the section x = 5; the second twice at one place.
    object({{0, -5, '1', 10}, {10, 5, '9', 20}}, "101", true);
    object({{5, -10, '1', 1}, {5, 10, '9', 1}}, "101", true);
    object({{0, 5, '1', 1}, {10, -5, '9', 1}}, "101", true);
    const PlanePoint3 start{5, -8, 0}, end{5, 8, 4};
    EXPECT_EQ(crossSection(work, false, 1, end, start), 1);
    ASSERT_EQ(pointTotal(), 7u);
    EXPECT_NEAR(points()[6]->zp, 15, 1e-9);
    EXPECT_EQ(points()[6]->pktnr, std::string_view("----------"));

    // The two lines with digit 1 cross the section at (5, 0): one diagram vertex.
    const std::size_t before = pointTotal();
    EXPECT_EQ(crossSection(work, true, 2, end, start), 3);
    const auto v = from(before);
    EXPECT_NEAR(v[0]->xp, 0, 1e-12);
    EXPECT_NEAR(v[0]->yp, 0, 1e-12);
    EXPECT_NEAR(v[1]->xp, -8, 1e-9);
    EXPECT_NEAR(v[2]->xp, -16, 1e-9);
    EXPECT_NEAR(v[2]->yp, 8, 1e-12);
    EXPECT_EQ(v[2]->gkod, 9);

    // A section that misses every line: its two end vertices, or nothing.
    const PlanePoint3 farStart{50, 50, 0}, farEnd{60, 50, 0};
    EXPECT_EQ(crossSection(work, true, 1, farEnd, farStart), 2);
    EXPECT_EQ(crossSection(work, false, 1, farEnd, farStart), 0);
}

// The crossings from the cells of the selected segments are those of the walk over the
// selection, point for point: random lines over lines of every length at the national
// grid, sections that touch a vertex, run along a line or miss everything.
TEST_F(ConstructProfilesTest, CrossingsFromTheSegmentCellsAreTheWalks) {
    std::mt19937 rng(17);
    const double ox = -712373, oy = 6212295;
    std::uniform_real_distribution<double> u(0, 200), len(0.5, 60), turn(0, 6.3);
    for (int k = 0; k < 300; ++k) {
        const double x = ox + u(rng), y = oy + u(rng), l = len(rng), t = turn(rng);
        object({{x, y, '1', 10.0 + k % 7}, {x + l * std::cos(t), y + l * std::sin(t), '9', 12}},
               "101", k % 5 != 0);
    }
    object({{ox, oy, '1', 3}, {ox + 100, oy, '1', 4}, {ox + 100, oy + 100, '9', 5}}, "101", true);
    std::vector<std::pair<PlanePoint3, PlanePoint3>> sections = {
        {{ox - 10, oy, 0}, {ox + 200, oy, 1}},         // along a line
        {{ox + 100, oy - 50, 0}, {ox + 100, oy, 1}},   // ends on a vertex
        {{ox + 500, oy + 500, 0}, {ox + 600, oy, 1}}}; // misses every line
    for (int k = 0; k < 40; ++k)
        sections.push_back({{ox + u(rng), oy + u(rng), 1}, {ox + u(rng), oy + u(rng), 2}});
    int total = 0;
    for (const bool diagram : {false, true}) {
        SelectedSegments cells(model);
        for (const auto& [start, end] : sections) {
            const std::size_t before = pointTotal();
            const int walked = crossSection(work, diagram, 1.5, end, start);
            const std::size_t middle = pointTotal();
            const int indexed = crossSection(work, diagram, 1.5, end, start, &cells);
            const auto a = from(before);
            const auto b = from(middle);
            ASSERT_EQ(indexed, walked);
            ASSERT_EQ(b.size(), middle - before);
            total += walked;
            for (std::size_t i = 0; i < b.size(); ++i) {
                EXPECT_EQ(b[i]->xp, a[i]->xp);
                EXPECT_EQ(b[i]->yp, a[i]->yp);
                EXPECT_EQ(b[i]->zp, a[i]->zp);
                EXPECT_EQ(b[i]->pkode, a[i]->pkode);
            }
        }
    }
    EXPECT_GT(total, 300); // the sections cross many lines
}

} // namespace profiles_test
} // namespace zov::kuz::construct

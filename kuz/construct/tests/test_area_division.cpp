// Area division and centroid: the dividing line of a rectangle at a known area or
// distance (closed form), the crossing errors, and centroids that do not depend on the
// digitising direction (checked against shapely).

#include "kuz/construct/area_division.h"
#include "kuz/construct/measuring.h"
#include "kuz/construct/tests/construct_fixture.h"
#include "platform/cp1252.h"

namespace zov::kuz::construct {
namespace area_division_test {

using namespace platform::literals;
using testing::ConstructFixture;

struct ConstructAreaDivisionTest : ConstructFixture {
    // Collects the 20 x 10 rectangle picked on its lower 20 m side; the side's index.
    int rectangle(bool clockwise) {
        punkttype* first = clockwise
                               ? object({{0, 0, '1'}, {0, 10, '1'}, {20, 10, '1'}, {20, 0, '8'}})
                               : object({{0, 0, '1'}, {20, 0, '1'}, {20, 10, '1'}, {0, 10, '8'}});
        punkttype* picked = clockwise ? first->next->next->next : first;
        int index = -1;
        EXPECT_TRUE(measureAreaPolygon(work, picked, index));
        return index;
    }
    const punkttype* lineStart() const { return model.pointTail->prev; }
};

TEST_F(ConstructAreaDivisionTest, KnownAreaAndKnownDistanceOnARectangle) {
    struct Case {
        bool byArea;
        double value, expectedY;
        bool clockwise;
    };
    for (const Case c : {Case{true, 50, 2.5, false}, Case{true, 50, 2.5, true},
                         Case{false, 4, 4, false}, Case{true, 150, 7.5, false}}) {
        model.clear();
        const int k = rectangle(c.clockwise);
        ASSERT_TRUE(splitAreaWith(work, k, c.byArea, c.value)) << c.value;
        const punkttype* a = lineStart();
        const punkttype* b = model.pointTail;
        EXPECT_NEAR(a->yp, c.expectedY, c.byArea ? 0.01 / 20 : 1e-9);
        EXPECT_NEAR(b->yp, c.expectedY, c.byArea ? 0.01 / 20 : 1e-9);
        EXPECT_NEAR(std::fabs(a->xp - b->xp), 20, 1e-9);
        EXPECT_EQ(a->gkod, 1);
        EXPECT_EQ(b->gkod, 9);
        EXPECT_EQ(pointTotal(), 6u);
    }
}

TEST_F(ConstructAreaDivisionTest, NoCrossingOrNoSolution) {
    const int k = rectangle(false);
    EXPECT_FALSE(splitAreaWith(work, k, false, 12));
    EXPECT_FALSE(splitAreaWith(work, k, true, 250)); // more than the whole area
    EXPECT_FALSE(splitAreaWith(work, k, false, 0));
    const auto e = errors();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0], std::string("1. skæringspunkt med polygon ikke fundet"_cp));
    EXPECT_NE(e[1].find("skæringspunkt med polygon ikke fundet"_cp), std::string::npos);
    EXPECT_EQ(pointTotal(), 4u);
}

// The damped iteration needs more than five steps here: held to five it stops and says so
// instead of running on.
TEST_F(ConstructAreaDivisionTest, IterationStopsAtItsLimit) {
    const int k = rectangle(false);
    EXPECT_FALSE(splitAreaWith(work, k, true, 50, 5));
    EXPECT_EQ(errors(), std::vector<std::string>{std::string("Løsning ikke fundet"_cp)});
    EXPECT_EQ(pointTotal(), 4u);
    EXPECT_TRUE(splitAreaWith(work, k, true, 50));
}

TEST_F(ConstructAreaDivisionTest, DialogCancelledFirstDividesByDistance) {
    const int k = rectangle(false);
    ui.answerCancel().answerReal(3);
    ASSERT_TRUE(splitAreaByKnownValue(work, k));
    EXPECT_EQ(ui.texts(platform::UiCallKind::PromptReal).at(0),
              std::string(" Ønsket parallel-afstand : "_cp));
    EXPECT_NEAR(model.pointTail->yp, 3, 1e-9);
}

TEST_F(ConstructAreaDivisionTest, CentroidOfAnLShapeEitherOrientation) {
    const std::vector<std::pair<double, double>> l = {{0, 0}, {6, 0}, {6, 2},
                                                      {2, 2}, {2, 5}, {0, 5}};
    std::vector<PlanePoint> centroids;
    for (const bool reversed : {false, true}) {
        work.workPolygon.clear();
        for (std::size_t i = 0; i < l.size(); ++i) {
            const auto& p = reversed ? l[l.size() - 1 - i] : l[i];
            work.workPolygon.push_back({p.first, p.second, 1});
        }
        work.workPolygon.push_back(work.workPolygon.front());
        const punkttype* c = centroidPoint(work);
        ASSERT_NE(c, nullptr);
        centroids.push_back({c->xp, c->yp});
        EXPECT_EQ(c->gkod, 0);
    }
    EXPECT_NEAR(centroids[0].x, centroids[1].x, 1e-12);
    EXPECT_NEAR(centroids[0].y, centroids[1].y, 1e-12);
    ZOV_REQUIRE_PEER(testing::haveShapely(), "shapely (python3-shapely)");
    const std::string out = testing::runShapely("from shapely.geometry import Polygon\nc=Polygon(" +
                                                testing::pythonPoints(l) +
                                                ").centroid\nprint(repr(c.x))\nprint(repr(c.y))");
    const auto nl = out.find('\n');
    EXPECT_NEAR(centroids[0].x, testing::toDouble(out.substr(0, nl)), 1e-9);
    EXPECT_NEAR(centroids[0].y, testing::toDouble(out.substr(nl + 1)), 1e-9);
    // A polygon without area has no centroid; nothing is made.
    work.workPolygon = {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {0, 0, 1}};
    EXPECT_EQ(centroidPoint(work), nullptr);
    EXPECT_EQ(pointTotal(), 2u);
}

} // namespace area_division_test
} // namespace zov::kuz::construct

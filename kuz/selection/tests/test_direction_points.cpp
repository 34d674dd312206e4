// Direction points sit beside single points near a line, at the given distance and in
// the chosen direction; a point with no line within reach gets none.

#include "kuz/selection/direction_points.h"
#include "kuz/selection/tests/selection_fixture.h"

namespace zov::kuz::selection::testing {
namespace direction_points_test {

using Direction = SelectionFixture;

TEST_F(Direction, PerpendicularAndParallelToTheNearestLine) {
    object({{0, 0, '1'}, {10, 0, '9'}});
    selectedPoint("20", 5, 1.5, 3);
    SnapState snap;
    ASSERT_EQ(directionPointsWith(work, snap, 2, 1, true), 1);
    const auto p = points();
    ASSERT_EQ(p.size(), 4u);
    const punkttype* d = p[3];
    EXPECT_EQ(d->pktnr, "20.1");
    EXPECT_EQ(d->gkod, 7);
    EXPECT_NEAR(d->xp, 5, 1e-9);
    EXPECT_NEAR(d->yp, 2.5, 1e-9);
    EXPECT_DOUBLE_EQ(d->zp, 3);
    EXPECT_FALSE(d->selected);
}

TEST_F(Direction, ParallelLiesAlongTheLine) {
    object({{0, 0, '1'}, {10, 0, '9'}});
    selectedPoint("20", 5, 1.5, 3);
    SnapState snap;
    ASSERT_EQ(directionPointsWith(work, snap, 2, 1, false), 1);
    const punkttype* d = points()[3];
    EXPECT_NEAR(std::fabs(d->xp - 5), 1, 1e-9);
    EXPECT_NEAR(d->yp, 1.5, 1e-9);
}

TEST_F(Direction, NoLineWithinTheDistanceCreatesNothing) {
    object({{0, 0, '1'}, {10, 0, '9'}});
    selectedPoint("20", 5, 3, 3);
    SnapState snap;
    ui.answerReal(2).answerReal(1).answerChoice(0);
    EXPECT_EQ(directionPoints(work, snap), std::optional<int>(0));
    EXPECT_EQ(pointTotal(), 3u);
    EXPECT_TRUE(snap.pointSnapOn);
}

} // namespace direction_points_test
} // namespace zov::kuz::selection::testing

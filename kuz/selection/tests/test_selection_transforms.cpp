// Copies, grids, turns and area orientation of the selection: the grid holds exactly
// k1 * k2 * k3 instances and refuses counts that would never end; "Vend &flader" only
// ever changes an area once; a turned text turns by the typed angle in every unit.

#include "kuz/selection/selection_transforms.h"
#include "kuz/selection/tests/selection_fixture.h"

#include <algorithm>
#include <numbers>
#include <set>

namespace zov::kuz::selection::testing {
namespace selection_transforms_test {

using Transforms = SelectionFixture;

// Answers are queued in the order the questions come: count and spacing for xp, then for yp, then
// for the height. 3 at 10 and 2 at 5 give xp 0, 10, 20 and yp 0, 5.
TEST_F(Transforms, MatrixThreeByTwoGivesSixPointsLastCopySelected) {
    selectedPoint("1", 0, 0, 5);
    ui.answerInteger(3).answerReal(10).answerInteger(2).answerReal(5).answerInteger(1).answerReal(
        0);
    ASSERT_TRUE(matrixCopy(model));
    const auto p = points();
    ASSERT_EQ(p.size(), 6u);
    // A set drops duplicates, so six points that fill a grid of six places prove that no place is
    // taken twice.
    std::set<std::pair<double, double>> at;
    for (const punkttype* q : p) {
        at.insert({q->xp, q->yp});
        EXPECT_DOUBLE_EQ(q->zp, 5);
    }
    const std::set<std::pair<double, double>> grid{{0, 0},  {0, 5},  {10, 0},
                                                   {10, 5}, {20, 0}, {20, 5}};
    EXPECT_EQ(at, grid);
    EXPECT_EQ(model.selectedCount, 1);
    EXPECT_TRUE(p.back()->selected);
}

// 2 * 2 * 3 = 12 points; the top layer lies (3 - 1) * 2 = 4 above the start.
TEST_F(Transforms, MatrixWithLayersStacksThem) {
    selectedPoint("1", 0, 0, 0);
    ASSERT_TRUE(matrixCopy(model, 2, 1, 2, 1, 3, 2));
    const auto p = points();
    EXPECT_EQ(p.size(), 12u);
    // max_element returns an iterator into the vector, so [0] gives the highest point itself.
    EXPECT_DOUBLE_EQ(
        std::max_element(p.begin(), p.end(), [](auto* a, auto* b) { return a->zp < b->zp; })[0]->zp,
        4);
}

TEST_F(Transforms, MatrixRefusesCountsBelowOne) {
    // Each row has one bad count, in a different place: zero first, negative second, zero last.
    const int counts[][3] = {{0, 2, 1}, {3, -1, 1}, {3, 2, 0}};
    selectedPoint("1", 0, 0, 0);
    for (const auto& k : counts) {
        ui.answerInteger(k[0])
            .answerReal(1)
            .answerInteger(k[1])
            .answerReal(1)
            .answerInteger(k[2])
            .answerReal(0);
        EXPECT_FALSE(matrixCopy(model));
        EXPECT_EQ(pointTotal(), 1u);
    }
    // The errors add up over the loop, one for each refused row.
    EXPECT_EQ(errors().size(), 3u);
    EXPECT_EQ(errors().front(), "Ulovligt input");
}

// With true the originals stay selected; with false the selection moves to the copies. One point
// is selected either way, so the second call again copies just the first point, and its copy is
// p[2].
TEST_F(Transforms, CopyKeepsOrChangesTheSelection) {
    selectedPoint("1", 0, 0, 0);
    ASSERT_TRUE(copySelected(model, true));
    auto p = points();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(p[0]->selected);
    EXPECT_FALSE(p[1]->selected);
    EXPECT_EQ(model.selectedCount, 1);
    ASSERT_TRUE(copySelected(model, false));
    // The vector is a snapshot, so it is fetched again after the list has grown.
    p = points();
    EXPECT_FALSE(p[0]->selected);
    EXPECT_TRUE(p[2]->selected);
    EXPECT_EQ(model.selectedCount, 1);
}

// The last argument moves xp and the middle one yp. Adding to an undefined height would turn it
// into a number that looks real, so it must stay undefined.
TEST_F(Transforms, MoveLeavesUndefinedHeightUndefined) {
    selectedPoint("1", 0, 0, undefinedReal);
    moveSelected(model, 2, 3, 4);
    EXPECT_TRUE(isUndefinedReal(points()[0]->zp));
    EXPECT_DOUBLE_EQ(points()[0]->xp, 4);
    EXPECT_DOUBLE_EQ(points()[0]->yp, 3);
}

// The text turns by the typed angle converted to degrees, whatever the unit: a quarter
// turn is 90 degrees in gon, degrees and radians alike.
TEST_F(Transforms, RotatedTextTurnsByTheTypedAngleInItsUnit) {
    struct Case {
        const char* unit;
        double angle;
    };
    // A quarter of each full turn: 100 of 400, 90 of 360, pi / 2 of 2 pi.
    const Case quarter[] = {{"400 GON", 100}, {"360 GRAD", 90}, {"RAD", std::numbers::pi / 2}};
    for (const Case& c : quarter) {
        SCOPED_TRACE(c.unit);
        Model m;
        // The new text takes its place and rotation from the template, so the template is filled
        // before addText.
        m.textTemplate.txt = "A";
        m.textTemplate.xp = 10;
        m.textTemplate.rot = 30;
        txt_type* t = m.addText();
        m.setSelected(t, true);
        rotateSelected(m, c.angle, c.unit, 0, 0);
        // A positive angle lowers rot: 30 becomes -60. The place turns too, from (10, 0) onto the
        // yp axis at an unchanged distance of 10.
        EXPECT_NEAR(t->rot, 30 - 90, 1e-9);
        EXPECT_NEAR(std::hypot(t->xp, t->yp), 10, 1e-9);
        EXPECT_NEAR(t->xp, 0, 1e-9);
    }
}

// Sums the trapezoids between each edge and the yp axis: positive when the ring runs
// counterclockwise in (xp, yp), negative when clockwise. Adding the size before subtracting 1
// keeps the unsigned index from wrapping at i = 0. A repeated start point adds nothing.
double signedArea(const std::vector<punkttype*>& ring) {
    double a = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const punkttype* p = ring[i];
        const punkttype* q = ring[(i + ring.size() - 1) % ring.size()];
        a += (p->xp + q->xp) * (p->yp - q->yp) / 2;
    }
    return a;
}

// The 3 by 4 rectangle starts with area -12. The coordinates change order while numbers and digits
// stay where they are in the list, so the 8 still ends the ring.
TEST_F(Transforms, ReverseAreaOrientationIsIdempotent) {
    // Clockwise in (xp, yp), closed on its start with digit 8.
    object({{0, 0, '1'}, {0, 4, '1'}, {3, 4, '1'}, {3, 0, '1'}, {0, 0, '8'}}, "101", true);
    // These are pointers to the model's points, so later reads of ring show the moved coordinates
    // without fetching them again.
    const auto ring = points();
    const std::vector<std::string> numbers = [&] {
        std::vector<std::string> n;
        for (auto* p : ring)
            n.push_back(p->pktnr.str());
        return n;
    }();
    ASSERT_LT(signedArea(ring), 0);
    EXPECT_EQ(reverseAreaOrientation(model), 1);
    EXPECT_GT(signedArea(ring), 0);
    // The second vertex was (0, 4) and now holds the former fourth, (3, 0).
    EXPECT_DOUBLE_EQ(ring[1]->xp, 3);
    EXPECT_EQ(ring.back()->gkod, 8);
    for (std::size_t i = 0; i < ring.size(); ++i)
        EXPECT_EQ(ring[i]->pktnr, numbers[i]);
    const double x1 = ring[1]->xp;
    // The return value counts the areas changed; a second run finds the orientation already right
    // and must not turn it back.
    EXPECT_EQ(reverseAreaOrientation(model), 0);
    EXPECT_DOUBLE_EQ(ring[1]->xp, x1);
}

// Out and back along one edge encloses no area, so there is no orientation to change.
TEST_F(Transforms, ReverseAreaOrientationOfTwoVerticesChangesNothing) {
    object({{0, 0, '1'}, {3, 4, '8'}}, "101", true);
    EXPECT_EQ(reverseAreaOrientation(model), 0);
    EXPECT_DOUBLE_EQ(points()[0]->xp, 0);
}

} // namespace selection_transforms_test
} // namespace zov::kuz::selection::testing

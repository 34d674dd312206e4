// A stroked line is traced at the spacing in a new group, ends with digit 9 (8 for a
// closed object), and leaves the stroked object unchanged; "curves only" skips straight
// lines; a spacing not above 0 is refused instead of tracing for ever.

#include "kuz/model/code_visibility.h"
#include "kuz/selection/stroke_selected.h"
#include "kuz/selection/tests/selection_fixture.h"

namespace zov::kuz::selection::testing {
namespace stroke_selected_test {

using Stroke = SelectionFixture;

TEST_F(Stroke, StraightLineIsTracedInANewGroup) {
    object({{0, 0, '1', 0}, {10, 0, '9', 0}}, "101", true);
    const std::size_t before = pointTotal();
    const int made = strokeSelected(work, {2, 1, false, false});
    ASSERT_GE(made, 2);
    const auto p = points();
    EXPECT_EQ(p.size(), before + made);
    EXPECT_EQ(p.back()->gkod, 9);
    EXPECT_EQ(p[before]->gkod, 1);
    EXPECT_EQ(p.back()->grp, 1);
    EXPECT_DOUBLE_EQ(p[0]->xp, 0);
    EXPECT_DOUBLE_EQ(p[1]->xp, 10);
}

TEST_F(Stroke, CircleIsTracedDenseAndClosed) {
    object({{10, 0, '3', 0}, {0, 10, '3', 0}, {-10, 0, '8', 0}}, "101", true);
    const std::size_t before = pointTotal();
    const int made = strokeSelected(work, {1, 1, true, true});
    ASSERT_GT(made, 20);
    const auto p = points();
    EXPECT_EQ(p.back()->gkod, 8);
    for (std::size_t i = before; i < p.size(); ++i)
        EXPECT_NEAR(std::hypot(p[i]->xp, p[i]->yp), 10, 0.05);
}

TEST_F(Stroke, CurvesOnlySkipsStraightLines) {
    object({{0, 0, '1', 0}, {10, 0, '9', 0}}, "101", true);
    EXPECT_EQ(strokeSelected(work, {2, 1, true, false}), 0);
}

TEST_F(Stroke, SpacingNotAboveZeroIsRefused) {
    object({{0, 0, '1', 0}, {10, 0, '9', 0}}, "101", true);
    ui.answerReal(0);
    EXPECT_FALSE(strokeSelectedAsked(work));
    EXPECT_EQ(errors(), std::vector<std::string>{"Ulovligt input"});
    ui.clear();
    ui.answerReal(5)
        .answerInteger(0)
        .answerInteger(2)
        .answerConfirm(platform::ConfirmAnswer::No)
        .answerConfirm(platform::ConfirmAnswer::Yes);
    EXPECT_GT(strokeSelectedAsked(work).value_or(0), 0);
}

} // namespace stroke_selected_test
} // namespace zov::kuz::selection::testing

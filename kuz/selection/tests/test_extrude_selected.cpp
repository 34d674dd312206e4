// "&2D --> 3D" puts a wall on every segment of a selected object, one closing wall when
// the area does not end on its start, a vertical line on a single point, and on request
// a roof: the raised copy of the selection.

#include "kuz/selection/extrude_selected.h"
#include "kuz/selection/tests/selection_fixture.h"

#include "platform/cp1252.h"

namespace zov::kuz::selection::testing {
namespace extrude_selected_test {

using namespace zov::platform::literals;
using Extrude = SelectionFixture;

TEST_F(Extrude, RelativeThreeOnATriangleGivesTwoWallsAndAClosingWall) {
    object({{0, 0, '1', 10}, {4, 0, '1', 10}, {4, 3, '8', 11}}, "101", true);
    ui.answerChoice(1).answerReal(3).answerConfirm(platform::ConfirmAnswer::No);
    ASSERT_TRUE(extrudeSelected(work));
    const auto p = points();
    ASSERT_EQ(p.size(), 3u + 12u);
    // The closing wall from the 8-vertex back to the first vertex.
    const punkttype* top = p.back();
    EXPECT_EQ(top->gkod, 8);
    EXPECT_DOUBLE_EQ(top->xp, 4);
    EXPECT_DOUBLE_EQ(top->yp, 3);
    EXPECT_DOUBLE_EQ(top->zp, 14);
    const punkttype* firstTop = p[p.size() - 2];
    EXPECT_DOUBLE_EQ(firstTop->xp, 0);
    EXPECT_DOUBLE_EQ(firstTop->zp, 13);
    EXPECT_EQ(ui.status(0), "2D --> 3D");
    EXPECT_EQ(ui.calls()[1].items.size(), 4u);
}

TEST_F(Extrude, SinglePointBecomesAVerticalLineFromItsOrigin) {
    punkttype* p = selectedPoint("4", 1, 2, 5);
    p->oprind = "7.5";
    EXPECT_EQ(extrudeSelectedWith(work, ExtrudeHeight::RelativeFromOrigin, 0), 2);
    const auto all = points();
    EXPECT_EQ(all[1]->pktnr, "4.1");
    EXPECT_DOUBLE_EQ(all[1]->zp, 5);
    EXPECT_EQ(all[2]->gkod, 9);
    EXPECT_NEAR(all[2]->zp, 12.5, 1e-9);
}

TEST_F(Extrude, RoofIsTheRaisedCopyWithItsOwnCode) {
    object({{0, 0, '1', 0}, {4, 0, '1', 0}, {4, 3, '1', 0}, {0, 0, '8', 0}}, "101", true);
    ui.answerChoice(0).answerReal(6).answerConfirm(platform::ConfirmAnswer::Yes).answerText("202");
    ASSERT_TRUE(extrudeSelected(work));
    const auto p = points();
    int roof = 0;
    for (const punkttype* q : p)
        if (q->selected) {
            ++roof;
            EXPECT_DOUBLE_EQ(q->zp, 6);
            EXPECT_EQ(model.codes().codeTableKey(q->pkode), "202");
        }
    EXPECT_EQ(roof, 4);
    EXPECT_EQ(p.back()->gkod, 8);
}

TEST_F(Extrude, CancelledHeightEndsTheCommand) {
    object({{0, 0, '1'}, {4, 0, '9'}}, "101", true);
    ui.answerChoice(0).answerCancel();
    EXPECT_FALSE(extrudeSelected(work));
    EXPECT_EQ(pointTotal(), 2u);
}

} // namespace extrude_selected_test
} // namespace zov::kuz::selection::testing

// The figures around selected points land where the menu promises, with the digits
// that make them circles, areas and lines; a split turns every segment into its own
// 2-point line and never walks the points it inserts.

#include "kuz/selection/selection_figures.h"
#include "kuz/selection/tests/selection_fixture.h"

namespace zov::kuz::selection::testing {
namespace {

using Figures = SelectionFixture;

// ASSERT_NE leaves just this helper when the point is missing: the null pointer is never read, but
// the calling test goes on with its next line.
void expectPoint(const punkttype* p, double x, double y, double z, int digit) {
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->xp, x);
    EXPECT_DOUBLE_EQ(p->yp, y);
    EXPECT_DOUBLE_EQ(p->zp, z);
    EXPECT_EQ(p->gkod, digit);
}

// Radius 10 about (100, 200) gives 110 on xp, then 210 on yp, then 90 on xp: three points half a
// turn apart from first to last, enough to fix the circle. Digits 3, 3 and 8 mark them as one
// closed figure.
TEST_F(Figures, CircleAroundPointSevenGivesThreeNumberedVertices) {
    selectedPoint("7", 100, 200, 5);
    ui.answerReal(10);
    ASSERT_TRUE(circlesAroundSelected(work));
    // The selected point itself plus the three new ones.
    EXPECT_EQ(pointTotal(), 4u);
    expectPoint(byNumber("7.1"), 110, 200, 5, 3);
    expectPoint(byNumber("7.2"), 100, 210, 5, 3);
    expectPoint(byNumber("7.3"), 90, 200, 5, 8);
    EXPECT_EQ(ui.status(0), "Cirkel om valgte");
    EXPECT_EQ(ui.calls()[1].text, "Radius : ");
    // Just the first two characters of the offered radius are compared, so the test does not
    // depend on how its decimals are written.
    EXPECT_EQ(ui.calls()[1].initial.substr(0, 2), "10");
    EXPECT_TRUE(model.dataChanged);
}

// The first answer is the extent along xp, the second along yp, and half of it goes to either
// side: 50 ± 2 and 60 ± 1. The yp line comes first, and the 9 on its second point keeps it apart
// from the xp line.
TEST_F(Figures, CrossFourByTwoGivesTwoLinesThroughThePoint) {
    selectedPoint("5", 50, 60, 1);
    ui.answerReal(4).answerReal(2);
    ASSERT_TRUE(crossesInSelected(work));
    expectPoint(byNumber("5.1"), 50, 59, 1, 1);
    expectPoint(byNumber("5.2"), 50, 61, 1, 9);
    expectPoint(byNumber("5.3"), 48, 60, 1, 1);
    expectPoint(byNumber("5.4"), 52, 60, 1, 9);
}

// Corners lie at half the typed sizes, ± 2 and ± 1. The 8 on the fourth corner closes the figure,
// so the first corner is not repeated as a fifth point.
TEST_F(Figures, SquareIsClosedAroundThePoint) {
    selectedPoint("3", 0, 0, 2);
    ui.answerReal(4).answerReal(2);
    ASSERT_TRUE(squaresAroundSelected(work));
    expectPoint(byNumber("3.1"), 2, 1, 2, 1);
    expectPoint(byNumber("3.2"), 2, -1, 2, 1);
    expectPoint(byNumber("3.3"), -2, -1, 2, 1);
    expectPoint(byNumber("3.4"), -2, 1, 2, 8);
}

TEST_F(Figures, PointsOnSelectedPointsAndTexts) {
    selectedPoint("9", 1, 2, 3);
    selectedText("Skel mod nabo 12345", 10, 20);
    ASSERT_TRUE(pointsInSelected(work));
    expectPoint(byNumber("9.1"), 1, 2, 3, 0);
    // The point made from the text is found under the text's first 13 characters. A text gives it
    // no height, unlike the selected point, whose 3 is carried over.
    const punkttype* fromText = byNumber("Skel mod nabo");
    ASSERT_NE(fromText, nullptr);
    EXPECT_TRUE(isUndefinedReal(fromText->zp));
}

TEST_F(Figures, RefusalsWithoutEnoughSelected) {
    struct Case {
        const char* name;
        bool (*run)(GeometryWork&);
        int selected;
        const char* message;
    };
    // A line needs two points, so one selected point is refused as well, with another message than
    // an empty selection.
    const Case cases[] = {
        {"circle, none", circlesAroundSelected, 0, "Der er ikke valgt punkter !"},
        {"points, none", pointsInSelected, 0, "Der er ikke valgt punkter/tekster !"},
        {"line, none", lineFromSelected, 0, "Der er ikke valgt punkter !"},
        {"line, one", lineFromSelected, 1, "Der er ikke valgt min. 1 punkt !"},
        {"split, none", splitObjects, 0, "Der er ikke valgt punkter !"},
    };
    // Model, work and port are new for each case, so neither a point nor a recorded error carries
    // over to the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model fresh;
        GeometryWork w(fresh);
        platform::FakeUiPort port;
        platform::ScopedUiPort scoped(port);
        fresh.activeCode = "101";
        if (c.selected) {
            fresh.newPointNr = "1";
            fresh.newPointCode = "1010";
            punkttype* at = fresh.pointTail;
            fresh.insertPoint(at);
            fresh.setSelected(at, true);
        }
        // Counted after the setup, so a routine that inserts something before it refuses would be
        // caught.
        const std::size_t before = fresh.pointCount;
        EXPECT_FALSE(c.run(w));
        // The whole list is compared: one error, not merely the right one among several.
        EXPECT_EQ(port.texts(platform::UiCallKind::ShowError), std::vector<std::string>{c.message});
        EXPECT_EQ(static_cast<std::size_t>(fresh.pointCount), before);
    }
}

// The new vertices take the source's number with "-1" added and keep its coordinates; digit 1 runs
// on to the next vertex and 9 ends the line.
TEST_F(Figures, LineThroughSelectedEndsWithNine) {
    selectedPoint("1", 0, 0, 0);
    selectedPoint("2", 1, 0, 0);
    selectedPoint("3", 2, 0, 0);
    ASSERT_TRUE(lineFromSelected(work));
    expectPoint(byNumber("1-1"), 0, 0, 0, 1);
    expectPoint(byNumber("2-1"), 1, 0, 0, 1);
    expectPoint(byNumber("3-1"), 2, 0, 0, 9);
}

// Digits of the undeleted points in list order.
std::string digits(const std::vector<punkttype*>& pts) {
    // One character a point holds for digits 0 to 9; two lines of two points read "1919".
    std::string out;
    for (const punkttype* p : pts)
        out += static_cast<char>('0' + p->gkod);
    return out;
}

// Three segments need 2 * 3 = 6 points, so the inner vertices at 1 and 2 are doubled: p[1] ends
// the first line and p[2] starts the second with the same number and place. The whole result is
// selected, inserted points included.
TEST_F(Figures, SplitLineStringGivesThreeTwoPointLines) {
    object({{0, 0, '1'}, {1, 0, '1'}, {2, 0, '1'}, {3, 0, '9'}}, "101", true);
    ASSERT_TRUE(splitObjects(work));
    EXPECT_EQ(digits(points()), "191919");
    const auto p = points();
    EXPECT_EQ(p[1]->pktnr, p[2]->pktnr);
    EXPECT_DOUBLE_EQ(p[2]->xp, 1);
    EXPECT_EQ(model.selectedCount, 6);
}

// The fourth vertex already lies on the start, so the third segment, (4, 3) to (0, 0), exists and
// no closing point is added.
TEST_F(Figures, SplitAreaClosedOnItsStartTurnsTheEightIntoNine) {
    object({{0, 0, '1'}, {4, 0, '1'}, {4, 3, '1'}, {0, 0, '8'}}, "101", true);
    ASSERT_TRUE(splitObjects(work));
    EXPECT_EQ(digits(points()), "191919");
}

// Here the segment from (4, 3) back to the start exists only through the 8. It becomes a line of
// its own, whose end point takes both the place and the number of the first vertex.
TEST_F(Figures, SplitAreaNotClosedOnItsStartGetsTheClosingSegment) {
    object({{0, 0, '1'}, {4, 0, '1'}, {4, 3, '8'}}, "101", true);
    ASSERT_TRUE(splitObjects(work));
    const auto p = points();
    EXPECT_EQ(digits(p), "191919");
    EXPECT_DOUBLE_EQ(p.back()->xp, 0);
    EXPECT_DOUBLE_EQ(p.back()->yp, 0);
    EXPECT_EQ(p.back()->pktnr, p.front()->pktnr);
}

} // namespace
} // namespace zov::kuz::selection::testing

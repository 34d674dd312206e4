// Mid point, centre line, line fitting and the enclosing polygon. The fit is checked
// against numpy's singular value decomposition (the orthogonal fit), so that lines in
// every direction fit alike.

#include "kuz/construct/derived_points.h"
#include "kuz/construct/tests/construct_fixture.h"

namespace zov::kuz::construct {
namespace derived_points_test {

using testing::ConstructFixture;

struct ConstructDerivedPointsTest : ConstructFixture {};

TEST_F(ConstructDerivedPointsTest, HeightModes) {
    struct Case {
        int mode;
        double z1, z2, expected;
    };
    const double u = undefinedReal;
    // Mode 0 keeps the height passed in (7), 1 and 2 take the first or second point's, and 3 takes
    // the mean, 11. With one height missing, modes 3 to 5 fall back on the known one; with both
    // missing the result stays undefined.
    for (const Case c :
         {Case{0, 10, 12, 7}, Case{1, 10, 12, 10}, Case{2, 10, 12, 12}, Case{3, 10, 12, 11},
          Case{4, 10, 12, 10}, Case{5, 10, 12, 12}, Case{3, u, 12, 12}, Case{4, u, 12, 12},
          Case{5, 10, u, 10}, Case{4, u, u, u}})
        EXPECT_EQ(derivedHeight(c.mode, 7, c.z1, c.z2), c.expected) << c.mode;
    punkttype* a = add(0, 0, '0', 10);
    punkttype* b = add(4, 2, '0', 12);
    punkttype* m = midPoint(work, *a, *b, 4);
    EXPECT_EQ(m->xp, 2);
    EXPECT_EQ(m->yp, 1);
    EXPECT_EQ(m->zp, 10);
    EXPECT_EQ(m->gkod, 0);
    // The new point takes the next free number after 1 and 2.
    EXPECT_EQ(m->pktnr, std::string_view("3"));
}

TEST_F(ConstructDerivedPointsTest, CentreLineOfParallelLines) {
    // The two lines differ in their digits at the second and third vertex, which shows that the
    // centre line takes its digits from the first line.
    punkttype* l1 = object({{0, 0, '1'}, {10, 0, '2'}, {20, 0, '2'}, {30, 0, '1'}, {40, 0, '9'}});
    punkttype* l2 = object({{0, 2, '1'}, {10, 2, '1'}, {20, 2, '1'}, {30, 2, '1'}, {40, 2, '9'}});
    EXPECT_EQ(centreLine(work, l1, l2, 0), 5);
    const auto v = points();
    const int digits[5] = {1, 2, 2, 1, 9};
    for (int i = 0; i < 5; ++i) {
        // The two source lines fill places 0 to 9, so the new vertices start at 10.
        const punkttype* p = v[static_cast<std::size_t>(10 + i)];
        EXPECT_EQ(p->yp, 1);
        EXPECT_EQ(p->xp, 10 * i);
        EXPECT_EQ(p->gkod, digits[i]);
    }
}

TEST_F(ConstructDerivedPointsTest, FitOfCollinearPointsInEveryDirection) {
    // A line along the map's left-right axis (every point on one yp) included: the fit
    // must not depend on which axis the line follows.
    for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, std::pair{0.0, 1.0}, std::pair{3.0, -4.0}}) {
        // Points left from the last direction would still be selected and would join the next fit.
        model.clear();
        for (int i = 0; i < 3; ++i)
            add(100 + dx * i, 200 + dy * i, '0', 5, "101", true);
        // The second answer decides what becomes of the source points: accepted, the fitted points
        // take their place and the total stays 3; declined, as in the numpy test, both sets
        // remain.
        ui.answerAccept(true).answerAccept(true);
        ASSERT_TRUE(fitLineToSelected(work));
        const auto v = points();
        ASSERT_EQ(v.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(v[static_cast<std::size_t>(i)]->xp, 100 + dx * i, 1e-9);
            EXPECT_NEAR(v[static_cast<std::size_t>(i)]->yp, 200 + dy * i, 1e-9);
        }
    }
}

TEST_F(ConstructDerivedPointsTest, FitAgreesWithNumpy) {
    const std::vector<PlanePoint> pts = {{0, 0.1}, {1, 0.9}, {2, 2.2},
                                         {3, 2.8}, {4, 4.1}, {5, 5.3}};
    for (const PlanePoint& p : pts)
        add(p.x, p.y, '0', 1, "101", true);
    ui.answerAccept(true).answerAccept(false);
    ASSERT_TRUE(fitLineToSelected(work));
    const auto v = points();
    ASSERT_EQ(v.size(), 12u);
    // Places 0 to 5 hold the originals and 6 to 11 the fitted copies in the same order. These
    // checks come before numpy is required.
    EXPECT_EQ(v[6]->pktnr, v[0]->pktnr); // the fitted copies keep the numbers
    ZOV_REQUIRE_PEER(test_support::havePythonModule("numpy"), "numpy (python3-numpy)");
    std::vector<std::pair<double, double>> list;
    for (const PlanePoint& p : pts)
        list.emplace_back(p.x, p.y);
    // The line runs through the mean point c along the first singular vector d. Each point is
    // projected at right angles onto it, so errors in x and y count alike, unlike in a regression
    // of y on x.
    const std::string out =
        testing::runShapely("import numpy as np\np=np.array(" + testing::pythonPoints(list) +
                            ")\nc=p.mean(axis=0)\nu,s,vt=np.linalg.svd(p-c)\nd=vt[0]\n"
                            "for q in p:\n  f=c+np.dot(q-c,d)*d\n  print(repr(f[0]),repr(f[1]))");
    std::size_t at = 0;
    // Each output line holds x and y of one fitted point, in input order; at moves past the line
    // break to the next.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const auto nl = out.find('\n', at);
        const std::string line = out.substr(at, nl - at);
        at = nl + 1;
        const auto sp = line.find(' ');
        EXPECT_NEAR(v[6 + i]->xp, testing::toDouble(line.substr(0, sp)), 1e-9);
        EXPECT_NEAR(v[6 + i]->yp, testing::toDouble(line.substr(sp + 1)), 1e-9);
    }
}

TEST_F(ConstructDerivedPointsTest, FitRefusals) {
    add(0, 0, '0', 1, "101", true);
    add(1, 0, '0', 1, "101", true);
    EXPECT_FALSE(fitLineToSelected(work));
    add(0, 0, '0', 1, "101", true);
    // Brings the selection to 2 + 1 + 48 = 51 points, which is too many, while the two at the
    // start were too few.
    for (int i = 0; i < 48; ++i)
        add(2 + i, 0, '0', 1, "101", true);
    EXPECT_FALSE(fitLineToSelected(work));
    EXPECT_EQ(errors(), (std::vector<std::string>{"Der er ikke valgt (nok) punkter !",
                                                  "Der er for mange valgte punkter !"}));
    // Three selected points on one spot define no line.
    model.clear();
    for (int i = 0; i < 3; ++i)
        add(5, 5, '0', 1, "101", true);
    EXPECT_FALSE(fitLineToSelected(work));
    // The refusal must come before anything is stored, so only the three source points remain.
    EXPECT_EQ(pointTotal(), 3u);
}

TEST_F(ConstructDerivedPointsTest, EnclosingPolygonOfASquareAndItsCentre) {
    add(10, 10, '0');
    add(20, 10, '0');
    add(20, 20, '0');
    add(10, 20, '0');
    punkttype* centre = add(15, 15, '0');
    ui.answerAccept(true);
    // Five points exist before the call. The polygon adds five more, as the first corner is
    // repeated to close it, and the selection is left on the four corners without the inner point.
    ASSERT_TRUE(enclosingPolygonWith(work, 100, 90));
    EXPECT_FALSE(centre->selected);
    EXPECT_EQ(model.selectedCount, 4);
    const auto v = points();
    ASSERT_EQ(v.size(), 10u);
    const double expected[5][2] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(v[static_cast<std::size_t>(5 + i)]->xp, expected[i][0]);
        EXPECT_EQ(v[static_cast<std::size_t>(5 + i)]->yp, expected[i][1]);
    }
    EXPECT_EQ(v[9]->gkod, 8);
    // A corner farther than the limit ends with "Fejl !".
    ui.clear();
    // The sides are 10 long, so a limit of 9 lets no corner reach the next, where 100 did. The
    // messages were cleared just before, so the list holds this refusal alone.
    EXPECT_FALSE(enclosingPolygonWith(work, 9, 90));
    EXPECT_EQ(errors(), std::vector<std::string>{"Fejl !"});
    EXPECT_EQ(model.drawCount, 0);
}

} // namespace derived_points_test
} // namespace zov::kuz::construct

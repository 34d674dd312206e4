// The common-point transformation. Invariants: the fits reproduce an independent
// oracle (PROJ's cct for the similarity, numpy least squares for the affine, an SVD fit
// for the spatial similarity); excluded and incomplete rows never enter the fit; too few
// points or a number used twice give the message and nothing; "&OK" moves only the
// selected points that are no construction points.

#include "kuz/construct/common_point_transformation.h"
#include "kuz/construct/field_values.h"
#include "kuz/construct/tests/construct_fixture.h"

#include <cmath>
#include <numbers>
#include <sstream>

namespace zov::kuz::construct::testing {
namespace common_point_transformation_test {

// One common point: its number, its place in the local system (lx, ly, lz) and in the target
// system (sx, sy, sz), both as model plane values. The number is a bare pointer, so numbers built
// at run time can't be kept here; tests that need them write them into the table after fill().
struct Pair {
    const char* number;
    double lx, ly, lz, sx, sy, sz;
};

// The table is both input and output: fill() writes columns 0 to 8, computeTransformation reads
// them and puts its results into later columns, which tests then read back.
struct Transformation : ConstructFixture {
    TransformationTable table;

    // One row per pair, model plane values written in the catalogue order.
    void fill(const std::vector<Pair>& pairs) {
        // The cells follow the axis order, so a test that changes the order must do so before
        // fill(). The point (100, 200) is written as 200, 100 in "NW", as 200, -100 in "NE" and as
        // -100, 200 in "EN".
        const std::string& axis = model.settings.axisOrder;
        // Rows after the last pair keep their old content, which is why tests that fill more than
        // once reset the table first.
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const Pair& p = pairs[i];
            TransformationRow& r = table.rows[i];
            const auto l = listedCoordinates(axis, p.lx, p.ly);
            const auto s = listedCoordinates(axis, p.sx, p.sy);
            r[0] = std::to_string(i + 1);
            // Both halves of the row get the same number, since the row stands for one point known
            // in two systems.
            r[1] = r[5] = p.number;
            r[2] = fixed(l[0]);
            r[3] = fixed(l[1]);
            r[4] = fixed(p.lz);
            r[6] = fixed(s[0]);
            r[7] = fixed(s[1]);
            r[8] = fixed(p.sz);
        }
    }
    // An undefined value becomes dashes, which the field reader takes as a missing value and not
    // as a number. Ten decimals keep the rounding of a coordinate below 1e-10, well under the
    // tolerances used in the comparisons.
    static std::string fixed(double v) {
        if (v == undefinedReal)
            return "---";
        char buf[64];
        // to_chars writes a decimal point whatever the locale and adds no terminating zero, so the
        // string is built from the two pointers.
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 10);
        return std::string(buf, r.ptr);
    }
    // Splits on any white space, so line breaks in a program's output don't matter and callers
    // index one flat list.
    static std::vector<double> numbers(const std::string& text) {
        std::vector<double> out;
        std::istringstream in(text);
        std::string token;
        while (in >> token)
            out.push_back(toDouble(token));
        return out;
    }
};

// The points don't lie on one line, so they fix a plane fit in both directions. The similarity
// test uses just the first two values and leaves the heights undefined.
const std::vector<std::array<double, 3>> localPoints{
    {100, 200, 10}, {300, 250, 12}, {150, 400, 9}, {420, 380, 15}, {260, 120, 11}};

TEST_F(Transformation, SimilarityRecoversCctHelmert) {
    ZOV_REQUIRE_PEER(test_support::onPath("cct"), "cct (proj-bin)");
    std::string input;
    for (const auto& p : localPoints)
        input += fixed(p[0]) + " " + fixed(p[1]) + " 0\n";
    const auto run = test_support::runProgram(
        {"cct", "-d", "10", "+proj=helmert", "+x=1000", "+y=2000", "+theta=1800", "+s=1.00005"}, {},
        input);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto v = numbers(run.out);
    // cct prints four values for each point, 20 in all; the indexes 4 * i and 4 * i + 1 below rest
    // on this.
    ASSERT_EQ(v.size(), 4 * localPoints.size());
    // The model coordinates are the same in each pass and only their order and sign in the cells
    // change, so the parameters must come out equal for the three axis orders.
    for (const char* order : {"NW", "NE", "EN"}) {
        SCOPED_TRACE(order);
        model.settings.axisOrder = order;
        table = {};
        std::vector<Pair> pairs;
        for (std::size_t i = 0; i < localPoints.size(); ++i)
            pairs.push_back({"P", localPoints[i][0], localPoints[i][1], undefinedReal, v[4 * i],
                             v[4 * i + 1], undefinedReal});
        fill(pairs);
        // fill() has just given every row the number "P", and a number used twice is refused. P0
        // to P4 make the rows distinct, in both number columns alike.
        for (std::size_t i = 0; i < pairs.size(); ++i)
            table.rows[i][5] = table.rows[i][1] = "P" + std::to_string(i);
        const auto r = computeTransformation(work, table, {});
        ASSERT_TRUE(r) << ::testing::PrintToString(errors());
        EXPECT_EQ(r->kind, TransformationKind::Similarity);
        // cct turns by -theta.
        const double theta = 1800.0 / 3600 * std::numbers::pi / 180;
        // theta is 1800 arc seconds, that is 0.5 degrees, so a is about 1.0000119 and b about
        // -0.0087270; together they give back the scale 1.00005.
        EXPECT_NEAR(r->a, 1.00005 * std::cos(theta), 1e-9);
        EXPECT_NEAR(r->b, -1.00005 * std::sin(theta), 1e-9);
        EXPECT_NEAR(r->tx, 1000, 1e-6);
        EXPECT_NEAR(r->ty, 2000, 1e-6);
        EXPECT_NEAR(r->scale, 1.00005, 1e-9);
        EXPECT_LT(r->m0, 1e-6);
        // fill() leaves column 9 empty. The fallback 99 makes the check fail unless the
        // computation has written a number there.
        EXPECT_EQ(fieldNumber(table.rows[0][9]).value_or(99), 0);
    }
}

TEST_F(Transformation, AffineEqualsNumpyLeastSquares) {
    ZOV_REQUIRE_PEER(test_support::havePythonModule("numpy"), "python3-numpy");
    // The system coordinates fit no affine transformation exactly, so the residuals and m0 differ
    // from zero and are really compared.
    const std::vector<Pair> pairs{{"1", 100, 200, 0, 1100.3, 2210.2, 0},
                                  {"2", 300, 250, 0, 1310.1, 2255.7, 0},
                                  {"3", 150, 400, 0, 1140.2, 2425.9, 0},
                                  {"4", 420, 380, 0, 1436.8, 2398.1, 0},
                                  {"5", 260, 120, 0, 1275.5, 2121.4, 0}};
    fill(pairs);
    TransformationOptions o;
    o.affine = true;
    const auto r = computeTransformation(work, table, o);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, TransformationKind::Affine);
    // Each row of P holds lx, ly, sx, sy. The two system coordinates are solved separately against
    // the columns lx, ly, 1. Five points give 10 equations for 6 unknowns, so m0 divides the
    // squared residuals by 4.
    std::string program = "import numpy as np\nP=np.array([";
    for (const Pair& p : pairs)
        program +=
            "[" + fixed(p.lx) + "," + fixed(p.ly) + "," + fixed(p.sx) + "," + fixed(p.sy) + "],";
    program +=
        "])\nA=np.c_[P[:,0],P[:,1],np.ones(len(P))]\n"
        "cx=np.linalg.lstsq(A,P[:,2],rcond=None)[0]\ncy=np.linalg.lstsq(A,P[:,3],rcond=None)[0]\n"
        "v=np.r_[P[:,2]-A@cx,P[:,3]-A@cy]\n"
        "print(*cx,*cy,np.sqrt((v@v)/(2*len(P)-6)))\n";
    const auto v = numbers(runShapely(program));
    ASSERT_EQ(v.size(), 7u);
    // The script prints the three x coefficients, the three y coefficients and then m0, so v[0] to
    // v[2] belong to a1, b1, tx and v[3] to v[5] to a2, b2, ty.
    EXPECT_NEAR(r->a1, v[0], 1e-9);
    EXPECT_NEAR(r->b1, v[1], 1e-9);
    EXPECT_NEAR(r->tx, v[2], 1e-6);
    EXPECT_NEAR(r->a2, v[3], 1e-9);
    EXPECT_NEAR(r->b2, v[4], 1e-9);
    EXPECT_NEAR(r->ty, v[5], 1e-6);
    EXPECT_NEAR(r->m0, v[6], 1e-6);
}

TEST_F(Transformation, SpatialEqualsAnSvdFit) {
    ZOV_REQUIRE_PEER(test_support::havePythonModule("numpy"), "python3-numpy");
    // System points: a rotation about all three axes, scale 1.00002 and a shift of the
    // local points, plus small noise so that the fit has residuals.
    const std::string make =
        "import numpy as np\n"
        "L=np.array([[100,200,10],[300,250,12],[150,400,9],[420,380,15],[260,120,11]],float)\n"
        "def R(ax,a):\n c,s=np.cos(a),np.sin(a)\n m=np.eye(3)\n i,j=[(1,2),(0,2),(0,1)][ax]\n"
        " m[i,i]=c;m[j,j]=c;m[i,j]=-s;m[j,i]=s\n return m\n"
        "Rt=R(2,0.03)@R(1,0.002)@R(0,-0.001)\n"
        "S=(1.00002*(Rt@L.T)).T+[500,-300,40]+np.array([[0.01,-0.02,0.005],[-0.01,0.0,0.01],"
        "[0.0,0.015,-0.01],[0.02,-0.01,0.0],[-0.02,0.015,-0.005]])\n"
        "for l,s in zip(L,S): print(*l,*s)\n"
        // Umeyama: the similarity that minimises the squared misclosures.
        "ml,ms=L.mean(0),S.mean(0)\nA,B=L-ml,S-ms\nU,D,Vt=np.linalg.svd(B.T@A)\n"
        "E=np.diag([1,1,np.sign(np.linalg.det(U@Vt))])\nRf=U@E@Vt\n"
        "sf=np.trace(np.diag(D)@E)/np.sum(A*A)\nt=ms-sf*Rf@ml\n"
        "print(*Rf.ravel(),sf,*t)\n";
    // The script makes the points and also solves them, so both fits get the same noisy input. Its
    // sign matrix E keeps the result a rotation where the plain decomposition would give a
    // reflection.
    const auto v = numbers(runShapely(make));
    // Five lines of six coordinates, then nine rotation elements, the scale and three shifts: 43
    // values.
    ASSERT_EQ(v.size(), 5 * 6 + 13u);
    std::vector<Pair> pairs;
    for (int i = 0; i < 5; ++i)
        pairs.push_back(
            {"x", v[6 * i], v[6 * i + 1], v[6 * i + 2], v[6 * i + 3], v[6 * i + 4], v[6 * i + 5]});
    fill(pairs);
    // Replaces the shared number "x" by 1 to 5, as repeated numbers would be refused.
    for (int i = 0; i < 5; ++i)
        table.rows[i][1] = table.rows[i][5] = std::to_string(i + 1);
    TransformationOptions o;
    o.spatial = true;
    const auto r = computeTransformation(work, table, o);
    ASSERT_TRUE(r) << ::testing::PrintToString(errors());
    // Skips the 30 coordinates. The rotation follows row by row, so rotation[1][2] is compared
    // with svd[5].
    const double* svd = &v[30];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(r->rotation[i][j], svd[3 * i + j], 1e-7) << i << j;
    EXPECT_NEAR(r->scale, svd[9], 1e-8);
    // The shift is the system centroid minus the scaled and rotated local centroid, here (246,
    // 270, 11.4). A rotation difference of 1e-7 can therefore move it by some 5e-5, hence the
    // wider tolerance.
    EXPECT_NEAR(r->tx, svd[10], 1e-4);
    EXPECT_NEAR(r->ty, svd[11], 1e-4);
    EXPECT_NEAR(r->tz, svd[12], 1e-4);
    EXPECT_FALSE(table.rows[0][11].empty());
}

TEST_F(Transformation, RowsThatDoNotTakePart) {
    // Only the first pair is meant to count, and it gives the shift (10, 20). The third would pull
    // the result far off if its exclusion were ignored.
    fill({{"1", 0, 0, 0, 10, 20, 0}, {"2", 100, 0, 0, 110, 20, 0}, {"3", 0, 100, 0, 999, 999, 0}});
    // Exclusion is kept in the row's first cell as a leading asterisk; toggling again takes it
    // away and restores the plain row number.
    table.toggleExcluded(2);
    EXPECT_EQ(table.rows[2][0], "*3");
    table.rows[1][3] = "12.5a"; // a plane value that is no number: the row is skipped
    const auto r = computeTransformation(work, table, {});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, TransformationKind::Shift); // one row left
    EXPECT_DOUBLE_EQ(r->tx, 10);
    EXPECT_DOUBLE_EQ(r->ty, 20);
    EXPECT_NE(std::find(work.lines.begin(), work.lines.end(), "Flytning:"), work.lines.end());
    table.toggleExcluded(2);
    EXPECT_EQ(table.rows[2][0], "3");
}

TEST_F(Transformation, RefusalsLeaveNothing) {
    // In the options the second value asks for the spatial fit and the third for the affine one. A
    // null message means that just the number of messages is checked. In "3D without heights" the
    // first pair lacks its local height, so two of three remain. In "affine on a line" the count
    // suffices, but all points have y = 0 and the y coefficients can't be determined.
    struct Case {
        const char* name;
        std::vector<Pair> pairs;
        TransformationOptions options;
        const char* message;
    } cases[] = {
        {"empty", {}, {}, "Der er ikke udpeget punkter !"},
        {"3D with two",
         {{"1", 0, 0, 0, 1, 1, 1}, {"2", 5, 0, 0, 6, 1, 1}},
         {false, true, false},
         "Der skal bruges min. 3 punkter"},
        {"affine with two",
         {{"1", 0, 0, 0, 1, 1, 1}, {"2", 5, 0, 0, 6, 1, 1}},
         {false, false, true},
         "Der skal bruges min. 3 punkter"},
        {"3D without heights",
         {{"1", 0, 0, undefinedReal, 1, 1, 1}, {"2", 5, 0, 0, 6, 1, 1}, {"3", 0, 5, 0, 1, 6, 1}},
         {false, true, false},
         "Der skal bruges min. 3 punkter"},
        {"number twice", {{"1", 0, 0, 0, 1, 1, 1}, {"1", 5, 0, 0, 6, 1, 1}}, {}, nullptr},
        {"affine on a line",
         {{"1", 0, 0, 0, 1, 1, 0}, {"2", 5, 0, 0, 6, 1, 0}, {"3", 10, 0, 0, 11, 1, 0}},
         {false, false, true},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table = {};
        fill(c.pairs);
        // Messages pile up over the cases, so each refusal is measured as exactly one more than
        // before.
        const std::size_t before = errors().size();
        EXPECT_FALSE(computeTransformation(work, table, c.options));
        ASSERT_EQ(errors().size(), before + 1);
        if (c.message) {
            EXPECT_EQ(errors().back(), c.message);
        }
    }
}

TEST_F(Transformation, OkMovesOnlySelectedNonConstructionPoints) {
    // The last argument selects the point. Each of the other points differs from this one in one
    // respect that matters: construction point, not selected, or without a height.
    punkttype* moved = add(1, 2, '0', 5, "101", true);
    punkttype* ortho = add(3, 4, '0', 5, "101", true);
    ortho->orto = true;
    punkttype* other = add(5, 6, '0', 5);
    punkttype* noHeight = add(7, 8, '0', undefinedReal, "101", true);
    // Built by hand, so that moving the points is tested apart from the fit.
    TransformationResult shift;
    shift.kind = TransformationKind::Shift;
    shift.tx = 10;
    shift.ty = 20;
    shift.tz = 1;
    EXPECT_EQ(applyTransformation(model, shift), 2);
    EXPECT_DOUBLE_EQ(moved->xp, 11);
    EXPECT_DOUBLE_EQ(moved->zp, 5); // a plane shift keeps heights
    EXPECT_DOUBLE_EQ(ortho->xp, 3);
    EXPECT_DOUBLE_EQ(other->xp, 5);
    EXPECT_DOUBLE_EQ(noHeight->xp, 17);
    // The same shift is applied again to points already moved: the height goes from 5 to 6, while
    // the point without one stays at 17 from the first call.
    shift.spatial = true;
    EXPECT_EQ(applyTransformation(model, shift), 1); // in 3D only points with a height
    EXPECT_DOUBLE_EQ(moved->zp, 6);
    EXPECT_DOUBLE_EQ(noHeight->xp, 17);
    EXPECT_TRUE(model.dataChanged);
}

TEST_F(Transformation, FillPairsByNumberAndReportsDuplicates) {
    model.settings.axisOrder = "NE";
    // The fixture numbers points in the order they are added, so this one is "1" and pairs with
    // sys, which is renumbered below. Number 9 has one local and two system points: it gives no
    // pair and is reported once.
    add(1, 2, '0', 5, "101", true); // "1" local
    add(11, 12, '0', 6);            // "2" system of 1? no: number differs
    punkttype* sys = add(21, 22, '0', 7);
    sys->pktnr = "1";
    punkttype* dupLocal = add(3, 3, '0', 0, "101", true);
    dupLocal->pktnr = "9";
    punkttype* dupA = add(30, 30, '0');
    dupA->pktnr = "9";
    punkttype* dupB = add(31, 31, '0');
    dupB->pktnr = "9";
    // Row 7 lies beyond the single pair found, so this shows that filling also clears rows it
    // doesn't use.
    table.rows[7][1] = "stale";
    const FillReport report = fillCommonPoints(model, table);
    EXPECT_EQ(report.pairs, 1);
    EXPECT_EQ(report.duplicates, std::vector<std::string>{"9"});
    EXPECT_TRUE(table.rows[7][1].empty());
    // The cells show the point as its catalogue line (NE: N = yp, E = -xp).
    EXPECT_EQ(fieldNumber(table.rows[0][2]).value(), 2);
    EXPECT_EQ(fieldNumber(table.rows[0][3]).value(), -1);
    EXPECT_EQ(fieldNumber(table.rows[0][6]).value(), 22);
    EXPECT_EQ(fieldNumber(table.rows[0][7]).value(), -21);
}

} // namespace common_point_transformation_test
} // namespace zov::kuz::construct::testing

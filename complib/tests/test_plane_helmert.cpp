// The plane Helmert fit: the worked values, fixed scale, points left out for an
// undefined coordinate, and a clean failure instead of a division by zero.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>

#include "complib/angles.h"
#include "complib/plane_helmert.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

using namespace zov::complib;

namespace plane_helmert_test {

class PlaneHelmert : public ::testing::Test {
protected:
    PointWorkTables t;
    // Source coordinates s go to the source tables, target coordinates u to the tables the fit has
    // to reach. i counts from 1.
    void point(int i, double s1, double s2, double u1, double u2) {
        t.sourceFirst[i - 1] = s1;
        t.sourceSecond[i - 1] = s2;
        t.first[i - 1] = u1;
        t.second[i - 1] = u2;
    }
};

TEST_F(PlaneHelmert, TwoPointsFitExactly) {
    point(1, 0, 0, 100, 200);
    point(2, 10, 0, 100, 210);
    // The fit is X = t1 + a x - b y and Y = t2 + b x + a y. Here (10,0) lands 10 further along the
    // second axis, so a is 0, b is 1 and the rotation a quarter turn. Four equations for four
    // unknowns leave nothing over, and the mean error has to be 0.
    const HelmertFit f = fitPlaneHelmert(t, 2, false);
    ASSERT_TRUE(f.ok);
    EXPECT_NEAR(f.a, 0, 1e-12);
    EXPECT_NEAR(f.b, 1, 1e-12);
    EXPECT_NEAR(f.t1, 100, 1e-9);
    EXPECT_NEAR(f.t2, 200, 1e-9);
    EXPECT_NEAR(f.scale, 1, 1e-12);
    EXPECT_NEAR(f.rotation, kPi / 2, 1e-12);
    EXPECT_NEAR(f.meanError, 0, 1e-18);
}

TEST_F(PlaneHelmert, WorkedExampleFreeAndFixedScale) {
    point(1, 0, 0, 1, 2);
    point(2, 10, 0, 11, 2);
    point(3, 0, 10, 1, 12.01);
    HelmertFit f = fitPlaneHelmert(t, 3, false);
    ASSERT_TRUE(f.ok);
    EXPECT_NEAR(f.a, 1.0005, 1e-12);
    EXPECT_NEAR(f.b, -0.00025, 1e-12);
    EXPECT_NEAR(f.t1, 0.9975, 1e-10);
    EXPECT_NEAR(f.t2, 2.0025, 1e-10);
    EXPECT_NEAR(f.scale, 1.0005000312, 1e-10);
    // The square sum 0.000025 is divided by 2 * 3 - 4 = 2 before the root is taken, which gives
    // 0.0035355.
    EXPECT_NEAR(f.meanError, 0.0035355, 1e-7);
    double squares = 0;
    for (int i = 0; i < 3; ++i)
        squares +=
            t.residualFirst[i] * t.residualFirst[i] + t.residualSecond[i] * t.residualSecond[i];
    EXPECT_NEAR(squares, 0.000025, 1e-12);
    EXPECT_NEAR(t.means[0], 13.0 / 3, 1e-12);

    // Fixed scale reduces a and b to unit length, but scale still reports the free value, the root
    // of 1.0005² + 0.00025². The shifts have to be worked out again from the means with the new a
    // and b.
    f = fitPlaneHelmert(t, 3, true);
    ASSERT_TRUE(f.ok);
    EXPECT_NEAR(f.a * f.a + f.b * f.b, 1.0, 1e-12);
    EXPECT_NEAR(f.scale, 1.0005000312, 1e-10);
    // means holds the target mean in element 0 and the two source means in 2 and 3.
    EXPECT_NEAR(f.t1, t.means[0] - f.a * t.means[2] + f.b * t.means[3], 1e-12);
}

TEST_F(PlaneHelmert, UndefinedCoordinateLeavesThePointOut) {
    point(1, 0, 0, 1, 2);
    point(2, 10, 0, 11, 2);
    point(3, 0, 10, 1, 12.01);
    point(4, 5, kMissingReal, 99, 99);
    // A leftover value: the fit has to set the residual of a point it leaves out to 0, while the
    // target coordinates of that point stay at 99.
    t.residualFirst[3] = 7;
    const HelmertFit f = fitPlaneHelmert(t, 4, false);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.commonPoints, 3);
    EXPECT_NEAR(f.a, 1.0005, 1e-12);
    EXPECT_EQ(t.residualFirst[3], 0);
    EXPECT_EQ(t.first[3], 99);
}

TEST_F(PlaneHelmert, TooFewUsablePointsFailWithoutDividing) {
    point(1, 0, 0, 1, 2);
    EXPECT_FALSE(fitPlaneHelmert(t, 1, false).ok);
    point(2, kMissingReal, 0, 1, 2);
    point(3, kMissingReal, 0, 1, 2);
    EXPECT_FALSE(fitPlaneHelmert(t, 3, false).ok); // one common point among three
    // With both source points in one place, the sum of squared distances from their mean is 0, and
    // that sum is the divisor for a and b.
    point(2, 0, 0, 5, 5);                          // two common points, one source place
    EXPECT_FALSE(fitPlaneHelmert(t, 2, false).ok);
    EXPECT_FALSE(fitPlaneHelmert(t, kSourceTableSize + 1, false).ok);
}

} // namespace plane_helmert_test

#include "run_fixture.h"

namespace plane_helmert_test {

// _planh_ takes no tables and works on the shared pointWorkTables, so these tests fill those and
// not a local copy.
class PlanhRun : public zov::complib::testing::RunFixture {};

TEST_F(PlanhRun, ResultsAndFailureMode) {
    PointWorkTables& t = pointWorkTables();
    // Clears what earlier tests may have left in the shared tables.
    t = PointWorkTables{};
    const double src[3][2] = {{0, 0}, {10, 0}, {0, 10}}, dst[3][2] = {{1, 2}, {11, 2}, {1, 12.01}};
    for (int i = 0; i < 3; ++i) {
        t.sourceFirst[i] = src[i][0];
        t.sourceSecond[i] = src[i][1];
        t.first[i] = dst[i][0];
        t.second[i] = dst[i][1];
    }
    // mode carries the request in and the outcome out: 0 after a fit, 1 after a failure. It
    // therefore has to be set again before each call.
    std::int32_t n = 3, mode = 6;
    double a = 0, b = 0, t1 = 0, t2 = 0, spare = 5, rotation = 0, meanError = 0, scale = 0;
    _planh_(n, a, b, t1, t2, spare, rotation, meanError, scale, mode, false);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(n, 3);
    EXPECT_NEAR(a, 1.0005, 1e-12);
    EXPECT_NEAR(meanError, 0.0035355, 1e-7);
    EXPECT_EQ(spare, 5);
    EXPECT_TRUE(errors.empty());

    // On failure the shifts and spare become missing, but a keeps the result of the call before. A
    // caller has to look at mode before using the coefficients.
    n = 1;
    mode = 5;
    _planh_(n, a, b, t1, t2, spare, rotation, meanError, scale, mode, false);
    EXPECT_EQ(mode, 1);
    EXPECT_TRUE(_miss_real_(t1) && _miss_real_(t2) && _miss_real_(spare));
    EXPECT_NEAR(a, 1.0005, 1e-12); // unchanged
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Der er < 2 punkter til tranformations beregning");

    // Now the target side is undefined for two of the three points, which leaves one common point
    // just as a gap in the source would.
    t.first[1] = kMissingReal;
    t.first[2] = kMissingReal;
    n = 3;
    mode = 0; // a mode without the check: still no division by zero
    _planh_(n, a, b, t1, t2, spare, rotation, meanError, scale, mode, false);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(errors.size(), 2u);
}

} // namespace plane_helmert_test

namespace plane_helmert_test {

// An independent least-squares solution (numpy) of the same points agrees with the fit.
TEST_F(PlanhRun, AgreesWithNumpyLeastSquares) {
    ZOV_REQUIRE_PEER(zov::test_support::havePythonModule("numpy"), "python3-numpy");
    PointWorkTables& t = pointWorkTables();
    t = PointWorkTables{};
    std::string points;
    const int n = 9;
    for (int i = 0; i < n; ++i) {
        // The i % 4 term keeps the points off a single line. The noise is computed from i, at most
        // 0.006 either way, so each run fits the same numbers and still has residuals to compare.
        const double x = 1000.0 + 37.0 * i, y = 2000.0 - 23.0 * (i % 4) + 5.0 * i;
        const double noise1 = 0.003 * ((i * 7) % 5 - 2), noise2 = 0.002 * ((i * 3) % 7 - 3);
        t.sourceFirst[static_cast<std::size_t>(i)] = x;
        t.sourceSecond[static_cast<std::size_t>(i)] = y;
        // The points are made with a = 0.9998, b = 0.0213 and shifts 500 and -300, plus the noise.
        t.first[static_cast<std::size_t>(i)] = 500.0 + 0.9998 * x - 0.0213 * y + noise1;
        t.second[static_cast<std::size_t>(i)] = -300.0 + 0.0213 * x + 0.9998 * y + noise2;
        for (double v :
             {x, y, t.first[static_cast<std::size_t>(i)], t.second[static_cast<std::size_t>(i)]}) {
            char text[64];
            // Without a precision, to_chars writes the shortest text that reads back as the same
            // double, so both solutions start from identical input.
            const auto end = std::to_chars(text, text + sizeof text, v).ptr;
            points.append(text, end);
            points += ' ';
        }
    }
    std::int32_t count = n, mode = 5;
    double a = 0, b = 0, t1 = 0, t2 = 0, spare = 0, rotation = 0, meanError = 0, scale = 0;
    _planh_(count, a, b, t1, t2, spare, rotation, meanError, scale, mode, false);
    ASSERT_EQ(mode, 0);
    // The script takes the points as rows of four and stacks all equations for X above those for
    // Y. It prints a, b, t1, t2 and the mean error, with the residual squares divided by 2 * 9 - 4
    // = 14.
    const std::string out =
        zov::test_support::runProgram(
            {"/usr/bin/python3", "-c",
             "import sys, numpy as np\n"
             "v = np.array(sys.argv[1].split(), float).reshape(-1, 4)\n"
             "x, y, X, Y = v.T\n"
             "one, zero = np.ones_like(x), np.zeros_like(x)\n"
             "A = np.vstack([np.column_stack([x, -y, one, zero]), np.column_stack([y, x, zero, "
             "one])])\n"
             "p, *_ = np.linalg.lstsq(A, np.concatenate([X, Y]), rcond=None)\n"
             "r = np.concatenate([X, Y]) - A @ p\n"
             "print(*['%.12f' % q for q in p], '%.12f' % np.sqrt(r @ r / (2 * len(x) - 4)))\n",
             points})
            .out;
    double expected[5] = {};
    const char* at = out.data();
    for (double& e : expected) {
        // from_chars does not skip leading blanks, so they are passed over here.
        while (at < out.data() + out.size() && *at == ' ')
            ++at;
        const auto [next, error] = std::from_chars(at, out.data() + out.size(), e);
        // If the script fails, its output cannot be read as a number, and the test ends here
        // showing what it printed.
        ASSERT_EQ(error, std::errc()) << out;
        at = next;
    }
    EXPECT_NEAR(a, expected[0], 1e-9);
    EXPECT_NEAR(b, expected[1], 1e-9);
    // The shifts get a wider tolerance because coordinates of up to about 2000 multiply any
    // difference in a and b.
    EXPECT_NEAR(t1, expected[2], 1e-6);
    EXPECT_NEAR(t2, expected[3], 1e-6);
    EXPECT_NEAR(meanError, expected[4], 1e-9);
}

} // namespace plane_helmert_test

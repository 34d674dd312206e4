// Scale factors and direction corrections per coordinate system, including the
// differences between the libraries that are chosen when a library is built.
#include <gtest/gtest.h>

#include "complib/projection_corrections.h"
#include "platform/cp1252.h"

using namespace zov::complib;
using namespace zov::platform::literals;

namespace projection_corrections_test {

ProjectionSettings system(std::string_view name, bool correction = true, double local = 1.0) {
    return ProjectionSettings{name, local, correction};
}

TEST(ScaleFactor, PerSystem) {
    const auto S = ProjectionVariant::Standard;
    EXPECT_NEAR(mkorr(S, 265000, 265000, system("S34J")), 0.99995, 1e-12);
    EXPECT_NEAR(mkorr(S, 400000, 600000, system("UTM")), 1 - 0.0004 + 1.225e-14 * 1e10 / 3, 1e-12);
    EXPECT_NEAR(mkorr(S, 400000, 600000, system("UTM")), 0.999641, 1e-6);
    EXPECT_NEAR(mkorr(S, 0, 0, system("FÆRØ"_cp)), 1.00312, 1e-12);
    EXPECT_NEAR(mkorr(S, 200000, 200000, system("F89")), 1.00312, 1e-12);
    EXPECT_EQ(mkorr(S, 12345, 67890, system("KK")), 1.0);
    EXPECT_EQ(mkorr(S, 12345, 67890, system("DKS")), 1.0);
    EXPECT_EQ(mkorr(S, 12345, 67890, system("LOK", true, 0.9996)), 0.9996);
    EXPECT_EQ(mkorr(S, 12345, 67890, system("NTM")), 1.0);
    EXPECT_NEAR(mkorr(S, 50000, 50000, system("SBBKP")), 1 + 1.226e-14 * 1e8, 1e-15);
    // Twenty characters are compared: "S34JX" is no system.
    EXPECT_EQ(mkorr(S, 0, 0, system("S34JX")), 1.0);
}

TEST(DirectionCorrection, SwitchAndAxisGroups) {
    const auto S = ProjectionVariant::Standard;
    const double y0 = 400000;
    EXPECT_EQ(rmkorr(S, 0, 1000, y0, y0 + 1000, 1.0, system("DKTM2", false)), 1.0);
    EXPECT_EQ(rmkorr(S, 0, 1000, y0, y0, 1.0, system("DKTM2")), 1.0);
    EXPECT_NEAR(rmkorr(S, 0, 1000, y0, y0 + 1000, 1.0, system("DKTM2")),
                1.0 - 1.226e-14 * 1000 * 1000 / 3, 1e-18);
    EXPECT_EQ(rmkorr(S, 0, 1000, 0, 5000, 1.0, system("SBBKP")), 1.0);
    EXPECT_EQ(rmkorr(S, 0, 1000, 0, 5000, 1.0, system("LOK")), 1.0);
    EXPECT_EQ(rmkorr(S, 0, 1000, 0, 5000, 1.0, system("KK")), 1.0);
    // Group B: the second coordinate runs along, the first across from y0.
    const double expected = 1.0 - 1.226e-14 * (5000 - 0) * (2 * (265000 - 0) + (265000 - 1000)) / 3;
    EXPECT_NEAR(rmkorr(S, 0, 1000, 0, 5000, 1.0, system("S34J")), expected, 1e-18);
}

TEST(Variants, NetworkAndPlotLibraries) {
    const auto N = ProjectionVariant::Network, P = ProjectionVariant::Plot,
               S = ProjectionVariant::Standard;
    EXPECT_EQ(getmkpar(S, "NTM").curvature, 0.0);
    EXPECT_EQ(getmkpar(N, "NTM").falseCross, 100000);
    EXPECT_EQ(getmkpar(N, "SWEREF99").curvature, 1.226e-14);
    EXPECT_EQ(mkorr(N, 0, 0, system("SWEREF99")), 1.0);
    EXPECT_LT(rmkorr(N, 0, 1000, 100000, 101000, 1.0, system("NTM")), 1.0);
    EXPECT_EQ(rmkorr(S, 0, 1000, 100000, 101000, 1.0, system("NTM")), 1.0);
    EXPECT_EQ(getmkpar(P, "SBBKP").falseCross, 0.0);
    EXPECT_EQ(mkorr(P, 0, 0, system("SBBKP")), 1.0);
    EXPECT_EQ(mkorr(P, 265000, 265000, system("S34J")), mkorr(S, 265000, 265000, system("S34J")));
    EXPECT_EQ(kBuildProjectionVariant, ProjectionVariant::Standard);
}

} // namespace projection_corrections_test

#include "complib/run_state.h"
#include "run_fixture.h"

namespace projection_corrections_test {

class ProjectionRun : public zov::complib::testing::RunFixture {};

TEST_F(ProjectionRun, TheRunsParametersChooseSystemAndSwitch) {
    EXPECT_NEAR(_mkorr_(265000, 265000), 0.99995, 1e-12); // the default system S34J
    runState().parameters.setText(2, "LOK");
    runState().parameters.setReal(71, 0.9996);
    EXPECT_EQ(_mkorr_(0, 0), 0.9996);
    runState().parameters.setText(2, "DKTM2");
    EXPECT_LT(_rmkorr_(0, 1000, 400000, 401000, 1.0), 1.0);
    runState().parameters.setText(74, "NEJ");
    EXPECT_EQ(_rmkorr_(0, 1000, 400000, 401000, 1.0), 1.0);
}

} // namespace projection_corrections_test

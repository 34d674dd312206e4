#include "base/core/ground_distance.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <proj.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

using namespace zov::base;

TEST(GroundDistance, ReductionPerSystem) {
    // LOK: the grid distance.
    EXPECT_DOUBLE_EQ(groundDistance(0, 0, 3, 4, "LOK", "NW"), 5);
    EXPECT_DOUBLE_EQ(groundDistance(0, 0, 3, 4, "LOKXY", "EN"), 5);
    // UTM with both points on the central meridian (first coordinate negated for "NE").
    EXPECT_NEAR(groundDistance(-500000, 6000000, -500000, 6001000, "UTM", "NE"), 1000 / 0.9996,
                1e-9);
    EXPECT_NEAR(groundDistance(500000, 6000000, 500000, 6001000, "UTM", "NW"), 1000 / 0.9996, 1e-9);
    // Away from the central meridian the scale grows: a shorter ground distance.
    EXPECT_LT(groundDistance(-700000, 6000000, -700000, 6001000, "UTM", "NE"), 1000 / 0.9996);
    // S45B 50 km from E0 across the projection.
    const double factor = 1 + 1.226e-14 * 2.5e9;
    EXPECT_NEAR(meanScaleFactor(100000, 100000, "S45B", "NW"), factor, 1e-15);
    EXPECT_NEAR(groundDistance(100000, 0, 100000, 1000, "S45B", "NW"), 1000 / factor, 1e-9);
    EXPECT_NEAR(meanScaleFactor(265000, 265000, "S34J", "NW"), 1 - 5e-05, 1e-15);
    // A system without constants is not reduced.
    EXPECT_DOUBLE_EQ(groundDistance(0, 0, 3, 4, "F54", "NW"), 5);
    EXPECT_DOUBLE_EQ(meanScaleFactor(1, 2, "UTM", "NE"), 1);
}

TEST(ConversionTable, HornerEngineOnASyntheticTable) {
    // Degree 2: first = 10 + 2u + 3u^2 + 5v + 7uv + 11v^2; second the same form in (v, u).
    // Packed in reading order (downward): T[K] holds the highest v power.
    // For N = 2, K = 6: T[1..6] = c(u0v0), c(u1v0), c(u2v0), c(u0v1), c(u1v1), c(u0v2).
    const std::vector<double> t{
        2,  10, 2, 3, 5, 7,  11,  1000, // first output, reference of the first input
        20, 4,  6, 8, 9, 12, 2000};     // second output, reference of the second input
    double a = 0, b = 0;
    ASSERT_TRUE(evaluateConversionTable(t, 1000, 2000, a, b));
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 20);
    const double u = 3, v = -2;
    ASSERT_TRUE(evaluateConversionTable(t, 1000 + u, 2000 + v, a, b));
    EXPECT_DOUBLE_EQ(a, 10 + 2 * u + 3 * u * u + 5 * v + 7 * u * v + 11 * v * v);
    EXPECT_DOUBLE_EQ(b, 20 + 4 * v + 6 * v * v + 8 * u + 9 * v * u + 12 * u * u);
    EXPECT_FALSE(evaluateConversionTable({2, 1, 2, 3}, 0, 0, a, b));
    EXPECT_FALSE(evaluateConversionTable({}, 0, 0, a, b));
    EXPECT_FALSE(evaluateConversionTable({-1, 0, 0}, 0, 0, a, b));
}

TEST(ConversionTable, ReferenceInputGivesTheTellingValues) {
    // UTM32 to S34J has degree 11 (159 numbers); UTM33 to S45B degree 4 (33 numbers).
    struct Telling {
        int degree;
        double first, ref1, second, ref2;
    };
    for (const Telling& c :
         {Telling{11, 179608.42195, 6211357.565339, 259885.74773, 535887.734971},
          Telling{4, 52222.355954, 6109645.68068, 47875.457674, 495134.215516}}) {
        const std::size_t k = (c.degree + 1) * (c.degree + 2) / 2;
        std::vector<double> t(2 * k + 3, 1e-9);
        t[0] = c.degree;
        t[1] = c.first;
        t[2] = 1.0001331975;
        t[k + 1] = c.ref1;
        t[k + 2] = c.second;
        t[2 * k + 2] = c.ref2;
        EXPECT_EQ(t.size(), c.degree == 11 ? 159u : 33u);
        double a = 0, b = 0;
        ASSERT_TRUE(evaluateConversionTable(t, c.ref1, c.ref2, a, b));
        EXPECT_EQ(a, c.first);
        EXPECT_EQ(b, c.second);
    }
}

TEST(ConvertUtmS34, BoxesAreOpenIntervals) {
    double a = 7, b = 7;
    EXPECT_EQ(convertUtmS34(a, b, 1, 5900000, 500000, 1), conversionOutsideArea);
    EXPECT_EQ(convertUtmS34(a, b, 1, 6200000, 900000, 1), conversionOutsideArea);
    EXPECT_EQ(convertUtmS34(a, b, 2, 6000000, 350000, 1), conversionOutsideArea);
    EXPECT_EQ(convertUtmS34(a, b, 3, 6100000, 500000, -1), conversionOutsideArea);
    EXPECT_EQ(convertUtmS34(a, b, 4, 6100000, 500000, 1), conversionOutsideArea);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 7);
}

namespace {

std::string danishFolder() {
    // The test environment names the shared folder; the build's setting stands in when the
    // environment did not come through.
    const char* shared = std::getenv("ZOV_SHARED_DIR");
    return std::string(shared && *shared ? shared : ZOV_TEST_SHARED_DIR) + "/data/proj-dk";
}

class DanishDefinitions : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string folder = danishFolder();
        if (folder.empty() || !std::filesystem::exists(folder + "/DK"))
            GTEST_SKIP() << "Danish PROJ definitions not found";
        setDanishDefinitionFolders({folder});
        ASSERT_TRUE(danishDefinitionsAvailable());
    }
    void TearDown() override { setDanishDefinitionFolders({}); }
};

} // namespace

namespace {

// UTM32 on ED50 of an ETRS89 geographic point, through the definitions' own step.
void tc32Of(double lon, double lat, double& northing, double& easting) {
    PJ_CONTEXT* ctx = proj_context_create();
    const std::string folder = danishFolder();
    const std::string own = proj_info().searchpath;
    const char* paths[] = {folder.c_str(), own.c_str()};
    proj_context_set_search_paths(ctx, 2, paths);
    PJ* tc32 = proj_create(ctx, "+init=DK:_TC32_TD32");
    ASSERT_NE(tc32, nullptr);
    const PJ_COORD c = proj_trans(tc32, PJ_FWD, proj_coord(proj_torad(lon), proj_torad(lat), 0, 0));
    easting = c.xy.x;
    northing = c.xy.y;
    proj_destroy(tc32);
    proj_context_destroy(ctx);
}

} // namespace

TEST_F(DanishDefinitions, MatchTheReferenceValuesOfTheDefinitions) {
    // The self-tests of the definitions: geographic point -> (easting-like, northing-like),
    // 40 mm tolerance.
    struct Case {
        int pair, zone;
        double lon, lat, easting, northing;
    };
    for (const Case& c : {Case{1, 32, 9.5, 57, 263190.2497, 286078.3847},
                          Case{2, 32, 12.5, 55.7, 76425.6474, 143042.0038},
                          Case{3, 33, 15, 55, 42915.0596, 37569.1876}}) {
        // The conversion's UTM is the ED50 one its tables were made for (see the telling
        // values below); S45B goes from zone 33.
        double n = 0, e = 0;
        tc32Of(c.lon, c.lat, n, e);
        if (c.zone == 33) {
            PJ_CONTEXT* ctx = proj_context_create();
            PJ* rezone =
                proj_create(ctx, "+proj=pipeline +step +inv +proj=utm +zone=32 +ellps=intl "
                                 "+step +proj=utm +zone=33 +ellps=intl");
            const PJ_COORD z = proj_trans(rezone, PJ_FWD, proj_coord(e, n, 0, 0));
            e = z.xy.x;
            n = z.xy.y;
            proj_destroy(rezone);
            proj_context_destroy(ctx);
        }
        double first = 0, second = 0;
        ASSERT_EQ(convertUtmS34(first, second, c.pair, n, e, 1), conversionOk) << c.pair;
        EXPECT_NEAR(first, c.northing, 0.040) << c.pair;
        EXPECT_NEAR(second, c.easting, 0.040) << c.pair;
        // And back to the UTM point.
        double backN = 0, backE = 0;
        ASSERT_EQ(convertUtmS34(backN, backE, c.pair, first, second, -1), conversionOk) << c.pair;
        EXPECT_NEAR(backN, n, 0.005) << c.pair;
        EXPECT_NEAR(backE, e, 0.005) << c.pair;
    }
}

TEST_F(DanishDefinitions, AgreeWithTheTellingValuesOfTheTables) {
    // The reference inputs of the system's own tables and their outputs: UTM32 on ED50 to S34J
    // within the definitions' 40 mm; the degree-4 S45B table of the system is coarser and
    // agrees with the definitive definition within a metre and a half.
    double first = 0, second = 0;
    ASSERT_EQ(convertUtmS34(first, second, 1, 6211357.565339, 535887.734971, 1), conversionOk);
    EXPECT_NEAR(first, 179608.42195, 0.040);
    EXPECT_NEAR(second, 259885.74773, 0.040);
    ASSERT_EQ(convertUtmS34(first, second, 3, 6109645.68068, 495134.215516, 1), conversionOk);
    EXPECT_NEAR(first, 52222.355954, 1.5);
    EXPECT_NEAR(second, 47875.457674, 1.5);
}

TEST(ConvertUtmS34, ReportsNotAvailableWithoutTheDefinitions) {
    const char* previous = std::getenv("PROJ_DATA");
    // An empty folder in place of PROJ's search path.
    const auto empty = std::filesystem::temp_directory_path() / "zov-no-proj-data";
    std::filesystem::create_directories(empty);
    setDanishDefinitionFolders({});
    ::setenv("PROJ_DATA", empty.c_str(), 1);
    setDanishDefinitionFolders({}); // a fresh context reads PROJ_DATA
    double a = 7, b = 7;
    const int status = convertUtmS34(a, b, 1, 6200000, 500000, 1);
    if (previous)
        ::setenv("PROJ_DATA", previous, 1);
    else
        ::unsetenv("PROJ_DATA");
    setDanishDefinitionFolders({});
    EXPECT_EQ(status, conversionNotAvailable);
    EXPECT_EQ(a, 7);
}

TEST_F(DanishDefinitions, AgreeWithCctOnTheJutlandPolynomialDirectly) {
    // PROJ's own command-line tool on the polynomial alone (UTM32 ED50 to S34J), with no datum
    // steps in between: our conversion must give the same values.
    ZOV_REQUIRE_PEER(zov::test_support::onPath("cct"), "cct (proj-bin)");
    const std::vector<std::pair<double, double>> points{
        {6211357.565339, 535887.734971}, {6100000, 500000}, {6300000, 480000}, {6150000, 650000}};
    std::string input;
    for (const auto& [n, e] : points)
        input += std::to_string(e) + " " + std::to_string(n) + " 0 0\n";
    // env sets PROJ_DATA for cct alone.
    zov::test_support::ProgramFiles files;
    files.err = "/dev/null";
    const auto cct = zov::test_support::runProgram({"env", "PROJ_DATA=" + danishFolder(), "cct",
                                                    "-d", "4", "-I", "+init=DK_jutland.pol:TC32_L"},
                                                   files, input);
    ASSERT_EQ(cct.exitCode, 0);
    std::istringstream out(cct.out);
    for (const auto& [n, e] : points) {
        double x = 0, y = 0, z = 0, t = 0;
        ASSERT_TRUE(out >> x >> y >> z >> t);
        double first = 0, second = 0;
        ASSERT_EQ(convertUtmS34(first, second, 1, n, e, 1), conversionOk);
        EXPECT_NEAR(first, y, 0.002);
        EXPECT_NEAR(second, x, 0.002);
    }
}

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

// The shipped definitions, found at run time as the programs find them: share/zov/proj beside
// the folder of the executable (build/tests here, bin after installation).
std::string shippedFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return (exe.parent_path().parent_path() / "share" / "zov" / "proj").string();
}

class DanishDefinitions : public ::testing::Test {
protected:
    void SetUp() override {
        // No folder named: the conversion finds the shipped definitions by itself.
        setDanishDefinitionFolders({});
        ASSERT_TRUE(std::filesystem::exists(shippedFolder() + "/DK")) << shippedFolder();
        ASSERT_TRUE(danishDefinitionsAvailable());
    }
    void TearDown() override { setDanishDefinitionFolders({}); }
};

// cct (proj-bin) on the shipped definitions: each line "x y" of `input` through `operation`,
// inverted when asked.
std::vector<std::pair<double, double>> cct(const std::string& operation, bool inverse,
                                           const std::vector<std::pair<double, double>>& input) {
    std::string text;
    for (const auto& [x, y] : input) {
        std::ostringstream line;
        line.precision(12);
        line << x << ' ' << y << " 0 0\n";
        text += line.str();
    }
    zov::test_support::ProgramFiles files;
    files.err = "/dev/null";
    std::vector<std::string> arguments{"env", "PROJ_DATA=" + shippedFolder(), "cct", "-d", "10"};
    if (inverse)
        arguments.push_back("-I");
    arguments.push_back(operation);
    const auto run = zov::test_support::runProgram(arguments, files, text);
    std::vector<std::pair<double, double>> out;
    std::istringstream lines(run.out);
    double x = 0, y = 0, z = 0, t = 0;
    while (lines >> x >> y >> z >> t)
        out.emplace_back(x, y);
    return out;
}

} // namespace

TEST_F(DanishDefinitions, MatchTheReferenceValuesOfTheDefinitions) {
    // The self-tests of the definitions: an ETRS89 geographic point and its values in the
    // Danish system (within their 40 mm). The conversion's input, UTM on ED50, comes from cct
    // on the definitions' own ETRS89 to ED50 route (Bornholm's for S45B).
    ZOV_REQUIRE_PEER(zov::test_support::onPath("cct"), "cct (proj-bin)");
    struct Case {
        int pair;
        const char* ed50;
        double lon, lat, easting, northing;
    };
    for (const Case& c : {Case{1, "+init=DK:UTM32_ED50_L", 9.5, 57, 263190.2497, 286078.3847},
                          Case{2, "+init=DK:UTM32_ED50_L", 12.5, 55.7, 76425.6474, 143042.0038},
                          Case{3, "+init=DK:UTM33_ED50_B", 15, 55, 42915.0596, 37569.1876}}) {
        const auto utm = cct(c.ed50, false, {{c.lon, c.lat}});
        ASSERT_EQ(utm.size(), 1u) << c.pair;
        const double e = utm[0].first, n = utm[0].second;
        double first = 0, second = 0;
        ASSERT_EQ(convertUtmS34(first, second, c.pair, n, e, 1), conversionOk) << c.pair;
        EXPECT_NEAR(first, c.northing, 0.040) << c.pair;
        EXPECT_NEAR(second, c.easting, 0.040) << c.pair;
        // And back to the UTM point.
        double backN = 0, backE = 0;
        ASSERT_EQ(convertUtmS34(backN, backE, c.pair, first, second, -1), conversionOk) << c.pair;
        EXPECT_NEAR(backN, n, 0.001) << c.pair;
        EXPECT_NEAR(backE, e, 0.001) << c.pair;
    }
}

TEST_F(DanishDefinitions, AgreeWithTheTellingValuesOfTheTables) {
    // The reference inputs of the system's own tables (UTM on ED50) and their outputs, within
    // the definitions' stated tolerance: 40 mm for S34J, 30 mm for Bornholm's UTM33 on ED50.
    double first = 0, second = 0;
    ASSERT_EQ(convertUtmS34(first, second, 1, 6211357.565339, 535887.734971, 1), conversionOk);
    EXPECT_NEAR(first, 179608.42195, 0.040);
    EXPECT_NEAR(second, 259885.74773, 0.040);
    ASSERT_EQ(convertUtmS34(first, second, 3, 6109645.68068, 495134.215516, 1), conversionOk);
    EXPECT_NEAR(first, 52222.355954, 0.030);
    EXPECT_NEAR(second, 47875.457674, 0.030);
}

TEST(ConvertUtmS34, ReportsNotAvailableWithoutTheDefinitions) {
    const char* previous = std::getenv("PROJ_DATA");
    // An empty folder in place of the shipped definitions and of PROJ's search path.
    const auto empty = std::filesystem::temp_directory_path() / "zov-no-proj-data";
    std::filesystem::create_directories(empty);
    ::setenv("PROJ_DATA", empty.c_str(), 1);
    setDanishDefinitionFolders({empty.string()}); // a fresh context reads PROJ_DATA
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

TEST_F(DanishDefinitions, AgreeWithCctOnTheDefinitionsRouteThroughEd50) {
    // cct on the definitions, in two runs: UTM on ED50 back to ETRS89 geographic, then into
    // the Danish system; our conversion must give the same values, and S34S differs from the
    // plain datum shift's route by decimetres, so a wrong datum cannot pass.
    ZOV_REQUIRE_PEER(zov::test_support::onPath("cct"), "cct (proj-bin)");
    const struct {
        int pair;
        const char* ed50;
        const char* system;
        std::vector<std::pair<double, double>> points; // easting, northing
    } cases[] = {
        {1,
         "+init=DK:UTM32_ED50_L",
         "+init=DK:S34J",
         {{535887.734971, 6211357.565339}, {500000, 6100000}, {480000, 6300000}}},
        {2,
         "+init=DK:UTM32_ED50_L",
         "+init=DK:S34S",
         {{700000, 6170000}, {650000, 6100000}, {720000, 6200000}}},
        {3,
         "+init=DK:UTM33_ED50_B",
         "+init=DK:S45B",
         {{495134.215516, 6109645.68068}, {510000, 6120000}}},
    };
    for (const auto& c : cases) {
        const auto geographic = cct(c.ed50, true, c.points);
        ASSERT_EQ(geographic.size(), c.points.size()) << c.pair;
        const auto expected = cct(c.system, false, geographic);
        ASSERT_EQ(expected.size(), c.points.size()) << c.pair;
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            double first = 0, second = 0;
            ASSERT_EQ(
                convertUtmS34(first, second, c.pair, c.points[i].second, c.points[i].first, 1),
                conversionOk);
            EXPECT_NEAR(first, expected[i].second, 0.001) << c.pair;
            EXPECT_NEAR(second, expected[i].first, 0.001) << c.pair;
        }
    }
}

TEST_F(DanishDefinitions, PointsOutsideTheAreasAreRefusedInBothDirections) {
    // Inside the boxes of the tables but outside Denmark: the polynomials would answer
    // kilometres off (Sweden came back 4.7 km away, Skåne 4.6 km); they are refused as the
    // transformation library refuses them, with the outputs untouched. A Danish point of each
    // pair is converted both ways.
    const struct {
        const char* what;
        int pair, direction;
        double first, second;
        int status;
    } cases[] = {
        {"Sweden in UTM 32 to S34J", 1, 1, 6400000, 700000, conversionOutsideArea},
        {"Sweden's S34J answer back to UTM 32", 1, -1, 377740.976, 88149.048,
         conversionOutsideArea},
        {"Mecklenburg in UTM 32 to S34S", 2, 1, 5980000, 680000, conversionOutsideArea},
        {"Skåne in UTM 33 to S45B", 3, 1, 6190000, 410000, conversionOutsideArea},
        {"Jutland to S34J", 1, 1, 6211357.565339, 535887.734971, conversionOk},
        {"Zealand to S34S", 2, 1, 6170000, 700000, conversionOk},
        {"Bornholm to S45B", 3, 1, 6109645.68068, 495134.215516, conversionOk},
    };
    for (const auto& c : cases) {
        double a = 7, b = 7;
        EXPECT_EQ(convertUtmS34(a, b, c.pair, c.first, c.second, c.direction), c.status) << c.what;
        if (c.status != conversionOk) {
            EXPECT_EQ(a, 7) << c.what;
            EXPECT_EQ(b, 7) << c.what;
            continue;
        }
        double backFirst = 0, backSecond = 0;
        ASSERT_EQ(convertUtmS34(backFirst, backSecond, c.pair, a, b, -c.direction), conversionOk)
            << c.what;
        EXPECT_NEAR(backFirst, c.first, 0.001) << c.what;
        EXPECT_NEAR(backSecond, c.second, 0.001) << c.what;
    }
}

// libzovtrf.so through the binding every program uses. The independent values: the Danish
// definitions' own self-tests (gie) and their authoritative values, PROJ's EPSG definitions of
// UTM, DKTM and KP2000 (cs2cs), the DVR90 grid read by GDAL (gdallocationinfo), and round
// trips. A failed transformation answers non-zero and leaves the results untouched.
#include "base/core/transform_binding.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <sstream>

using namespace zov::base;
namespace ts = zov::test_support;

namespace kmstr_exports_test {

constexpr double kDegree = std::numbers::pi / 180;
// One millimetre as an angle on the earth (latitude; longitude is a little smaller in metres).
constexpr double kMillimetreAngle = 0.001 / 6378137.0;

struct Result {
    int status = -1;
    double x = -7777, y = -7777, z = -7777;
};

class KmstrExports : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        int status = -1;
        std::string error;
        bindTransformLibrary(status, &error, {ZOV_TRF_LIB_DIR});
        ASSERT_EQ(status, 0) << error;
        ASSERT_EQ(trf().initLibrary2(""), 0);
    }
    static void TearDownTestSuite() {
        if (trf().isBound())
            trf().terminateLibrary();
        trf().release();
    }
    static TransformLibrary& trf() { return transformLibrary(); }

    static Result run(const std::string& from, const std::string& to, double x, double y,
                      double z = 0) {
        Result r;
        r.status = trf().transform(from.c_str(), to.c_str(), x, y, z, &r.x, &r.y, &r.z);
        return r;
    }
    static Result fromGeo(const std::string& to, double lonDegrees, double latDegrees,
                          double height = 0) {
        return run("geoEeuref89", to, lonDegrees * kDegree, latDegrees * kDegree, height);
    }
};

TEST_F(KmstrExports, DefinitionsSelfTestsPassWithGie) {
    ZOV_REQUIRE_PEER(ts::onPath("gie"), "gie (proj-bin)");
    // gie reads the init file from PROJ's search path, as the library does.
    setenv("PROJ_DATA", ZOV_PROJ_DATA_DIR, 1);
    const ts::ProgramRun run = ts::runProgram({"gie", std::string(ZOV_PROJ_DATA_DIR) + "/DK"});
    unsetenv("PROJ_DATA");
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("total: 27 tests succeeded,  0 tests skipped,  0 tests failed."),
              std::string::npos)
        << run.out;
}

TEST_F(KmstrExports, AuthoritativeValuesOfTheDanishSystemsWithin40mm) {
    struct Case {
        const char* to;
        double lon, lat;
        double x, y;
    };
    // The expected values of the definitions (several obtained from the national agency's own
    // transformation program), ETRS89 geographic to each system.
    const Case cases[] = {
        {"s34j_", 9.5, 57, 263190.2497, 286078.3847},
        {"s34s_", 12.5, 55.7, 76425.6474, 143042.0038},
        {"s45b_", 15, 55, 42915.0596, 37569.1876},
        {"sb_", 11, 55.3, 502194.1051, 6130826.4745},
        {"sb_", 10.891109758, 55.319726643, 495280.2216, 6133024.6786},
        {"dks_", 12.7, 55.66, 112779.7960, 275908.0748},
        {"gs_", 10, 57, 22859.7375, 222752.8941},
        {"gs_", 8.998706228455516, 55.999371897298793, 85938.0998, 112123.5083},
        {"gsb_", 15, 55, 14063.5412, 5598.3811},
        {"kk_", 12.5, 55.7, -133514.7527, 79977.9650},
        {"utm32_ed50", 9.5, 57, 530455.2023, 6317704.6465},
        {"utm32_ed50", 15, 55, 883654.5767, 6111474.6515}, // Bornholm's polynomials
        {"utm33_ed50", 15, 55, 500071.1125, 6094991.2120},
        {"utm32Eeuref89", 12, 55, 691875.6321, 6098907.8250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.to) + " at " + std::to_string(c.lon) + " " +
                     std::to_string(c.lat));
        const Result r = fromGeo(c.to, c.lon, c.lat);
        ASSERT_EQ(r.status, 0);
        EXPECT_NEAR(r.x, c.x, 0.040);
        EXPECT_NEAR(r.y, c.y, 0.040);
    }
    // ED50 geographic, in degrees, 40 mm as an angle.
    const struct {
        double lon, lat, edLon, edLat;
    } geographic[] = {{9.5, 57, 9.501323491951883, 57.000587965055587},
                      {12, 55, 12.001173940, 55.000628676},
                      {15, 55, 15.001111641, 55.000603892}};
    for (const auto& g : geographic) {
        const Result r = fromGeo("geo_ed50", g.lon, g.lat);
        ASSERT_EQ(r.status, 0);
        EXPECT_NEAR(r.x / kDegree, g.edLon,
                    40 * kMillimetreAngle / kDegree / std::cos(g.lat * kDegree));
        EXPECT_NEAR(r.y / kDegree, g.edLat, 40 * kMillimetreAngle / kDegree);
    }
}

TEST_F(KmstrExports, EtrsProjectionsAgreeWithCs2csWithin1mm) {
    ZOV_REQUIRE_PEER(ts::onPath("cs2cs"), "cs2cs (proj-bin)");
    const struct {
        const char* label;
        const char* epsg;
    } systems[] = {{"utm32Eeuref89", "EPSG:25832"}, {"utm33Eeuref89", "EPSG:25833"},
                   {"dktm1E", "EPSG:4093"},         {"dktm2E", "EPSG:4094"},
                   {"dktm3E", "EPSG:4095"},         {"dktm4E", "EPSG:4096"},
                   {"kp2000jE", "EPSG:2196"},       {"kp2000sE", "EPSG:2197"},
                   {"kp2000bE", "EPSG:2198"}};
    const double points[][2] = {{9.5, 57},   {10, 56},   {12, 55.5},
                                {8.3, 55.0}, {15, 55.1}, {11.2, 54.6}};
    std::string input;
    for (const auto& p : points)
        input += std::to_string(p[1]) + " " + std::to_string(p[0]) + "\n"; // EPSG:4258 is lat, lon
    for (const auto& s : systems) {
        SCOPED_TRACE(s.label);
        const ts::ProgramRun run =
            ts::runProgram({"cs2cs", "-f", "%.6f", "EPSG:4258", s.epsg}, {}, input);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        std::istringstream lines(run.out);
        for (const auto& p : points) {
            double east = 0, north = 0, height = 0;
            ASSERT_TRUE(lines >> east >> north >> height) << run.out;
            const Result r = fromGeo(s.label, p[0], p[1]);
            ASSERT_EQ(r.status, 0);
            EXPECT_NEAR(r.x, east, 0.001);
            EXPECT_NEAR(r.y, north, 0.001);
        }
    }
}

TEST_F(KmstrExports, GeocentricAgreesWithCctWithin1mm) {
    ZOV_REQUIRE_PEER(ts::onPath("cct"), "cct (proj-bin)");
    const ts::ProgramRun run = ts::runProgram({"cct", "-d", "5", "+proj=cart", "+ellps=GRS80"}, {},
                                              "10 56 50\n12.5 55.7 -3\n");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::istringstream lines(run.out);
    const double points[][3] = {{10, 56, 50}, {12.5, 55.7, -3}};
    for (const auto& p : points) {
        double x = 0, y = 0, z = 0;
        std::string time; // cct's fourth column, "inf" when no time was given
        ASSERT_TRUE(lines >> x >> y >> z >> time) << run.out;
        // zovkms builds geocentric labels with H_msl; a geocentric side has no height system.
        const Result r = fromGeo("crtHeuref89_h_msl", p[0], p[1], p[2]);
        ASSERT_EQ(r.status, 0);
        EXPECT_NEAR(r.x, x, 0.001);
        EXPECT_NEAR(r.y, y, 0.001);
        EXPECT_NEAR(r.z, z, 0.001);
    }
}

TEST_F(KmstrExports, Dvr90HeightsAreTheGeoidGridsWithin1mm) {
    ZOV_REQUIRE_PEER(ts::onPath("gdallocationinfo"), "gdallocationinfo (gdal-bin)");
    // Grid nodes, where the interpolated undulation is the node's value.
    const double nodes[][2] = {{10, 56}, {12.5, 55.7}, {9.0, 57.0}};
    for (const auto& n : nodes) {
        const ts::ProgramRun run = ts::runProgram({"gdallocationinfo", "-valonly", "-geoloc",
                                                   std::string(ZOV_PROJ_DATA_DIR) + "/dvr90.gtx",
                                                   std::to_string(n[0]), std::to_string(n[1])});
        ASSERT_EQ(run.exitCode, 0) << run.out;
        const double undulation = std::stod(run.out);
        const Result geo = fromGeo("geoHeuref89_h_dvr90", n[0], n[1], 50);
        ASSERT_EQ(geo.status, 0);
        EXPECT_NEAR(geo.z, 50 - undulation, 0.001);
        // The height does not depend on the plane system it goes with.
        const Result s34 =
            fromGeo(n[1] > 56.5 ? "s34jH_h_dvr90" : "kp2000jH_h_dvr90", n[0], n[1], 50);
        ASSERT_EQ(s34.status, 0);
        EXPECT_NEAR(s34.z, 50 - undulation, 0.001);
    }
}

TEST_F(KmstrExports, HeightsOfOneSystemPassUnchangedBetweenPlaneSystems) {
    const Result utm = fromGeo("utm32Heuref89_h_dvr90", 10, 56, 50);
    ASSERT_EQ(utm.status, 0);
    for (const char* to : {"kp2000jH_h_dvr90", "s34jH_h_dvr90", "dktm2H_h_dvr90", "utm32_ed50"}) {
        SCOPED_TRACE(to);
        const Result r = run("utm32Heuref89_h_dvr90", to, utm.x, utm.y, utm.z);
        ASSERT_EQ(r.status, 0);
        EXPECT_DOUBLE_EQ(r.z, utm.z);
    }
}

TEST_F(KmstrExports, RoundTripsWithin1mm) {
    const struct {
        const char* label;
        double lon, lat;
    } cases[] = {
        {"utm31Eeuref89", 7.5, 56},
        {"utm32Eeuref89", 10, 56},
        {"utm33Eeuref89", 14.5, 55.5},
        {"dktm1E", 9, 56.5},
        {"dktm2E", 10, 55.5},
        {"dktm3E", 11.7, 55.4},
        {"dktm4E", 14.9, 55.1},
        {"kp2000jE", 9.4, 56.2},
        {"kp2000sE", 12.1, 55.6},
        {"kp2000bE", 14.9, 55.1},
        {"ssbkpE", 11.87, 54.95},
        {"s34jE", 9.5, 57},
        {"s34sE", 12.5, 55.7},
        {"s45bE", 15, 55.1},
        {"sbE", 11, 55.3},
        {"dksE", 12.7, 55.66},
        {"gsE", 10, 57},
        {"gsbE", 14.9, 55.1},
        {"kkE", 12.5, 55.7},
        {"utm32Eed50", 9.5, 57},
        {"utm32Eed50", 15, 55},
        {"utm33Eed50", 12, 55.5},
        {"utm33Eed50", 14.9, 55.1},
        {"geoEed50", 10.5, 56.3},
        {"geoEed50", 14.8, 55.2},
        {"utm32Heuref89_h_dvr90", 10, 56},
        {"s34jH_h_dvr90", 9.5, 57},
        {"utm32Heuref89_h_msl", 10, 56},
        {"sbHed50_h_dvr90", 11, 55.3},
        {"dks_ed50", 12.7, 55.66},
        {"ssbkpEeuref89", 11.87, 54.95},
        {"crtEeuref89", 10, 56},
        {"crtHeuref89_h_msl", 10, 56},
        {"geoHeuref89_h_dvr90", 11.3, 55.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " at " + std::to_string(c.lon) + " " +
                     std::to_string(c.lat));
        const Result there = fromGeo(c.label, c.lon, c.lat, 42.0);
        ASSERT_EQ(there.status, 0);
        const Result back = run(c.label, "geoEeuref89", there.x, there.y, there.z);
        ASSERT_EQ(back.status, 0);
        EXPECT_NEAR(back.x, c.lon * kDegree, kMillimetreAngle / std::cos(c.lat * kDegree));
        EXPECT_NEAR(back.y, c.lat * kDegree, kMillimetreAngle);
        EXPECT_NEAR(back.z, 42.0, 0.001);
    }
    // Plane to plane and back, through two sets of polynomials.
    const Result s34 = run("utm32Eeuref89", "s34j_", 530000, 6300000);
    ASSERT_EQ(s34.status, 0);
    const Result utm = run("s34j_", "utm32Eeuref89", s34.x, s34.y);
    ASSERT_EQ(utm.status, 0);
    EXPECT_NEAR(utm.x, 530000, 0.001);
    EXPECT_NEAR(utm.y, 6300000, 0.001);
}

TEST_F(KmstrExports, WhatCannotBeServedAnswersNonZeroAndLeavesTheResults) {
    const double nan = std::nan("");
    const struct {
        const char* name;
        const char* from;
        const char* to;
        double x, y, z;
    } cases[] = {
        {"unknown from-label", "xyz", "utm32Eeuref89", 0.2, 0.9, 0},
        {"unknown to-label", "geoEeuref89", "utm34Eeuref89", 0.2, 0.9, 0},
        {"datum a legacy system lacks", "geoEeuref89", "s34jEed50", 0.2, 0.9, 0},
        {"geocentric ED50", "geoEeuref89", "crtEed50", 0.2, 0.9, 0},
        {"System Storebaelt is not on ETRS89", "geoEeuref89", "sbEeuref89", 11 * kDegree,
         55.3 * kDegree, 0},
        {"SSBKP is not on ED50", "geoEeuref89", "ssbkpEed50", 11.87 * kDegree, 54.95 * kDegree, 0},
        {"empty label", "", "utm32Eeuref89", 0.2, 0.9, 0},
        {"latitude beyond 90", "geoEeuref89", "utm32Eeuref89", 0.2, 1.6, 0},
        {"latitude beyond -90", "geoEeuref89", "utm32Eeuref89", 0.2, -1.6, 0},
        {"NaN easting", "utm32Eeuref89", "kp2000sE", nan, 6100000, 0},
        {"NaN height", "utm32Eeuref89", "kp2000sE", 500000, 6100000, nan},
        {"infinite northing", "utm32Eeuref89", "kp2000sE", 500000, HUGE_VAL, 0},
        {"far outside UTM32", "utm32Eeuref89", "geoEeuref89", 5.0e6, 6100000, 0},
        {"far outside KP2000", "kp2000sE", "geoEeuref89", 500000, 1000, 0},
        {"outside the S34 polynomials", "geoEeuref89", "s34j_", 30 * kDegree, 40 * kDegree, 0},
        {"Bornholm in Jutland's system", "geoEeuref89", "s34j_", 15 * kDegree, 55 * kDegree, 0},
        {"outside the DVR90 grid", "geoEeuref89", "geoHeuref89_h_dvr90", 30 * kDegree, 40 * kDegree,
         0},
        {"DNN grid not installed", "geoEeuref89", "geoHeuref89_h_dnn", 10 * kDegree, 56 * kDegree,
         0},
        {"point near the earth's centre", "crtEeuref89", "geoEeuref89", 1000, 1000, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = run(c.from, c.to, c.x, c.y, c.z);
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(r.x, -7777);
        EXPECT_EQ(r.y, -7777);
        EXPECT_EQ(r.z, -7777);
    }
    double x = 0, y = 0, z = 0;
    EXPECT_NE(trf().transform(nullptr, "geoEeuref89", 0, 0, 0, &x, &y, &z), 0);
    EXPECT_NE(trf().transform("geoEeuref89", "geoEeuref89", 0, 0, 0, nullptr, &y, &z), 0);
}

TEST_F(KmstrExports, VersionFitsTheBuffer) {
    char version[255];
    std::memset(version, 'x', sizeof version);
    EXPECT_EQ(trf().getVersionID(version, sizeof version), 0);
    const std::size_t length = strnlen(version, sizeof version);
    ASSERT_LT(length, sizeof version);
    EXPECT_EQ(std::string(version).rfind("zovtrf", 0), 0u) << version;
    char small[5];
    EXPECT_EQ(trf().getVersionID(small, sizeof small), 0);
    EXPECT_STREQ(small, "zovt");
    EXPECT_NE(trf().getVersionID(nullptr, 10), 0);
    EXPECT_NE(trf().getVersionID(small, 0), 0);
}

TEST_F(KmstrExports, LocalGeometryOfTheProjections) {
    double scale = 0, convergence = 0;
    // On UTM32's central meridian: the zone's scale, no convergence.
    const Result cm = fromGeo("utm32Eeuref89", 9, 56);
    ASSERT_EQ(cm.status, 0);
    ASSERT_EQ(trf().getLocalGeometry("utm32Eeuref89", cm.x, cm.y, &scale, &convergence), 0);
    EXPECT_NEAR(scale, 0.9996, 1e-7);
    EXPECT_NEAR(convergence, 0, 1e-9);
    ASSERT_EQ(trf().getLocalGeometry("kp2000sE", 550000, 6170000, &scale, &convergence), 0);
    EXPECT_GT(scale, 0.99995);
    EXPECT_GT(std::abs(convergence), 0.001);
    EXPECT_NE(trf().getLocalGeometry("s34j_", 200000, 200000, &scale, &convergence), 0);
    EXPECT_NE(trf().getLocalGeometry("nonsense", 0, 0, &scale, &convergence), 0);
}

TEST_F(KmstrExports, TerminateLeavesNothingOpenAndTheLibraryStartsAgain) {
    ASSERT_EQ(fromGeo("kp2000sE", 12, 55).status, 0);
    trf().terminateLibrary();
    // A caller that transforms again without initialising gets the shipped definitions.
    const Result r = fromGeo("kp2000sE", 12, 55);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(r.x, 500000.000, 0.001);
    EXPECT_NEAR(r.y, 6096925.451, 0.001);
    // A geoid folder that is not there: non-zero from its own call; the library still works.
    EXPECT_NE(trf().initialiseGeoidLibrary("/nonexistent/geoide/"), 0);
    EXPECT_EQ(fromGeo("kp2000sE", 12, 55).status, 0);
    EXPECT_EQ(trf().initLibrary2(""), 0);
}

} // namespace kmstr_exports_test

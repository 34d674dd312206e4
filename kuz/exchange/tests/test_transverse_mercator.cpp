// The DKTM series against PROJ (cs2cs with the zones' EPSG codes, which checks the zone
// parameters as well), their own round trips and the exact values on the central meridian.

#include "kuz/exchange/transverse_mercator.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

namespace zov::kuz {
namespace transverse_mercator_test {

constexpr double kDegree = std::numbers::pi / 180;

struct Geographic {
    double lon, lat;
};
// Across Denmark and a little beyond each zone's own part of it.
const Geographic places[] = {{8.1, 54.8},  {9.0, 57.7},  {10.2, 56.1}, {11.1, 55.3},
                             {12.6, 55.7}, {14.7, 55.1}, {15.2, 55.0}, {7.9, 56.9}};

TEST(TransverseMercator, ZonesAgreeWithProjWithinAMillimetre) {
    ZOV_REQUIRE_PEER(test_support::runProgram({"cs2cs"}).started, "cs2cs (proj-bin)");
    const struct {
        const char* zone;
        const char* epsg;
        double meridian;
    } zones[] = {{"DKTM1", "EPSG:4093", 9},
                 {"DKTM2", "EPSG:4094", 10},
                 {"DKTM3", "EPSG:4095", 11.75},
                 {"DKTM4", "EPSG:4096", 15}};
    for (const auto& z : zones) {
        const auto tm = dktmZone(z.zone);
        ASSERT_TRUE(tm);
        std::ostringstream input;
        input.precision(12);
        for (const Geographic& g : places)
            input << g.lat << " " << g.lon << "\n"; // EPSG:4258 is latitude first
        const auto run =
            test_support::runProgram({"cs2cs", "-d", "5", "EPSG:4258", z.epsg}, {}, input.str());
        ASSERT_EQ(run.exitCode, 0) << run.out;
        std::istringstream out(run.out);
        for (const Geographic& g : places) {
            double e = 0, n = 0, h = 0;
            ASSERT_TRUE(out >> e >> n >> h) << run.out;
            double ours_e = 0, ours_n = 0;
            tm->geodeticToTransverseMercator(g.lon * kDegree, g.lat * kDegree, ours_e, ours_n);
            EXPECT_NEAR(ours_e, e, 0.001) << z.zone << " " << g.lon << " " << g.lat;
            EXPECT_NEAR(ours_n, n, 0.001) << z.zone << " " << g.lon << " " << g.lat;
            // And back: far below a millimetre within three degrees of the zone's
            // meridian, where the zone is used; the series' truncation shows further out.
            double phi = 0, lambda = 0;
            tm->transverseMercatorToGeodetic(ours_n, ours_e, phi, lambda);
            const double metres = 6.4e6 * std::hypot(phi - g.lat * kDegree,
                                                     (lambda - g.lon * kDegree) * std::cos(phi));
            const double offMeridian = std::fabs(g.lon - z.meridian);
            // (Seven degrees out, DKTM4 at Esbjerg, the round trip is 1-2 mm.)
            EXPECT_LT(metres, offMeridian <= 3   ? 1e-5
                              : offMeridian <= 6 ? 1e-3
                                                 : 5e-3)
                << z.zone << " " << g.lon;
        }
    }
}

TEST(TransverseMercator, CentralMeridianIsExact) {
    const auto tm = dktmZone("DKTM2");
    ASSERT_TRUE(tm);
    double e = 0, n = 0;
    tm->geodeticToTransverseMercator(10 * kDegree + 1e-11, 56 * kDegree, e, n);
    EXPECT_EQ(e, 400000.0);
    double phi = 0, lambda = 0;
    tm->transverseMercatorToGeodetic(n, 400000.00009, phi, lambda);
    EXPECT_EQ(lambda, 10 * kDegree);
    EXPECT_NEAR(phi, 56 * kDegree, 1e-11);
    EXPECT_FALSE(dktmZone("DKTM5"));
    EXPECT_FALSE(dktmZone("UTM32"));
}

TEST(TransverseMercator, CentralMeridianBeyondPiIsBroughtBack) {
    TransverseMercator a, b;
    a.setTransverseMercatorParameters(6378137.0, 1 / 298.257223563, 0, -170 * kDegree, 500000, 0,
                                      0.9996);
    b.setTransverseMercatorParameters(6378137.0, 1 / 298.257223563, 0, 190 * kDegree, 500000, 0,
                                      0.9996);
    double ea = 0, na = 0, eb = 0, nb = 0;
    a.geodeticToTransverseMercator(-171 * kDegree, 10 * kDegree, ea, na);
    b.geodeticToTransverseMercator(-171 * kDegree, 10 * kDegree, eb, nb);
    EXPECT_NEAR(ea, eb, 1e-6);
    EXPECT_NEAR(na, nb, 1e-6);
}

} // namespace transverse_mercator_test
} // namespace zov::kuz

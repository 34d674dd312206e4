// The areas of the Danish polynomial systems, through the library as the programs bind it.
// A grid that runs past every area's edge: every point a system accepts comes back within a
// millimetre, every route to a system gives the same answer, and an accepted ED50 position
// lies within metres of the published datum shift (EPSG:1626 through cct); the points that
// once came back far off are refused, and the edges of the areas agree with cct.
#include "base/core/ground_distance.h"
#include "base/core/transform_binding.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

using namespace zov::base;
namespace ts = zov::test_support;

namespace areas_test {

constexpr double kDegree = std::numbers::pi / 180;
constexpr double kEarthRadius = 6378137.0;

struct Result {
    int status = -1;
    double x = 0, y = 0, z = 0;
};

struct Position {
    double lon, lat; // degrees
};

class DanishAreas : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        int status = -1;
        std::string error;
        bindTransformLibrary(status, &error, {ZOV_TRF_LIB_DIR});
        ASSERT_EQ(status, 0) << error;
        ASSERT_EQ(transformLibrary().initLibrary2(""), 0);
    }
    static void TearDownTestSuite() {
        if (transformLibrary().isBound())
            transformLibrary().terminateLibrary();
        transformLibrary().release();
    }
    static Result run(const std::string& from, const std::string& to, double x, double y) {
        Result r;
        r.status =
            transformLibrary().transform(from.c_str(), to.c_str(), x, y, 0, &r.x, &r.y, &r.z);
        return r;
    }
    static Result fromGeo(const std::string& to, const Position& p) {
        return run("geoEeuref89", to, p.lon * kDegree, p.lat * kDegree);
    }
    // Metres between two positions of a system (radians for geographic ones).
    static double distance(const std::string& label, double x1, double y1, double x2, double y2) {
        if (label.rfind("geo", 0) == 0)
            return std::hypot((x1 - x2) * kEarthRadius * std::cos(y1), (y1 - y2) * kEarthRadius);
        return std::hypot(x1 - x2, y1 - y2);
    }
};

// Denmark and everything around it to well past every area, every 0.1 degrees, and the two
// bridge areas every 0.01 degrees. The grid is set off from round values: a point within a
// rounding error of an area's edge may fall on either side of it by the route it takes.
std::vector<Position> gridPastEveryEdge() {
    constexpr double kOff = 0.000123;
    std::vector<Position> grid;
    for (int i = 0; i <= 130; ++i)
        for (int j = 0; j <= 50; ++j)
            grid.push_back({4.5 + i * 0.1 + kOff, 53.5 + j * 0.1 + kOff});
    for (int i = 0; i <= 110; ++i)
        for (int j = 0; j <= 40; ++j) {
            grid.push_back({10.3 + i * 0.01 + kOff, 55.1 + j * 0.01 + kOff});
            grid.push_back({11.9 + i * 0.011 + kOff, 55.5 + j * 0.01 + kOff});
        }
    return grid;
}

const char* const kPolynomialSystems[] = {"geo_ed50", "utm32_ed50", "utm33_ed50", "utm31_ed50",
                                          "s34j_",    "s34s_",      "s45b_",      "sb_",
                                          "dks_",     "gs_",        "gsb_",       "kk_"};

TEST_F(DanishAreas, EveryAcceptedPointComesBackWithinAMillimetre) {
    const std::vector<Position> grid = gridPastEveryEdge();
    for (const char* system : kPolynomialSystems) {
        int accepted = 0;
        for (const Position& p : grid) {
            const Result there = fromGeo(system, p);
            if (there.status != 0) {
                EXPECT_EQ(there.status, 4) << system << " " << p.lon << " " << p.lat;
                continue;
            }
            ++accepted;
            const Result back = run(system, "geoEeuref89", there.x, there.y);
            ASSERT_EQ(back.status, 0) << system << " " << p.lon << " " << p.lat;
            EXPECT_LE(distance("geo", back.x, back.y, p.lon * kDegree, p.lat * kDegree), 0.001)
                << system << " " << p.lon << " " << p.lat;
        }
        // Each system serves its part of the grid and refuses the rest of it.
        EXPECT_GT(accepted, 0) << system;
        EXPECT_LT(accepted, static_cast<int>(grid.size())) << system;
    }
}

TEST_F(DanishAreas, PointsGivenInASystemAreAcceptedOnlyWhereTheyComeBack) {
    // The systems' own coordinates on a plane grid around and far past what the geographic
    // grid reached: whatever a polynomial makes of a point outside its area, an accepted
    // point goes back to the same coordinates within a millimetre.
    const std::vector<Position> grid = gridPastEveryEdge();
    for (const char* system : kPolynomialSystems) {
        if (std::string(system) == "geo_ed50")
            continue;
        double xMin = 1e12, xMax = -1e12, yMin = 1e12, yMax = -1e12;
        for (const Position& p : grid)
            if (const Result r = fromGeo(system, p); r.status == 0) {
                xMin = std::min(xMin, r.x), xMax = std::max(xMax, r.x);
                yMin = std::min(yMin, r.y), yMax = std::max(yMax, r.y);
            }
        ASSERT_LT(xMin, xMax) << system;
        const double margin = 100000, step = (xMax - xMin + 2 * margin) / 60;
        for (double x = xMin - margin; x <= xMax + margin; x += step)
            for (double y = yMin - margin; y <= yMax + margin; y += step) {
                const Result geo = run(system, "geoEeuref89", x, y);
                if (geo.status != 0)
                    continue;
                const Result back = run("geoEeuref89", system, geo.x, geo.y);
                ASSERT_EQ(back.status, 0) << system << " " << x << " " << y;
                EXPECT_LE(std::hypot(back.x - x, back.y - y), 0.001)
                    << system << " " << x << " " << y;
            }
    }
}

TEST_F(DanishAreas, EveryRouteToASystemGivesTheSameAnswer) {
    const std::vector<Position> grid = gridPastEveryEdge();
    for (const Position& p : grid) {
        // ED50 in three forms.
        const int geographic = fromGeo("geo_ed50", p).status;
        EXPECT_EQ(fromGeo("utm32_ed50", p).status, geographic) << p.lon << " " << p.lat;
        EXPECT_EQ(fromGeo("utm33_ed50", p).status, geographic) << p.lon << " " << p.lat;
        // From a plane system instead of geographic coordinates: UTM32, and UTM33 and KP2000
        // Bornholm for the systems of the east.
        const Result utm = fromGeo("utm32Eeuref89", p);
        ASSERT_EQ(utm.status, 0);
        for (const char* system : {"s34j_", "s34s_", "gs_", "sb_", "dks_", "kk_", "s45b_", "gsb_",
                                   "utm32_ed50", "utm33_ed50"})
            EXPECT_EQ(run("utm32Eeuref89", system, utm.x, utm.y).status, fromGeo(system, p).status)
                << system << " " << p.lon << " " << p.lat;
        for (const char* from : {"utm33Eeuref89", "kp2000bE"}) {
            const Result east = fromGeo(from, p);
            if (east.status != 0)
                continue;
            for (const char* system : {"s45b_", "gsb_", "kk_", "geo_ed50", "utm33_ed50"})
                EXPECT_EQ(run(from, system, east.x, east.y).status, fromGeo(system, p).status)
                    << from << " " << system << " " << p.lon << " " << p.lat;
        }
    }
}

TEST_F(DanishAreas, AcceptedEd50AgreesWithThePublishedDatumShift) {
    ZOV_REQUIRE_PEER(ts::onPath("cct"), "cct (proj-bin)");
    std::vector<Position> accepted;
    std::vector<Result> ours;
    for (const Position& p : gridPastEveryEdge())
        if (const Result r = fromGeo("geo_ed50", p); r.status == 0) {
            accepted.push_back(p);
            ours.push_back(r);
        }
    ASSERT_GT(accepted.size(), 500u);
    std::string input;
    for (const Position& p : accepted)
        input += std::to_string(p.lat) + " " + std::to_string(p.lon) + " 0 0\n";
    // EPSG:1626, ED50 to ETRS89 for Denmark (1 m), run from ETRS89 (latitude first).
    ts::ProgramFiles files;
    files.err = "/dev/null";
    const ts::ProgramRun cct = ts::runProgram({"cct", "-d", "10", "-I", "EPSG:1626"}, files, input);
    ASSERT_EQ(cct.exitCode, 0);
    std::istringstream out(cct.out);
    for (std::size_t i = 0; i < accepted.size(); ++i) {
        double lat = 0, lon = 0, z = 0, t = 0;
        ASSERT_TRUE(out >> lat >> lon >> z >> t);
        // The ED50 net's own tensions against a single shift stay within a few metres.
        EXPECT_LE(distance("geo", ours[i].x, ours[i].y, lon * kDegree, lat * kDegree), 4.0)
            << accepted[i].lon << " " << accepted[i].lat;
    }
}

// cct (proj-bin) on the shipped definitions: easting and northing of each position through
// `operation`, NaN where cct refuses it.
std::vector<std::pair<double, double>> cctOnDefinitions(const std::string& operation,
                                                        const std::vector<Position>& at) {
    std::ostringstream input;
    input.precision(12);
    for (const Position& p : at)
        input << p.lon << ' ' << p.lat << " 0 0\n";
    ts::ProgramFiles files;
    files.err = "/dev/null";
    std::vector<std::string> arguments{"env", std::string("PROJ_DATA=") + ZOV_PROJ_DATA_DIR, "cct",
                                       "-d", "10"};
    std::istringstream words(operation);
    for (std::string word; words >> word;)
        arguments.push_back(word);
    const ts::ProgramRun run = ts::runProgram(arguments, files, input.str());
    std::vector<std::pair<double, double>> out;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        double x = NAN, y = NAN;
        if (!(fields >> x >> y) || std::abs(x) > 1e10)
            x = y = NAN;
        out.emplace_back(x, y);
    }
    return out;
}

// The edges of the areas at the places surveyors work: the Øresund link's landfalls, the
// Store Bælt area's south edge, Christiansø. Each case's status, and for an accepted point its
// value as cct gives it on the shipped definitions (1 µm); for DKS also its distance from the
// formal route (ED50 in DKS's own transverse Mercator, through cct), which decides its area:
// within the 30 mm the definitions' own test holds DKS to, or refused.
TEST_F(DanishAreas, EdgesAgreeWithCctOnTheShippedDefinitions) {
    ZOV_REQUIRE_PEER(ts::onPath("cct"), "cct (proj-bin)");
    const struct {
        const char* what;
        const char* to;
        const char* definition; // cct's operation for the value; null: the status alone
        Position at;
        int status;
    } cases[] = {
        {"Peberholm", "dks_", "+init=DK:DKS", {12.745, 55.595}, 0},
        {"Lernacken", "dks_", "+init=DK:DKS", {12.91, 55.565}, 0},
        {"the Kastrup tunnel portal", "dks_", "+init=DK:DKS", {12.66, 55.62}, 0},
        {"Copenhagen in DKS", "dks_", "+init=DK:DKS", {12.57, 55.68}, 0},
        {"Malmoe in DKS", "dks_", "+init=DK:DKS", {13.0, 55.60}, 0},
        {"the old west end of DKS", "dks_", "+init=DK:DKS", {12.25, 55.70}, 4},
        {"Roskilde in DKS", "dks_", "+init=DK:DKS", {12.08, 55.64}, 4},
        {"south of the link in DKS", "dks_", "+init=DK:DKS", {12.70, 55.50}, 4},
        {"Sprogoe", "sb_", "+init=DK:SB", {10.97, 55.33}, 0},
        {"Store Baelt's south edge, east", "sb_", "+init=DK:SB", {11.20, 55.2425}, 0},
        {"south of it, east", "sb_", "+init=DK:SB", {11.20, 55.2395}, 4},
        {"Store Baelt's south edge, middle", "sb_", "+init=DK:SB", {11.0, 55.248}, 0},
        {"south of it, middle", "sb_", "+init=DK:SB", {11.0, 55.243}, 4},
        {"Store Baelt's south edge, west", "sb_", "+init=DK:SB", {10.56, 55.247}, 0},
        {"south of it, west", "sb_", "+init=DK:SB", {10.56, 55.2445}, 4},
        {"Christiansoe in System 45 Bornholm", "s45b_", "+init=DK:S45B", {15.19, 55.32}, 0},
        {"Christiansoe in KP2000 Bornholm", "kp2000bE", "+init=DK:KP2000B", {15.19, 55.32}, 0},
        {"Christiansoe in ED50", "geo_ed50", nullptr, {15.19, 55.32}, 0},
        {"Roenne in System 45 Bornholm", "s45b_", "+init=DK:S45B", {14.70, 55.10}, 0},
        {"the sea east of Christiansoe", "s45b_", "+init=DK:S45B", {15.35, 55.32}, 4},
        {"the German Bight in ED50", "geo_ed50", nullptr, {6.85, 53.95}, 4},
        {"the German Bight in UTM on ED50", "utm32_ed50", nullptr, {6.85, 53.95}, 4},
        {"Gothenburg in ED50", "geo_ed50", nullptr, {11.97, 57.70}, 4},
        {"Malmoe in System 34 Jylland", "s34j_", nullptr, {13.0, 55.6}, 4},
        {"Copenhagen in System 34 Jylland", "s34j_", nullptr, {12.57, 55.68}, 4},
        {"Aarhus in ED50", "geo_ed50", nullptr, {10.2, 56.15}, 0},
        {"Skagen in System 34 Jylland", "s34j_", "+init=DK:S34J", {10.6, 57.72}, 0},
        {"Gedser in System 34 Sjaelland", "s34s_", "+init=DK:S34S", {11.93, 54.57}, 0},
        {"Copenhagen in its own system", "kk_", "+init=DK:KK", {12.57, 55.68}, 0},
    };
    const std::string formal =
        "+proj=pipeline +step +init=DK:GEO_ED50_L +step +init=DK:_DKS_FORMAL";
    for (const auto& c : cases) {
        const Result ours = fromGeo(c.to, c.at);
        EXPECT_EQ(ours.status, c.status) << c.what;
        if (!c.definition)
            continue;
        const auto peer = cctOnDefinitions(c.definition, {c.at});
        ASSERT_EQ(peer.size(), 1u) << c.what;
        if (ours.status == 0) {
            EXPECT_NEAR(ours.x, peer[0].first, 1e-6) << c.what;
            EXPECT_NEAR(ours.y, peer[0].second, 1e-6) << c.what;
        }
        if (std::string(c.to) == "dks_") {
            const auto route = cctOnDefinitions(formal, {c.at});
            ASSERT_EQ(route.size(), 1u) << c.what;
            const double residual =
                std::hypot(peer[0].first - route[0].first, peer[0].second - route[0].second);
            if (c.status == 0)
                EXPECT_LE(residual, 0.030) << c.what;
            else
                EXPECT_GT(residual, 0.030) << c.what;
        }
    }
}

TEST_F(DanishAreas, TheEditorsConversionAcceptsWhatTheLibraryAccepts) {
    // The editor's own conversion between UTM on ED50 and S34J, S34S and S45B holds the
    // systems to the same areas by the same rule: on grids past every edge, of UTM and of the
    // Danish coordinates, both accept the same points, with the same values.
    setDanishDefinitionFolders({ZOV_PROJ_DATA_DIR});
    const struct {
        int pair;
        const char *utm, *danish;
        double box[2][4]; // UTM, then the Danish system: east and north, least and most
    } pairs[] = {
        {1, "utm32_ed50", "s34j_", {{310000, 890000, 5910000, 6490000}, {-9e4, 49e4, -9e4, 49e4}}},
        {2, "utm32_ed50", "s34s_", {{410000, 990000, 5910000, 6390000}, {-9e4, 39e4, -9e4, 39e4}}},
        {3, "utm33_ed50", "s45b_", {{410000, 590000, 6010000, 6190000}, {-4e4, 14e4, -4e4, 14e4}}},
    };
    for (const auto& p : pairs)
        for (int side = 0; side < 2; ++side) {
            const double* box = p.box[side];
            const char* from = side == 0 ? p.utm : p.danish;
            const char* to = side == 0 ? p.danish : p.utm;
            int accepted = 0, refused = 0;
            for (double e = box[0] + 123.4; e < box[1]; e += (box[1] - box[0]) / 45)
                for (double n = box[2] + 56.7; n < box[3]; n += (box[3] - box[2]) / 45) {
                    const Result library = run(from, to, e, n);
                    double first = 0, second = 0;
                    const int ours = convertUtmS34(first, second, p.pair, n, e, side == 0 ? 1 : -1);
                    ASSERT_EQ(ours == conversionOk, library.status == 0)
                        << from << " " << e << " " << n;
                    if (ours != conversionOk) {
                        ++refused;
                        continue;
                    }
                    ++accepted;
                    EXPECT_NEAR(first, library.y, 1e-6) << from << " " << e << " " << n;
                    EXPECT_NEAR(second, library.x, 1e-6) << from << " " << e << " " << n;
                }
            EXPECT_GT(accepted, 50) << from;
            EXPECT_GT(refused, 50) << from;
        }
    setDanishDefinitionFolders({});
}

} // namespace areas_test

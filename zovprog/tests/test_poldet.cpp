// POLDET end to end through zovhost: field books made by forward computation from
// known coordinates, the points read back from the new catalogue, each placement of
// a station (known, resections, Helmert, free station checked against an independent
// least-squares solve, local), orientation across the zero direction, scale and
// instrument height, pairs and markers, sorting, the listing against golden files,
// and bad input.

#include "project_fixture.h"
#include "tests/support/program_run.h"

#include <Eigen/Dense>

#include <cmath>
#include <cstdint>
#include <map>
#include <random>

namespace zovprog_test {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kGon = 200.0 / kPi;

struct Pt {
    std::string number, code;
    double Y = 0, X = 0, H = 0;
};

std::string f(double value, int decimals, int width) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
    return buffer;
}

std::string pad(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string pointLine(const Pt& p) {
    return " 6 " + pad(p.number, 12) + " " + pad(p.code, 10) + " " + f(p.Y, 3, 12) + " " +
           f(p.X, 3, 12) + " " + f(p.H, 3, 10) + "\r\n";
}

double bearing(double fromY, double fromX, double toY, double toX) {
    double t = std::atan2(toY - fromY, toX - fromX);
    return t < 0 ? t + 2 * kPi : t;
}

// A sight from `s` (instrument height ih) to `p` on a circle turned by `orientation`
// gon, with target height th; what is not measured is written as the filler.
struct Sight {
    bool direction = true, distance = true;
    double directionError = 0, distanceFactor = 1, targetHeight = 1.6;
    std::string along = "", across = "";
};

std::string sightLine(const Pt& s, double ih, const Pt& p, double orientation,
                      const Sight& o = {}) {
    const double hd = std::hypot(p.Y - s.Y, p.X - s.X);
    const double dh = (p.H + o.targetHeight) - (s.H + ih);
    const double zenith = std::atan2(hd, dh) * kGon;
    const double slope = std::hypot(hd, dh) * o.distanceFactor;
    double direction = std::fmod(
        bearing(s.Y, s.X, p.Y, p.X) * kGon - orientation + o.directionError + 800.0, 400.0);
    std::string line = " 4 " + pad(p.number, 12) + " " + pad(p.code, 10) + " " +
                       (o.direction ? f(direction, 6, 12) : std::string("    --------")) + " " +
                       f(zenith, 6, 12) + " " + f(o.targetHeight, 3, 7) + " " +
                       (o.distance ? f(slope, 5, 12) : std::string("    --------"));
    if (!o.along.empty() || !o.across.empty())
        line += " " + (o.along.empty() ? std::string("--------") : o.along) + " " +
                (o.across.empty() ? std::string("--------") : o.across);
    return line + "\r\n";
}

std::string stationLine(const std::string& number, double ih, int reps = 1) {
    return " 2 " + pad(number, 12) + " ST         " + f(ih, 3, 7) + " " + std::to_string(reps) +
           " " + std::to_string(reps) + "\r\n";
}

// The point records of a catalogue by number (Y, X, H).
std::map<std::string, Pt> points(const std::string& catalogue) {
    std::map<std::string, Pt> out;
    for (const std::string& line : lines(catalogue)) {
        std::istringstream in(line);
        in.imbue(std::locale::classic());
        int code = 0;
        in >> code;
        if (code != 6)
            continue;
        Pt p;
        in >> p.number >> p.code >> p.Y >> p.X;
        if (!(in >> p.H))
            p.H = std::nan(""); // the filler of a missing height
        out[p.number] = p;
    }
    return out;
}

// The detail points around a station: ten points at various distances and heights.
std::vector<Pt> detailPoints(const Pt& s, int count = 10) {
    std::vector<Pt> out;
    for (int k = 0; k < count; ++k) {
        const double t = 0.3 + 0.61 * k, r = 12.0 + 9.5 * k;
        out.push_back({"D" + std::to_string(k + 1), "K" + std::to_string(k % 3),
                       s.Y + r * std::sin(t), s.X + r * std::cos(t), s.H - 2.0 + 0.37 * k});
    }
    return out;
}

const Pt kStation{"S1", "ST", 5123.456, 8234.567, 42.0};
const std::vector<Pt> kFixed = {{"F1", "FP", 5223.456, 8254.567, 44.100},
                                {"F2", "FP", 5063.456, 8334.567, 40.500},
                                {"F3", "FP", 5043.456, 8164.567, 43.000},
                                {"F4", "FP", 5203.000, 8120.000, 41.000},
                                {"F5", "FP", 5150.000, 8300.000, 42.500}};
constexpr double kOrientation = 123.4567; // gon

class PoldetTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        parameters(kPlane);
    }
    static constexpr const char* kPlane = "2 SITE\r\n170 NEJ\r\n";
    int catalogues = 1; // the fixed-point catalogues named in the control file

    void fixedPoints(const std::vector<Pt>& fixed) {
        std::string text;
        for (const Pt& p : fixed)
            text += pointLine(p);
        put("fix.fix", text);
        put("styr.txt", "fix.fix\r\n");
    }

    HostResult poldet(const std::string& observations, int unknownStations = 0,
                      int heightCorrection = 0, const std::string& order = "",
                      const std::string& local = "", int append = 0,
                      const std::string& listing = "res.res") {
        put("obs.obs", observations);
        return host({"POLDET", std::to_string(catalogues), std::to_string(append), "-1",
                     std::to_string(heightCorrection), "0", std::to_string(unknownStations),
                     project.string(), at("styr.txt").string(), listing, "ny.pkt", "obs.obs", "-",
                     "-", order, local});
    }

    // A field book of one station: the sights to the named fixed points, then the detail points.
    static std::string book(const Pt& s, double ih, const std::vector<std::pair<Pt, Sight>>& known,
                            const std::vector<Pt>& details, double orientation = kOrientation) {
        std::string text = stationLine(s.number, ih);
        for (const auto& [p, o] : known)
            text += sightLine(s, ih, p, orientation, o);
        for (const Pt& p : details)
            text += sightLine(s, ih, p, orientation);
        return text;
    }

    void expectPoints(const std::vector<Pt>& expected, double tolerance = 0.0005) {
        const auto got = points(file("ny.pkt"));
        for (const Pt& p : expected) {
            SCOPED_TRACE(p.number);
            ASSERT_EQ(got.count(p.number), 1u) << file("ny.pkt");
            EXPECT_NEAR(got.at(p.number).Y, p.Y, tolerance);
            EXPECT_NEAR(got.at(p.number).X, p.X, tolerance);
            if (std::isnan(p.H))
                EXPECT_TRUE(std::isnan(got.at(p.number).H));
            else
                EXPECT_NEAR(got.at(p.number).H, p.H, tolerance);
        }
    }
};

TEST_F(PoldetTest, KnownStationWithTwoOrientingAndTenDetailSights) {
    std::vector<Pt> fixed = kFixed;
    fixed.push_back(kStation);
    fixedPoints(fixed);
    const std::vector<Pt> details = detailPoints(kStation);
    // An older, longer catalogue of the same name leaves no tail behind.
    put("ny.pkt", std::string(20000, 'x') + "\r\n");
    const HostResult r = poldet(book(kStation, 1.55, {{kFixed[0], {}}, {kFixed[1], {}}}, details));
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "MSG:  Der er udregnet     10 punkter\n");
    EXPECT_EQ(r.err, "");
    expectPoints(details);
    EXPECT_EQ(points(file("ny.pkt")).size(), 10u);
    EXPECT_EQ(file("ny.pkt").find('x'), std::string::npos);
    EXPECT_FALSE(fs::exists(at("styr.txt"))) << "the control file is removed after the run";
    EXPECT_NE(file("res.res").find(cp(" Middelretning   :  123.4567")), std::string::npos)
        << file("res.res");
}

TEST_F(PoldetTest, NorthFirstSystemKeepsItsColumnOrder) {
    // The catalogue columns hold north (X) first; the computation is the same.
    parameters("2 NE\r\n170 NEJ\r\n45 2\r\n");
    auto swapped = [](Pt p) {
        std::swap(p.Y, p.X);
        return p;
    };
    std::vector<Pt> fixed;
    for (const Pt& p : kFixed)
        fixed.push_back(swapped(p));
    fixedPoints(fixed);
    const std::vector<Pt> details = detailPoints(kStation, 3);
    const Sight dirOnly{true, false};
    const HostResult r =
        poldet(book(kStation, 1.5,
                    {{kFixed[0], dirOnly}, {kFixed[1], dirOnly}, {kFixed[2], dirOnly}}, details),
               0, 0, "", "");
    ASSERT_EQ(r.exitCode, 0);
    std::vector<Pt> expected;
    for (Pt p : details) {
        p.H = std::nan("");
        expected.push_back(swapped(p));
    }
    Pt station = swapped(kStation);
    station.H = std::nan("");
    expected.push_back(station);
    expectPoints(expected);
}

struct PlacementCase {
    const char* name;
    std::vector<std::pair<int, Sight>> known; // index into kFixed
    int unknownStations;
    std::string local;
    std::string message; // error lines expected (the host's "ERR: " lines)
    bool placedAtTruth;  // the station lands on its true position
    bool heights;        // the station got a height from the known points
    Pt localStation;     // else: where it lands
};

TEST_F(PoldetTest, EveryPlacementOfAnUnknownStation) {
    fixedPoints(kFixed);
    const Sight dirOnly{true, false};
    const std::vector<PlacementCase> cases = {
        {"three directions: three-point resection",
         {{0, dirOnly}, {1, dirOnly}, {2, dirOnly}},
         0,
         "",
         "",
         true,
         false,
         {}},
        {"two directions, one distance: two-point resection",
         {{0, {}}, {1, dirOnly}},
         0,
         "",
         "",
         true,
         true,
         {}},
        {"Helmert", {{0, {}}, {1, {}}, {2, {}}}, 1, "", "", true, true, {}},
        {"free station",
         {{0, {}}, {1, {}}, {2, {}}, {3, dirOnly}},
         2,
         "",
         "ERR:  Foreløbig Y =     5123.456\nERR:  Foreløbig X =     8234.567\n",
         true,
         true,
         {}},
        {"free station with one complete sight, started from the three-point resection",
         {{0, {}}, {1, dirOnly}, {2, dirOnly}},
         2,
         "",
         "ERR: Fri opstilling kan ikke beregnes\nERR:  Foreløbig Y =     5123.456\nERR:  Foreløbig "
         "X =     8234.567\n",
         true,
         true,
         {}},
        {"Helmert with one complete sight: local",
         {{0, {}}, {1, dirOnly}, {3, {false, true}}},
         1,
         "",
         "ERR:  Der beregnes lokale koor.\n",
         false,
         true,
         {"S1", "ST", 1000.0, 1000.0, 100.0}},
        {"free station with one complete sight: local at given values",
         {{0, {}}},
         2,
         "500.5 600.25 10",
         "ERR:   Der beregnes lokale koor.\n",
         false,
         true,
         {"S1", "ST", 500.5, 600.25, 10.0}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        parameters(std::string(kPlane) + "45 2\r\n");
        std::vector<std::pair<Pt, Sight>> known;
        for (const auto& [i, o] : c.known)
            known.push_back({kFixed[static_cast<std::size_t>(i)], o});
        const std::vector<Pt> details = detailPoints(kStation, 3);
        fixedPoints(kFixed);
        // The two-point case and the local ones would be placed by the resections otherwise.
        const HostResult r =
            poldet(book(kStation, 1.5, known, details), c.unknownStations, 0, "", c.local);
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, c.message);
        const auto got = points(file("ny.pkt"));
        ASSERT_EQ(got.count("S1"), 1u) << file("ny.pkt");
        // The station is a point of the new catalogue, placed or local, and is counted so.
        EXPECT_EQ(r.out, "MSG:  Der er udregnet      4 punkter\n");
        if (c.placedAtTruth) {
            EXPECT_NEAR(got.at("S1").Y, kStation.Y, 0.0005);
            EXPECT_NEAR(got.at("S1").X, kStation.X, 0.0005);
            std::vector<Pt> expected = details;
            if (!c.heights)
                for (Pt& p : expected)
                    p.H = std::nan("");
            expectPoints(expected);
        } else {
            EXPECT_NEAR(got.at("S1").Y, c.localStation.Y, 1e-9);
            EXPECT_NEAR(got.at("S1").X, c.localStation.X, 1e-9);
            EXPECT_NEAR(got.at("S1").H, c.localStation.H, 1e-9);
        }
    }
}

TEST_F(PoldetTest, FreeStationAgreesWithAnIndependentLeastSquaresSolve) {
    parameters(std::string(kPlane) + "45 2\r\n");
    fixedPoints(kFixed);
    std::mt19937_64 random(99);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<std::pair<Pt, Sight>> known;
    for (const Pt& p : kFixed) {
        Sight o;
        o.directionError = 0.0008 * noise(random); // about 8 cc
        o.distanceFactor = 1.0 + 2e-5 * noise(random);
        known.push_back({p, o});
    }
    const HostResult r = poldet(book(kStation, 1.5, known, {}), 2);
    ASSERT_EQ(r.exitCode, 0);
    std::map<std::string, double> dir, dist;
    for (const std::string& line : lines(file("obs.obs"))) {
        std::istringstream in(line);
        in.imbue(std::locale::classic());
        int code = 0;
        std::string number, pointCode;
        double d = 0, z = 0, th = 0, s = 0;
        in >> code >> number >> pointCode >> d >> z >> th >> s;
        if (code != 4)
            continue;
        dir[number] = d / kGon;
        dist[number] = s * std::sin(z / kGon);
    }
    // Gauss-Newton in metres and radians with the default a-priori errors (10 cc, 1 cm,
    // 5 ppm, 1 cm).
    Eigen::Vector3d u(kStation.Y + 1.0, kStation.X - 1.0, 0.0);
    u[2] = bearing(u[0], u[1], kFixed[0].Y, kFixed[0].X) - dir["F1"];
    for (int it = 0; it < 10; ++it) {
        Eigen::Matrix3d N = Eigen::Matrix3d::Zero();
        Eigen::Vector3d g = Eigen::Vector3d::Zero();
        for (const Pt& p : kFixed) {
            const double dY = p.Y - u[0], dX = p.X - u[1], D2 = dY * dY + dX * dX,
                         D = std::sqrt(D2);
            const double v =
                std::remainder(bearing(u[0], u[1], p.Y, p.X) - dir[p.number] - u[2], 2 * kPi);
            const Eigen::Vector3d a(-dX / D2, dY / D2, -1.0), b(-dY / D, -dX / D, 0.0);
            const double pr = 1.0 / (std::pow(10e-4 / kGon, 2) + std::pow(0.01 / D, 2));
            const double pd = 1.0 / (std::pow(5e-6 * D, 2) + 1e-4);
            N += pr * a * a.transpose() + pd * b * b.transpose();
            g += pr * a * v + pd * b * (D - dist[p.number]);
        }
        u -= N.ldlt().solve(g);
    }
    const auto got = points(file("ny.pkt"));
    ASSERT_EQ(got.count("S1"), 1u);
    EXPECT_NEAR(got.at("S1").Y, u[0], 0.0005);
    EXPECT_NEAR(got.at("S1").X, u[1], 0.0005);
    const std::string listing = file("res.res");
    EXPECT_NE(listing.find(cp(" Beregning af opstillingspkt. (udjævning)")), std::string::npos);
    EXPECT_NE(listing.find(cp(" Middelfejl på vægtenheden = ")), std::string::npos);
}

TEST_F(PoldetTest, MeanOrientationAcrossTheZeroDirection) {
    std::vector<Pt> fixed = kFixed;
    fixed.push_back(kStation);
    fixedPoints(fixed);
    parameters(std::string(kPlane) + "164 NEJ\r\n");
    // The circle read as if turned by 399.8 gon to F1 and by 0.1 gon to F2.
    std::string text = stationLine("S1", 1.5) + sightLine(kStation, 1.5, kFixed[0], 399.8) +
                       sightLine(kStation, 1.5, kFixed[1], 0.1);
    const HostResult r = poldet(text);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_NE(file("res.res").find(" Middelretning   :  399.9500"), std::string::npos)
        << file("res.res");
}

TEST_F(PoldetTest, ScaleAndInstrumentHeight) {
    std::vector<Pt> fixed = kFixed;
    fixed.push_back(kStation);
    fixedPoints(fixed);
    // Distances measured 0.2 per mille long: scale mode "2" finds and applies the factor;
    // the known heights say the instrument stood 0.020 higher than measured.
    parameters(std::string(kPlane) + "43 2\r\n");
    const Sight longer{true, true, 0, 1.0002};
    const double ih = 1.5;
    std::string text = stationLine("S1", ih - 0.020);
    for (int i = 0; i < 3; ++i)
        text += sightLine(kStation, ih, kFixed[static_cast<std::size_t>(i)], kOrientation, longer);
    const std::vector<Pt> details = detailPoints(kStation, 4);
    for (const Pt& p : details)
        text += sightLine(kStation, ih, p, kOrientation, longer);
    HostResult r = poldet(text, 0, 1);
    ASSERT_EQ(r.exitCode, 0);
    std::vector<Pt> expected = details;
    expectPoints(expected, 0.0006);
    const std::string listing = file("res.res");
    EXPECT_NE(listing.find(cp(" Beregnet målestoksfaktor :  0.999800")), std::string::npos)
        << listing;
    EXPECT_NE(listing.find(cp(" NB: Målt instrumenthøjde justeret !")), std::string::npos);
    EXPECT_NE(listing.find(cp(" Instrumenthøjde :     1.50")), std::string::npos);
}

TEST_F(PoldetTest, PairsMarkersAdditionConstantAndOrigin) {
    std::vector<Pt> fixed = kFixed;
    fixed.push_back(kStation);
    fixedPoints(fixed);
    const std::vector<Pt> d = detailPoints(kStation, 6);
    Sight pairSight;
    pairSight.targetHeight = 0.0; // a pair's sights are computed at target height 0
    Sight extension = pairSight;
    std::string text = stationLine("S1", 1.5) + sightLine(kStation, 1.5, kFixed[0], kOrientation) +
                       sightLine(kStation, 1.5, kFixed[1], kOrientation) + " 26 17\r\n" +
                       sightLine(kStation, 1.5, d[0], kOrientation) + " 8 STARTDP\r\n" +
                       sightLine(kStation, 1.5, d[1], kOrientation, pairSight) +
                       " 8 mellem parret\r\n";
    // The second sight of the pair carries the extension length in its target-height field.
    std::string second = sightLine(kStation, 1.5, d[2], kOrientation, pairSight);
    second.replace(second.find("  0.000"), 7, "  2.500");
    text += second + " 8 SLUTDP\r\n";
    // The addition constant 0.034 from here on (code 23 also ends any pair range): the
    // distances are written 0.034 short.
    text += " 23 0.034\r\n";
    Pt shortened = d[3];
    Sight minus;
    minus.distanceFactor = 1.0;
    std::string line = sightLine(kStation, 1.5, d[3], kOrientation);
    {
        const double hd = std::hypot(d[3].Y - kStation.Y, d[3].X - kStation.X);
        const double dh = d[3].H + 1.6 - kStation.H - 1.5;
        const std::string slope = f(std::hypot(hd, dh), 5, 12),
                          less = f(std::hypot(hd, dh) - 0.034, 5, 12);
        line.replace(line.rfind(slope), slope.size(), less);
    }
    text += line;
    const HostResult r = poldet(text);
    ASSERT_EQ(r.exitCode, 0);
    const auto got = points(file("ny.pkt"));
    EXPECT_EQ(got.count("D2"), 0u) << "the first sight of a pair is not written";
    ASSERT_EQ(got.count("D3"), 1u);
    // D3 lies on the line D3 -> D2 extended 2.5 beyond D2.
    const double L = std::sqrt(std::pow(d[1].Y - d[2].Y, 2) + std::pow(d[1].X - d[2].X, 2) +
                               std::pow(d[1].H - d[2].H, 2));
    EXPECT_NEAR(got.at("D3").Y, d[1].Y + 2.5 / L * (d[1].Y - d[2].Y), 0.0006);
    EXPECT_NEAR(got.at("D3").X, d[1].X + 2.5 / L * (d[1].X - d[2].X), 0.0006);
    expectPoints({d[0], d[3]});
    EXPECT_EQ(r.out, "MSG:  Der er udregnet      3 punkter\n");
    // Origin texts: the number 17 in ten characters and two blanks.
    const std::string catalogue = file("ny.pkt");
    EXPECT_NE(catalogue.find("        17"), std::string::npos) << catalogue;
    // The kept lines come after the points they followed, the pair's after its point.
    const std::size_t d3 = catalogue.find(" 6 D3"), between = catalogue.find(" 8 mellem parret");
    ASSERT_NE(between, std::string::npos);
    EXPECT_LT(d3, between);
    EXPECT_LT(catalogue.find(" 8 STARTDP"), d3);
}

TEST_F(PoldetTest, ExtraValuesAndTheirReplacementByCode25) {
    std::vector<Pt> fixed = kFixed;
    fixed.push_back(kStation);
    fixedPoints(fixed);
    for (const char* mode : {"1", "2"}) {
        SCOPED_TRACE(mode);
        parameters(std::string(kPlane) + "121 ALLE\r\n45 " + mode + "\r\n");
        fixedPoints(fixed);
        const std::vector<Pt> d = detailPoints(kStation, 2);
        auto withExtras = [&](const Pt& p, const std::string& extras) {
            std::string line = sightLine(kStation, 1.5, p, kOrientation);
            line.insert(line.size() - 2, " -------- -------- " + extras);
            return line;
        };
        std::string text =
            stationLine("S1", 1.5) + sightLine(kStation, 1.5, kFixed[0], kOrientation) +
            sightLine(kStation, 1.5, kFixed[1], kOrientation) +
            withExtras(d[0], "1.5 2.5 3.5 7 8") + " 25 9.25\r\n" + withExtras(d[1], "1 2 3 4 5");
        const HostResult r = poldet(text);
        ASSERT_EQ(r.exitCode, 0);
        std::map<std::string, std::string> extras;
        for (const std::string& line : lines(file("ny.pkt"))) {
            std::istringstream in(line);
            int code = 0;
            std::string number, skip, rest;
            in >> code >> number;
            if (code != 6)
                continue;
            for (int k = 0; k < 5; ++k)
                in >> skip;
            std::getline(in, rest);
            std::istringstream values(rest);
            values.imbue(std::locale::classic());
            std::string joined, v;
            while (values >> v)
                joined += v + " ";
            extras[number] = joined;
        }
        EXPECT_EQ(extras["D1"], "1.500 2.500 3.500 7 8 ");
        // Code 25 is read only among the lines kept in catalogue mode "1".
        EXPECT_EQ(extras["D2"],
                  std::string(mode) == "1" ? "1.000 2.000 9.250 4 5 " : "1.000 2.000 3.000 4 5 ");
    }
}

TEST_F(PoldetTest, NewPointsSortedByCodeInCatalogueModeTwo) {
    std::vector<Pt> fixed = kFixed;
    fixed.push_back(kStation);
    fixedPoints(fixed);
    parameters(std::string(kPlane) + "45 2\r\n165 JA\r\n70 3\r\n");
    std::vector<Pt> details = detailPoints(kStation, 4);
    details[0].code = "12.5";
    details[1].code = "99";
    details[2].code = "12";
    details[3].code = "--------";
    const HostResult r = poldet(book(kStation, 1.5, {{kFixed[0], {}}, {kFixed[1], {}}}, details));
    ASSERT_EQ(r.exitCode, 0);
    std::vector<std::string> order;
    for (const std::string& line : lines(file("ny.pkt")))
        if (line.rfind(" 6 ", 0) == 0)
            order.push_back(line.substr(3, 2));
    EXPECT_EQ(order, (std::vector<std::string>{"D3", "D2", "D4", "D1"}));
    EXPECT_NE(file("res.res").find(" Koordinatliste (Nye punkter):"), std::string::npos);
}

TEST_F(PoldetTest, AppendInCatalogueModeTwoRewritesTheOldCatalogue) {
    std::vector<Pt> fixed = kFixed;
    fixed.push_back(kStation);
    fixedPoints(fixed);
    parameters(std::string(kPlane) + "45 2\r\n");
    put("ny.pkt", " 8  gammel\r\n" + pointLine({"OLD1", "K9", 1.0, 2.0, 3.0}));
    const std::vector<Pt> details = detailPoints(kStation, 2);
    const HostResult r = poldet(book(kStation, 1.5, {{kFixed[0], {}}, {kFixed[1], {}}}, details), 0,
                                0, "", "", 2000);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "ERR: Der tilføjes til eksisterende punktkatalog (pkt. indlæses) !\n");
    const auto got = points(file("ny.pkt"));
    EXPECT_EQ(got.size(), 3u);
    EXPECT_EQ(got.count("OLD1"), 1u);
    expectPoints(details);
    EXPECT_EQ(file("ny.pkt").find(" 8  gammel"), std::string::npos)
        << "rewritten under a new header";

    // Catalogue mode "1" appends behind the old catalogue's last line.
    parameters(kPlane);
    fixedPoints(fixed);
    const std::string old = " 8  gammel\r\n" + pointLine({"OLD1", "K9", 1.0, 2.0, 3.0});
    put("ny.pkt", old);
    const HostResult one = poldet(book(kStation, 1.5, {{kFixed[0], {}}, {kFixed[1], {}}}, details),
                                  0, 0, "", "", 2000);
    EXPECT_EQ(one.err, "ERR: Der tilføjes til eksisterende punktkatalog !\n");
    EXPECT_EQ(file("ny.pkt").rfind(old, 0), 0u);
    EXPECT_EQ(points(file("ny.pkt")).size(), 3u);
}

TEST_F(PoldetTest, StationOrderAndBadInput) {
    std::vector<Pt> fixed = kFixed;
    fixed.push_back(kStation);
    fixedPoints(fixed);
    const Pt second{"S2", "ST", 5300.0, 8200.0, 40.0};
    fixed.push_back(second);
    fixedPoints(fixed);
    std::string text =
        book(kStation, 1.5, {{kFixed[0], {}}, {kFixed[1], {}}}, detailPoints(kStation, 2));
    text += stationLine("S9", 1.5); // a station without sights
    text +=
        book(second, 1.5, {{kFixed[0], {}}, {kFixed[4], {}}}, {{"E1", "K", 5310.0, 8210.0, 41.0}});
    {
        SCOPED_TRACE("order 3 1");
        const HostResult r = poldet(text, 0, 0, "3 1");
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, "MSG:  Der er udregnet      3 punkter\n");
        const std::string catalogue = file("ny.pkt");
        EXPECT_LT(catalogue.find(" 6 E1"), catalogue.find(" 6 D1"));
    }
    {
        SCOPED_TRACE("a station without sights");
        fixedPoints(fixed);
        // Nothing to compute: the run failed, and the files of the last run stay.
        const std::string catalogue = file("ny.pkt"), listing = file("res.res");
        const HostResult r = poldet(text, 0, 0, "2");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("ERR:  Ingen opstilling i obs.obs kan beregnes - intet er ændret\n"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(file("ny.pkt"), catalogue);
        EXPECT_EQ(file("res.res"), listing);
    }
    {
        SCOPED_TRACE("a garbage line: the catalogue of the last run stays as it was");
        fixedPoints(fixed);
        const std::string good = file("ny.pkt");
        const HostResult r = poldet(text + " 4 D7 K  12x.5 100 1.6 10\r\n");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err.rfind("ERR: Fejl i format af observationsfil !\n", 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(file("ny.pkt"), good);
    }
    {
        SCOPED_TRACE("a listing that cannot be opened: the run fails and writes nothing");
        fixedPoints(fixed);
        const std::string before = file("ny.pkt");
        const HostResult r = poldet(text, 0, 0, "1", "", 0, at("mangler/res.res").string());
        EXPECT_EQ(r.exitCode, 1); // the listing asked for was not written
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(file("ny.pkt"), before);
    }
    {
        SCOPED_TRACE("a missing control file");
        fs::remove(at("styr.txt"));
        const HostResult r = poldet(text);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("kan ikke"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(at("styr.txt")));
    }
    {
        SCOPED_TRACE("station on its own known point");
        fixedPoints(fixed);
        std::string same = stationLine("S1", 1.5) +
                           sightLine(kStation, 1.5, kFixed[0], kOrientation) +
                           " 4 S1           ST           10.0000  100.0000  1.600  5.000\r\n";
        const HostResult r = poldet(same);
        // Its only detail is the station itself: nothing is computed, the run failed.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("falder sammen"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Ingen opstilling"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// What a surveyor would otherwise trip over: a run that computes less than the field book
// holds says why, the end message counts what the catalogue got, and the listing's count
// per station is the points computed from it.
struct ToldCase {
    const char* name;
    std::string controlFile; // the fixed-point catalogue names
    std::string book;
    std::string order;
    std::string parameters;
    std::string err, out;
    std::string listed; // the listing's count line, empty when not checked
};

TEST_F(PoldetTest, RunsThatComputeLessSayWhyAndCountsAgree) {
    std::vector<Pt> fixed = kFixed;
    fixed.push_back(kStation);
    const Pt second{"S2", "ST", 5300.0, 8200.0, 40.0};
    fixed.push_back(second);
    std::string fixedText;
    for (const Pt& p : fixed)
        fixedText += pointLine(p);
    const std::vector<Pt> three = detailPoints(kStation, 3);
    const std::string known = book(kStation, 1.5, {{kFixed[0], {}}, {kFixed[1], {}}}, three);
    const std::string two = known + book(second, 1.5, {{kFixed[0], {}}, {kFixed[4], {}}},
                                         {{"E1", "K", 5310.0, 8210.0, 41.0}});
    // A station not in the catalogue with one sight to a known point cannot be placed.
    const std::string unplaced = stationLine("S7", 1.5) +
                                 sightLine(kStation, 1.5, kFixed[0], kOrientation) +
                                 sightLine(kStation, 1.5, three[0], kOrientation);
    const Sight dirOnly{true, false};
    const std::string resected =
        book({"S8", "ST", kStation.Y, kStation.X, kStation.H}, 1.5,
             {{kFixed[0], dirOnly}, {kFixed[1], dirOnly}, {kFixed[2], dirOnly}}, three);
    // A detail sight without a distance gets no coordinates and is not counted.
    std::string noDistance = known;
    noDistance +=
        sightLine(kStation, 1.5, {"D9", "K", 5150.0, 8250.0, 41.0}, kOrientation, {true, false});
    auto withEccentricities = [&](const std::string& along, const std::string& across) {
        return stationLine("S1", 1.5) +
               sightLine(kStation, 1.5, kFixed[0], kOrientation,
                         {true, true, 0, 1, 1.6, along, across}) +
               sightLine(kStation, 1.5, kFixed[1], kOrientation) +
               sightLine(kStation, 1.5, three[0], kOrientation);
    };
    // A catalogue that is not there fails the run: the message names it with the line of
    // the control file that names it (the control file's long path wraps: not compared).
    const std::string missing =
        "ERR: Filen mangler.fix kan ikke åbnes (den findes ikke) ! - nævnt i linie ";
    const std::vector<ToldCase> cases = {
        {"a fixed-point catalogue that is not there", "fix.fix\r\nmangler.fix\r\n", known, "", "",
         missing + "2 af\n", "", ""},
        {"the only fixed-point catalogue is not there", "mangler.fix\r\n", known, "", "",
         missing + "1 af\n", "", ""},
        // Nothing computed: the run failed, said why, and the files of the last run stay.
        {"a station that cannot be placed", "fix.fix\r\n", unplaced, "", "",
         "ERR:  Opstilling S7: for få kendte punkter, der udregnes ingen punkter !\nERR:  Ingen "
         "opstilling i obs.obs kan beregnes - intet er ændret\n",
         "", ""},
        {"a station list naming fewer stations than the book holds", "fix.fix\r\n", two, "2", "",
         "ERR:  Opstillingslisten nævner 1 af 2 opstillinger, de øvrige beregnes ikke !\n",
         "MSG:  Der er udregnet      1 punkter\n", " Der er udregnet      1 detailpunkter."},
        {"a station list naming a station the book does not hold", "fix.fix\r\n", two, "1 5", "",
         "ERR:  Opstilling nr. 5 findes ikke (der er 2), beregningen stopper !\n",
         "MSG:  Der er udregnet      3 punkter\n", ""},
        {"a typing error in a fixed point: nothing computed, named with its catalogue and line",
         "fix.fix\r\ntastefejl.fix\r\n", known, "", "",
         "ERR: Fejl i format af katalog !\nERR:  Katalog: tastefejl.fix\nERR:  Linie 2:  6 F9 "
         "FP 5O41.880 8100.000 40.000\n",
         "", ""},
        {"a resected station in mode 1 is listed, not written, and not counted", "fix.fix\r\n",
         resected, "", "", "", "MSG:  Der er udregnet      3 punkter\n",
         " Der er udregnet      3 detailpunkter."},
        {"a resected station in mode 2 is a new point of the catalogue", "fix.fix\r\n", resected,
         "", "45 2\r\n", "", "MSG:  Der er udregnet      4 punkter\n",
         " Der er udregnet      3 detailpunkter."},
        {"a detail sight without a distance", "fix.fix\r\n", noDistance, "", "", "",
         "MSG:  Der er udregnet      3 punkter\n", " Der er udregnet      3 detailpunkter."},
        {"eccentricities of 0.000 are none", "fix.fix\r\n", withEccentricities("0.000", "0.000"),
         "", "", "", "MSG:  Der er udregnet      1 punkter\n", ""},
        {"a measured eccentricity is told", "fix.fix\r\n", withEccentricities("0.000", "0.012"), "",
         "", "ERR:  Advarsel: Der er målt excentr.(tværs) i pkt: F1          , obs. justeres.\n",
         "MSG:  Der er udregnet      1 punkter\n", ""},
    };
    for (const ToldCase& c : cases) {
        SCOPED_TRACE(c.name);
        parameters(std::string(kPlane) + c.parameters);
        put("fix.fix", fixedText);
        put("tastefejl.fix",
            " 6 F8 FP 5000.000 8100.000 40.000\r\n 6 F9 FP 5O41.880 8100.000 40.000\r\n");
        put("styr.txt", c.controlFile);
        catalogues = static_cast<int>(lines(c.controlFile).size());
        const std::string before = " 8 den forrige beregning\r\n";
        put("ny.pkt", before);
        put("res.res", before);
        const HostResult r = poldet(c.book, 0, 0, c.order);
        // A catalogue that cannot be read makes the run a failed one for the host.
        ASSERT_EQ(r.exitCode, c.out.empty() ? 1 : 0);
        EXPECT_EQ(c.out.empty() ? r.err.substr(0, c.err.size()) : r.err, c.err);
        EXPECT_EQ(r.out, c.out);
        if (!c.listed.empty()) {
            EXPECT_EQ(lineStarting(file("res.res"), " Der er udregnet"), c.listed)
                << file("res.res");
        }
        const bool none = c.out == "MSG:  Der er udregnet      0 punkter\n" && c.listed.empty();
        if (c.out.empty() || none) {
            // Nothing was read that could be computed: the files of the last run stay.
            EXPECT_EQ(file("ny.pkt"), before);
            EXPECT_EQ(file("res.res"), before);
        }
    }
}

// The demo project as it is shipped: its own field book (the set-ups on FP1001 and
// FP1003 in demo.pkt) through POLDET with its own parameters gives back its own points.
TEST_F(PoldetTest, TheDemoProjectsFieldBookGivesBackItsOwnPoints) {
    const fs::path demo = zov::test_support::sourceDir() / "data" / "demo";
    for (const char* name : {"kelu.par", "kelu.adm", "demo.kod", "demo.pkt"})
        fs::copy_file(demo / name, at(name), fs::copy_options::overwrite_existing);
    // The fixed points of the demo; every other point is to be computed.
    std::string fixedPoints;
    for (const std::string& line : lines(file("demo.pkt")))
        if (line.rfind(" 6 ", 0) == 0 && line.find(" FIKS.0 ") != std::string::npos)
            fixedPoints += line + "\r\n";
    put("fix.fix", fixedPoints);
    put("styr.txt", at("fix.fix").string() + "\r\n");
    const HostResult r = host({"POLDET", "1", "0", "-1", "0", "0", "0", project.string(),
                               at("styr.txt").string(), at("res.res").string(),
                               at("ny.pkt").string(), at("demo.pkt").string(), "-", "-", "", ""});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "MSG:  Der er udregnet     10 punkter\n");
    // Both catalogues hold the northing first, as UTM asks; read as written.
    const auto computed = points(file("ny.pkt"));
    const auto shipped = points(file("demo.pkt"));
    ASSERT_EQ(computed.size(), 10u) << file("ny.pkt");
    for (const auto& [number, p] : computed) {
        SCOPED_TRACE(number);
        ASSERT_EQ(shipped.count(number), 1u);
        // The field book's directions (0.1 mgon) and distances (1 mm) allow a few mm.
        EXPECT_NEAR(p.Y, shipped.at(number).Y, 0.003);
        EXPECT_NEAR(p.X, shipped.at(number).X, 0.003);
        // Heights carry the instrument and signal heights of the set-ups; the shipped
        // heights leave out earth curvature and refraction, 5 mm at the longest sight.
        EXPECT_NEAR(p.H, shipped.at(number).H, 0.006);
    }
}

struct GoldenCase {
    const char* name;
    const char* parameters;
    int unknownStations;
    std::vector<std::pair<int, Sight>> known;
    bool stationKnown;
};

TEST_F(PoldetTest, ListingsPerPlacementAndLayout) {
    const Sight dirOnly{true, false};
    const std::vector<GoldenCase> cases = {
        {"poldet_known_4", "", 0, {{0, {}}, {1, {}}}, true},
        {"poldet_known_6", "8 6\r\n", 0, {{0, {}}, {1, {}}}, true},
        {"poldet_known_1", "8 1\r\n43 4\r\n", 0, {{0, {}}, {1, {}}}, true},
        {"poldet_helmert_2", "8 2\r\n", 1, {{0, {}}, {1, {}}, {2, {}}}, false},
        {"poldet_free_5", "8 5\r\n43 3\r\n", 2, {{0, {}}, {1, {}}, {2, dirOnly}}, false},
        {"poldet_resection_3", "8 3\r\n", 0, {{0, dirOnly}, {1, dirOnly}, {2, dirOnly}}, false},
        {"poldet_local_4", "", 1, {{0, {}}}, false},
        {"poldet_known_many_4", "", 0, {{0, {}}, {1, {}}}, true},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        parameters(std::string(kPlane) + c.parameters);
        std::vector<Pt> fixed = kFixed;
        if (c.stationKnown)
            fixed.push_back(kStation);
        fixedPoints(fixed);
        std::vector<std::pair<Pt, Sight>> known;
        for (const auto& [i, o] : c.known)
            known.push_back({kFixed[static_cast<std::size_t>(i)], o});
        // More than 15 sights put the coordinate list on a page of its own.
        const int details = std::string(c.name).find("many") != std::string::npos ? 14 : 3;
        const HostResult r =
            poldet(book(kStation, 1.5, known, detailPoints(kStation, details)), c.unknownStations);
        ASSERT_EQ(r.exitCode, 0);
        expectGolden(maskedFile("res.res"), std::string(c.name) + ".res");
    }
}

} // namespace
} // namespace zovprog_test

// The routines behind the placing of a polar station, on synthetic stations: the two
// resections, the free-station adjustment (against an independent weighted
// least-squares solve), the 3 × 3 inversion, the distance reduction and the sort keys.

#include <gtest/gtest.h>

#include "complib/reference_points.h"
#include "complib/run_state.h"
#include "complib/tests/capture.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "zovprog/code_sort.h"
#include "zovprog/free_station.h"
#include "zovprog/resection.h"

#include <Eigen/Dense>

#include <cmath>
#include <random>

using namespace zov::zovprog;
using zov::complib::kMissingReal;
using zov::complib::testing::HostCapture;

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kGonPerRadian = 200.0 / kPi;

double bearing(double fromY, double fromX, double toY, double toX) {
    double t = std::atan2(toY - fromY, toX - fromX);
    return t < 0 ? t + 2 * kPi : t;
}

// A direction in gon read on a circle turned by `orientation` radians.
double directionGon(double fromY, double fromX, double toY, double toX, double orientation) {
    double d = bearing(fromY, fromX, toY, toX) - orientation;
    d = std::fmod(d + 4 * kPi, 2 * kPi);
    return d * kGonPerRadian;
}

class Kernels : public ::testing::Test {
protected:
    HostCapture host;
    void SetUp() override {
        zov::complib::runState().startRun();
        auto& p = zov::complib::runState().parameters;
        p.setText(2, "SITE");  // a plane system: no projection corrections
        p.setText(170, "NEJ"); // no sea-level reduction
    }
    std::string errors() const {
        std::string all;
        for (const auto& e : host.errors)
            all += std::string(zov::complib::trimRight(e)) + "\n";
        return all;
    }
};

TEST_F(Kernels, ThreePointResectionRecoversRandomStations) {
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> coordinate(-2000.0, 2000.0), turn(0.0, 2 * kPi);
    int tested = 0;
    while (tested < 1000) {
        const double sY = coordinate(random), sX = coordinate(random);
        std::array<double, 3> Y{}, X{};
        for (int k = 0; k < 3; ++k) {
            Y[k] = coordinate(random);
            X[k] = coordinate(random);
        }
        // Keep away from the circle through the points, where no station is unique.
        const double ax = Y[0], ay = X[0], bx = Y[1], by = X[1], cx = Y[2], cy = X[2];
        const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
        if (std::fabs(d) < 1.0)
            continue;
        const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) +
                           (cx * cx + cy * cy) * (ay - by)) /
                          d;
        const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) +
                           (cx * cx + cy * cy) * (bx - ax)) /
                          d;
        const double radius = std::hypot(ax - ux, ay - uy);
        if (std::fabs(std::hypot(sY - ux, sX - uy) - radius) < 0.05 * radius)
            continue;
        if (std::hypot(sY - Y[0], sX - X[0]) < 1 || std::hypot(sY - Y[1], sX - X[1]) < 1 ||
            std::hypot(sY - Y[2], sX - X[2]) < 1)
            continue;
        const double orientation = turn(random);
        std::array<double, 3> w{};
        for (int k = 0; k < 3; ++k)
            w[k] = directionGon(sY, sX, Y[k], X[k], orientation);
        const std::array<double, 3> read = w;
        double gotY = 0, gotX = 0;
        std::int32_t status = -1;
        _skr_t2_(Y, X, w, gotY, gotX, status);
        ASSERT_EQ(status, 0) << tested;
        EXPECT_NEAR(gotY, sY, 1e-6) << tested;
        EXPECT_NEAR(gotX, sX, 1e-6) << tested;
        // The caller's directions come back reduced to the first, in radians.
        EXPECT_EQ(w[0], 0.0);
        EXPECT_NEAR(w[1], std::fmod((read[1] - read[0]) / kGonPerRadian + 2 * kPi, 2 * kPi), 1e-12);
        EXPECT_NEAR(w[2], std::fmod((read[2] - read[0]) / kGonPerRadian + 2 * kPi, 2 * kPi), 1e-12);
        ++tested;
    }
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(Kernels, ThreePointResectionRefusesWhatHasNoUniqueStation) {
    double y = 0, x = 0;
    std::int32_t status = 0;
    std::array<double, 3> w = {0.0, 50.0, kMissingReal};
    _skr_t2_({0, 100, 200}, {0, 0, 100}, w, y, x, status);
    EXPECT_EQ(status, 1);
    w = {0.0, 50.0, 100.0};
    _skr_t2_({0, 0, 200}, {0, 0, 100}, w, y, x, status);
    EXPECT_EQ(status, 1);
    // The station on the circle through the three points (all on the unit circle
    // around the origin, radius 100): the angles fit every point of the arc.
    const double sY = 100 * std::sin(3.0), sX = 100 * std::cos(3.0);
    const std::array<double, 3> Y = {100 * std::sin(0.3), 100 * std::sin(1.2), 100 * std::sin(2.0)};
    const std::array<double, 3> X = {100 * std::cos(0.3), 100 * std::cos(1.2), 100 * std::cos(2.0)};
    for (int k = 0; k < 3; ++k)
        w[k] = directionGon(sY, sX, Y[k], X[k], 0.0);
    _skr_t2_(Y, X, w, y, x, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(host.errors.empty());
}

struct TwoPointCase {
    const char* name;
    bool d1, d2;
    bool reversed; // P1 and P2 exchanged, so the directions run the other way round
};

TEST_F(Kernels, TwoPointResectionFromOneOrBothDistances) {
    // Station at (30, 40). With one distance both distances are shorter than the base
    // line (one triangle only); with both, the angle at P2 is obtuse.
    const double sY = 30, sX = 40;
    const double single[2][2] = {{130, 60}, {-50, 120}}; // (Y, X)
    const double obtuse[2][2] = {{130, 60}, {60, 90}};
    const std::vector<TwoPointCase> cases = {{"only d1", true, false, false},
                                             {"only d2", false, true, false},
                                             {"both", true, true, false},
                                             {"only d1 reversed", true, false, true},
                                             {"both reversed", true, true, true}};
    for (const TwoPointCase& c : cases) {
        SCOPED_TRACE(c.name);
        host.errors.clear();
        const int i = c.reversed ? 1 : 0, j = c.reversed ? 0 : 1;
        const auto& P = c.d1 && c.d2 ? obtuse : single;
        const std::array<double, 2> Y = {P[i][0], P[j][0]}, X = {P[i][1], P[j][1]};
        const std::array<double, 2> w = {directionGon(sY, sX, Y[0], X[0], 0.7),
                                         directionGon(sY, sX, Y[1], X[1], 0.7)};
        const std::array<double, 2> d = {c.d1 ? std::hypot(Y[0] - sY, X[0] - sX) : kMissingReal,
                                         c.d2 ? std::hypot(Y[1] - sY, X[1] - sX) : kMissingReal};
        double y = 0, x = 0;
        std::int32_t status = -1;
        _skr_t1_(Y, X, w, d, y, x, status);
        ASSERT_EQ(status, 0);
        EXPECT_NEAR(y, sY, 1e-8);
        EXPECT_NEAR(x, sX, 1e-8);
        EXPECT_TRUE(host.errors.empty());
    }
}

TEST_F(Kernels, TwoPointResectionWarnsWhenTheTriangleIsAmbiguous) {
    // d1 = |S P1| is longer than the base P1-P2: a second triangle fits as well.
    const double sY = 0, sX = 0;
    const std::array<double, 2> Y = {0, 30}, X = {200, 180};
    const std::array<double, 2> w = {directionGon(sY, sX, Y[0], X[0], 0),
                                     directionGon(sY, sX, Y[1], X[1], 0)};
    double y = 0, x = 0;
    std::int32_t status = -1;
    _skr_t1_(Y, X, w, {200.0, kMissingReal}, y, x, status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(errors().find("tvetydig"), std::string::npos) << errors();
    // A short distance: one triangle only, no warning.
    host.errors.clear();
    const std::array<double, 2> Y2 = {0, 150}, X2 = {200, 20};
    const std::array<double, 2> w2 = {directionGon(sY, sX, Y2[0], X2[0], 0),
                                      directionGon(sY, sX, Y2[1], X2[1], 0)};
    _skr_t1_(Y2, X2, w2, {kMissingReal, std::hypot(150.0, 20.0)}, y, x, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(y, 0, 1e-8);
    EXPECT_NEAR(x, 0, 1e-8);
    EXPECT_TRUE(host.errors.empty()) << errors();
}

TEST_F(Kernels, TwoPointResectionFailures) {
    double y = 0, x = 0;
    std::int32_t status = 0;
    _skr_t1_({0, 100}, {0, 0}, {kMissingReal, 10}, {50, 50}, y, x, status);
    EXPECT_EQ(status, 1);
    _skr_t1_({0, 100}, {0, 0}, {0, 10}, {kMissingReal, kMissingReal}, y, x, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors(), " Fejl: retn. mangler !\n Fejl: afstand mangler !\n");
    host.errors.clear();
    _skr_t1_({5, 5}, {5, 5}, {0, 10}, {50, 50}, y, x, status);
    EXPECT_EQ(status, 1);
    // No triangle: the distance is far too short for the angle.
    _skr_t1_({0, 100}, {0, 0}, {0, 1}, {kMissingReal, 1.0}, y, x, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(host.errors.empty()) << errors();
}

TEST_F(Kernels, MatrixInversionAndSingularMatrices) {
    const std::array<double, 9> a = {4, 1, 2, 1, 3, 0.5, 2, 0.5, 5};
    std::array<double, 9> b{};
    ASSERT_TRUE(_matinv_(a, b, 3));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k)
                s += a[k * 3 + i] * b[j * 3 + k];
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14);
        }
    std::array<double, 9> kept = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_FALSE(_matinv_({1, 2, 0, 2, 4, 0, 0, 0, 0}, kept, 3));
    EXPECT_EQ(kept[0], 7);
    EXPECT_FALSE(_matinv_({0, 0, 0, 0, 0, 0, 0, 0, 0}, kept, 3));
}

TEST_F(Kernels, DistanceReduction) {
    auto& p = zov::complib::runState().parameters;
    double z = kMissingReal;
    EXPECT_DOUBLE_EQ(_getvafs_(100.0, z, 0, 0, kMissingReal, 0, 0, kMissingReal), 100.0);
    EXPECT_DOUBLE_EQ(z, 0.5 * kPi);
    z = 0.25 * kPi;
    EXPECT_NEAR(_getvafs_(100.0, z, 0, 0, 100, 0, 0, 300), 100.0 * std::sin(0.25 * kPi), 1e-12);
    p.setText(170, "JA");
    z = 0.5 * kPi;
    EXPECT_NEAR(_getvafs_(100.0, z, 0, 0, 100, 0, 0, 300), 100.0 * (1 - 200.0 / 6378388.0), 1e-12);
    EXPECT_NEAR(_getvafs_(100.0, z, 0, 0, kMissingReal, 0, 0, 300), 100.0 * (1 - 300.0 / 6378388.0),
                1e-12);
}

// A synthetic free station: known points around (500, 800) on a circle turned by
// `orientation`, each with a direction and a horizontal distance.
struct Station {
    double Y = 500, X = 800, orientation = 1.234;
    std::vector<FreeStationSight> sights;
};

Station makeStation(int points, std::mt19937_64* noise = nullptr) {
    Station s;
    std::normal_distribution<double> cc(0.0, 10e-4 / kGonPerRadian * 0 + 1.0), mm(0.0, 1.0);
    for (int k = 0; k < points; ++k) {
        const double t = 0.4 + k * 2 * kPi / points, r = 80.0 + 17.0 * k;
        FreeStationSight p;
        p.first = s.Y + r * std::sin(t);
        p.second = s.X + r * std::cos(t);
        p.height = 10;
        p.zenith = 100.0;
        p.direction = directionGon(s.Y, s.X, p.first, p.second, s.orientation);
        p.slopeDistance = r;
        if (noise) {
            p.direction += 0.0010 * cc(*noise); // 10 cc
            p.slopeDistance += 0.002 * mm(*noise);
        }
        s.sights.push_back(p);
    }
    return s;
}

TEST_F(Kernels, FreeStationFromHalfAMillimetreOffConvergesInOneSolution) {
    const Station s = makeStation(4);
    double y = s.Y + 0.0004, x = s.X - 0.0003;
    const FreeStationResult r = _friopst_(y, x, 10.0, s.sights, 1, 1);
    ASSERT_EQ(r.status, 0) << errors();
    EXPECT_EQ(r.solutions, 1);
    EXPECT_EQ(r.equations, 8);
    EXPECT_NEAR(y, s.Y, 1e-6);
    EXPECT_NEAR(x, s.X, 1e-6);
    EXPECT_NEAR(r.orientation, s.orientation, 1e-8);
    EXPECT_NEAR(r.meanErrorUnit, 0.0, 1e-3);
}

TEST_F(Kernels, FreeStationMatchesAnIndependentWeightedLeastSquaresSolve) {
    std::mt19937_64 noise(7);
    for (const auto& [points, nr, nd] : {std::tuple{5, 1, 1}, std::tuple{7, 4, 2}}) {
        SCOPED_TRACE(points);
        Station s = makeStation(points, &noise);
        s.sights[1].slopeDistance = kMissingReal; // a direction row only
        double y = s.Y + 0.3, x = s.X - 0.2;
        const FreeStationResult r = _friopst_(y, x, 10.0, s.sights, nr, nd);
        ASSERT_EQ(r.status, 0) << errors();
        EXPECT_EQ(r.equations, 2 * points - 1);

        // Gauss-Newton in metres and radians with the a-priori variances of entries 12-15.
        const double rad = 1.0 / kGonPerRadian;
        Eigen::Vector3d u(s.Y + 0.3, s.X - 0.2, 0.0);
        {
            const auto& k = s.sights[0];
            u[2] = bearing(u[0], u[1], k.first, k.second) - k.direction * rad;
        }
        Eigen::Matrix3d N;
        for (int it = 0; it < 10; ++it) {
            N.setZero();
            Eigen::Vector3d g = Eigen::Vector3d::Zero();
            for (const auto& k : s.sights) {
                const double dY = k.first - u[0], dX = k.second - u[1], D2 = dY * dY + dX * dX,
                             D = std::sqrt(D2);
                double v = bearing(u[0], u[1], k.first, k.second) - k.direction * rad - u[2];
                v = std::remainder(v, 2 * kPi);
                Eigen::Vector3d a(-dX / D2, dY / D2, -1.0);
                const double sr = 10e-4 * rad, scr = 0.01 / D;
                const double pd = nr / (sr * sr + scr * scr);
                N += pd * a * a.transpose();
                g += pd * a * v;
                if (k.slopeDistance != kMissingReal) {
                    Eigen::Vector3d b(-dY / D, -dX / D, 0.0);
                    const double sd = 5e-6 * D, scd = 0.01;
                    const double pl = nd / (sd * sd + scd * scd);
                    N += pl * b * b.transpose();
                    g += pl * b * (D - k.slopeDistance);
                }
            }
            u -= N.ldlt().solve(g);
        }
        EXPECT_NEAR(y, u[0], 2e-6);
        EXPECT_NEAR(x, u[1], 2e-6);
        EXPECT_NEAR(std::remainder(r.orientation - u[2], 2 * kPi), 0.0, 1e-7);
        // The mean errors are those of the inverse normal matrix scaled by m0.
        const Eigen::Matrix3d Q = N.inverse();
        ASSERT_GT(r.meanErrorUnit, 0);
        EXPECT_NEAR(r.meanErrorFirst, r.meanErrorUnit * std::sqrt(Q(0, 0)),
                    2e-3 * r.meanErrorFirst);
        EXPECT_NEAR(r.meanErrorSecond, r.meanErrorUnit * std::sqrt(Q(1, 1)),
                    2e-3 * r.meanErrorSecond);
    }
}

TEST_F(Kernels, FreeStationRefusals) {
    {
        SCOPED_TRACE("eleven points, although ten would do");
        const Station s = makeStation(11);
        double y = s.Y, x = s.X;
        EXPECT_EQ(_friopst_(y, x, 10.0, s.sights, 1, 1).status, 1);
        EXPECT_EQ(errors(), zov::platform::utf8ToCp1252(" Fejl i beregning af udjævning !\n"));
    }
    for (const char* what :
         {"distances only", "first point without a direction", "start missing"}) {
        SCOPED_TRACE(what);
        host.errors.clear();
        Station s = makeStation(4);
        double y = s.Y + 0.1, x = s.X;
        if (std::string(what) == "distances only")
            for (auto& k : s.sights)
                k.direction = kMissingReal;
        else if (std::string(what) == "first point without a direction")
            s.sights[0].direction = kMissingReal;
        else
            y = x = kMissingReal;
        const FreeStationResult r = _friopst_(y, x, 10.0, s.sights, 1, 1);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(errors(), zov::platform::utf8ToCp1252(" Fejl i beregning af udjævning !\n"));
    }
    {
        SCOPED_TRACE("no redundancy: solved, no mean errors");
        host.errors.clear();
        Station s = makeStation(2);
        s.sights[1].slopeDistance = kMissingReal;
        double y = s.Y + 0.01, x = s.X + 0.01;
        const FreeStationResult r = _friopst_(y, x, 10.0, s.sights, 1, 1);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.equations, 3);
        EXPECT_NEAR(y, s.Y, 1e-6);
        EXPECT_EQ(r.meanErrorUnit, kMissingReal);
        EXPECT_EQ(r.meanErrorFirst, kMissingReal);
        EXPECT_TRUE(host.errors.empty());
    }
    {
        SCOPED_TRACE("the station on a known point");
        host.errors.clear();
        Station s = makeStation(3);
        double y = s.sights[0].first, x = s.sights[0].second;
        EXPECT_EQ(_friopst_(y, x, 10.0, s.sights, 1, 1).status, 1);
        EXPECT_TRUE(host.errors.empty());
    }
}

TEST_F(Kernels, FreeStationAcrossTheZeroDirection) {
    // The first point read at 399.95 gon, the next ones just past zero.
    Station s = makeStation(3);
    s.orientation = bearing(s.Y, s.X, s.sights[0].first, s.sights[0].second) + 0.05 / kGonPerRadian;
    for (auto& k : s.sights)
        k.direction = directionGon(s.Y, s.X, k.first, k.second, s.orientation);
    ASSERT_GT(s.sights[0].direction, 399.9);
    double y = s.Y + 0.5, x = s.X + 0.5;
    const FreeStationResult r = _friopst_(y, x, 10.0, s.sights, 1, 1);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(y, s.Y, 1e-6);
    EXPECT_NEAR(x, s.X, 1e-6);
}

TEST(CodeSortKeys, KeysByCodeSystem) {
    struct Case {
        const char* code;
        char type;
        int length;
        const char* key;
    };
    const Case cases[] = {
        {"1234", '1', 3, "4123"},   {"12.5", '3', 3, "LBNR512"}, {"12", '3', 3, "12"},
        {"4711X", '2', 2, "4711X"}, {"471122", '2', 1, "4711"},  {"---", '1', 3, "9999999999"},
        {"AB.C", '4', 3, "AB.C"},   {"  123", '3', 3, "123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(codeSortKey(c.code, c.type, c.length, '-'), zov::complib::fixedText(c.key, 20));
    }
}

TEST(CodeSort, StableAndFixedPointsStay) {
    zov::complib::runState().startRun();
    auto& p = zov::complib::runState().parameters;
    p.setText(70, "3");
    auto& table = zov::complib::referencePoints();
    const char* codes[] = {"99", "12.5", "12", "---", "7", "12", "A1"};
    std::vector<PointExtras> extras(7);
    for (int i = 0; i < 7; ++i) {
        table.pointNumbers[i] = zov::complib::fixedText("P" + std::to_string(i), 12);
        table.codes[i] = zov::complib::fixedText(codes[i], 10);
        table.first[i] = i;
        extras[i].integers[0] = i;
    }
    _sort_codes_(1, 7, extras);
    const int expected[] = {0, 2, 5, 4, 3, 6, 1}; // 99 stays; 12 12 7 9999999999 A1 LBNR512
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(table.first[i], expected[i]) << i;
        EXPECT_EQ(extras[i].integers[0], expected[i]) << i;
        EXPECT_EQ(table.pointNumbers[i],
                  zov::complib::fixedText("P" + std::to_string(expected[i]), 12));
    }
}

} // namespace

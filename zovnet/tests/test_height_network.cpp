// The height network must give the least-squares heights of its zenith angles and
// height differences: the same heights, standard errors and m0 as an independent
// dense Gauss–Newton solve of the physical model (written here in metres, with a
// numerical Jacobian), σ0 ≈ 1 on data simulated with the a-priori accuracy, the
// worked examples of the method, and a clear stop or report where a network cannot
// be solved.
#include "zovnet/height_network.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <random>

namespace zov::zovnet {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadius = 6378388.0;
constexpr double kRefraction = 0.15;

struct TruePoint {
    std::string number;
    double x, y, z;
    bool fixed;
};

NetworkPoint networkPoint(const TruePoint& t, bool withHeight, bool withPlane = true) {
    NetworkPoint p;
    p.pktnr = padded(t.number, kPointNumberLength);
    p.pktkode = padded("K", kPointCodeLength);
    if (withPlane) {
        p.x = t.x;
        p.y = t.y;
    }
    p.z = withHeight ? t.z : kMissing;
    return p;
}

Sight zenithSight(const std::string& target, double zenith, double targetHeight, double distance) {
    Sight s;
    s.sigtnr = padded(target, kPointNumberLength);
    s.zenit = zenith;
    s.prhd = targetHeight;
    s.afst = distance;
    return s;
}

Levelling levelling(const std::string& target, double dh, double distance) {
    Levelling l;
    l.nivnr = padded(target, kPointNumberLength);
    l.dh = dh;
    l.distance = distance;
    return l;
}

struct HeightRun {
    NetworkRecords net;
    HeightNetwork h;
    std::vector<std::string> messages;
};

HeightRun adjust(NetworkRecords net) {
    HeightRun run;
    run.net = std::move(net);
    run.net.wrerr = [&run](std::string_view line) { run.messages.emplace_back(line); };
    _hojber_(run.net, run.h, true);
    run.net.wrerr = nullptr;
    return run;
}

const HeightPoint& point(const HeightNetwork& h, const std::string& number) {
    const int i = findHeightPoint(h, number);
    if (i < 0)
        throw std::invalid_argument(number);
    return h.points[i];
}

// The model the adjustment must fit, in metres: the elevation angle of a sight
// carried up to its mean height, less curvature and refraction; and the levelled
// difference. Written independently of the adjustment's centimetre rows.
struct Observation {
    int station, target; // indices into the points
    bool zenith;
    double value;      // elevation angle (radians) or height difference (m)
    double horizontal; // metres
    double i = 0.0, t = 0.0;
    double sigma; // a-priori standard error of the value
};

double predicted(const Observation& o, const std::vector<double>& z) {
    const double dz = z[o.target] + o.t - z[o.station] - o.i;
    if (!o.zenith)
        return z[o.target] - z[o.station];
    const double meanHeight = z[o.station] + o.i + dz / 2.0;
    return std::atan(dz / (o.horizontal * (1.0 + meanHeight / kRadius))) -
           (1.0 - kRefraction) * o.horizontal / (2.0 * kRadius);
}

struct Reference {
    std::vector<double> z, mh;
    double m0 = 0.0;
};

// Weighted Gauss–Newton with a central-difference Jacobian; fixed heights held, or
// (free) the corrections of all points bordered by their sum.
Reference solveDense(const std::vector<TruePoint>& pts, std::vector<double> z,
                     const std::vector<Observation>& obs, bool free) {
    std::vector<int> unknown(pts.size(), -1);
    int n = 0;
    for (std::size_t p = 0; p < pts.size(); ++p)
        if (!pts[p].fixed)
            unknown[p] = n++;
    const int m = static_cast<int>(obs.size());
    Eigen::MatrixXd q;
    Eigen::VectorXd v(m);
    for (int iteration = 0; iteration < 20; ++iteration) {
        Eigen::MatrixXd a = Eigen::MatrixXd::Zero(m, n);
        Eigen::VectorXd l(m);
        for (int k = 0; k < m; ++k) {
            const Observation& o = obs[k];
            const double w = 1.0 / o.sigma;
            l(k) = w * (o.value - predicted(o, z));
            for (int p : {o.station, o.target}) {
                if (unknown[p] < 0)
                    continue;
                std::vector<double> up = z, down = z;
                up[p] += 1e-4;
                down[p] -= 1e-4;
                a(k, unknown[p]) = w * (predicted(o, up) - predicted(o, down)) / 2e-4;
            }
        }
        const Eigen::MatrixXd normal = a.transpose() * a;
        Eigen::VectorXd dx;
        if (free) {
            Eigen::MatrixXd bordered = Eigen::MatrixXd::Zero(n + 1, n + 1);
            bordered.topLeftCorner(n, n) = normal;
            bordered.block(0, n, n, 1).setOnes();
            bordered.block(n, 0, 1, n).setOnes();
            Eigen::VectorXd rhs = Eigen::VectorXd::Zero(n + 1);
            rhs.head(n) = a.transpose() * l;
            const Eigen::MatrixXd inverse = bordered.inverse();
            dx = (inverse * rhs).head(n);
            q = inverse.topLeftCorner(n, n);
        } else {
            q = normal.inverse();
            dx = q * (a.transpose() * l);
        }
        for (std::size_t p = 0; p < pts.size(); ++p)
            if (unknown[p] >= 0)
                z[p] += dx(unknown[p]);
        for (int k = 0; k < m; ++k)
            v(k) = (obs[k].value - predicted(obs[k], z)) / obs[k].sigma;
        if (dx.cwiseAbs().maxCoeff() < 1e-10)
            break;
    }
    Reference r;
    r.z = z;
    const int redundancy = std::max(1, m - n + (free ? 1 : 0));
    r.m0 = std::sqrt(v.squaredNorm() / redundancy);
    r.mh.assign(pts.size(), kMissing);
    for (std::size_t p = 0; p < pts.size(); ++p)
        if (unknown[p] >= 0)
            r.mh[p] = r.m0 * std::sqrt(q(unknown[p], unknown[p]));
    return r;
}

// A grid network of heights with zenith angles along its rows and columns (both
// ways) and a levelling line through it, observed with the a-priori accuracy.
struct Simulation {
    std::vector<TruePoint> pts;
    std::vector<Observation> obs;
    NetworkRecords net;
};

Simulation simulate(bool fixedPoints, unsigned seed) {
    Simulation s;
    std::mt19937 random(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    const int side = 5;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            const bool fixed =
                fixedPoints && ((r == 0 && c == 0) || (r == side - 1 && c == side - 1) ||
                                (r == 0 && c == side - 1));
            s.pts.push_back(TruePoint{
                "P" + std::to_string(r * side + c + 1), 1000.0 + 400.0 * c + 30.0 * uniform(random),
                5000.0 + 350.0 * r + 30.0 * uniform(random), 40.0 + 25.0 * uniform(random), fixed});
        }
    const double zenithCc = 10.0, centringCm = 1.0, levellingMm = 5.0;
    const double c = 1.0 / (2.0 * kRadius);
    for (std::size_t p = 0; p < s.pts.size(); ++p) {
        Station st;
        st.opstnr = padded(s.pts[p].number, kPointNumberLength);
        st.ih = 1.5 + 0.01 * static_cast<double>(p % 7);
        st.nrep3 = 1 + static_cast<int>(p % 2);
        const int r = static_cast<int>(p) / side, col = static_cast<int>(p) % side;
        std::vector<int> targets;
        if (col + 1 < side)
            targets.push_back(static_cast<int>(p) + 1);
        if (col > 0)
            targets.push_back(static_cast<int>(p) - 1);
        if (r + 1 < side)
            targets.push_back(static_cast<int>(p) + side);
        if (r > 0)
            targets.push_back(static_cast<int>(p) - side);
        for (int t : targets) {
            const TruePoint& a = s.pts[p];
            const TruePoint& b = s.pts[t];
            Observation o{static_cast<int>(p),
                          t,
                          true,
                          0.0,
                          std::hypot(b.x - a.x, b.y - a.y),
                          st.ih,
                          1.3,
                          0.0};
            const double g = o.horizontal;
            const double variance = (std::pow(zenithCc / 636620.0, 2) + std::pow(0.02 * g * c, 2) +
                                     std::pow(centringCm / 100.0 / g, 2)) /
                                    st.nrep3;
            o.sigma = std::sqrt(variance);
            std::vector<double> z;
            for (const TruePoint& tp : s.pts)
                z.push_back(tp.z);
            o.value = predicted(o, z) + o.sigma * normal(random);
            const double zenith = kPi / 2.0 - o.value;
            const double slope = std::hypot(g, b.z + o.t - a.z - o.i);
            // Every third sight is read in the second face.
            const double read = (s.obs.size() % 3 == 0) ? 2.0 * kPi - zenith : zenith;
            st.sights.push_back(zenithSight(b.number, read, o.t, slope));
            s.obs.push_back(o);
        }
        // Levelling along the first row.
        if (r == 0 && col + 1 < side) {
            const TruePoint& a = s.pts[p];
            const TruePoint& b = s.pts[p + 1];
            const double d = std::hypot(b.x - a.x, b.y - a.y);
            Observation o{static_cast<int>(p),
                          static_cast<int>(p) + 1,
                          false,
                          0.0,
                          d,
                          0.0,
                          0.0,
                          levellingMm / 1000.0 * std::sqrt(d / 1000.0)};
            o.value = b.z - a.z + o.sigma * normal(random);
            st.levellings.push_back(levelling(b.number, o.value, d));
            s.obs.push_back(o);
        }
        s.net.stations.push_back(std::move(st));
    }
    for (const TruePoint& t : s.pts)
        if (t.fixed)
            s.net.points.push_back(networkPoint(t, true));
    for (const TruePoint& t : s.pts)
        if (!t.fixed)
            s.net.points.push_back(networkPoint(t, false));
    s.net.nfast = fixedPoints ? 3 : 0;
    s.net.nforel = static_cast<int>(s.pts.size()) - s.net.nfast;
    return s;
}

TEST(HeightNetwork, FixedNetworkEqualsDenseLeastSquares) {
    Simulation s = simulate(true, 7);
    const HeightRun run = adjust(s.net);
    ASSERT_FALSE(run.h.failed) << (run.messages.empty() ? "" : run.messages[0]);
    std::vector<double> start;
    for (const TruePoint& t : s.pts)
        start.push_back(t.fixed ? t.z : t.z + 0.5);
    const Reference ref = solveDense(s.pts, start, s.obs, false);
    EXPECT_EQ(run.h.nfix, 3);
    EXPECT_EQ(run.h.nny, 22);
    EXPECT_EQ(run.h.nzen + run.h.nhdif, static_cast<int>(s.obs.size()));
    EXPECT_NEAR(run.h.m0, ref.m0, 1e-4 * ref.m0);
    EXPECT_GT(run.h.m0, 0.7);
    EXPECT_LT(run.h.m0, 1.3);
    for (std::size_t p = 0; p < s.pts.size(); ++p) {
        const HeightPoint& hp = point(run.h, s.pts[p].number);
        EXPECT_NEAR(hp.z, ref.z[p], 2e-5) << s.pts[p].number;
        if (!s.pts[p].fixed) {
            EXPECT_NEAR(hp.mh, ref.mh[p], 1e-4 * ref.mh[p]) << s.pts[p].number;
            EXPECT_NEAR(hp.z, s.pts[p].z, 5.0 * hp.mh + 1e-3) << s.pts[p].number;
        }
    }
    EXPECT_TRUE(run.messages.empty());
}

// Solved by the profile factorisation and projected, or by the full inversion of the
// bordered matrix: the same heights and standard errors, those of the dense solve.
TEST(HeightNetwork, FreeNetworkEqualsDenseBorderedSolve) {
    for (const bool dense : {false, true}) {
        SCOPED_TRACE(dense ? "full inversion" : "profile factorisation");
        Simulation s = simulate(false, 11);
        s.net.settings.denseInversion = dense;
        const HeightRun run = adjust(s.net);
        ASSERT_FALSE(run.h.failed);
        EXPECT_TRUE(run.h.free);
        // The datum of a free network is the mean of its provisional heights; the
        // reference starts from the same heights.
        // Provisional heights: rebuilt as the run found them.
        HeightNetwork start;
        {
            NetworkRecords copy = s.net;
            HeightNetwork h0;
            for (const NetworkPoint& p : copy.points) {
                HeightPoint hp;
                hp.pktnr = p.pktnr;
                hp.x = p.x;
                hp.y = p.y;
                hp.z = p.z;
                h0.points.push_back(hp);
            }
            h0.nny = h0.npkt();
            _forhoj_(copy, h0);
            start = h0;
        }
        std::vector<double> z0;
        for (const TruePoint& t : s.pts)
            z0.push_back(point(start, t.number).z);
        const Reference ref = solveDense(s.pts, z0, s.obs, true);
        EXPECT_NEAR(run.h.m0, ref.m0, 1e-4 * ref.m0);
        for (std::size_t p = 0; p < s.pts.size(); ++p) {
            const HeightPoint& hp = point(run.h, s.pts[p].number);
            EXPECT_NEAR(hp.z, ref.z[p], 2e-5) << s.pts[p].number;
            EXPECT_NEAR(hp.mh, ref.mh[p], 1e-4 * ref.mh[p]) << s.pts[p].number;
        }
    }
}

// One new point levelled twice from a fixed station: 1.000 and 1.002 m over 1 km.
TEST(HeightNetwork, TwoLevellingsOfOnePoint) {
    NetworkRecords net;
    net.points.push_back(networkPoint({"A", 0, 0, 10.0, true}, true, false));
    net.nfast = 1;
    Station st;
    st.opstnr = padded("A", kPointNumberLength);
    st.levellings = {levelling("B", 1.000, 1000.0), levelling("B", 1.002, 1000.0)};
    net.stations.push_back(st);
    const HeightRun run = adjust(net);
    ASSERT_FALSE(run.h.failed);
    const HeightPoint& b = point(run.h, "B");
    EXPECT_NEAR(b.z, 11.001, 1e-9);
    EXPECT_EQ(run.h.nfri, 1);
    EXPECT_NEAR(run.h.m0, std::sqrt(0.08), 1e-6);
    EXPECT_NEAR(b.mh, std::sqrt(0.08) * 0.005 / std::sqrt(2.0), 1e-9);
    EXPECT_EQ(b.source, HeightSource::HeightDifference);
    EXPECT_NEAR(run.net.stations[0].levellings[0].residual, -0.001, 1e-9);
    EXPECT_NEAR(run.net.stations[0].levellings[1].residual, 0.001, 1e-9);
}

// A horizontal sight over 1000 m between equal heights of instrument and signal: the
// target is higher by the curvature less refraction, (1 − k)·D²/(2R); read in the
// second face the same.
TEST(HeightNetwork, CurvatureAndRefractionOfAHorizontalSight) {
    for (const double zenith : {kPi / 2.0, 3.0 * kPi / 2.0}) {
        NetworkRecords net;
        net.points.push_back(networkPoint({"A", 0, 0, 20.0, true}, true));
        net.points.push_back(networkPoint({"B", 1000.0, 0, 0, false}, false));
        net.nfast = 1;
        net.nforel = 1;
        Station st;
        st.opstnr = padded("A", kPointNumberLength);
        st.ih = 1.6;
        st.sights = {zenithSight("B", zenith, 1.6, 1000.0)};
        net.stations.push_back(st);
        const HeightRun run = adjust(net);
        ASSERT_FALSE(run.h.failed);
        const HeightPoint& b = point(run.h, "B");
        EXPECT_NEAR(b.z, 20.0 + 0.85 * 1000.0 * 1000.0 / (2.0 * kRadius), 1e-5);
        EXPECT_EQ(b.source, HeightSource::Zenith);
        EXPECT_NEAR(run.net.stations[0].sights[0].zenithResidual, 0.0, 1e-9);
    }
}

// The chain A–B–C–D levelled from A, B and C, A fixed: D, C and B get the numbers
// 1, 2 and 3 with column heights 1, 2 and 2; with the absolute terms the profile
// holds 9 elements. One new point alone has a profile of 3.
TEST(HeightNetwork, NumberingAndProfileOfAChain) {
    NetworkRecords net;
    net.points.push_back(networkPoint({"A", 0, 0, 10.0, true}, true, false));
    for (const char* p : {"B", "C", "D"})
        net.points.push_back(networkPoint({p, 0, 0, 0, false}, false, false));
    net.nfast = 1;
    net.nforel = 3;
    const char* chain[] = {"A", "B", "C", "D"};
    for (int k = 0; k < 3; ++k) {
        Station st;
        st.opstnr = padded(chain[k], kPointNumberLength);
        st.levellings = {levelling(chain[k + 1], 1.0, 100.0)};
        net.stations.push_back(st);
    }
    const HeightRun run = adjust(net);
    ASSERT_FALSE(run.h.failed);
    EXPECT_EQ(point(run.h, "D").unknown, 1);
    EXPECT_EQ(point(run.h, "C").unknown, 2);
    EXPECT_EQ(point(run.h, "B").unknown, 3);
    EXPECT_EQ(run.h.len[1], 1);
    EXPECT_EQ(run.h.len[2], 2);
    EXPECT_EQ(run.h.len[3], 2);
    EXPECT_EQ(run.h.len[4], 4);
    EXPECT_EQ(run.h.profileSize, 9);
    EXPECT_NEAR(point(run.h, "D").z, 13.0, 1e-9);

    net.stations.resize(1);
    net.nforel = 1;
    net.points.resize(2);
    EXPECT_EQ(adjust(net).h.profileSize, 3);
}

// A fixed point nothing uses is dropped; a target reached by a zenith angle without
// a target height is neither added nor counted.
TEST(HeightNetwork, UnusedPointsAreDroppedAndCountsKept) {
    NetworkRecords net;
    for (const char* p : {"F1", "F2", "F3"})
        net.points.push_back(networkPoint({p, 0, 0, 10.0, true}, true, false));
    net.nfast = 3;
    Station st;
    st.opstnr = padded("F1", kPointNumberLength);
    st.levellings = {levelling("N", 1.0, 100.0)};
    Sight noHeight = zenithSight("X", 1.5, kMissing, 100.0);
    st.sights = {noHeight};
    net.stations.push_back(st);
    Station st2;
    st2.opstnr = padded("F2", kPointNumberLength);
    st2.levellings = {levelling("N", -1.0, 100.0)};
    net.stations.push_back(st2);
    const HeightRun run = adjust(net);
    ASSERT_FALSE(run.h.failed);
    EXPECT_EQ(run.h.nfix, 2);
    EXPECT_EQ(run.h.nny, 1);
    EXPECT_EQ(findHeightPoint(run.h, "X"), -1);
    EXPECT_EQ(point(run.h, "N").count, 2);
}

// A station point's count becomes 2 when its station is processed: observed from two
// other stations it has 4 when its own station comes first, 2 when it comes last.
TEST(HeightNetwork, DeterminationCountOfAStationPoint) {
    for (const bool ownFirst : {true, false}) {
        NetworkRecords net;
        net.points.push_back(networkPoint({"A", 0, 0, 10.0, true}, true, false));
        net.points.push_back(networkPoint({"B", 0, 0, 11.0, true}, true, false));
        net.nfast = 2;
        Station own;
        own.opstnr = padded("S", kPointNumberLength);
        own.levellings = {levelling("A", -1.0, 100.0)};
        std::vector<Station> others;
        for (const char* from : {"A", "B"}) {
            Station st;
            st.opstnr = padded(from, kPointNumberLength);
            st.levellings = {levelling("S", 1.0, 100.0)};
            others.push_back(st);
        }
        if (ownFirst)
            net.stations = {own, others[0], others[1]};
        else
            net.stations = {others[0], others[1], own};
        const HeightRun run = adjust(net);
        EXPECT_EQ(point(run.h, "S").count, ownFirst ? 4 : 2);
    }
}

TEST(HeightNetwork, NetworksThatCannotBeSolved) {
    const auto base = [] {
        NetworkRecords net;
        net.points.push_back(networkPoint({"A", 0, 0, 10.0, true}, true));
        net.points.push_back(networkPoint({"B", 100, 0, 12.0, true}, true));
        net.nfast = 2;
        Station st;
        st.opstnr = padded("A", kPointNumberLength);
        st.sights = {zenithSight("B", 1.55, 1.5, 100.0)};
        net.stations.push_back(st);
        return net;
    };
    {
        const HeightRun run = adjust(base());
        EXPECT_TRUE(run.h.failed);
        EXPECT_EQ(run.messages, std::vector<std::string>{"Der er ingen nye punkter i nettet !"});
    }
    {
        NetworkRecords net = base();
        net.stations.clear();
        const HeightRun run = adjust(net);
        EXPECT_TRUE(run.h.failed);
        ASSERT_EQ(run.messages.size(), 1u);
        EXPECT_EQ(run.messages[0].rfind("Der er ikke opgivet observationer", 0), 0u);
    }
    for (const int observations : {99, 100}) {
        NetworkRecords net = base();
        net.stations[0].sights.clear();
        for (int k = 0; k < observations; ++k)
            net.stations[0].levellings.push_back(levelling("N" + std::to_string(k), 1.0, 100.0));
        const HeightRun run = adjust(net);
        EXPECT_EQ(run.h.failed, observations == 100) << observations;
        if (observations == 100) {
            EXPECT_EQ(run.messages,
                      std::vector<std::string>{"Der er for mange observationer i en opstilling !"});
        }
    }
    {
        // Provisional heights from S·cos z lack the curvature: one solution is not
        // enough, and a limit of one iteration ends the run as failed.
        NetworkRecords net = base();
        net.points.push_back(networkPoint({"N", 0, 2000.0, 0, false}, false));
        net.nforel = 1;
        net.stations[0].sights.push_back(zenithSight("N", kPi / 2.0, 1.5, 2000.0));
        net.settings.iterationLimit = 1;
        const HeightRun run = adjust(net);
        EXPECT_TRUE(run.h.failed);
        ASSERT_EQ(run.messages.size(), 2u);
        EXPECT_EQ(run.messages[0].substr(0, 7), " NB:  2");
    }
}

// A point that no usable observation determines, and a part of the network that no
// fixed point holds, are reported and get neither height nor standard error.
TEST(HeightNetwork, UndeterminedPointsAreReportedNotExact) {
    NetworkRecords net;
    net.points.push_back(networkPoint({"A", 0, 0, 10.0, true}, true));
    net.nfast = 1;
    Station st;
    st.opstnr = padded("A", kPointNumberLength);
    st.levellings = {levelling("B", 1.0, 100.0), levelling("B", 1.001, 100.0)};
    // A zenith angle without distance to a point without coordinates: no equation.
    st.sights = {zenithSight("Z", 1.5, 1.5, kMissing)};
    net.stations.push_back(st);
    // A part with no fixed point.
    Station other;
    other.opstnr = padded("P", kPointNumberLength);
    other.levellings = {levelling("Q", 2.0, 100.0), levelling("Q", 2.001, 100.0)};
    net.stations.push_back(other);
    const HeightRun run = adjust(net);
    ASSERT_FALSE(run.h.failed);
    EXPECT_GT(point(run.h, "B").mh, 0.0);
    for (const char* p : {"Z", "P", "Q"}) {
        EXPECT_TRUE(point(run.h, p).undetermined) << p;
        EXPECT_TRUE(isMissing(point(run.h, p).mh)) << p;
        EXPECT_TRUE(isMissing(point(run.h, p).z)) << p;
    }
    EXPECT_EQ(run.messages.size(), 3u);
}

// A fixed point without a height (combined mode) is adjusted as a new point.
TEST(HeightNetwork, PlaneOnlyFixedPointIsNoHeightDatum) {
    NetworkRecords net;
    net.points.push_back(networkPoint({"A", 0, 0, 10.0, true}, true));
    net.points.push_back(networkPoint({"F", 0, 0, 0, true}, false));
    net.nfast = 2;
    Station st;
    st.opstnr = padded("A", kPointNumberLength);
    st.levellings = {levelling("F", 1.0, 100.0), levelling("F", 1.002, 100.0)};
    net.stations.push_back(st);
    const HeightRun run = adjust(net);
    ASSERT_FALSE(run.h.failed);
    EXPECT_EQ(run.h.nfix, 1);
    EXPECT_EQ(run.h.nny, 1);
    EXPECT_NEAR(point(run.h, "F").z, 11.001, 1e-9);
    EXPECT_TRUE(point(run.h, "F").planeOnlyFixed);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_NE(run.messages[0].find("F           "), std::string::npos);
}

// 2499 new points are adjusted; one more ends the run with the limit.
TEST(HeightNetwork, NewPointLimit) {
    for (const int count : {2499, 2500}) {
        NetworkRecords net;
        net.points.push_back(networkPoint({"A", 0, 0, 10.0, true}, true, false));
        net.nfast = 1;
        std::string previous = "A";
        for (int k = 1; k <= count; ++k) {
            Station st;
            st.opstnr = padded(previous, kPointNumberLength);
            previous = "P" + std::to_string(k);
            st.levellings = {levelling(previous, 0.1, 100.0)};
            net.stations.push_back(st);
        }
        const HeightRun run = adjust(net);
        EXPECT_EQ(run.h.failed, count == 2500) << count;
        if (count == 2500) {
            EXPECT_EQ(run.messages,
                      std::vector<std::string>{
                          "Der er for mange nye punkter i nettet ! Max. 2499 punkter"});
        } else {
            EXPECT_NEAR(point(run.h, "P2499").z, 10.0 + 249.9, 1e-6);
        }
    }
}

// A planning net makes one solution: heights unchanged, m0 = 1.
TEST(HeightNetwork, PlanningNetComputesPrecisionsOnly) {
    NetworkRecords net;
    net.points.push_back(networkPoint({"A", 0, 0, 10.0, true}, true));
    net.points.push_back(networkPoint({"B", 0, 500, 13.0, false}, true));
    net.nfast = 1;
    net.nforel = 1;
    net.settings.planning = true;
    Station st;
    st.opstnr = padded("A", kPointNumberLength);
    st.levellings = {levelling("B", 9.0, 1000.0)};
    net.stations.push_back(st);
    const HeightRun run = adjust(net);
    ASSERT_FALSE(run.h.failed);
    EXPECT_EQ(run.h.m0, 1.0);
    EXPECT_EQ(point(run.h, "B").z, 13.0);
    EXPECT_NEAR(point(run.h, "B").mh, 0.005, 1e-9);
    EXPECT_EQ(run.h.iterations, 1);
}

} // namespace
} // namespace zov::zovnet

// The height network must give the least-squares heights of its zenith angles and
// height differences: the same heights, standard errors and m0 as an independent
// dense Gauss–Newton solve of the physical model (written here in metres, with a
// numerical Jacobian), and σ0 ≈ 1 on data simulated with the a-priori accuracy.
// The worked examples and the networks that cannot be solved are in
// test_height_network_cases.cpp.
#include "height_network_fixture.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <random>

namespace zov::zovnet {
namespace {

using namespace height_fixture;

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
    const HeightRun run = adjustHeights(s.net);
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
        const HeightPoint& hp = heightPoint(run.h, s.pts[p].number);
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
        const HeightRun run = adjustHeights(s.net);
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
            z0.push_back(heightPoint(start, t.number).z);
        const Reference ref = solveDense(s.pts, z0, s.obs, true);
        EXPECT_NEAR(run.h.m0, ref.m0, 1e-4 * ref.m0);
        for (std::size_t p = 0; p < s.pts.size(); ++p) {
            const HeightPoint& hp = heightPoint(run.h, s.pts[p].number);
            EXPECT_NEAR(hp.z, ref.z[p], 2e-5) << s.pts[p].number;
            EXPECT_NEAR(hp.mh, ref.mh[p], 1e-4 * ref.mh[p]) << s.pts[p].number;
        }
    }
}

} // namespace
} // namespace zov::zovnet

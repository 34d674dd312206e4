// A free network takes its datum from the three conditions on the start values:
// its shape, σ0 and the size and shape of its error ellipses must not depend on
// where and how the start values lie, and it must agree with a bordered dense
// solution of the same conditions.
#include "dense_reference_solver.h"
#include "network_simulator.h"
#include "zovnet/adjustment.h"
#include "zovnet/envelope_packing.h"
#include "zovnet/free_network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace zov::zovnet {
namespace {

using testing::buildNetwork;
using testing::pointNamed;
using testing::randomNetwork;

NetworkRecords adjustFreeNetwork(NetworkRecords net, std::vector<std::string>* messages = nullptr) {
    if (messages)
        net.wrerr = [messages](std::string_view line) { messages->emplace_back(line); };
    EnvelopeMatrix matrix;
    _net3_(net, matrix);
    _net4_(net, matrix);
    net.wrerr = nullptr;
    return net;
}

testing::Simulation freeNetwork(unsigned seed) {
    testing::Simulation sim = randomNetwork(15, 0, 6, seed);
    sim.noise = true;
    sim.startOffset = 0.05;
    return sim;
}

TEST(FreeNetwork, MatchesBorderedDenseSolution) {
    const NetworkRecords net = buildNetwork(freeNetwork(3));
    ASSERT_TRUE(net.lfrit);
    const testing::ReferenceResult reference = testing::solveDense(net);
    const NetworkRecords result = adjustFreeNetwork(net);
    ASSERT_FALSE(result.lstop);
    EXPECT_EQ(result.redundancy, reference.redundancy);
    EXPECT_NEAR(result.sigma0, reference.sigma0, 1e-6 * reference.sigma0);
    for (const auto& [number, expected] : reference.points) {
        const NetworkPoint& p = pointNamed(result, number);
        EXPECT_NEAR(p.x, expected.x, 1e-4) << number;
        EXPECT_NEAR(p.y, expected.y, 1e-4) << number;
        EXPECT_NEAR(p.mx, expected.mx, 1e-5 * expected.mx) << number;
        EXPECT_NEAR(p.my, expected.my, 1e-5 * expected.my) << number;
    }
}

// Shifting the start values by (dx, dy) and turning them by an angle about a point
// must shift and turn the adjusted coordinates the same way, leave σ0 and the
// ellipse axes as they were, and turn the ellipse orientations by the same angle.
TEST(FreeNetwork, InvariantToShiftingAndRotatingTheStartValues) {
    const NetworkRecords net = buildNetwork(freeNetwork(9));
    const double angle = 0.37; // radians, towards +x from +y like a bearing
    const double shiftX = 1234.5, shiftY = -987.25;
    const double cx = 500500.0, cy = 6100500.0;
    auto transform = [&](double& x, double& y) {
        const double ex = x - cx, ey = y - cy;
        x = cx + shiftX + ex * std::cos(angle) + ey * std::sin(angle);
        y = cy + shiftY - ex * std::sin(angle) + ey * std::cos(angle);
    };
    NetworkRecords moved = net;
    for (NetworkPoint& p : moved.points)
        transform(p.x, p.y);
    const NetworkRecords a = adjustFreeNetwork(net);
    const NetworkRecords b = adjustFreeNetwork(moved);
    ASSERT_FALSE(a.lstop);
    ASSERT_FALSE(b.lstop);
    EXPECT_NEAR(a.sigma0, b.sigma0, 1e-9);
    const double turnGon = angle * 200.0 / std::numbers::pi;
    for (int i = 0; i < a.nny; ++i) {
        const NetworkPoint& pa = a.points[i];
        const NetworkPoint& pb = pointNamed(b, pa.pktnr);
        double x = pa.x, y = pa.y;
        transform(x, y);
        EXPECT_NEAR(pb.x, x, 1e-4) << pa.pktnr;
        EXPECT_NEAR(pb.y, y, 1e-4) << pa.pktnr;
        EXPECT_NEAR(pb.pr1, pa.pr1, 1e-7);
        EXPECT_NEAR(pb.pr2, pa.pr2, 1e-7);
        const double turned = std::fmod(pa.pr3 + turnGon, 200.0);
        const double difference = std::remainder(pb.pr3 - turned, 200.0);
        EXPECT_NEAR(difference, 0.0, 1e-3) << pa.pktnr;
    }
}

// Two groups of points that no observation joins have six datum defects, not
// three: the second group's points cannot be placed and are reported.
TEST(FreeNetwork, NetworkInTwoPartsIsReported) {
    testing::Simulation first = randomNetwork(6, 0, 4, 13, 300.0);
    testing::Simulation second = randomNetwork(6, 0, 4, 14, 300.0);
    for (testing::TruePoint p : second.points) {
        p.number = "B" + p.number;
        p.x += 5000.0;
        first.points.push_back(p);
    }
    for (testing::StationPlan s : second.stations) {
        s.station = "B" + s.station;
        for (testing::SightPlan& sight : s.sights)
            sight.target = "B" + sight.target;
        first.stations.push_back(s);
    }
    first.noise = true;
    std::vector<std::string> messages;
    const NetworkRecords result = adjustFreeNetwork(buildNetwork(first), &messages);
    EXPECT_TRUE(result.singular);
    EXPECT_FALSE(messages.empty());
    int missing = 0;
    for (int i = 0; i < result.nny; ++i)
        missing += isMissing(result.points[i].mx) ? 1 : 0;
    EXPECT_GT(missing, 0);
}

struct EllipseCase {
    const char* name;
    double qxx, qyy, qxy;
    double minor, major, orientationGon;
};

TEST(ErrorEllipse, AxesAndOrientationFromTheCofactors) {
    const EllipseCase cases[] = {
        {"major along y", 1.0, 4.0, 0.0, 1.0, 4.0, 0.0},
        {"major along x", 4.0, 1.0, 0.0, 1.0, 4.0, 100.0},
        {"circle has orientation 0", 2.0, 2.0, 0.0, 2.0, 2.0, 0.0},
        {"equal variances, positive covariance", 2.0, 2.0, 1.0, 1.0, 3.0, 50.0},
        {"equal variances, negative covariance", 2.0, 2.0, -1.0, 1.0, 3.0, 150.0},
    };
    for (const EllipseCase& c : cases) {
        const ErrorEllipse e = errorEllipse(c.qxx, c.qyy, c.qxy);
        EXPECT_NEAR(e.minor, c.minor, 1e-12) << c.name;
        EXPECT_NEAR(e.major, c.major, 1e-12) << c.name;
        EXPECT_NEAR(e.orientationGon, c.orientationGon, 1e-9) << c.name;
    }
}

// The orientation is the bearing of the direction of largest variance.
TEST(ErrorEllipse, OrientationPointsAlongTheLargestVariance) {
    for (double gon = 0.0; gon < 200.0; gon += 13.7) {
        const double phi = gon * std::numbers::pi / 200.0;
        const double major = 9.0, minor = 1.0;
        const double s = std::sin(phi), c = std::cos(phi);
        // Covariance of major along (sin φ, cos φ) and minor across it.
        const double qxx = major * s * s + minor * c * c;
        const double qyy = major * c * c + minor * s * s;
        const double qxy = (major - minor) * s * c;
        EXPECT_NEAR(errorEllipse(qxx, qyy, qxy).orientationGon, gon, 1e-9);
    }
}

} // namespace
} // namespace zov::zovnet

namespace zov::zovnet {
namespace {

// The dense Gauss–Jordan inversion of the bordered matrix and the inverse within
// the envelope of the factor are two roads to the same cofactors.
TEST(FreeNetwork, DenseInversionAndEnvelopeInverseAgree) {
    for (bool free : {true, false}) {
        testing::Simulation sim = randomNetwork(14, free ? 0 : 3, 5, 17);
        sim.noise = true;
        sim.startOffset = 0.05;
        NetworkRecords net = buildNetwork(sim);
        net.settings.fullInversion = true;
        NetworkRecords dense = net;
        dense.settings.denseInversion = true;
        const NetworkRecords a = adjustFreeNetwork(net);
        const NetworkRecords b = adjustFreeNetwork(dense);
        ASSERT_FALSE(a.lstop);
        ASSERT_FALSE(b.lstop);
        EXPECT_NEAR(a.sigma0, b.sigma0, 1e-9);
        for (int i = 0; i < a.nny; ++i) {
            const NetworkPoint& pa = a.points[i];
            const NetworkPoint& pb = pointNamed(b, pa.pktnr);
            EXPECT_NEAR(pa.mx, pb.mx, 1e-7 * pb.mx) << free;
            EXPECT_NEAR(pa.my, pb.my, 1e-7 * pb.my) << free;
            EXPECT_NEAR(pa.pr1, pb.pr1, 1e-7 * pb.pr2) << free;
            EXPECT_NEAR(pa.pr2, pb.pr2, 1e-7 * pb.pr2) << free;
            EXPECT_NEAR(std::remainder(pa.pr3 - pb.pr3, 200.0), 0.0, 1e-5) << free;
        }
    }
}

} // namespace
} // namespace zov::zovnet

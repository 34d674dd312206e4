// The plane adjustment must give the least-squares solution of its observations:
// the same coordinates and standard errors as an independent dense solver that
// carries every orientation as an explicit unknown, whatever order the packing
// chooses, with σ0 ≈ 1 when the data have the a-priori accuracy; and it must say so
// when a network cannot be solved instead of listing a result.
#include "dense_reference_solver.h"
#include "network_simulator.h"
#include "zovnet/adjustment.h"
#include "zovnet/envelope_packing.h"

#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zov::zovnet {
namespace {

using namespace zov::platform::literals;
using testing::buildNetwork;
using testing::pointNamed;
using testing::randomNetwork;
using testing::solveDense;

struct AdjustedNetwork {
    NetworkRecords net;
    std::vector<std::string> messages;
};

AdjustedNetwork adjust(NetworkRecords net, PointOrdering ordering = PointOrdering::CuthillMcKee) {
    AdjustedNetwork run;
    run.net = std::move(net);
    run.net.wrerr = [&run](std::string_view line) { run.messages.emplace_back(line); };
    EnvelopeMatrix matrix;
    _net3_(run.net, matrix, PackingOptions{ordering});
    _net4_(run.net, matrix);
    run.net.wrerr = nullptr;
    return run;
}

void expectMatchesReference(const AdjustedNetwork& run, const testing::ReferenceResult& reference,
                            double coordinateTolerance) {
    ASSERT_FALSE(run.net.lstop);
    EXPECT_NEAR(run.net.sigma0, reference.sigma0, 1e-6 * reference.sigma0);
    EXPECT_EQ(run.net.redundancy, reference.redundancy);
    for (const auto& [number, expected] : reference.points) {
        const NetworkPoint& p = pointNamed(run.net, number);
        EXPECT_NEAR(p.x, expected.x, coordinateTolerance) << number;
        EXPECT_NEAR(p.y, expected.y, coordinateTolerance) << number;
        EXPECT_NEAR(p.mx, expected.mx, 1e-5 * expected.mx + 1e-9) << number;
        EXPECT_NEAR(p.my, expected.my, 1e-5 * expected.my + 1e-9) << number;
    }
}

TEST(PlaneAdjustment, MatchesDenseSolverWithExplicitOrientationsInEitherOrder) {
    testing::Simulation sim = randomNetwork(20, 4, 6, 11);
    sim.noise = true;
    sim.startOffset = 0.5;
    const NetworkRecords net = buildNetwork(sim);
    const testing::ReferenceResult reference = solveDense(net);
    const AdjustedNetwork ordered = adjust(net, PointOrdering::CuthillMcKee);
    const AdjustedNetwork unordered = adjust(net, PointOrdering::TableOrder);
    expectMatchesReference(ordered, reference, 1e-4);
    expectMatchesReference(unordered, reference, 1e-4);
    EXPECT_TRUE(ordered.messages.empty());
    for (const auto& [number, expected] : reference.points) {
        EXPECT_NEAR(pointNamed(ordered.net, number).x, pointNamed(unordered.net, number).x, 1e-6);
        EXPECT_NEAR(pointNamed(ordered.net, number).y, pointNamed(unordered.net, number).y, 1e-6);
    }
}

TEST(PlaneAdjustment, RecoversExactDataAndReportsZeroResiduals) {
    testing::Simulation sim = randomNetwork(15, 3, 5, 5);
    sim.startOffset = 2.0;
    NetworkRecords net = buildNetwork(sim);
    net.lplan = true; // the plane part orders the new points for the listing
    const AdjustedNetwork run = adjust(net);
    ASSERT_FALSE(run.net.lstop);
    EXPECT_EQ(run.net.npkt, run.net.nny);
    for (int i = 1; i < run.net.nny; ++i) {
        const std::string& a = run.net.points[i - 1].pktnr;
        const std::string& b = run.net.points[i].pktnr;
        EXPECT_TRUE(a.find(' ') < b.find(' ') || (a.find(' ') == b.find(' ') && a < b))
            << a << " " << b;
    }
    for (const testing::TruePoint& t : sim.points) {
        const NetworkPoint& p = pointNamed(run.net, t.number);
        EXPECT_NEAR(p.x, t.x, 1e-6) << t.number;
        EXPECT_NEAR(p.y, t.y, 1e-6) << t.number;
    }
    EXPECT_LT(run.net.sigma0, 1e-3);
    for (const Station& st : run.net.stations)
        for (const Sight& s : st.sights)
            EXPECT_NEAR(s.distanceResidual, 0.0, 1e-6);
}

// σ0 estimates the a-priori scale: with a redundancy of several hundred its spread
// is a few per cent.
TEST(PlaneAdjustment, UnitWeightErrorIsOneOnDataWithTheAprioriAccuracy) {
    double sumOfSquares = 0.0;
    const int runs = 4;
    for (int seed = 1; seed <= runs; ++seed) {
        testing::Simulation sim = randomNetwork(60, 5, 6, 100 + seed);
        sim.noise = true;
        sim.seed = 200 + seed;
        sim.startOffset = 0.2;
        const AdjustedNetwork run = adjust(buildNetwork(sim));
        ASSERT_FALSE(run.net.lstop);
        EXPECT_GT(run.net.redundancy, 300);
        sumOfSquares += run.net.sigma0 * run.net.sigma0;
    }
    EXPECT_NEAR(std::sqrt(sumOfSquares / runs), 1.0, 0.08);
}

TEST(PlaneAdjustment, FullInversionGivesTheSameResultAndConsistentEllipses) {
    testing::Simulation sim = randomNetwork(12, 3, 5, 21);
    sim.noise = true;
    sim.startOffset = 0.3;
    const NetworkRecords net = buildNetwork(sim);
    NetworkRecords inverted = net;
    inverted.settings.fullInversion = true;
    const AdjustedNetwork a = adjust(net);
    const AdjustedNetwork b = adjust(inverted);
    const testing::ReferenceResult reference = solveDense(net);
    expectMatchesReference(b, reference, 1e-4);
    for (int i = 0; i < a.net.nny; ++i) {
        const NetworkPoint& pa = a.net.points[i];
        const NetworkPoint& pb = pointNamed(b.net, pa.pktnr);
        EXPECT_NEAR(pa.x, pb.x, 1e-6);
        EXPECT_NEAR(pa.mx, pb.mx, 1e-9);
        EXPECT_NEAR(pa.my, pb.my, 1e-9);
        EXPECT_TRUE(isMissing(pa.pr1)); // the factorisation gives no ellipses
        EXPECT_LE(pb.pr1, pb.pr2);
        EXPECT_NEAR(pb.pr1 * pb.pr1 + pb.pr2 * pb.pr2, pb.mx * pb.mx + pb.my * pb.my, 1e-12);
        EXPECT_GE(pb.pr3, 0.0);
        EXPECT_LT(pb.pr3, 200.0);
    }
}

TEST(PlaneAdjustment, PlanningRunGivesStandardErrorsForUnitSigma) {
    testing::Simulation sim = randomNetwork(10, 3, 5, 31);
    NetworkRecords net = buildNetwork(sim);
    net.settings.planning = true;
    const testing::ReferenceResult reference = solveDense(net);
    const AdjustedNetwork run = adjust(net);
    ASSERT_FALSE(run.net.lstop);
    EXPECT_DOUBLE_EQ(run.net.sigma0, 1.0);
    for (const auto& [number, expected] : reference.points) {
        const NetworkPoint& p = pointNamed(run.net, number);
        EXPECT_NEAR(p.mx, expected.mx, 1e-6 * expected.mx);
        EXPECT_DOUBLE_EQ(p.x, expected.x); // a planned network keeps its coordinates
    }
}

TEST(PlaneAdjustment, StopsAtTheIterationLimitWithAMessage) {
    testing::Simulation sim = randomNetwork(10, 3, 5, 41);
    sim.noise = true;
    sim.startOffset = 5.0;
    NetworkRecords net = buildNetwork(sim);
    net.settings.iterationLimit = 1;
    const AdjustedNetwork run = adjust(net);
    EXPECT_TRUE(run.net.lstop);
    ASSERT_FALSE(run.messages.empty());
    EXPECT_EQ(
        run.messages.back(),
        std::string(" Udjævningen konvergerer ikke efter  1 iterationer ! Beregning afbrudt"_cp));
}

// A new point sighted with a single direction and no distance lies anywhere on the
// ray: its unknowns are reported, its standard errors are missing, and the rest of
// the network is solved as if it were not there.
TEST(PlaneAdjustment, ReportsAnUndeterminedPointAndKeepsTheRest) {
    testing::Simulation sim = randomNetwork(8, 3, 5, 51);
    sim.noise = true;
    sim.startOffset = 0.1;
    const NetworkRecords without = buildNetwork(sim);
    NetworkRecords with = without;
    NetworkPoint loose;
    loose.pktnr = padded("LOOSE", kPointNumberLength);
    loose.x = 500400.0;
    loose.y = 6100600.0;
    loose.kendt = true;
    with.points.insert(with.points.begin() + with.nny, loose);
    ++with.nny;
    ++with.npktber;
    Sight ray;
    ray.sigtnr = loose.pktnr;
    ray.retn = 1.0;
    with.stations[0].sights.push_back(ray);
    const AdjustedNetwork run = adjust(with);
    const AdjustedNetwork reference = adjust(without);
    ASSERT_FALSE(run.net.lstop);
    EXPECT_TRUE(run.net.singular);
    const NetworkPoint& adjustedLoose = pointNamed(run.net, "LOOSE");
    EXPECT_TRUE(isMissing(adjustedLoose.mx));
    EXPECT_TRUE(isMissing(adjustedLoose.my));
    bool reported = false;
    for (const std::string& m : run.messages)
        reported |= m == std::string(" NB: Punktet kan ikke bestemmes i udjævningen, pkt. : "_cp) +
                             loose.pktnr;
    EXPECT_TRUE(reported);
    for (int i = 0; i < reference.net.nny; ++i) {
        const NetworkPoint& p = reference.net.points[i];
        const NetworkPoint& q = pointNamed(run.net, p.pktnr);
        EXPECT_NEAR(p.x, q.x, 1e-4);
        EXPECT_NEAR(p.y, q.y, 1e-4);
        EXPECT_FALSE(isMissing(q.mx));
    }
}

TEST(PlaneAdjustment, TwoPointsOfASightAtOnePlaceStopTheRun) {
    testing::Simulation sim = randomNetwork(5, 2, 3, 61);
    NetworkRecords net = buildNetwork(sim);
    net.points[1].x = net.points[0].x;
    net.points[1].y = net.points[0].y;
    net.stations[0].opstnr = net.points[0].pktnr;
    net.stations[0].sights[0].sigtnr = net.points[1].pktnr;
    const AdjustedNetwork run = adjust(net);
    EXPECT_TRUE(run.net.lstop);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0], std::string("Samme koord. til 2 punkter: Opstilling : "_cp) +
                                   net.points[0].pktnr + " Sigte: " + net.points[1].pktnr);
}

// A station whose first sight has no direction contributes distances only: one
// orientation fewer, and its later directions are reported and not used.
TEST(PlaneAdjustment, DistanceOnlyStationHasNoOrientation) {
    testing::Simulation sim = randomNetwork(10, 3, 5, 71);
    sim.noise = true;
    sim.stations[0].sights[0].direction = false;
    const NetworkRecords net = buildNetwork(sim);
    const AdjustedNetwork run = adjust(net);
    ASSERT_FALSE(run.net.lstop);
    EXPECT_EQ(run.net.counters.nafsopst, 1);
    EXPECT_EQ(run.messages.size(), sim.stations[0].sights.size() - 1);
    expectMatchesReference(run, solveDense(net), 1e-4);
}

} // namespace
} // namespace zov::zovnet

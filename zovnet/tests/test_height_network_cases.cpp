// The height network on the worked examples of the method, and a clear stop or report
// where a network cannot be solved. The comparison with an independent dense solve is
// in test_height_network.cpp.
#include "height_network_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zov::zovnet {
namespace {

using namespace height_fixture;

// One new point levelled twice from a fixed station: 1.000 and 1.002 m over 1 km.
TEST(HeightNetwork, TwoLevellingsOfOnePoint) {
    NetworkRecords net;
    net.points.push_back(networkPoint({"A", 0, 0, 10.0, true}, true, false));
    net.nfast = 1;
    Station st;
    st.opstnr = padded("A", kPointNumberLength);
    st.levellings = {levelling("B", 1.000, 1000.0), levelling("B", 1.002, 1000.0)};
    net.stations.push_back(st);
    const HeightRun run = adjustHeights(net);
    ASSERT_FALSE(run.h.failed);
    const HeightPoint& b = heightPoint(run.h, "B");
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
        const HeightRun run = adjustHeights(net);
        ASSERT_FALSE(run.h.failed);
        const HeightPoint& b = heightPoint(run.h, "B");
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
    const HeightRun run = adjustHeights(net);
    ASSERT_FALSE(run.h.failed);
    EXPECT_EQ(heightPoint(run.h, "D").unknown, 1);
    EXPECT_EQ(heightPoint(run.h, "C").unknown, 2);
    EXPECT_EQ(heightPoint(run.h, "B").unknown, 3);
    EXPECT_EQ(run.h.len[1], 1);
    EXPECT_EQ(run.h.len[2], 2);
    EXPECT_EQ(run.h.len[3], 2);
    EXPECT_EQ(run.h.len[4], 4);
    EXPECT_EQ(run.h.profileSize, 9);
    EXPECT_NEAR(heightPoint(run.h, "D").z, 13.0, 1e-9);

    net.stations.resize(1);
    net.nforel = 1;
    net.points.resize(2);
    EXPECT_EQ(adjustHeights(net).h.profileSize, 3);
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
    const HeightRun run = adjustHeights(net);
    ASSERT_FALSE(run.h.failed);
    EXPECT_EQ(run.h.nfix, 2);
    EXPECT_EQ(run.h.nny, 1);
    EXPECT_EQ(findHeightPoint(run.h, "X"), -1);
    EXPECT_EQ(heightPoint(run.h, "N").count, 2);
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
        const HeightRun run = adjustHeights(net);
        EXPECT_EQ(heightPoint(run.h, "S").count, ownFirst ? 4 : 2);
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
        const HeightRun run = adjustHeights(base());
        EXPECT_TRUE(run.h.failed);
        EXPECT_EQ(run.messages, std::vector<std::string>{"Der er ingen nye punkter i nettet !"});
    }
    {
        NetworkRecords net = base();
        net.stations.clear();
        const HeightRun run = adjustHeights(net);
        EXPECT_TRUE(run.h.failed);
        ASSERT_EQ(run.messages.size(), 1u);
        EXPECT_EQ(run.messages[0].rfind("Der er ikke opgivet observationer", 0), 0u);
    }
    for (const int observations : {99, 100}) {
        NetworkRecords net = base();
        net.stations[0].sights.clear();
        for (int k = 0; k < observations; ++k)
            net.stations[0].levellings.push_back(levelling("N" + std::to_string(k), 1.0, 100.0));
        const HeightRun run = adjustHeights(net);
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
        const HeightRun run = adjustHeights(net);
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
    const HeightRun run = adjustHeights(net);
    ASSERT_FALSE(run.h.failed);
    EXPECT_GT(heightPoint(run.h, "B").mh, 0.0);
    for (const char* p : {"Z", "P", "Q"}) {
        EXPECT_TRUE(heightPoint(run.h, p).undetermined) << p;
        EXPECT_TRUE(isMissing(heightPoint(run.h, p).mh)) << p;
        EXPECT_TRUE(isMissing(heightPoint(run.h, p).z)) << p;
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
    const HeightRun run = adjustHeights(net);
    ASSERT_FALSE(run.h.failed);
    EXPECT_EQ(run.h.nfix, 1);
    EXPECT_EQ(run.h.nny, 1);
    EXPECT_NEAR(heightPoint(run.h, "F").z, 11.001, 1e-9);
    EXPECT_TRUE(heightPoint(run.h, "F").planeOnlyFixed);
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
        const HeightRun run = adjustHeights(net);
        EXPECT_EQ(run.h.failed, count == 2500) << count;
        if (count == 2500) {
            EXPECT_EQ(run.messages,
                      std::vector<std::string>{
                          "Der er for mange nye punkter i nettet ! Max. 2499 punkter"});
        } else {
            EXPECT_NEAR(heightPoint(run.h, "P2499").z, 10.0 + 249.9, 1e-6);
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
    const HeightRun run = adjustHeights(net);
    ASSERT_FALSE(run.h.failed);
    EXPECT_EQ(run.h.m0, 1.0);
    EXPECT_EQ(heightPoint(run.h, "B").z, 13.0);
    EXPECT_NEAR(heightPoint(run.h, "B").mh, 0.005, 1e-9);
    EXPECT_EQ(run.h.iterations, 1);
}

} // namespace
} // namespace zov::zovnet

// Every construction of the provisional coordinates must put its point where exact
// observations say it is (within 1e-6 m), record how it was found, and stop the run
// with the user's message when a point cannot be reached.
#include "network_simulator.h"
#include "zovnet/provisional_coordinates.h"

#include "platform/cp1252.h"

#include <gtest/gtest.h>

namespace zov::zovnet {
namespace {

using namespace zov::platform::literals;
using testing::pointNamed;
using testing::SightPlan;
using testing::Simulation;
using testing::StationPlan;
using testing::TruePoint;

Simulation base() {
    Simulation sim;
    sim.startOffset = -1.0; // new points start without coordinates
    sim.points = {
        {"A", 1000.0, 1000.0, true},
        {"B", 1400.0, 1100.0, true},
        {"C", 1150.0, 1500.0, true},
        {"D", 700.0, 1350.0, true},
    };
    return sim;
}

struct MethodCase {
    const char* name;
    TruePoint point;
    std::vector<StationPlan> stations;
    ProvisionalMethod method;
};

std::vector<MethodCase> methodCases() {
    const bool D = true, N = false;
    return {
        {"polar from a fixed station oriented on a fixed point",
         {"P", 1200.0, 800.0, false},
         {{"A", {{"B", D, N}, {"P", D, D}}}},
         ProvisionalMethod::Polar},
        {"resection from three fixed points",
         {"P", 1120.0, 1230.0, false},
         {{"P", {{"A", D, N}, {"B", D, N}, {"C", D, N}}}},
         ProvisionalMethod::Resection},
        {"side intersection with both distances, obtuse angle at a known point",
         {"P", 1000.0 - 60.0, 1000.0 + 30.0, false},
         {{"P", {{"A", D, D}, {"B", D, D}}}},
         ProvisionalMethod::SideIntersection},
        {"side intersection with both distances, station on the other side",
         {"P", 1250.0, 900.0, false},
         {{"P", {{"B", D, D}, {"A", D, D}}}},
         ProvisionalMethod::SideIntersection},
        {"side intersection with one distance",
         {"P", 1150.0, 700.0, false},
         {{"P", {{"A", D, D}, {"B", D, N}}}},
         ProvisionalMethod::SideIntersection},
        {"forward intersection from two fixed stations",
         {"P", 1250.0, 1300.0, false},
         {{"A", {{"B", D, N}, {"P", D, N}}}, {"C", {{"D", D, N}, {"P", D, N}}}},
         ProvisionalMethod::ForwardIntersection},
    };
}

TEST(ProvisionalCoordinates, EveryConstructionOnExactData) {
    for (const MethodCase& c : methodCases()) {
        Simulation sim = base();
        sim.points.push_back(c.point);
        sim.stations = c.stations;
        NetworkRecords net = buildNetwork(sim);
        std::vector<std::string> messages;
        net.wrerr = [&](std::string_view line) { messages.emplace_back(line); };
        _net2_(net);
        EXPECT_FALSE(net.lstop) << c.name;
        EXPECT_TRUE(messages.empty()) << c.name;
        const NetworkPoint& p = pointNamed(net, "P");
        EXPECT_EQ(p.metode, static_cast<int>(c.method)) << c.name;
        EXPECT_NEAR(p.x, c.point.x, 1e-6) << c.name;
        EXPECT_NEAR(p.y, c.point.y, 1e-6) << c.name;
    }
}

// After a construction finds a point the polar sweeps run again, so a traverse of
// new points is followed to its end, and a sight without distance borrows the one
// that another setup on the same station point measured.
TEST(ProvisionalCoordinates, PolarSweepsFollowNewPointsAndBorrowDistances) {
    Simulation sim = base();
    sim.points.push_back({"P1", 1300.0, 700.0, false});
    sim.points.push_back({"P2", 1600.0, 650.0, false});
    sim.points.push_back({"P3", 1800.0, 900.0, false});
    sim.stations = {
        {"A", {{"B", true, false}, {"P1", true, true}}},
        {"P1", {{"A", true, false}, {"P2", true, true}}},
        {"P2", {{"P1", true, false}, {"P3", true, false}}},
        {"P2", {{"P3", true, true}}},
    };
    NetworkRecords net = buildNetwork(sim);
    _net2_(net);
    ASSERT_FALSE(net.lstop);
    for (const char* name : {"P1", "P2", "P3"}) {
        const NetworkPoint& p = pointNamed(net, name);
        EXPECT_EQ(p.metode, static_cast<int>(ProvisionalMethod::Polar)) << name;
        EXPECT_NEAR(p.x, testing::truePoint(sim, name).x, 1e-6) << name;
        EXPECT_NEAR(p.y, testing::truePoint(sim, name).y, 1e-6) << name;
    }
}

TEST(ProvisionalCoordinates, GivenCoordinatesAreKept) {
    Simulation sim = base();
    sim.startOffset = 0.3; // the new point has provisional coordinates already
    sim.points.push_back({"P", 1200.0, 800.0, false});
    sim.stations = {{"A", {{"B", true, false}, {"P", true, true}}}};
    NetworkRecords net = buildNetwork(sim);
    const NetworkPoint before = pointNamed(net, "P");
    _net2_(net);
    EXPECT_EQ(pointNamed(net, "P").x, before.x);
    EXPECT_EQ(pointNamed(net, "P").metode, 0);
}

TEST(ProvisionalCoordinates, UnreachablePointStopsTheRun) {
    Simulation sim = base();
    sim.points.push_back({"P", 1200.0, 800.0, false});
    sim.points.push_back({"Q", 1500.0, 800.0, false});
    sim.stations = {{"A", {{"B", true, false}, {"P", true, true}, {"Q", true, false}}}};
    NetworkRecords net = buildNetwork(sim);
    std::vector<std::string> messages;
    net.wrerr = [&](std::string_view line) { messages.emplace_back(line); };
    _net2_(net);
    EXPECT_TRUE(net.lstop);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              std::string("Foreløbige koordinater kunne ikke beregnes til pkt. : "_cp) +
                  "Q           ");
}

TEST(ProvisionalCoordinates, StationAndOrientationTargetAtOnePlaceStopTheRun) {
    Simulation sim = base();
    sim.points.push_back({"E", 1000.0, 1000.0, true}); // on top of A
    sim.points.push_back({"P", 1200.0, 800.0, false});
    sim.stations = {{"A", {{"E", true, false}, {"P", true, true}}}};
    NetworkRecords net = buildNetwork(sim);
    std::vector<std::string> messages;
    net.wrerr = [&](std::string_view line) { messages.emplace_back(line); };
    _net2_(net);
    EXPECT_TRUE(net.lstop);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "Samme koord. til 2 punkter: Opstilling : A            Sigte: E           ");
}

TEST(ProvisionalCoordinates, ShortOrientationSightIsPassedOver) {
    Simulation sim = base();
    sim.points.push_back({"NEAR", 1000.5, 1000.0, true});
    sim.points.push_back({"P", 1200.0, 800.0, false});
    sim.stations = {{"A", {{"NEAR", true, false}, {"B", true, false}, {"P", true, true}}}};
    NetworkRecords net = buildNetwork(sim);
    // A wrong direction to the near point: only the sight to B may orient the station.
    net.stations[0].sights[0].retn += 0.01;
    net.settings.minimumOrientationDistance = 10.0;
    _net2_(net);
    ASSERT_FALSE(net.lstop);
    EXPECT_NEAR(pointNamed(net, "P").x, 1200.0, 1e-6);
    EXPECT_NEAR(pointNamed(net, "P").y, 800.0, 1e-6);
}

} // namespace
} // namespace zov::zovnet

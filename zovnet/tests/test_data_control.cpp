// Data control must tie every observation to the point table, keep only the points
// the observations use, put the unknowns first, and stop with the user's message
// when the network cannot be computed.
#include "zovnet/data_control.h"
#include "zovnet/provisional_coordinates.h"

#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace zov::zovnet {
namespace {

using namespace zov::platform::literals;

std::string n12(const std::string& s) {
    return padded(s, kPointNumberLength);
}

NetworkPoint point(const std::string& number, double x, double y) {
    NetworkPoint p;
    p.pktnr = n12(number);
    p.x = x;
    p.y = y;
    return p;
}

Station station(const std::string& number, std::vector<std::pair<std::string, double>> sights) {
    Station st;
    st.opstnr = n12(number);
    for (const auto& [target, direction] : sights) {
        Sight s;
        s.sigtnr = n12(target);
        s.retn = direction;
        s.afst = 100.0;
        s.zenit = M_PI / 2;
        st.sights.push_back(s);
    }
    return st;
}

struct Controlled {
    NetworkRecords net;
    std::vector<std::string> messages;
};

Controlled control(NetworkRecords net) {
    Controlled c;
    c.net = std::move(net);
    c.net.wrerr = [&c](std::string_view line) { c.messages.emplace_back(line); };
    _net1_(c.net);
    c.net.wrerr = nullptr;
    return c;
}

std::vector<std::string> numbers(const NetworkRecords& net) {
    std::vector<std::string> out;
    for (int i = 0; i < net.npktber; ++i)
        out.push_back(net.points[i].pktnr.substr(0, net.points[i].pktnr.find(' ')));
    return out;
}

TEST(DataControl, AddsNamedPointsDropsUnusedOnesAndPutsNewPointsFirst) {
    NetworkRecords net;
    net.points = {point("F1", 0, 0), point("UNUSED", 5, 5), point("F2", 100, 0),
                  point("P1", 50, 50)};
    net.nfast = 3;
    net.nforel = 1;
    net.stations = {station("F1", {{"F2", 0.0}, {"P1", 0.5}, {"P2", 1.0}}),
                    station("F2", {{"F1", 0.0}, {"P2", 1.0}}),
                    station("P1", {{"F1", 0.0}, {"F2", 1.0}})};
    const Controlled c = control(net);
    ASSERT_FALSE(c.net.lstop) << (c.messages.empty() ? "" : c.messages[0]);
    EXPECT_EQ(numbers(c.net), (std::vector<std::string>{"P1", "P2", "F1", "F2"}));
    EXPECT_EQ(c.net.nny, 2);
    EXPECT_TRUE(c.net.points[0].kendt);
    EXPECT_FALSE(c.net.points[1].kendt);
    EXPECT_EQ(c.net.points[2].nbrug, 2 + 2); // station twice: one setup, two sights
    EXPECT_FALSE(c.net.lfrit);
}

// A new point seen once: with option 7 it stays and must be placeable by its sight;
// without it the point and its sight leave the computation.
TEST(DataControl, SideShotsByOption7) {
    NetworkRecords net;
    net.points = {point("F1", 0, 0), point("F2", 100, 0)};
    net.nfast = 2;
    net.stations = {station("F1", {{"F2", 0.0}, {"P1", 0.5}, {"SIDE", 1.0}}),
                    station("F2", {{"F1", 0.0}, {"P1", 1.0}})};
    {
        const Controlled c = control(net);
        ASSERT_FALSE(c.net.lstop);
        EXPECT_EQ(numbers(c.net), (std::vector<std::string>{"P1", "F1", "F2"}));
        EXPECT_EQ(c.net.stations[0].sights.size(), 2u);
    }
    {
        NetworkRecords kept = net;
        kept.settings.keepNotOverdetermined = true;
        const Controlled c = control(kept);
        ASSERT_FALSE(c.net.lstop);
        EXPECT_EQ(c.net.nny, 2);
    }
    {
        NetworkRecords kept = net;
        kept.settings.keepNotOverdetermined = true;
        kept.stations[0].sights[2].afst = kMissing;
        const Controlled c = control(kept);
        EXPECT_TRUE(c.net.lstop);
        ASSERT_EQ(c.messages.size(), 1u);
        EXPECT_EQ(c.messages[0],
                  " Opst.: F1          , Punkt: SIDE         er ikke bestemt, afst. mangler!");
    }
}

TEST(DataControl, StopMessages) {
    struct Case {
        const char* name;
        NetworkRecords net;
        std::string message;
    };
    std::vector<Case> cases;
    {
        NetworkRecords net;
        net.points = {point("F1", 0, 0)};
        net.nfast = 1;
        cases.push_back(
            {"nothing observed", net,
             std::string(
                 "Der er ikke opgivet observationer. Beregning kan ikke gennemføres !"_cp)});
    }
    {
        NetworkRecords net;
        net.points = {point("F1", 0, 0), point("F2", 100, 0)};
        net.nfast = 2;
        net.stations = {station("F1", {{"F2", 0.0}})};
        cases.push_back({"only fixed points", net, "Der er ingen nye punkter i nettet !"});
    }
    {
        NetworkRecords net;
        net.points = {point("F1", 0, 0), point("F2", 100, 0)};
        net.nfast = 2;
        net.settings.planning = true;
        net.stations = {station("F1", {{"F2", 0.0}, {"NEW", 1.0}})};
        cases.push_back(
            {"planned network without coordinates", net,
             std::string(
                 "Der er ikke opgivet foreløbige koord. til alle punkter i nettet. Planlægningsnet !"_cp)});
    }
    {
        NetworkRecords net;
        net.points = {point("F1", 0, 0)};
        net.nfast = 1;
        Station st = station("F1", {});
        for (int i = 0; i <= kMaxNewPoints; ++i)
            for (int k = 0; k < 2; ++k)
                st.sights.push_back(station("F1", {{"N" + std::to_string(i), 0.1}}).sights[0]);
        net.stations = {st};
        cases.push_back(
            {"2501 new points", net, "Der er for mange nye punkter i nettet ! Max. 2500 punkter"});
    }
    for (Case& c : cases) {
        const Controlled result = control(c.net);
        EXPECT_TRUE(result.net.lstop) << c.name;
        ASSERT_EQ(result.messages.size(), 1u) << c.name;
        EXPECT_EQ(result.messages[0], c.message) << c.name;
    }
}

TEST(DataControl, CoordinateObservationsFillOnlyMissingCoordinates) {
    NetworkRecords net;
    net.points = {point("F1", 0, 0), point("F2", 100, 0), point("P1", 50, 50),
                  point("P2", 70, kMissing)};
    net.nfast = 2;
    net.nforel = 2;
    net.stations = {station("F1", {{"F2", 0.0}, {"P1", 0.5}, {"P2", 1.0}}),
                    station("F2", {{"P1", 0.0}, {"P2", 1.0}})};
    CoordinateObservation a, b;
    a.kobsnr = n12("P1");
    a.kobsx = 1.0, a.kobsy = 2.0;
    b.kobsnr = n12("P2");
    b.kobsx = 3.0, b.kobsy = 4.0;
    net.coordinateObservations = {a, b};
    const Controlled c = control(net);
    ASSERT_FALSE(c.net.lstop);
    EXPECT_EQ(c.net.points[0].x, 50.0); // P1 keeps its provisional coordinates
    EXPECT_EQ(c.net.points[1].x, 3.0);  // P2 takes both values
    EXPECT_EQ(c.net.points[1].y, 4.0);
    EXPECT_TRUE(c.net.points[1].kendt);
}

// Without any given coordinates the first station becomes the origin of a local,
// free network, and its directions serve as bearings.
TEST(DataControl, LocalSystemFromTheFirstStation) {
    NetworkRecords net;
    net.stations = {station("S1", {{"A", 0.0}, {"B", M_PI / 2}}),
                    station("A", {{"S1", 0.0}, {"B", 1.0}})};
    Controlled c = control(net);
    ASSERT_FALSE(c.net.lstop);
    EXPECT_TRUE(c.net.lfrit);
    const int s1 = findPoint(c.net, n12("S1"), c.net.npktber);
    ASSERT_GE(s1, 0);
    EXPECT_EQ(c.net.points[s1].x, 1000.0);
    _net2_(c.net);
    ASSERT_FALSE(c.net.lstop);
    const NetworkPoint& a = c.net.points[findPoint(c.net, n12("A"), c.net.npktber)];
    const NetworkPoint& b = c.net.points[findPoint(c.net, n12("B"), c.net.npktber)];
    EXPECT_NEAR(a.x, 1000.0, 1e-9);
    EXPECT_NEAR(a.y, 1100.0, 1e-9);
    EXPECT_NEAR(b.x, 1100.0, 1e-9);
    EXPECT_NEAR(b.y, 1000.0, 1e-9);
}

// A free network of directions only has no scale: the run says so and stops, rather
// than give standard errors of an undetermined scale. A distance or two coordinate
// observations give it one.
TEST(DataControl, FreeNetworkOfDirectionsOnlyLacksAScale) {
    struct Case {
        const char* what;
        bool withDistance;
        int coordinateObservations;
        bool stops;
    };
    const Case cases[] = {{"directions only", false, 0, true},
                          {"one coordinate observation", false, 1, true},
                          {"two coordinate observations", false, 2, false},
                          {"a distance", true, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetworkRecords net;
        net.stations = {station("S1", {{"A", 0.0}, {"B", M_PI / 2}}),
                        station("A", {{"S1", 0.0}, {"B", 1.0}})};
        for (Station& st : net.stations)
            for (Sight& s : st.sights)
                s.afst = kMissing;
        if (c.withDistance)
            net.stations[0].sights[0].afst = 100.0;
        for (int k = 0; k < c.coordinateObservations; ++k) {
            CoordinateObservation o;
            o.kobsnr = n12(k == 0 ? "A" : "B");
            o.kobsx = 1000.0 + k;
            o.kobsy = 1100.0;
            net.coordinateObservations.push_back(o);
        }
        const Controlled r = control(net);
        EXPECT_EQ(r.net.lstop, c.stops);
        const std::vector<std::string> expected =
            c.stops
                ? std::vector<std::string>{std::string(
                      "Nettet mangler målestok: et frit net uden afstande kan ikke beregnes !"_cp)}
                : std::vector<std::string>{};
        EXPECT_EQ(r.messages, expected);
    }
}

// A network with fixed points must be held by two points (fixed, or new ones with a
// coordinate observation) to be oriented, and by two or a distance to have a scale;
// what it lacks is named and nothing is computed.
TEST(DataControl, NetworkHeldByTooFewPointsNamesWhatItLacks) {
    struct Case {
        const char* what;
        int fixedPoints;      // fixed points the observations use (F1, F2)
        bool unusedFixed;     // a further fixed point that nothing observes
        bool withDistance;    // one sight with a distance
        const char* observed; // points with a coordinate observation, blank-parted
        const char* message;  // empty: the network is held
    };
    const Case cases[] = {
        {"one fixed point, directions only", 1, false, false, "", "orientering og målestok"},
        {"one fixed point, a distance", 1, false, true, "", "orientering"},
        {"one fixed point seen, one not", 1, true, false, "", "orientering og målestok"},
        {"one fixed point, its own coordinate observed", 1, false, false, "F1",
         "orientering og målestok"},
        {"one fixed point, a new point's coordinate observed", 1, false, false, "N1", ""},
        {"two fixed points, directions only", 2, false, false, "", ""},
        {"two fixed points, a distance", 2, false, true, "", ""},
        {"no fixed point seen, directions only", 0, true, false, "",
         "beliggenhed, orientering og målestok"},
        {"no fixed point seen, a distance", 0, true, true, "", "beliggenhed og orientering"},
        {"no fixed point seen, one new point observed", 0, true, true, "N1", "orientering"},
        {"no fixed point seen, two new points observed", 0, true, false, "N1 N2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetworkRecords net;
        const std::vector<NetworkPoint> fixed = {point("F1", 0, 0), point("F2", 300, 0)};
        net.points.assign(fixed.begin(), fixed.begin() + c.fixedPoints);
        if (c.unusedFixed)
            net.points.push_back(point("F9", 900, 900));
        net.nfast = static_cast<int>(net.points.size());
        net.points.push_back(point("N1", 100, 100));
        net.points.push_back(point("N2", 200, 100));
        net.nforel = 2;
        const char* from = c.fixedPoints > 0 ? "F1" : "N2";
        std::vector<std::pair<std::string, double>> sights = {{"N1", 0.0}, {"N2", 1.0}};
        if (c.fixedPoints > 1)
            sights.push_back({"F2", 2.0});
        if (c.fixedPoints == 0)
            sights = {{"N1", 0.0}};
        net.stations = {station(from, sights), station("N1", {{from, 0.0}, {"N2", 1.0}})};
        for (Station& st : net.stations)
            for (Sight& s : st.sights)
                s.afst = kMissing;
        if (c.withDistance)
            net.stations[1].sights[1].afst = 100.0;
        std::istringstream observed(c.observed);
        for (std::string number; observed >> number;) {
            CoordinateObservation o;
            o.kobsnr = n12(number);
            o.kobsx = number == "F1" ? 0.0 : 100.0;
            o.kobsy = 100.0;
            net.coordinateObservations.push_back(o);
        }
        const Controlled r = control(net);
        const std::string message = c.message;
        EXPECT_EQ(r.net.lstop, !message.empty());
        const std::vector<std::string> expected =
            message.empty() ? std::vector<std::string>{}
                            : std::vector<std::string>{std::string(platform::utf8ToCp1252(
                                  "Nettet mangler " + message + " - kan ikke beregnes !"))};
        EXPECT_EQ(r.messages, expected);
    }
}

} // namespace
} // namespace zov::zovnet

// The packing must lay out every row of the normal matrix where the adjustment
// looks for it, keep the envelope narrow, and refuse, with a message, a network
// whose envelope would not fit the matrix space.
#include "network_simulator.h"
#include "zovnet/envelope_packing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace zov::zovnet {
namespace {

NetworkRecords network(const std::vector<std::string>& newPoints,
                       const std::vector<std::vector<std::string>>& stations, bool free = false) {
    NetworkRecords net;
    for (const std::string& n : newPoints) {
        NetworkPoint p;
        p.pktnr = padded(n, kPointNumberLength);
        net.points.push_back(p);
    }
    net.nny = static_cast<int>(newPoints.size());
    NetworkPoint fixed;
    fixed.pktnr = padded("FIX", kPointNumberLength);
    net.points.push_back(fixed);
    net.npktber = net.nny + 1;
    net.lfrit = free;
    for (const auto& list : stations) {
        Station st;
        st.opstnr = padded(list[0], kPointNumberLength);
        for (std::size_t k = 1; k < list.size(); ++k) {
            Sight s;
            s.sigtnr = padded(list[k], kPointNumberLength);
            st.sights.push_back(s);
        }
        net.stations.push_back(st);
    }
    return net;
}

TEST(EnvelopePacking, OnePointGivesNineElements) {
    NetworkRecords net = network({"P"}, {{"FIX", "P"}});
    EnvelopeMatrix m;
    _net3_(net, m);
    ASSERT_FALSE(net.lstop);
    EXPECT_EQ(m.size, 9);
    EXPECT_EQ(m.q0, 3);
    // Right-hand-side row and work row first, then the point's two rows.
    EXPECT_EQ(m.ifra[3], 1);
    EXPECT_EQ(m.itil[3], 3);
    EXPECT_EQ(m.ifra[4], 4);
    EXPECT_EQ(m.itil[4], 6);
    EXPECT_EQ(m.ifra[1], 7);
    EXPECT_EQ(m.itil[1], 7);
    EXPECT_EQ(m.ifra[2], 8);
    EXPECT_EQ(m.itil[2], 9);
}

TEST(EnvelopePacking, FreeNetworkAddsDatumRows) {
    const std::vector<std::vector<std::string>> stations = {
        {"A", "B", "C"}, {"B", "C", "D"}, {"C", "D"}};
    NetworkRecords fixedNet = network({"A", "B", "C", "D"}, stations);
    NetworkRecords freeNet = network({"A", "B", "C", "D"}, stations, true);
    EnvelopeMatrix fixedMatrix, freeMatrix;
    _net3_(fixedNet, fixedMatrix);
    _net3_(freeNet, freeMatrix);
    EXPECT_EQ(freeMatrix.size - fixedMatrix.size, 6 * 4 + 12);
    EXPECT_EQ(freeMatrix.q0, 2 * 4 + 4);
    for (int r = 9; r <= 11; ++r)
        EXPECT_EQ(freeMatrix.firstColumn(r), 1);
}

// Every row is laid out contiguously, rows do not overlap, every point's two rows
// reach back to the first unknown of its earliest neighbour, and a station's points
// all fall inside each other's envelope.
TEST(EnvelopePacking, LayoutCoversEveryConnection) {
    testing::Simulation sim = testing::randomNetwork(40, 3, 5, 7);
    NetworkRecords net = testing::buildNetwork(sim);
    EnvelopeMatrix m;
    _net3_(net, m);
    ASSERT_FALSE(net.lstop);
    std::vector<std::pair<int, int>> spans;
    for (int r = 1; r <= m.q0 + 1; ++r) {
        ASSERT_LE(m.ifra[r], m.itil[r]);
        spans.emplace_back(m.ifra[r], m.itil[r]);
    }
    std::sort(spans.begin(), spans.end());
    EXPECT_EQ(spans.front().first, 1);
    for (std::size_t i = 1; i < spans.size(); ++i)
        EXPECT_EQ(spans[i].first, spans[i - 1].second + 1);
    EXPECT_EQ(spans.back().second, m.size);
    for (int p = 1; p <= net.nny; ++p)
        EXPECT_EQ(m.firstColumn(2 * p - 1), m.firstColumn(2 * p));
    for (const Station& st : net.stations) {
        std::vector<int> unknowns;
        for (const Sight& s : st.sights) {
            const int i = findPoint(net, s.sigtnr, net.nny);
            if (i >= 0)
                unknowns.push_back(2 * i + 1);
        }
        const int i = findPoint(net, st.opstnr, net.nny);
        if (i >= 0)
            unknowns.push_back(2 * i + 1);
        for (int a : unknowns)
            for (int b : unknowns)
                if (a >= b) {
                    EXPECT_TRUE(m.holds(a + 1, b));
                }
    }
}

// On a long chain given in a scrambled order the breadth-first numbering finds the
// band: each point then reaches back only to its predecessor.
TEST(EnvelopePacking, CuthillMcKeeNarrowsAScrambledChain) {
    std::vector<std::string> names;
    const int n = 60;
    for (int i = 0; i < n; ++i)
        names.push_back("C" + std::to_string((i * 37) % n));
    std::vector<std::vector<std::string>> stations;
    for (int i = 0; i + 1 < n; ++i)
        stations.push_back({"C" + std::to_string(i), "C" + std::to_string(i + 1)});
    NetworkRecords ordered = network(names, stations);
    NetworkRecords unordered = network(names, stations);
    EnvelopeMatrix a, b;
    _net3_(ordered, a, {PointOrdering::CuthillMcKee});
    _net3_(unordered, b, {PointOrdering::TableOrder});
    // Chain ends have degree 1: the numbering starts at the first of them in the table.
    const std::int64_t band = 2 * (2 * n + 1) + 3 + static_cast<std::int64_t>(n - 1) * 7;
    EXPECT_EQ(a.size, band);
    EXPECT_GT(b.size, 3 * a.size);
}

TEST(EnvelopePacking, IsolatedPointsComeFirstAndTiesKeepTableOrder) {
    // B and D are seen only from the fixed station; A, C, E form a triangle.
    NetworkRecords net =
        network({"A", "B", "C", "D", "E"}, {{"FIX", "B"}, {"FIX", "D"}, {"A", "C", "E"}});
    EnvelopeMatrix m;
    _net3_(net, m);
    std::vector<std::string> order;
    for (int i = 0; i < net.nny; ++i)
        order.push_back(net.points[i].pktnr.substr(0, 1));
    EXPECT_EQ(order, (std::vector<std::string>{"B", "D", "A", "C", "E"}));
    EXPECT_EQ(m.firstColumn(1), 1);
    EXPECT_EQ(m.firstColumn(3), 3); // D has only its own block
}

// One station sighting n new points connects all of them: T = 2n² + 5n + 2.
TEST(EnvelopePacking, MatrixSpaceLimit) {
    auto fan = [](int n) {
        std::vector<std::string> names;
        std::vector<std::string> station = {"FIX"};
        for (int i = 0; i < n; ++i) {
            names.push_back("P" + std::to_string(i));
            station.push_back(names.back());
        }
        return network(names, {station});
    };
    {
        NetworkRecords net = fan(998);
        EnvelopeMatrix m;
        _net3_(net, m);
        EXPECT_FALSE(net.lstop);
        EXPECT_EQ(m.size, 1'997'000);
    }
    {
        NetworkRecords net = fan(999);
        std::vector<std::string> messages;
        net.wrerr = [&](std::string_view line) { messages.emplace_back(line); };
        EnvelopeMatrix m;
        _net3_(net, m);
        EXPECT_TRUE(net.lstop);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "Der er ikke plads til normalligningerne ! (max. antal = 2000000)");
        EXPECT_TRUE(m.mrum.empty());
    }
    {
        // Exactly at the capacity is accepted, one element less refuses.
        NetworkRecords net = fan(10);
        EnvelopeMatrix m;
        _net3_(net, m);
        const std::int64_t size = m.size;
        NetworkRecords atLimit = fan(10);
        _net3_(atLimit, m, {PointOrdering::CuthillMcKee, size});
        EXPECT_FALSE(atLimit.lstop);
        NetworkRecords beyond = fan(10);
        _net3_(beyond, m, {PointOrdering::CuthillMcKee, size - 1});
        EXPECT_TRUE(beyond.lstop);
    }
}

} // namespace
} // namespace zov::zovnet

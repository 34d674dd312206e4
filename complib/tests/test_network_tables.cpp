// The network point tables stay aligned across all their tables when entries are
// copied, sorted and rotated; the order is by number length, then ASCII.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "complib/network_tables.h"

using namespace zov::complib;

namespace network_tables_test {

std::string pad(std::string s, std::size_t w) {
    s.resize(w, ' ');
    return s;
}

// The references lead to the shared tables that _sortp_, _ofasny_ and _movpkt_ work on, since
// those take only numbers as arguments. Nothing here clears the tables between tests, so a test
// has to set each entry it reads.
class NetworkTablesTest : public ::testing::Test {
protected:
    ReferencePoints& ref = referencePoints();
    PointWorkTables& ph = pointWorkTables();
    NetworkTables& net = networkTables();

    // Entry i carries its number in every table, so alignment is visible.
    void set(int i, const std::string& number, int marker = 0) {
        // Entries count from 1 as in the routines under test, the arrays from 0. Entry 3 gets 300,
        // 301 and 302 as reference values, 30 in the point tables and 3000 in the work tables.
        const int k = i - 1;
        ref.pointNumbers[k] = pad(number, 12);
        ref.codes[k] = pad("K" + number, 10);
        // Built from the index and not from the number, so it shows which entry a text came from.
        ref.origins[k] = pad("O" + std::to_string(i), 12);
        ref.first[k] = 100.0 * i;
        ref.second[k] = 100.0 * i + 1;
        ref.third[k] = 100.0 * i + 2;
        ph.first[k] = ph.second[k] = ph.third[k] = 10.0 * i;
        for (auto& w : net.work)
            w[k] = 1000.0 * i;
        net.marker[k] = marker;
    }
    std::vector<std::string> numbers(int from, int to) const {
        std::vector<std::string> out;
        for (int i = from; i <= to; ++i) {
            std::string s = ref.pointNumbers[i - 1];
            // An all-blank number gives npos, and npos + 1 wraps to 0, so the result is an empty
            // string.
            out.push_back(s.substr(0, s.find_last_not_of(' ') + 1));
        }
        return out;
    }
    // Every table of entry i still belongs to the same original point.
    void expectAligned(int i) const {
        const int k = i - 1;
        // first serves as the key of the point. After the sort below, entry 1 holds "9" from entry
        // 2: base is 200, so second must be 201, ph.first 20 and the work value 2000.
        const double base = ref.first[k];
        EXPECT_EQ(ref.codes[k], pad("K" + numbers(i, i)[0], 10));
        EXPECT_EQ(ref.second[k], base + 1);
        EXPECT_EQ(ph.first[k] * 10, base);
        EXPECT_EQ(net.work[2][k] / 10, base);
    }
};

TEST_F(NetworkTablesTest, SortByLengthThenAscii) {
    const char* in[] = {"10", "9", "100", "9A", "A1"};
    for (int i = 1; i <= 5; ++i)
        set(i, in[i - 1]);
    set(6, "3");
    set(7, "20");
    set(8, "1");
    // The point count covers both groups, so 5 and 8 make entries 6 to 8 the second group. Each
    // group is sorted by itself: "1" stays behind "100".
    net.firstGroupSize() = 5;
    net.pointCount() = 8;
    _sortp_(1);
    EXPECT_EQ(numbers(1, 5), (std::vector<std::string>{"9", "10", "9A", "A1", "100"}));
    EXPECT_EQ(numbers(6, 8), (std::vector<std::string>{"1", "3", "20"}));
    for (int i = 1; i <= 8; ++i)
        expectAligned(i);
    // The sort itself fills in the lengths; set leaves nameLength alone.
    EXPECT_EQ(net.nameLength[4], 3);
    EXPECT_EQ(net.unmarkedCount(), 5);
}

TEST_F(NetworkTablesTest, MarkedPointsGoBehindTheFirstGroup) {
    set(1, "P1", 1);
    set(2, "P2", 0);
    set(3, "P3", 1);
    net.firstGroupSize() = 3;
    net.pointCount() = 3;
    _sortp_(1);
    // The unmarked P2 comes first, and the marked points follow in sorted order. The sort also
    // turns their marker from 1 into 2, so the marker cannot be compared with its input value
    // afterwards.
    EXPECT_EQ(numbers(1, 3), (std::vector<std::string>{"P2", "P1", "P3"}));
    EXPECT_EQ(net.marker[0], 0);
    EXPECT_EQ(net.marker[1], 2);
    EXPECT_EQ(net.marker[2], 2);
    EXPECT_EQ(net.unmarkedCount(), 1);
}

TEST_F(NetworkTablesTest, EmptyGroups) {
    set(1, "5");
    set(2, "4");
    // With an empty first group the second one starts at entry 1. A point count of 0, further
    // down, leaves the order as it was.
    net.firstGroupSize() = 0;
    net.pointCount() = 2;
    _sortp_(1);
    EXPECT_EQ(numbers(1, 2), (std::vector<std::string>{"4", "5"}));
    net.pointCount() = 0;
    set(1, "5");
    set(2, "4");
    _sortp_(1);
    EXPECT_EQ(numbers(1, 2), (std::vector<std::string>{"5", "4"}));
}

TEST_F(NetworkTablesTest, RotationKeepsOriginTextsInPlace) {
    const char* in[] = {"A", "B", "C", "D", "E"};
    for (int i = 1; i <= 5; ++i)
        set(i, in[i - 1]);
    set(6, "F");
    set(7, "G");
    net.nameLength[0] = 41;
    // The first 2 entries are copied behind entry 5, overwriting F and G, and then entries 3 to 7
    // move down by 2. That is why A and B appear twice.
    _ofasny_(2, 5);
    EXPECT_EQ(numbers(1, 7), (std::vector<std::string>{"C", "D", "E", "A", "B", "A", "B"}));
    EXPECT_EQ(ref.origins[0], pad("O1", 12));
    EXPECT_EQ(ref.origins[5], pad("O6", 12));
    EXPECT_EQ(net.nameLength[0], 41);
    EXPECT_EQ(ref.first[3], 100.0);
}

TEST_F(NetworkTablesTest, RotationWithFewerBehindUsesTheFormerEntries) {
    // m < n: every entry is read before it is overwritten.
    const char* in[] = {"A", "B", "C", "D", "E"};
    for (int i = 1; i <= 5; ++i)
        set(i, in[i - 1]);
    // A, B and C go to entries 3 to 5, then entries 4 and 5 move to 1 and 2, giving B and C. Entry
    // 3 is both source and target, so C must be read before A lands on it.
    _ofasny_(3, 2);
    EXPECT_EQ(numbers(3, 5), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(numbers(1, 2), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(ref.first[4], 300.0);
    _ofasny_(4000, 2000); // leaves the tables: nothing happens
    EXPECT_EQ(numbers(1, 2), (std::vector<std::string>{"B", "C"}));
}

TEST_F(NetworkTablesTest, MoveCopiesEveryTable) {
    set(3, "X");
    set(7, "Y", 1);
    net.nameLength[6] = 9;
    // The target comes first, the source second. Unlike the rotation, the move also takes the
    // origin text and the name length along.
    _movpkt_(3, 7);
    EXPECT_EQ(ref.pointNumbers[2], pad("Y", 12));
    EXPECT_EQ(ref.origins[2], pad("O7", 12));
    EXPECT_EQ(ref.third[2], 702.0);
    EXPECT_EQ(net.marker[2], 1);
    EXPECT_EQ(net.nameLength[2], 9);
    EXPECT_EQ(ref.pointNumbers[6], pad("Y", 12));
    // Index 0 would address the element before the tables. Nothing is compared after these two
    // calls; they only have to return.
    _movpkt_(0, 7);
    _movpkt_(3, 5001);
}

} // namespace network_tables_test

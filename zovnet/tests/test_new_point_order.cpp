// The listing and the catalogue rely on the order of the new points after the
// adjustment: by number with shorter numbers first, the points seen once behind
// the others and counted apart; and a catalogue never gets a number that is none.
#include "zovnet/new_point_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zov::zovnet {
namespace {

NetworkPoint pointWithUsage(const std::string& number, int usage) {
    NetworkPoint p;
    p.pktnr = padded(number, kPointNumberLength);
    p.nbrug = usage;
    p.x = p.y = 1.0;
    return p;
}

TEST(NewPointOrder, ByNumberLengthThenCharactersSideShotsLast) {
    NetworkRecords net;
    net.points = {pointWithUsage("4123", 3), pointWithUsage("LBNR512", 2),
                  pointWithUsage("99", 1),   pointWithUsage("100", 4),
                  pointWithUsage("12", 5),   pointWithUsage("FIX", 2)};
    net.nny = 5;
    net.npktber = 6;
    sortNewPoints(net);
    std::vector<std::string> order;
    for (const NetworkPoint& p : net.points)
        order.push_back(p.pktnr.substr(0, p.pktnr.find(' ')));
    EXPECT_EQ(order, (std::vector<std::string>{"12", "100", "4123", "LBNR512", "99", "FIX"}));
    EXPECT_EQ(net.npkt, 4);
    EXPECT_EQ(net.points[4].nbrug, 2);
}

TEST(NewPointOrder, RecordsCarryTheChosenExtraValuesAndNoNonNumbers) {
    NetworkRecords net;
    NetworkPoint p = pointWithUsage("7", 3);
    p.pktkode = std::string(kPointCodeLength, ' ');
    p.mx = 0.002;
    p.my = std::numeric_limits<double>::quiet_NaN();
    p.pr1 = 0.001, p.pr2 = 0.003, p.pr3 = 12.5;
    net.points = {p};
    net.nny = 1;
    NewPointRecordOptions errors;
    errors.standardErrors = true;
    errors.ellipses = true;
    const NewPointRecord a = newPointRecords(net, errors)[0];
    EXPECT_EQ(a.pktkode, "----------");
    EXPECT_EQ(a.extra[0], 0.002);
    EXPECT_EQ(a.extra[1], kMissing);
    EXPECT_EQ(a.extra[2], kMissing);
    NewPointRecordOptions ellipses;
    ellipses.ellipses = true;
    const NewPointRecord b = newPointRecords(net, ellipses)[0];
    EXPECT_EQ(b.extra[0], 0.001);
    EXPECT_EQ(b.extra[2], 12.5);
    const NewPointRecord c = newPointRecords(net, {})[0];
    EXPECT_EQ(c.extra[0], kMissing);
}

} // namespace
} // namespace zov::zovnet

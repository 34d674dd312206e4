// Networks whose observations just determine the new points, through the real host:
// they fit exactly whatever their errors, so the run says it has no redundancy and
// gives no standard errors (neither 0 nor any other), in the listing and in the
// catalogue. The same networks with one observation more give the standard errors of
// the test's own least squares.

#include "zovnet/tests/host_project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace netud_redundancy {

using namespace zovnet_test;

std::string fixedText(double value, int decimals) {
    std::array<char, 64> buffer{};
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::fixed, decimals);
    return std::string(buffer.data(), r.ptr);
}

double number(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    double value = std::nan("");
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

struct Line {
    std::string from, to;
    double dh;       // metres
    double distance; // metres; 0: left out by the run
};

// The weighted least squares of levelled lines: new heights, the standard error of
// unit weight and the standard errors of the heights (metres), with the weight of a
// line 1 / (5 mm² per km). No redundancy gives no standard errors (NaN).
struct Solution {
    std::map<std::string, double> heights, errors;
    double m0 = std::nan("");
};
Solution leastSquares(const std::map<std::string, double>& fixed, const std::vector<Line>& lines,
                      const std::vector<std::string>& unknowns) {
    const std::size_t n = unknowns.size();
    std::vector<std::vector<double>> a(n, std::vector<double>(2 * n + 1, 0.0));
    const auto index = [&](const std::string& p) {
        for (std::size_t i = 0; i < n; ++i)
            if (unknowns[i] == p)
                return static_cast<int>(i);
        return -1;
    };
    int used = 0;
    for (const Line& l : lines) {
        if (l.distance <= 0.0)
            continue;
        ++used;
        const double p = 1.0 / (25.0 * l.distance / 1000.0); // 1/mm²
        const int i = index(l.from), j = index(l.to);
        // dh (mm) = H(to) − H(from), the fixed heights moved to the right-hand side.
        double rhs = 1000.0 * l.dh;
        if (i < 0)
            rhs += 1000.0 * fixed.at(l.from);
        if (j < 0)
            rhs -= 1000.0 * fixed.at(l.to);
        std::vector<double> row(n, 0.0);
        if (i >= 0)
            row[static_cast<std::size_t>(i)] = -1.0;
        if (j >= 0)
            row[static_cast<std::size_t>(j)] = 1.0;
        for (std::size_t r = 0; r < n; ++r) {
            for (std::size_t c = 0; c < n; ++c)
                a[r][c] += p * row[r] * row[c];
            a[r][2 * n] += p * row[r] * rhs;
        }
    }
    for (std::size_t r = 0; r < n; ++r)
        a[r][n + r] = 1.0;
    // Gauss–Jordan on [N | I | b]: the heights and the inverse together.
    for (std::size_t k = 0; k < n; ++k) {
        const double pivot = a[k][k];
        for (double& v : a[k])
            v /= pivot;
        for (std::size_t r = 0; r < n; ++r) {
            if (r == k)
                continue;
            const double f = a[r][k];
            for (std::size_t c = 0; c <= 2 * n; ++c)
                a[r][c] -= f * a[k][c];
        }
    }
    Solution s;
    for (std::size_t i = 0; i < n; ++i)
        s.heights[unknowns[i]] = a[i][2 * n] / 1000.0;
    const auto height = [&](const std::string& p) {
        return index(p) >= 0 ? s.heights.at(p) : fixed.at(p);
    };
    double pvv = 0.0;
    for (const Line& l : lines)
        if (l.distance > 0.0) {
            const double v = 1000.0 * (height(l.to) - height(l.from) - l.dh);
            pvv += v * v / (25.0 * l.distance / 1000.0);
        }
    const int redundancy = used - static_cast<int>(n);
    if (redundancy <= 0)
        return s;
    s.m0 = std::sqrt(pvv / redundancy);
    for (std::size_t i = 0; i < n; ++i)
        s.errors[unknowns[i]] = s.m0 * std::sqrt(a[i][n + i]) / 1000.0;
    return s;
}

class Redundancy : public HostProject {
protected:
    Redundancy() : HostProject("zov_redund_", "net.sty") {}

    std::string netud(int mode) {
        return hostOutput({"netud", std::to_string(mode), "1", "1", "1", "-1", "-1", "0",
                           dir.string(), "net.sty", "net.res", "ny.pkt", "", "", ""});
    }
    // The line of the listing that begins with `start`; empty when there is none.
    std::string listingLine(std::string_view start) const {
        std::istringstream in(read("net.res"));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.rfind(start, 0) == 0)
                return line;
        }
        return {};
    }
    // The fields of the new point's record in the catalogue.
    std::vector<std::string> catalogueRecord(const std::string& point) const {
        std::istringstream in(read("ny.pkt"));
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::vector<std::string> out;
            for (std::string f; fields >> f;)
                out.push_back(f);
            if (out.size() > 1 && out[0] == "6" && out[1] == point)
                return out;
        }
        return {};
    }
};

const std::string kUnitWeight = " Middelfejl p\xE5 v\xE6gtenheden = ";
const std::string kNoRedundancy =
    "ERR:  NB: Nettet har ingen overbestemmelser - middelfejl kan ikke beregnes";

TEST_F(Redundancy, LevellingsThatJustDetermineTheHeightsGiveNoStandardErrors) {
    struct Case {
        const char* what;
        std::vector<Line> lines;
        std::vector<std::string> unknowns;
    };
    const std::map<std::string, double> fixedHeights{{"A", 10.0}, {"B", 12.0}};
    const std::vector<Case> cases = {
        {"one line, a second of distance 0 left out",
         {{"A", "N", 1.003, 100.0}, {"A", "N", 1.5, 0.0}},
         {"N"}},
        {"a chain", {{"A", "N1", 1.0, 200.0}, {"N1", "N2", 0.5, 300.0}}, {"N1", "N2"}},
        {"two lines to one point", {{"A", "N", 1.003, 100.0}, {"B", "N", -0.995, 400.0}}, {"N"}},
        {"a chain closed on B",
         {{"A", "N1", 1.0, 200.0}, {"N1", "N2", 0.5, 300.0}, {"B", "N2", -0.498, 250.0}},
         {"N1", "N2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        file("kelu.par", " 2 LOK\r\n 9 80\r\n168 JA\r\n121 FULDT\r\n");
        file("fix.pkt", "6 A FIKS 1000.000 1000.000 10.000\r\n"
                        "6 B FIKS 2000.000 1000.000 12.000\r\n");
        file("forel.pkt", "");
        std::string obs;
        std::string station;
        for (const Line& l : c.lines) {
            if (l.from != station)
                obs += "2 " + l.from + " ST 1.500\r\n";
            station = l.from;
            obs += "7 " + l.to + " NIV " + fixedText(l.dh, 5) + " " + fixedText(l.distance, 3) +
                   "\r\n";
        }
        file("obs.obs", obs);
        control({"fix.pkt", "forel.pkt", "obs.obs"});
        const std::vector<std::string> out = lines(netud(1));
        const Solution own = leastSquares(fixedHeights, c.lines, c.unknowns);
        const bool redundant = !std::isnan(own.m0);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back(), "MSG: Slut..");
        EXPECT_EQ(std::find(out.begin(), out.end(), kNoRedundancy) != out.end(), !redundant);
        const std::string unitWeight = listingLine(kUnitWeight);
        ASSERT_FALSE(unitWeight.empty()) << read("net.res");
        if (redundant)
            EXPECT_NEAR(number(unitWeight.substr(kUnitWeight.size())), own.m0, 0.0006);
        else
            EXPECT_EQ(unitWeight.substr(kUnitWeight.size()), "ingen overbestemmelser");
        for (const std::string& p : c.unknowns) {
            SCOPED_TRACE(p);
            // The new-point line: the height in columns 40-49, its error in 51-58.
            std::string row = listingLine(" " + p + std::string(12 - p.size(), ' '));
            ASSERT_GE(row.size(), 49u) << read("net.res");
            row.resize(58, ' ');
            EXPECT_NEAR(number(row.substr(39, 10)), own.heights.at(p), 0.0005);
            // The catalogue record: the height's standard error is its third extra value.
            const std::vector<std::string> record = catalogueRecord(p);
            ASSERT_EQ(record.size(), 12u) << read("ny.pkt");
            EXPECT_NEAR(number(record[5]), own.heights.at(p), 0.0005);
            if (redundant) {
                EXPECT_NEAR(number(row.substr(50, 8)), own.errors.at(p), 0.00006);
                EXPECT_NEAR(number(record[9]), own.errors.at(p), 0.0005);
            } else {
                EXPECT_EQ(row.substr(50, 8), std::string(8, ' ')) << row;
                EXPECT_EQ(record[9], "----------");
            }
        }
    }
}

// The plane network: a point that two distances from fixed points just determine lies
// where the two circles cross and has no standard errors; a third distance gives it
// some.
TEST_F(Redundancy, DistancesThatJustDetermineAPointGiveNoStandardErrors) {
    struct Station {
        std::string number;
        double x, y;
        double error; // added to the distance to N, metres
    };
    const Station a{"A", 1000.0, 1000.0, 0.004}, b{"B", 2000.0, 1000.0, -0.003},
        c{"C", 1500.0, 2000.0, 0.005};
    const double nx = 1500.0, ny = 1300.0;
    const std::vector<std::vector<Station>> cases = {{a, b}, {a, b, c}};
    for (const std::vector<Station>& stations : cases) {
        const bool redundant = stations.size() > 2;
        SCOPED_TRACE(stations.size());
        file("kelu.par", " 2 LOK\r\n 9 80\r\n168 JA\r\n121 FULDT\r\n");
        file("fix.pkt", "6 A FIKS 1000.000 1000.000\r\n6 B FIKS 2000.000 1000.000\r\n"
                        "6 C FIKS 1500.000 2000.000\r\n");
        file("forel.pkt", "6 N NY 1500.100 1299.900\r\n");
        std::string obs;
        for (const Station& s : stations)
            obs += "2 " + s.number + " ST 1.500\r\n4 N K -999.999 -999.999 1.500 " +
                   fixedText(std::hypot(nx - s.x, ny - s.y) + s.error, 4) + "\r\n";
        file("obs.obs", obs);
        control({"fix.pkt", "forel.pkt", "obs.obs"});
        const std::vector<std::string> out = lines(netud(0));
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back(), "MSG: Slut..");
        EXPECT_EQ(std::find(out.begin(), out.end(), kNoRedundancy) != out.end(), !redundant);
        const std::string unitWeight = listingLine(kUnitWeight);
        ASSERT_FALSE(unitWeight.empty()) << read("net.res");
        const std::vector<std::string> record = catalogueRecord("N");
        ASSERT_GE(record.size(), 9u) << read("ny.pkt");
        if (redundant) {
            EXPECT_GT(number(unitWeight.substr(kUnitWeight.size())), 0.0);
            EXPECT_GT(number(record[7]), 0.0) << read("ny.pkt");
            EXPECT_GT(number(record[8]), 0.0) << read("ny.pkt");
            continue;
        }
        EXPECT_EQ(unitWeight.substr(kUnitWeight.size()), "ingen overbestemmelser");
        EXPECT_EQ(record[7], "----------") << read("ny.pkt");
        EXPECT_EQ(record[8], "----------") << read("ny.pkt");
        // Where the circles of the two measured distances cross, on N's side of AB.
        const double ra = std::hypot(nx - a.x, ny - a.y) + a.error;
        const double rb = std::hypot(nx - b.x, ny - b.y) + b.error;
        const double base = b.x - a.x;
        const double along = (ra * ra - rb * rb + base * base) / (2.0 * base);
        EXPECT_NEAR(number(record[3]), a.x + along, 0.0005) << read("ny.pkt");
        EXPECT_NEAR(number(record[4]), a.y + std::sqrt(ra * ra - along * along), 0.0005)
            << read("ny.pkt");
    }
}

} // namespace netud_redundancy

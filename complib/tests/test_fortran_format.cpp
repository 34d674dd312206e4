// Fw.d and Iw: fixed columns must never move and rounding must follow the decimal text
// the user typed, not the binary value nearest to it.

#include "complib/fortran_format.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <random>
#include <string>

using namespace zov::complib;

namespace fortran_format_test {

struct FCase {
    double value;
    int width;
    int decimals;
    const char* expected;
};

TEST(FortranFormat, FixedPoint) {
    const FCase cases[] = {
        {2.675, 5, 2, " 2.68"}, // shortest text 2.675: half away from zero
        {-2.675, 6, 2, " -2.68"},
        {2.665, 5, 2, " 2.67"},
        {0.125, 5, 2, " 0.13"},
        {1.005, 5, 2, " 1.01"},
        {6123456.789, 12, 3, " 6123456.789"},
        {6123456.789, 12, 9, "************"},
        {1234.4, 12, 0, "       1234."},
        {12.3, 12, 3, "      12.300"},
        {0.5, 4, 3, ".500"}, // no room for the leading zero
        {0.5, 5, 3, "0.500"},
        {-0.5, 5, 3, "-.500"},
        {-0.5, 4, 3, "****"},
        {-0.0004, 6, 3, " 0.000"}, // rounds to zero: no sign
        {9.9996, 6, 3, "10.000"},
        {99.96, 4, 1, "****"},
        {999.5, 5, 0, "1000."},
        {1e300, 12, 3, "************"},
        {1.0049999, 6, 2, "  1.00"}, // just short of a tie
        {0.0051, 5, 2, " 0.01"},
        {123456789012.345, 16, 2, " 123456789012.35"}, // beyond 10^12 once scaled
    };
    for (const FCase& c : cases)
        EXPECT_EQ(formatF(c.value, c.width, c.decimals), c.expected)
            << c.value << " F" << c.width << "." << c.decimals;
}

// The field without its leading blanks (the point texts of the design-file export) is
// the field as formatted, whichever way the digits come: far from a tie, near one, too
// wide, not a number, decimals below zero or as wide as the field.
std::string withoutLeadingBlanks(const std::string& field) {
    return field.substr(std::min(field.find_first_not_of(' '), field.size()));
}

TEST(FortranFormat, TrimmedFieldIsTheFieldWithoutItsLeadingBlanks) {
    const double values[] = {
        10.0,        -12.3455, 0.0005, -0.0005, -0.0004,      1234567.891, 99999.9995, -99999.9995,
        0.0,         -0.0,     2.5,    -2.5,    0.125,        -999.999,    2.675,      1.005,
        123456789.5, 9.9996,   1e300,  -1e-300, std::nan(""), INFINITY,    -INFINITY,  41.23456789};
    for (const double value : values)
        for (const int width : {1, 4, 5, 8, 12, 20})
            for (int decimals = -1; decimals <= 12; ++decimals) {
                std::array<char, 20> out;
                out.fill('#');
                EXPECT_EQ(std::string(formatFTrimmedTo(out.data(), width, value, decimals)),
                          withoutLeadingBlanks(formatF(value, width, decimals)))
                    << value << " F" << width << "." << decimals;
            }
}

TEST(FortranFormat, IntegerAndText) {
    EXPECT_EQ(formatI(5, 6), "     5");
    EXPECT_EQ(formatI(-999, 4), "-999");
    EXPECT_EQ(formatI(100, 2), "**");
    EXPECT_EQ(formatI(-10, 2), "**");
    EXPECT_EQ(formatA("ABC", 5), "  ABC");
    EXPECT_EQ(formatA("ABCDEF", 4), "ABCD");
}

// A count is right-aligned in its columns and, when wider, printed whole.
TEST(FortranFormat, CountsArePrintedWhole) {
    struct Case {
        std::int64_t count;
        int width;
        const char* text;
    };
    const Case cases[] = {{0, 6, "     0"},
                          {999999, 6, "999999"},
                          {1000000, 6, "1000000"},
                          {-1, 6, "    -1"},
                          {123456789012, 4, "123456789012"}};
    for (const Case& c : cases)
        EXPECT_EQ(formatCount(c.count, c.width), c.text) << c.count;
}

TEST(FortranFormat, RoundDecimalHalfAwayFromZero) {
    EXPECT_EQ(roundDecimal(99.5, 0), 100.0);
    EXPECT_EQ(roundDecimal(-0.5, 0), -1.0);
    EXPECT_EQ(roundDecimal(2.675, 2), 2.68);
    EXPECT_EQ(roundDecimal(0.49999999999999994, 0), 0.0);
}

// Fw.d by the rule's own words, on strings: the shortest decimal text, rounded half away
// from zero, laid out right-justified. The formatter proper takes integer shortcuts for
// most values and must agree with this everywhere.
std::string fixedByTheRule(double value, int width, int decimals) {
    const auto w = static_cast<std::size_t>(width);
    const auto d = static_cast<std::size_t>(std::max(decimals, 0));
    if (!std::isfinite(value))
        return std::string(w, '*');
    std::array<char, 400> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), std::fabs(value),
                                   std::chars_format::fixed)
                         .ptr;
    std::string digits(text.data(), end);
    const auto point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    const bool up = fraction.size() > d && fraction[d] >= '5';
    fraction.resize(d, '0');
    std::string all = "0" + whole + fraction;
    for (std::size_t i = all.size(); up && i-- > 0;) {
        if (all[i] != '9') {
            ++all[i];
            break;
        }
        all[i] = '0';
    }
    whole = all.substr(0, all.size() - d);
    fraction = all.substr(all.size() - d);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    const bool zero = whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
    std::string shown =
        (value < 0 && !zero ? "-" : "") + (whole.empty() ? "0" : whole) + "." + fraction;
    if (shown.size() > w && whole.empty())
        shown.erase(shown.find('0'), 1);
    if (shown.size() > w)
        return std::string(w, '*');
    return std::string(w - shown.size(), ' ') + shown;
}

TEST(FortranFormat, AgreesWithTheRuleOnRandomValues) {
    std::mt19937_64 random(1216);
    for (int round = 0; round < 400000; ++round) {
        const int decimals = static_cast<int>(random() % 10);
        const int width = 1 + static_cast<int>(random() % 24);
        double value = 0;
        switch (random() % 4) {
        case 0: // coordinates and heights as catalogues hold them
            value = static_cast<double>(random() % 10000000000) / 1000.0;
            break;
        case 1: // ties and near-ties at the rounding place
            value = (static_cast<double>(random() % 2000000) + 0.5) / std::pow(10.0, decimals);
            break;
        case 2: // any magnitude
            value = std::ldexp(static_cast<double>(random() % (1ULL << 53)),
                               static_cast<int>(random() % 120) - 90);
            break;
        default:
            value = std::nextafter(static_cast<double>(random() % 100000) / 100.0,
                                   random() % 2 ? 1e300 : -1e300);
        }
        if (random() % 2)
            value = -value;
        const std::string field = fixedByTheRule(value, width, decimals);
        ASSERT_EQ(formatF(value, width, decimals), field)
            << std::hexfloat << value << std::defaultfloat << " F" << width << "." << decimals;
        std::array<char, 24> out;
        ASSERT_EQ(std::string(formatFTrimmedTo(out.data(), width, value, decimals)),
                  withoutLeadingBlanks(field))
            << std::hexfloat << value << std::defaultfloat << " F" << width << "." << decimals;
    }
}

} // namespace fortran_format_test

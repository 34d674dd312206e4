// Fw.d and Iw: fixed columns must never move and rounding must follow the decimal text
// the user typed, not the binary value nearest to it.

#include "complib/fortran_format.h"

#include <gtest/gtest.h>

using namespace zov::complib;

namespace {

struct FCase {
    double value;
    int width;
    int decimals;
    const char* expected;
};

TEST(FortranFormat, FixedPoint) {
    const FCase cases[] = {
        {2.675, 5, 2, " 2.68"},       // shortest text 2.675: half away from zero
        {-2.675, 6, 2, " -2.68"},
        {2.665, 5, 2, " 2.67"},
        {0.125, 5, 2, " 0.13"},
        {1.005, 5, 2, " 1.01"},
        {6123456.789, 12, 3, " 6123456.789"},
        {6123456.789, 12, 9, "************"},
        {1234.4, 12, 0, "       1234."},
        {12.3, 12, 3, "      12.300"},
        {0.5, 4, 3, ".500"},          // no room for the leading zero
        {0.5, 5, 3, "0.500"},
        {-0.5, 5, 3, "-.500"},
        {-0.5, 4, 3, "****"},
        {-0.0004, 6, 3, " 0.000"},    // rounds to zero: no sign
        {9.9996, 6, 3, "10.000"},
        {99.96, 4, 1, "****"},
        {999.5, 5, 0, "1000."},
        {1e300, 12, 3, "************"},
        {1.0049999, 6, 2, "  1.00"},  // just short of a tie
        {0.0051, 5, 2, " 0.01"},
        {123456789012.345, 16, 2, " 123456789012.35"}, // beyond 10^12 once scaled
    };
    for (const FCase& c : cases)
        EXPECT_EQ(formatF(c.value, c.width, c.decimals), c.expected) << c.value << " F" << c.width << "." << c.decimals;
}

TEST(FortranFormat, IntegerAndText) {
    EXPECT_EQ(formatI(5, 6), "     5");
    EXPECT_EQ(formatI(-999, 4), "-999");
    EXPECT_EQ(formatI(100, 2), "**");
    EXPECT_EQ(formatI(-10, 2), "**");
    EXPECT_EQ(formatA("ABC", 5), "  ABC");
    EXPECT_EQ(formatA("ABCDEF", 4), "ABCD");
}

TEST(FortranFormat, RoundDecimalHalfAwayFromZero) {
    EXPECT_EQ(roundDecimal(99.5, 0), 100.0);
    EXPECT_EQ(roundDecimal(-0.5, 0), -1.0);
    EXPECT_EQ(roundDecimal(2.675, 2), 2.68);
    EXPECT_EQ(roundDecimal(0.49999999999999994, 0), 0.0);
}

} // namespace

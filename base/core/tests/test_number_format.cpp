// The field formats decide the columns of every record line: widths, decimals from the
// project, dashes for undefined values, and no project text ever reaching a format.
#include "base/core/number_format.h"

#include "base/core/text.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zov::base;

namespace {

// Every test starts and ends with the default decimals.
class NumberFormat : public ::testing::Test {
protected:
    void SetUp() override { setFormatDecimals(FormatDecimals{}); }
    void TearDown() override { setFormatDecimals(FormatDecimals{}); }
};

} // namespace

TEST_F(NumberFormat, FieldFormatsWithDefaultDecimals) {
    struct Case {
        const char* name;
        std::string got;
        const char* want;
    };
    const Case cases[] = {
        {"coordinate", formatCoordinate(1234.5), "    1234.500"},
        {"coordinate undefined", formatCoordinate(undefinedReal), "------------"},
        {"coordinate near undefined", formatCoordinate(-999.9985), "    -999.999"},
        {"coordinate wider than field", formatCoordinate(123456789012.25), "123456789012.250"},
        {"geographic", formatGeographicCoordinate(55.123456), "    55.12346"},
        {"height", formatHeight(42.0), "      42.000"},
        {"height undefined", formatHeight(-999.999), "------------"},
        {"height or zero", formatHeightOrZero(undefinedReal), "0.0"},
        {"height or zero defined", formatHeightOrZero(1.5), "       1.500"},
        {"angle", formatAngle(123.45678), "123.4568"},
        {"angle undefined", formatAngle(undefinedReal), "--------"},
        {"instrument height", formatInstrumentHeight(1.605), "  1.60"}, // binary 1.6049999...
        {"instrument height undefined", formatInstrumentHeight(undefinedReal), "------"},
        {"distance", formatDistance(87.1234), "   87.123"},
        {"distance undefined", formatDistance(undefinedReal), "---------"},
        {"real", formatReal(2.5, 3, 0), "  2"}, // an exact binary half goes to even, as printf
        {"real nudged half", formatReal(2.5 + 1e-13, 3, 0), "  3"},
        {"real undefined", formatReal(undefinedReal, 5, 0), "-----"},
        {"real NaN", formatReal(std::nan(""), 4, 1), "----"},
        {"real negative width", formatReal(1.0, -5, 1), "1.0"},
        {"integer", formatInteger(7, 4), "   7"},
        {"integer undefined", formatInteger(undefinedInteger, 10), "----------"},
        {"integer wider", formatInteger(123456, 4), "123456"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
}

TEST_F(NumberFormat, DecimalsFromProjectEntries) {
    setFormatDecimals(decimalsFromEntries("2", "7", "1", "3", "3", "0"));
    EXPECT_EQ(formatCoordinate(1.0), "        1.00");
    EXPECT_EQ(formatGeographicCoordinate(1.0), "   1.0000000");
    EXPECT_EQ(formatHeight(1.0), "         1.0");
    EXPECT_EQ(formatAngle(1.0), "   1.000");
    EXPECT_EQ(formatInstrumentHeight(1.0), " 1.000");
    EXPECT_EQ(formatDistance(1.0), "        1");
}

TEST_F(NumberFormat, EntryTextNeverReachesTheFormat) {
    // Text that would have been put into a printf format as it stands.
    const FormatDecimals d = decimalsFromEntries("%n%n%s", "", "3f%s", " 4 ", "99", "-2");
    EXPECT_EQ(d.coordinate, 3); // not an integer: default of entry 49
    EXPECT_EQ(d.geographic, 5); // empty: default of entry 169
    EXPECT_EQ(d.height, 3);
    EXPECT_EQ(d.angle, 4);             // blanks around an integer are fine
    EXPECT_EQ(d.instrumentHeight, 12); // clamped
    EXPECT_EQ(d.distance, 0);          // clamped
    setFormatDecimals(FormatDecimals{40, -1, 3, 4, 2, 3});
    EXPECT_EQ(formatDecimals().coordinate, 12);
    EXPECT_EQ(formatDecimals().geographic, 0);
}

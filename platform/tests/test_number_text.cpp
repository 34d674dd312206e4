// Number text must read and write "." whatever locale Qt has switched the C library to,
// and must give exactly what printf gives in the C locale (rounding included).
#include "platform/number_text.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <random>
#include <string>

using namespace zov::platform;

namespace {

// printf in the C locale, whatever the process locale is: the oracle.
std::string cPrintf(const char* format, double value) {
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t old = uselocale(c);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    uselocale(old);
    freelocale(c);
    return buffer;
}

} // namespace

TEST(NumberText, DotUnderDanishLocaleWithQtAlive) {
    int argc = 1;
    char name[] = "test_number_text";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv); // calls setlocale(LC_ALL, "") from LC_ALL=da_DK.UTF-8

    EXPECT_EQ(fixedText(1234.5, 12, 3), "    1234.500");
    EXPECT_EQ(parseRealText("1234.5"), 1234.5);
    EXPECT_FALSE(parseRealText("1234,5").has_value());

    // Shows that the trap is real here: the C library itself now writes a comma.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
    if (std::string(buffer) != "1,5")
        GTEST_SKIP() << "da_DK.UTF-8 is not installed; the C library wrote " << buffer;
}

TEST(NumberText, FixedMatchesPrintf) {
    struct Case {
        double value;
        int width;
        int decimals;
    };
    const Case cases[] = {
        {0.0005, 8, 3}, {0.0015, 8, 3},    {2.5, 3, 0},
        {3.5, 3, 0},    {-0.0004, 6, 3},   {-0.0, 6, 2},
        {1e21, 5, 2},   {-999.999, 12, 3}, {123456789012.345, 12, 3},
        {0.125, 1, 2},  {1.005, 0, 2},     {6224000.1234, 12, 3},
        {-12.5, 4, 0},
    };
    for (const auto& c : cases) {
        const std::string format =
            "%" + std::to_string(c.width) + "." + std::to_string(c.decimals) + "f";
        EXPECT_EQ(fixedText(c.value, c.width, c.decimals), cPrintf(format.c_str(), c.value))
            << format << " of " << c.value;
    }
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> magnitude(-7, 9);
    for (int i = 0; i < 20000; ++i) {
        const double value = std::pow(10.0, magnitude(random)) * ((random() & 1) ? -1 : 1);
        const int decimals = static_cast<int>(random() % 13);
        const std::string format = "%12." + std::to_string(decimals) + "f";
        ASSERT_EQ(fixedText(value, 12, decimals), cPrintf(format.c_str(), value)) << value;
    }
}

TEST(NumberText, IntegerMatchesPrintf) {
    EXPECT_EQ(integerText(-999, 4), "-999");
    EXPECT_EQ(integerText(7, 10), "         7");
    EXPECT_EQ(integerText(123456, 3), "123456");
    EXPECT_EQ(integerText(-2147483648LL, 0), "-2147483648");
}

TEST(NumberText, ParseAcceptsOnlyWholeNumbers) {
    EXPECT_EQ(parseRealText("+1.5"), 1.5);
    EXPECT_EQ(parseRealText("-.5"), -0.5);
    EXPECT_EQ(parseRealText("1.5E+03"), 1500.0);
    for (const char* bad : {"", "+", "+-1", " 1", "1 ", "1.5x", "1,5", "--1"})
        EXPECT_FALSE(parseRealText(bad).has_value()) << bad;
    EXPECT_EQ(parseIntegerText("+12"), 12);
    EXPECT_EQ(parseIntegerText("-2147483648"), -2147483648LL);
    for (const char* bad : {"", "2147483648", "1.0", "12a", "+-3", " 3"})
        EXPECT_FALSE(parseIntegerText(bad).has_value()) << bad;
}

// The point filter: ranges order numbers as numbers, the combination words decide
// how the two tests combine, and filter catalogues load, refuse a 21st range and
// garbage with a message, and are written back as they were read.
#include <string>

#include "complib/point_filter.h"
#include "complib/run_state.h"
#include "run_fixture.h"

using namespace zov::complib;

namespace point_filter_test {

std::string pad(std::string s, std::size_t w) {
    s.resize(w, ' ');
    return s;
}

TEST(FilterRange, NumbersOrderAsNumbers) {
    const FilterRange range{pad("5", 12), pad("1000", 12)};
    for (const char* in : {"23", "6", "999", "1000", "5", "0999"})
        EXPECT_TRUE(inFilterRange(in, range)) << in;
    for (const char* out : {"4", "1001", "12345", ""})
        EXPECT_FALSE(inFilterRange(out, range)) << out;
    const FilterRange blankUpper{pad("100", 12), pad(" 200", 12)}; // "47 100 > 200"
    for (const char* in : {"100", "150", "999"})
        EXPECT_TRUE(inFilterRange(in, blankUpper)) << in;
    EXPECT_FALSE(inFilterRange("99", blankUpper));
    const FilterRange single{pad("k10", 10), pad("k10", 10)};
    EXPECT_TRUE(inFilterRange("k10", single));
    EXPECT_FALSE(inFilterRange("K10", single));
}

class PointFilter : public zov::complib::testing::RunFixture {
protected:
    void load(const std::string& text, std::int32_t expectedStatus = 0) {
        writeFile("filter.pkt", text);
        std::int32_t status = -1;
        _setfil2_(path("filter.pkt"), status);
        EXPECT_EQ(status, expectedStatus);
    }
    bool passes(const std::string& number, const std::string& code) {
        std::string c = pad(code, 10);
        std::int32_t reject = 7;
        _filter_(pad(number, 12), c, reject);
        return reject == 0;
    }
    void combination(std::string_view word) { runState().parameters.setText(145, word); }
};

TEST_F(PointFilter, SwitchOffPassesEverything) {
    load("47 5>10\r\n");
    runState().parameters.setText(79, "NEJ");
    EXPECT_TRUE(passes("9999", "X"));
}

TEST_F(PointFilter, CombinationWords) {
    load("47 5>1000\r\n48 K10>K19\r\n");
    EXPECT_EQ(runState().parameters.text(79).substr(0, 2), "JA");
    EXPECT_TRUE(passes("23", "K11"));
    EXPECT_FALSE(passes("23", "B1"));
    EXPECT_FALSE(passes("4", "K11"));
    EXPECT_TRUE(passes("IGRTABEL", "K12"));
    combination("ELLER");
    EXPECT_TRUE(passes("23", "B1"));
    EXPECT_TRUE(passes("4", "K11"));
    EXPECT_FALSE(passes("4", "B1"));
    combination("NOGET");
    EXPECT_TRUE(passes("4", "B1"));
}

TEST_F(PointFilter, OneKindOfRange) {
    load("47 100 > 200\r\n");
    EXPECT_TRUE(passes("150", "ANY"));
    EXPECT_TRUE(passes("999", "ANY"));
    EXPECT_FALSE(passes("99", "ANY"));
    load("48 K10>K19\r\n");
    combination("ELLER");
    EXPECT_TRUE(passes("1", "B1")); // no point-number ranges: the number test passes
}

TEST_F(PointFilter, CodeKeysAreCompared) {
    load("48 K10\r\n");
    std::string code = pad("  K101", 10); // key K10, geometry digit 1
    std::int32_t reject = 0;
    _filter_(pad("1", 12), code, reject);
    EXPECT_EQ(reject, 0);
    EXPECT_EQ(code, pad("K101", 10));
    EXPECT_FALSE(passes("1", "K1")); // does not fit the code system: no key, no match
}

TEST_F(PointFilter, DashMissingFileAndConsoleSetUp) {
    load("47 5>10\r\n");
    std::int32_t status = -1;
    _setfil2_("-  ", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(filterRanges().numberCount, 1);
    _setfil2_(path("new.flt"), status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "new.flt"));
    EXPECT_EQ(filterRanges().numberCount, 0);
    EXPECT_TRUE(passes("1", "X"));
    load("47 5>10\r\n");
    _setfil_(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(filterRanges().numberCount, 0);
    _setfil2_(path("no/such/folder/f.flt"), status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(runState().parameters.text(79), "NEJ");
}

TEST_F(PointFilter, TooManyRangesAndGarbage) {
    std::string text;
    for (int i = 1; i <= 21; ++i)
        text += "47 " + std::to_string(i) + "\r\n";
    load(text, 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "FEJL: For mange punkter i katalog (max.    20 punkter i alt)");
    EXPECT_EQ(filterRanges().numberCount, 20);
    EXPECT_EQ(runState().parameters.text(79).substr(0, 2), "JA");

    errors.clear();
    load("8 kommentar\r\nnoget vrøvl\r\n6 1 K 2 3\r\n47 1>2\r\n47\r\n47 3>4\r\n", 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Fejl i format af katalog");
    EXPECT_EQ(filterRanges().numberCount, 1);
    errors.clear();
    load("47 1234567890123>2\r\n", 2);
    EXPECT_EQ(errors.size(), 1u);
    // A filter file with a NUL byte is no text: it is named and the filter not set.
    errors.clear();
    static const char binary[] = "47 1\0\xff\x01>2\r\n";
    load(std::string(binary, sizeof binary - 1), 2);
    std::string told;
    for (const std::string& e : errors)
        told += e;
    EXPECT_NE(told.find("filter.pkt er ikke en"), std::string::npos) << told;
    EXPECT_NE(told.find("tekstfil - intet er overf"), std::string::npos) << told;
}

TEST_F(PointFilter, WrittenCatalogueLoadsBack) {
    load("47 100 > 200\r\n47 25\r\n48   K10>K19\r\n");
    open(20, "out.flt", kModeOpenOrCreate);
    std::int32_t status = -1;
    _wr_filter_(20, status);
    EXPECT_EQ(status, 0);
    closeChannel(20);
    EXPECT_EQ(records("out.flt"), (std::vector<std::string>{"47 100> 200", "47 25", "48 K10>K19"}));
    const FilterRanges before = filterRanges();
    std::int32_t loaded = -1;
    _setfil2_(path("out.flt"), loaded);
    EXPECT_EQ(loaded, 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(filterRanges().numbers[static_cast<std::size_t>(i)].from,
                  before.numbers[static_cast<std::size_t>(i)].from);
        EXPECT_EQ(filterRanges().numbers[static_cast<std::size_t>(i)].to,
                  before.numbers[static_cast<std::size_t>(i)].to);
    }
    runState().parameters.setText(79, "NEJ");
    open(21, "none.flt", kModeOpenOrCreate);
    _wr_filter_(21, status);
    closeChannel(21);
    EXPECT_TRUE(readFile("none.flt").empty());
}

} // namespace point_filter_test

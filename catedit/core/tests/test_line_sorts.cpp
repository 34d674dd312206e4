// The sorts give the order their rules describe, keep every line's bytes (only "Kode - 2"
// rewrites codes), and stop without moving a line when a point number is not a number.
#include "catedit/core/line_sorts.h"

#include "base/core/project_settings.h"
#include "base/core/record_lines.h"

#include <gtest/gtest.h>

using namespace zov::catedit;
using namespace zov::base;

namespace {

std::string point(const std::string& number, const std::string& code, double first = 100.0) {
    PointRecord p;
    p.number = number;
    p.code = code;
    p.first = first;
    p.second = 200.0;
    p.height = 10.0;
    p.origin = "GPS";
    p.rotation = 5;
    p.group = 7;
    return formatPointRecord(p).line;
}

TextLines linesOf(const std::vector<std::string>& texts) {
    TextLines lines;
    for (const auto& t : texts)
        lines.push_back({t, "\r\n"});
    return lines;
}

std::vector<std::string> numbers(const TextLines& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
        PointRecord p;
        if (catalogueRecordType(line.text) == recordPoint && parsePointRecord(line.text, p))
            out.push_back(p.number);
        else
            out.push_back(line.text);
    }
    return out;
}

std::vector<std::string> codes(const TextLines& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
        PointRecord p;
        if (catalogueRecordType(line.text) == recordPoint && parsePointRecord(line.text, p))
            out.push_back(p.code);
        else
            out.push_back(line.text);
    }
    return out;
}

class Sorts : public ::testing::Test {
protected:
    void SetUp() override {
        saved = settings();
        settings().codeSystemType = 3;
        settings().codeLength = 3;
    }
    void TearDown() override { settings() = saved; }
    ProjectSettings saved;
};

} // namespace

TEST_F(Sorts, PointNumbersAsNumbersCommentsFirstNegativesBefore) {
    TextLines lines = linesOf({point("10", "3"), " 8 kommentar", point("9.5", "3"),
                               point("100", "3"), point("-2", "3"), " 8 anden"});
    const std::string before = joinLines(lines, "\r\n");
    EXPECT_FALSE(sortByPointNumber(lines).has_value());
    EXPECT_EQ(numbers(lines),
              (std::vector<std::string>{"-2", " 8 kommentar", " 8 anden", "9.5", "10", "100"}));
    // Same bytes, other order.
    EXPECT_EQ(joinLines(lines, "\r\n").size(), before.size());
}

TEST_F(Sorts, PointNumberThatIsNotANumberMovesNothing) {
    TextLines lines = linesOf({point("10", "3"), point("A12", "3"), point("2", "3")});
    const std::string before = joinLines(lines, "\r\n");
    const auto error = sortByPointNumber(lines);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, "Fejl: Punktnummer er ikke et tal: A12");
    EXPECT_EQ(joinLines(lines, "\r\n"), before);
}

TEST_F(Sorts, EqualPointNumbersKeepTheirOrder) {
    TextLines lines = linesOf({point("5", "1"), point("5", "2"), point("1", "9"), point("5", "3")});
    ASSERT_FALSE(sortByPointNumber(lines));
    EXPECT_EQ(codes(lines), (std::vector<std::string>{"9", "1", "2", "3"}));
}

TEST_F(Sorts, CodeSortMovesGroupsWithTheirFollowers) {
    TextLines lines = linesOf({" 8 1==> hoved", point("1", "5"), point("2", "3"),
                               " 2 station linje", point("3", "3"), point("4", "1")});
    sortByCode(lines);
    EXPECT_EQ(codes(lines),
              (std::vector<std::string>{" 8 1==> hoved", "1", "3", " 2 station linje", "3", "5"}));
}

TEST_F(Sorts, CodeSortOfOneLineOrNone) {
    TextLines none;
    sortByCode(none);
    EXPECT_TRUE(none.empty());
    TextLines one = linesOf({point("1", "9")});
    sortByCode(one);
    EXPECT_EQ(one.size(), 1u);
}

TEST_F(Sorts, SuffixRewriteRules) {
    struct Case {
        const char* code;
        const char* next;
        const char* expected;
    };
    const Case cases[] = {
        {"1.1", "7.1", "7.11"}, {"1.2", "4.25", "4.12"}, {"5.2", "", "5.92"}, {"5", "", "5.0"},
        {"5.4", "", "5.4.0"},   {"2.15", "", "2.91"},    {"1.3", "", "1.3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(rewrittenSuffixCode(c.code, c.next), c.expected);
    }
}

TEST_F(Sorts, CodeSuffixSortRewritesOnlyTheCode) {
    TextLines lines = linesOf(
        {point("1", "1.1"), point("2", "5.2"), point("3", "7.1"), point("4", "1.3"), " 8 x"});
    const auto tooLong = sortByCodeSuffix(lines);
    EXPECT_TRUE(tooLong.empty());
    std::vector<std::string> got;
    for (const auto& line : lines) {
        PointRecord p;
        if (catalogueRecordType(line.text) == recordPoint) {
            ASSERT_TRUE(parsePointRecord(line.text, p));
            got.push_back(p.number + ":" + p.code);
            EXPECT_EQ(p.origin, "GPS");
            EXPECT_EQ(p.rotation, 5);
            EXPECT_EQ(p.group, 7);
            EXPECT_NEAR(p.first, 100.0, 1e-9);
        } else {
            got.push_back(line.text);
        }
    }
    // Keys: "A" + second suffix digit + code-table key: " 8 x" "A0", 1.3 "A01", 7.11 and
    // 7.91 both "A17" (in their order), 5.92 "A25".
    EXPECT_EQ(got, (std::vector<std::string>{" 8 x", "4:1.3", "1:7.11", "3:7.91", "2:5.92"}));
}

// "Kode - 2" puts a rewritten point line together from the texts of its fields where they
// are in the formatter's own form; every line must come out as reading it and writing it
// again with the new code gives, whatever the form of its fields (or, where its numbers
// do not read, as it was).
TEST_F(Sorts, CodeSuffixRewriteIsTheFormattersLineForEveryFormOfField) {
    const std::string tail = "  6223990.402    575061.118        12.345 GPS        ---- ----------";
    const std::string lines[] = {
        " 6 12           5         " + tail,
        " 6 12 5 6223990.402 575061.118 12.345 GPS ---- ----------",
        " 6\t12\t5\t6223990.402\t575061.118\t12.345\tGPS\t7\t3",
        " 6 12 5 +6223990.402 575061.118 12.345 GPS 1 2",
        " 6 12 5 6223990.4020 575061.11 12.3 GPS 1 2",
        " 6 12 5 6223990,402 575061.118 12.345 GPS 1 2",
        " 6 12 5 06223990.402 575061.118 12.345 GPS 1 2",
        " 6 12 5 1234567890123.456 575061.118 12.345 GPS 1 2",
        " 6 12 5 -0.000 -12.500 -999.999 GPS 1 2",
        " 6 12 5 0.000 -12.500 abc gps 0005 -999",
        " 6 12 5 6223990.402 575061.118 ---------- \"G S\" 1 2",
        " 6 a12 5 6223990.402 575061.118 12.345 ---------- -0 2147483648",
        " 6 12 5 6223990.402 575061.118 12.345 \xC6\xD8 12 -3 ekstra",
        " 6 12 5 6223990.402 575061.118 12.345 GPS 1",
        " 6 12 5 6223990.402 575061.118",
        " 6 12 5 6223990.402",
        "06 ------------ 5 1.000 2.000 3.000 ORIGINLANGT 99999 123456789",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        PointRecord p;
        const bool reads = parsePointRecord(line, p);
        p.code = "5.0";
        const std::string expected = reads ? formatPointRecord(p).line : line;
        TextLines one = linesOf({line});
        EXPECT_TRUE(sortByCodeSuffix(one).empty());
        EXPECT_EQ(one[0].text, expected);
    }
}

TEST_F(Sorts, CodeSuffixThatWouldNotFitIsLeftAndNamed) {
    TextLines lines = linesOf({point("1", "ABCDEFGHI")}); // + ".0" is 11 characters
    const std::string before = lines[0].text;
    const auto tooLong = sortByCodeSuffix(lines);
    EXPECT_EQ(tooLong, (std::vector<std::size_t>{1}));
    EXPECT_EQ(lines[0].text, before);
}

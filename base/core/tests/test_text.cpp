// The token readers are the contract between every writer and reader of the project
// files: a value, its status and the position after it must come out exactly so, and
// no input may make them read past the line.
#include "base/core/text.h"
#include "base/core/text_file.h"

#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zov::base;
using namespace zov::platform::literals;

namespace {

struct IntegerCase {
    const char* name;
    std::string_view line;
    int startPos;
    int value;
    int status;
    int posAfter;
};

struct RealCase {
    const char* name;
    std::string_view line;
    int startPos;
    double value; // before the 1e-13 nudge
    int status;
    int posAfter;
};

} // namespace

TEST(NextInteger, Table) {
    const IntegerCase cases[] = {
        {"plain", "42", 1, 42, 0, 3},
        {"blanks tab comma before", " \t,  42 7", 1, 42, 0, 8},
        {"ends at separator", "6 12", 1, 6, 0, 2},
        {"from inside", "6 12", 2, 12, 0, 5},
        {"sign", "-17", 1, -17, 0, 4},
        {"plus", "+17", 1, 17, 0, 4},
        {"minus zero", "-0", 1, 0, 0, 3},
        {"letters", "12abc 5", 1, undefinedInteger, 1, 6},
        {"point", ".5", 1, undefinedInteger, 1, 3},
        {"decimal", "1.5", 1, undefinedInteger, 1, 4},
        {"lone sign", "-", 1, undefinedInteger, 1, 2},
        {"sign then blank", "- 5", 1, undefinedInteger, 1, 2},
        {"double sign", "--5", 1, undefinedInteger, 1, 4},
        {"dashes", "----", 1, undefinedInteger, 1, 5},
        {"beyond 32 bits", "2147483648", 1, undefinedInteger, 1, 11},
        {"32-bit limit", "-2147483648", 1, -2147483647 - 1, 0, 12},
        {"empty", "", 1, undefinedInteger, -1, 1},
        {"only separators", " ,\t ", 1, undefinedInteger, -1, 5},
        {"past the end", "12", 9, undefinedInteger, -1, 3},
        {"position below 1", "12", -4, 12, 0, 3},
        {"quote is no digit", "\"12\"", 1, undefinedInteger, 1, 5},
    };
    for (const auto& c : cases) {
        int pos = c.startPos;
        int status = 55;
        EXPECT_EQ(nextInteger(c.line, pos, status), c.value) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(pos, c.posAfter) << c.name;
    }
}

TEST(NextInteger, NextCallStartsAfterTheLetters) {
    int pos = 1, status = 0;
    EXPECT_EQ(nextInteger("12abc 7", pos, status), undefinedInteger);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(nextInteger("12abc 7", pos, status), 7);
    EXPECT_EQ(status, 0);
}

TEST(NextReal, Table) {
    static const std::string tooLarge = "1" + std::string(400, '0');
    const RealCase cases[] = {
        {"plain", "1234.5", 1, 1234.5, 0, 7},
        {"comma separates", "1,5", 1, 1.0, 0, 2},
        {"leading point", ".5", 1, 0.5, 0, 3},
        {"minus leading point", "-.5", 1, -0.5, 0, 4},
        {"trailing point", "5.", 1, 5.0, 0, 3},
        {"plus", "+2.25", 1, 2.25, 0, 6},
        {"negative", "-999.999", 1, -999.999, 0, 9},
        {"two points", "1.2.3 4", 1, undefinedReal, 1, 6},
        {"exponent", "1e5", 1, undefinedReal, 1, 4},
        {"letters", "12abc", 1, undefinedReal, 1, 6},
        {"dashes", "------------  5", 1, undefinedReal, 1, 13},
        {"lone sign at end", "3 -", 2, undefinedReal, 1, 4},
        {"sign then blank", "- 5", 1, undefinedReal, 1, 2},
        {"sign then minus", "+-5", 1, undefinedReal, 1, 4},
        {"no digits", ".", 1, undefinedReal, 1, 2},
        {"sign point", "-.", 1, undefinedReal, 1, 3},
        {"empty", "", 1, undefinedReal, -1, 1},
        {"past the end", "5", 7, undefinedReal, -1, 2},
        {"too large", tooLarge, 1, undefinedReal, 1, 402},
    };
    for (const auto& c : cases) {
        int pos = c.startPos;
        int status = 0;
        const double v = nextReal(c.line, pos, status);
        if (c.status == 0)
            EXPECT_NEAR(v, c.value, 1e-12) << c.name;
        else
            EXPECT_EQ(v, undefinedReal) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(pos, c.posAfter) << c.name;
    }
}

TEST(NextReal, CommaGivesTwoNumbersAndZeroIsNudged) {
    int pos = 1, status = 0;
    EXPECT_NEAR(nextReal("1,5", pos, status), 1.0, 1e-12);
    EXPECT_NEAR(nextReal("1,5", pos, status), 5.0, 1e-12);
    EXPECT_EQ(status, 0);
    nextReal("1,5", pos, status);
    EXPECT_EQ(status, -1);

    pos = 1;
    const double zero = nextReal("0", pos, status);
    EXPECT_EQ(zero, 1e-13);
    EXPECT_TRUE(isZeroReal(zero));
    pos = 1;
    EXPECT_EQ(nextReal("-0.0", pos, status), -1e-13);
}

TEST(NextToken, QuotesCaseAndSeparators) {
    const std::string_view line = "abc, \"Mine Filer\\x.pkt\" d\"e f\"g \"\"";
    int pos = 1, status = 0;
    EXPECT_EQ(nextToken(line, pos, status), "ABC");
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(nextToken(line, pos, status), "MINE FILER\\X.PKT");
    status = tokenKeepCase;
    EXPECT_EQ(nextToken(line, pos, status), "de fg");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nextToken(line, pos, status), ""); // an empty quoted token is still a token
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nextToken(line, pos, status), "");
    EXPECT_EQ(status, -1);
    EXPECT_EQ(pos, static_cast<int>(line.size()) + 1);

    pos = 1;
    status = tokenKeepCase;
    EXPECT_EQ(nextToken("\"Mine Filer\" x", pos, status), "Mine Filer");
    pos = 1;
    status = 0;
    EXPECT_EQ(nextToken("\"Mine Filer\" x", pos, status), "MINE FILER");
    // Danish letters are not touched by the token readers' upper-casing.
    pos = 1;
    EXPECT_EQ(nextToken("s\xf8", pos, status), "S\xf8");
    // An unclosed quote runs to the end of the line.
    pos = 1;
    EXPECT_EQ(nextToken("\"a b", pos, status), "A B");
    EXPECT_EQ(firstToken("  6 abc"), "6");
    EXPECT_EQ(firstToken(" , "), "");
}

TEST(NextSemicolonField, EmptyFieldsSkippedBlanksKept) {
    int pos = 1, status = 0;
    EXPECT_EQ(nextSemicolonField("A;;B", pos, status), "A");
    EXPECT_EQ(nextSemicolonField("A;;B", pos, status), "B");
    EXPECT_EQ(nextSemicolonField("A;;B", pos, status), "");
    EXPECT_EQ(status, -1);
    pos = 1;
    status = tokenKeepCase;
    EXPECT_EQ(nextSemicolonField(";; ab c ;x", pos, status), " ab c ");
    EXPECT_EQ(pos, 9);
}

TEST(TextHelpers, PadTrimBounds) {
    const std::string thirteen = "ABCDEFGHIJKLM";
    EXPECT_EQ(padRight(thirteen, 12), "ABCDEFGHIJKL");
    EXPECT_EQ(padLeft(thirteen, 12), thirteen);
    EXPECT_EQ(padLeft("7", 3), "  7");
    EXPECT_EQ(padRight("7", 3), "7  ");
    EXPECT_EQ(padRight("7", -1), "");
    EXPECT_EQ(trimBlanks("\t a b \t "), "\t a b \t");
    EXPECT_EQ(trimLeadingBlanks("  a "), "a ");
    EXPECT_EQ(trimTrailingBlanks("  a "), "  a");
    EXPECT_EQ(trimBlanks("   "), "");

    struct Case {
        std::string_view text;
        int first, last;
    };
    for (const Case& c : {Case{"", 1, 0}, Case{"   ", 3, 1}, Case{" ab ", 2, 3}, Case{"x", 1, 1}}) {
        const auto b = nonBlankBounds(c.text);
        EXPECT_EQ(b.first, c.first) << '"' << c.text << '"';
        EXPECT_EQ(b.last, c.last) << '"' << c.text << '"';
    }
}

TEST(TextHelpers, YesNoAreCaseSensitive) {
    for (const char* yes : {"JA", "1", "J", " J ", "  JA"})
        EXPECT_TRUE(isYes(yes)) << yes;
    for (const char* notYes : {"ja", "j", "Ja", "JA.", "\tJ", "", "NEJ"})
        EXPECT_FALSE(isYes(notYes)) << notYes;
    for (const char* no : {"NEJ", "0", "N", " N "})
        EXPECT_TRUE(isNo(no)) << no;
    EXPECT_FALSE(isNo("nej"));
    EXPECT_FALSE(isNo("X"));
    EXPECT_FALSE(isYes("X"));
}

TEST(TextHelpers, DanishCase) {
    EXPECT_EQ(danishUpperCase("blåbærgrød é"_cp), "BLÅBÆRGRØD é"_cp);
    EXPECT_EQ(danishLowerCase("BLÅBÆRGRØD É"_cp), "blåbærgrød É"_cp);
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool isLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                              "æøåÆØÅ"_cp.find(c) != std::string_view::npos;
        if (!isLetter) {
            EXPECT_EQ(danishUpperChar(c), c) << b;
            EXPECT_EQ(danishLowerChar(c), c) << b;
        }
    }
}

TEST(TextHelpers, DateAndTimeTexts) {
    EXPECT_EQ(dateText(2026, 3, 7), "2026.03.07");
    EXPECT_EQ(dateText(2026, 12, 15), "2026.12.15");
    EXPECT_EQ(timeText(9, 5), " 9:05");
    EXPECT_EQ(timeText(21, 30), "21:30");
    EXPECT_EQ(timeText(0, 0), " 0:00");
    const std::string today = currentDateText();
    ASSERT_EQ(today.size(), 10u);
    EXPECT_EQ(today[4], '.');
    EXPECT_EQ(today[7], '.');
    EXPECT_EQ(currentTimeText().size(), 5u);
}

TEST(TextHelpers, SwapCountSplit) {
    double a = 1, b = 2;
    exchangeReals(a, b);
    EXPECT_EQ(a, 2);
    int i = 1, j = 2;
    exchangeIntegers(i, j);
    EXPECT_EQ(i, 2);
    std::string s = "x", t = "y";
    exchangeStrings(s, t);
    EXPECT_EQ(s, "y");

    EXPECT_EQ(countChar("a;b;;c", ';'), 3);
    EXPECT_EQ(splitToList("a;b;", ";"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(splitToList("a::b", "::"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(splitToList("", ";"), (std::vector<std::string>{""}));
    EXPECT_EQ(splitToList("abc", ""), (std::vector<std::string>{"abc"}));
}

TEST(TextHelpers, RepairsOfDanishLetters) {
    // A UTF-8 file read as Windows-1252: every letter became "Ã" and one more byte.
    const std::string misread = zov::platform::cp1252ToUtf8("æøå ÆØÅ"_cp);
    ASSERT_EQ(misread.size(), 13u);
    EXPECT_EQ(repairUtf8Danish(misread), "æøå ÆØÅ"_cp);
    EXPECT_EQ(repairUtf8Danish("Ã"_cp), "Ã"_cp);
    EXPECT_EQ(repairUtf8Danish("\xC3"), "\xC3");
    EXPECT_EQ(repairDbfDanish("Gv•rd Sv?v¶rk vÜ vÖ vò v"_cp), "Gård Søærk Æ Å Ø v"_cp);
}

TEST(MatchesWildcard, Table) {
    struct Case {
        std::string_view text, mask;
        bool match;
    };
    const Case cases[] = {
        {"K101", "K1*", true},   {"k101", "K1*", true},   {"K2", "K1*", false},
        {"K1", "K1*", true},     {"K12", "K1?", true},    {"K1", "K1?", false},
        {"SKEL1", "*EL?", true}, {"SKEL", "*EL?", false}, {"ABAB", "*AB", true},
        {"", "*", true},         {"", "", true},          {"A", "", false},
        {"A*B", "A*B", true},    {"AXYB", "A*B", true},   {"AXYC", "A*B", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesWildcard(c.text, c.mask), c.match) << c.text << " / " << c.mask;
    EXPECT_TRUE(matchesWildcard("BRØND"_cp, "brø*"_cp));
}

// A message's count and the lines it names take the number the count asks for.
TEST(Text, CountsAndLineNumbers) {
    const struct {
        std::size_t count;
        const char* text;
    } counts[] = {{0, "0 linier"}, {1, "1 linie"}, {2, "2 linier"}, {21, "21 linier"}};
    for (const auto& c : counts)
        EXPECT_EQ(countedText(c.count, "linie", "linier"), c.text);
    const struct {
        std::vector<std::size_t> numbers;
        const char* text;
    } lists[] = {
        {{3}, "linie 3"},
        {{3, 7}, "linierne 3 og 7"},
        {{3, 7, 12}, "linierne 3, 7 og 12"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         "linierne 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 m.fl. (11 i alt)"},
    };
    for (const auto& l : lists)
        EXPECT_EQ(lineNumbersText(l.numbers), l.text);
}

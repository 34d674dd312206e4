// The case rules differ on purpose: find and replace all match with case, the replace
// dialog's find next and single replace without; replace all covers line 1 and ends when
// the replacement holds the find text.
#include "catedit/core/search_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

using namespace zov::catedit;

TEST(SearchRules, FindWithAndWithoutCase) {
    const std::string text = "Abc\r\n\xC3\xA6"
                             "bc ABC"; // "Abc", "æbc ABC"
    EXPECT_EQ(findWithCase(text, "Abc", 0), 0u);
    EXPECT_EQ(findWithCase(text, "ABC", 0), 10u);
    EXPECT_FALSE(findWithCase(text, "abc", 0));
    EXPECT_EQ(findIgnoringCase(text, "abc", 1), 10u);
    EXPECT_EQ(findIgnoringCase(text,
                               "\xC3\x86"
                               "BC",
                               0),
              5u); // "ÆBC" finds "æbc"
    EXPECT_FALSE(findIgnoringCase(text, "x", 0));
    EXPECT_TRUE(equalIgnoringCase("\xC3\xB8z", "\xC3\x98Z"));
    EXPECT_FALSE(equalIgnoringCase("a", "ab"));
    EXPECT_EQ(nextCharacter(text, 5), 7u);
}

// The search jumps between the places where the first letter occurs in either case; at
// every start it must find what a look at every character would find.
TEST(SearchRules, FindWithoutCaseFromEveryStart) {
    const std::string text = "gps GpS xgPs \xC3\xA6\xC3\x86GPS .1 \xC3\x86\xC3\xA6gps.1G";
    const char* const whats[] = {"GPS", "gps",       "\xC3\xA6gps", "\xC3\x86\xC3\x86", ".1", "g",
                                 "1G",  "s\xC3\xA6", "xyz"};
    for (const char* what : whats) {
        const std::string_view w(what);
        for (std::size_t from = 0; from <= text.size() + 1; ++from) {
            std::optional<std::size_t> expected;
            for (std::size_t at = from; at + w.size() <= text.size() && !expected; ++at)
                if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 &&
                    equalIgnoringCase(std::string_view(text).substr(at, w.size()), w))
                    expected = at;
            EXPECT_EQ(findIgnoringCase(text, w, from), expected) << what << " from " << from;
        }
    }
}

TEST(SearchRules, ReplaceAll) {
    struct Case {
        const char* name;
        std::string text, what, with, expected;
        std::size_t count;
    };
    const Case cases[] = {
        {"covers_line_one", "pkt 1\r\npkt 2\r\n", "pkt", "P", "P 1\r\nP 2\r\n", 2},
        {"replacement_holds_find_text", "aa\na", "a", "aa", "aaaa\naa", 3},
        {"with_case_only", "Abc abc", "abc", "x", "Abc x", 1},
        {"nothing_found", "abc", "z", "y", "abc", 0},
        {"empty_find_text", "abc", "", "y", "abc", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        EXPECT_EQ(replaceAllWithCase(text, c.what, c.with), c.count);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(SearchRules, SmallRules) {
    EXPECT_FALSE(isFindTextCandidate(""));
    EXPECT_TRUE(isFindTextCandidate(std::string(99, 'a')));
    EXPECT_FALSE(isFindTextCandidate(std::string(100, 'a')));
    EXPECT_TRUE(isValidGoToLine(0, 5));
    EXPECT_TRUE(isValidGoToLine(5, 5));
    EXPECT_FALSE(isValidGoToLine(6, 5));
    EXPECT_FALSE(isValidGoToLine(-1, 5));
    EXPECT_EQ(nextHighlight("pkt", std::nullopt), std::optional<std::string>("pkt"));
    EXPECT_FALSE(nextHighlight("pkt", std::string("pkt")));
    EXPECT_FALSE(nextHighlight("   ", std::nullopt));
    EXPECT_EQ(nextHighlight(" a ", std::string("b")), std::optional<std::string>(" a "));
    EXPECT_EQ(parseMarginText("25"), 25);
    EXPECT_EQ(parseMarginText(" 7 "), 7);
    EXPECT_FALSE(parseMarginText("12.5"));
    EXPECT_FALSE(parseMarginText(""));
}

TEST(SearchRules, ShortcutListAndPrintItems) {
    const std::string list = shortcutListText();
    EXPECT_EQ(list.substr(0, 22), "ZOV Editor - Genveje: ");
    EXPECT_NE(list.find("\r\n<Ctrl><Pile>    - Scroll i pile-retning"), std::string::npos);
    EXPECT_NE(list.find("\r\n<Ctrl><Y>       - Slet linje"), std::string::npos);
    const auto items = printItems("2026.12.16", "12:05", "Opgave 7");
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[2].text, "Print Dato: 2026.12.16 Tid: 12:05");
    EXPECT_TRUE(items[2].small);
    EXPECT_EQ(items[4].text, "ZOV Editor - Opgave: Opgave 7");
    EXPECT_EQ(expandPrintText(items[0].text, 2, 5, "t"), "Side: 2 of 5");
    EXPECT_EQ(expandPrintText("$TITLE$", 1, 1, "/p/a.pkt"), "/p/a.pkt");
}

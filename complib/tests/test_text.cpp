// The text helpers on fixed-width fields: bounds, justification and Danish upper case
// must never move a byte outside the field.

#include "complib/text.h"
#include "platform/cp1252.h"

#include <gtest/gtest.h>

using namespace zov::complib;
using namespace zov::platform::literals;

namespace text_test {

TEST(TextHelpers, Bounds) {
    int first = 0;
    int last = 0;
    _chrnbl_("  AB C ", first, last);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 6);
    _chrnbl_("       ", first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    _chrnbl_("", first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
}

TEST(TextHelpers, Justification) {
    struct Case {
        void (*routine)(std::string&);
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {_stgbln_, "  AB ", "AB   "},      {_stgbln_, "AB   ", "AB   "},
        {_stgbln_, "     ", "     "},      {_hjuster_, "AB   ", "   AB"},
        {_hjuster_, "  A B  ", "    A B"}, {_hjuster_, "", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        c.routine(text);
        EXPECT_EQ(text, c.out) << "[" << c.in << "]";
    }
    // Only the first 80 characters take part.
    std::string hundred(90, 'x');
    hundred.resize(100, ' ');
    _hjuster_(hundred);
    EXPECT_EQ(hundred, std::string(20, ' ') + std::string(80, 'x'));
    // A field shorter than its non-blank part keeps the field's width.
    std::string narrow = "ABCDEF";
    _hjuster_(narrow);
    EXPECT_EQ(narrow.size(), 6u);
}

TEST(TextHelpers, DanishUpperCaseAndFill) {
    std::string text(std::string("kbh. æøå z1 é"_cp));
    _low2up_(text);
    EXPECT_EQ(text, std::string("KBH. ÆØÅ Z1 é"_cp));
    std::string five = "abcde";
    _fill_(five, "-");
    EXPECT_EQ(five, "-----");
    EXPECT_TRUE(textEquals("JA", "JA "));
    EXPECT_FALSE(textEquals("JA", "JAX"));
}

} // namespace text_test

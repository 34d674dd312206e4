// The codec must give every byte a code point and back, map 0x80-0x9F as Windows does,
// and never let a character outside the code page slip through as raw UTF-8.
#include "platform/cp1252.h"

#include <gtest/gtest.h>

using namespace zov::platform;
using namespace zov::platform::literals;

TEST(Cp1252, EveryByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        bool lossy = true;
        EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(one), &lossy), one) << "byte " << b;
        EXPECT_FALSE(lossy);
    }
}

TEST(Cp1252, HighTableAsWindows) {
    struct Case {
        unsigned char byte;
        char32_t cp;
    };
    const Case cases[] = {{0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D},
                          {0x8F, 0x008F}, {0x90, 0x0090}, {0x96, 0x2013}, {0x9D, 0x009D},
                          {0x9F, 0x0178}, {0xE6, 0x00E6}, {0xD8, 0x00D8}, {0xC5, 0x00C5}};
    for (const auto& c : cases) {
        EXPECT_EQ(cp1252ToUnicode(c.byte), c.cp);
        EXPECT_EQ(unicodeToCp1252(c.cp), c.byte);
    }
}

TEST(Cp1252, DanishTextBothWays) {
    const std::string utf8 = "Kodetabel ændret – Ø og å €";
    const std::string bytes = utf8ToCp1252(utf8);
    EXPECT_EQ(bytes, std::string("Kodetabel \xE6ndret \x96 \xD8 og \xE5 \x80"));
    EXPECT_EQ(cp1252ToUtf8(bytes), utf8);
}

TEST(Cp1252, MissingCharactersBecomeQuestionMarks) {
    struct Case {
        const char* utf8;
        const char* expected;
    };
    const Case cases[] = {
        {"\xE2\x88\x9A", "?"}, // square root sign: not in the code page
        {"a\xF0\x9F\x98\x80"
         "b",
         "a?b"},         // emoji
        {"\xC3", "?"},   // truncated sequence
        {"\xC3(", "?("}, // bad continuation
        {"\xFF"
         "x",
         "?x"}, // invalid lead byte
    };
    for (const auto& c : cases) {
        bool lossy = false;
        EXPECT_EQ(utf8ToCp1252(c.utf8, &lossy), c.expected) << c.utf8;
        EXPECT_TRUE(lossy);
    }
}

TEST(Cp1252, CompileTimeLiteral) {
    constexpr std::string_view s = "Gem ændringer i %s?"_cp;
    static_assert(s.size() == 19);
    static_assert(s[4] == '\xE6');
    EXPECT_EQ(s, utf8ToCp1252("Gem ændringer i %s?"));
    EXPECT_EQ("ÆØÅ"_cp, "\xC6\xD8\xC5");
}

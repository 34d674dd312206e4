// UTF-16 with either byte order must decode and encode exactly as glibc's iconv does for
// whole text, and a damaged text (an odd byte, a lone surrogate) must be said to be so,
// while its readable part still comes through: the editor takes it, the text editor does
// not trust it.
#include "platform/utf16.h"
#include "tests/support/iconv_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace zov::platform;

using zov::test_support::iconvText;

TEST(Utf16, WholeTextBothWaysAsIconv) {
    const char* texts[] = {"",
                           "6 P1 FIKS 6223921.408",
                           "Sag 2026 Åbyhøj – €",
                           "ÆØÅ æøå \u00A0\u00FF\u0100",
                           "\U0001D11E noder \U0001F600",
                           "\uFFFD\uFEFF\uD7FF\uE000"};
    for (const bool big : {false, true}) {
        const char* charset = big ? "UTF-16BE" : "UTF-16LE";
        for (const std::string text : texts) {
            const auto expected = iconvText(text, "UTF-8", charset);
            ASSERT_TRUE(expected) << text;
            std::string bytes = "x";
            appendUtf8AsUtf16(bytes, text, big);
            EXPECT_EQ(bytes, "x" + *expected) << charset << " " << text;
            bool wellFormed = false;
            EXPECT_EQ(utf16ToUtf8(*expected, big, &wellFormed), text) << charset;
            EXPECT_TRUE(wellFormed) << charset << " " << text;
        }
    }
}

TEST(Utf16, DamagedTextIsSaidToBeSoAndReadAsFarAsItGoes) {
    const struct {
        const char* name;
        std::string bytes; // little-endian
        std::string read;  // what comes through, lone surrogates as their own code points
    } cases[] = {
        {"odd last byte", std::string("a\0b\0c", 5), "ab"},
        {"high surrogate at the end", std::string("a\0\x34\xD8", 4), "a\xED\xA0\xB4"},
        {"high surrogate before a letter",
         std::string("\x34\xD8"
                     "b\0",
                     4),
         "\xED\xA0\xB4"
         "b"},
        {"low surrogate alone",
         std::string("\x1E\xDD"
                     "c\0",
                     4),
         "\xED\xB4\x9E"
         "c"},
        {"two high surrogates, then a pair", std::string("\x34\xD8\x34\xD8\x1E\xDD", 6),
         "\xED\xA0\xB4\xF0\x9D\x84\x9E"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(iconvText(c.bytes, "UTF-16LE", "UTF-8")) << c.name;
        bool wellFormed = true;
        EXPECT_EQ(utf16ToUtf8(c.bytes, false, &wellFormed), c.read) << c.name;
        EXPECT_FALSE(wellFormed) << c.name;
        // The same text big-endian.
        std::string swapped = c.bytes;
        for (std::size_t i = 0; i + 1 < swapped.size(); i += 2)
            std::swap(swapped[i], swapped[i + 1]);
        wellFormed = true;
        EXPECT_EQ(utf16ToUtf8(swapped, true, &wellFormed), c.read) << c.name;
        EXPECT_FALSE(wellFormed) << c.name;
    }
}

TEST(Utf16, MalformedUtf8IsWrittenAsTheReplacementCharacter) {
    std::string bytes;
    appendUtf8AsUtf16(bytes, "a\xC3(b", false);
    EXPECT_EQ(bytes, std::string("a\0\xFD\xFF(\0b\0", 8));
}

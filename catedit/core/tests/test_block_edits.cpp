// Block and character edits change exactly what they are asked to: a round trip of the
// comment toggle, of DOS and Windows letters and of UTF-8 and Windows gives the bytes back,
// and a conversion that cannot be done leaves the text as it was.
#include "catedit/core/block_edits.h"

#include <gtest/gtest.h>

using namespace zov::catedit;

namespace block_edits_test {
TextLines linesOf(std::initializer_list<const char*> texts) {
    TextLines lines;
    for (const char* t : texts)
        lines.push_back({t, "\r\n"});
    return lines;
}

TEST(BlockEdits, FillColumnBlock) {
    struct Case {
        const char* name;
        const char* fill;
        int begin, end;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"two_characters_use_the_first", "xy", 2, 4, {"axxdef", "1xx4", "Q", "kxx"}},
        {"empty_removes_the_block", "", 2, 4, {"adef", "14", "Q", "k"}},
        {"short_line_gets_fill_at_its_end", "-", 5, 7, {"abcd--", "1234--", "Q", "k--"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextLines lines = linesOf({"abcdef", "1234", "Q", "k"});
        // Line 3 ("Q") lies outside the blocks (lines 1 to 2, and 4).
        fillColumnBlock(lines, 1, 2, c.begin, c.end, c.fill);
        fillColumnBlock(lines, 4, 4, c.begin, c.end, c.fill);
        std::vector<std::string> got;
        for (const auto& l : lines)
            got.push_back(l.text);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(BlockEdits, CommentToggleRoundTrips) {
    const char* lines[] = {" 6 1 3 100.000 200.000", "80 attribut", "frit", ""};
    for (const char* original : lines) {
        SCOPED_TRACE(original);
        std::string line = original;
        toggleComment(line);
        EXPECT_EQ(line, std::string("8 ") + original);
        toggleComment(line);
        EXPECT_EQ(line, original);
    }
    std::string genuine = " 8 tekst";
    toggleComment(genuine);
    EXPECT_EQ(genuine, " tekst");
    TextLines block = linesOf({"a", "b", "c"});
    toggleComments(block, 2, 3);
    EXPECT_EQ(block[0].text, "a");
    EXPECT_EQ(block[2].text, "8 c");
}

TEST(BlockEdits, DosAndWindowsLetters) {
    const std::string dos = "\x8F\x9D\x91\x92\x86\x9B abc \xE9";
    const std::string windows = dosToWindows(dos);
    EXPECT_EQ(windows, "\xC5\xD8\xE6\xC6\xE5\xF8 abc \xE9");
    EXPECT_EQ(windowsToDos(windows), dos);
}

TEST(BlockEdits, Utf8AndWindowsRoundTrip) {
    // "æ" read as Windows-1252 shows as two characters; "UTF8 -> Windows" repairs it.
    const std::string misread = "\xC3\x83\xC2\xA6"; // UTF-8 of "Ã¦"
    const Conversion repaired = utf8ToWindows(misread, true);
    ASSERT_EQ(repaired.failure, ConversionFailure::None);
    EXPECT_EQ(repaired.utf8, "\xC3\xA6");
    EXPECT_EQ(windowsToUtf8(repaired.utf8), misread);
    const std::string texts[] = {"plain", "\xC3\xA6\xC3\xB8\xC3\xA5 \xE2\x82\xAC", ""};
    for (const auto& t : texts) {
        SCOPED_TRACE(t);
        const Conversion back = utf8ToWindows(windowsToUtf8(t), false);
        ASSERT_EQ(back.failure, ConversionFailure::None);
        EXPECT_EQ(back.utf8, t);
    }
}

TEST(BlockEdits, FailedConversionsSaySo) {
    EXPECT_EQ(utf8ToWindows("\xC3\xA6", true).failure, ConversionFailure::NotUtf8); // byte E6
    EXPECT_EQ(utf8ToWindows("\xCE\xA9", true).failure, ConversionFailure::NotWindows1252);
    // "Ω" as UTF-8 bytes read as Windows-1252 ("Î©") gives a character an ANSI file can't keep.
    const std::string omegaMisread = windowsToUtf8("\xCE\xA9");
    EXPECT_EQ(utf8ToWindows(omegaMisread, true).failure, ConversionFailure::NotInEncoding);
    EXPECT_EQ(utf8ToWindows(omegaMisread, false).utf8, "\xCE\xA9");
    EXPECT_FALSE(conversionFailureText(ConversionFailure::NotUtf8).empty());
}

// The hint on open says "UTF8 -> Windows" would mend the text exactly when that command
// succeeds and changes the text; each row is a file's bytes as the window held them when
// read as Windows-1252.
TEST(BlockEdits, Utf8HintAgreesWithTheConversion) {
    struct Row {
        const char* name;
        std::string fileBytes;
        bool keepsAnsi;
        bool mends;
    };
    const std::string longAscii(70000, 'x');
    const Row rows[] = {
        {"UTF-8 æøå", "6 1 SK\xC3\xA6L \xC3\xB8 \xC3\xA5", true, true},
        {"UTF-8 euro", "\xE2\x82\xAC 12", true, true},
        {"Windows-1252 æøå", "6 1 SK\xE6L \xF8 \xE5", true, false},
        {"ASCII only", "6 1 3 6223990.402", true, false},
        {"empty", "", true, false},
        {"UTF-8 cut at the end", "ok \xC3", true, false},
        {"lead byte before ASCII",
         "\xC3"
         "a",
         true, false},
        {"Omega, not in Windows-1252, kept as ANSI", "\xCE\xA9", true, false},
        {"Omega, saved as UTF-8", "\xCE\xA9", false, true},
        {"UTF-8 after 70000 ASCII", longAscii + "\xC3\xA6", true, true},
        {"Windows-1252 after UTF-8", "\xC3\xA6 \xE6", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string held = windowsToUtf8(row.fileBytes); // as the window reads it
        EXPECT_EQ(utf8ToWindowsWouldMend(held, row.keepsAnsi), row.mends);
        const Conversion converted = utf8ToWindows(held, row.keepsAnsi);
        EXPECT_EQ(converted.failure == ConversionFailure::None && converted.utf8 != held,
                  row.mends);
    }
}

TEST(BlockEdits, UrlEncodeDecode) {
    EXPECT_EQ(urlEncode("a b/\xC3\xA6~"), "a%20b%2F%C3%A6~");
    EXPECT_EQ(urlDecode("a%20b%2F%C3%A6~").utf8, "a b/\xC3\xA6~");
    EXPECT_EQ(urlDecode("100% ok %zz").utf8, "100% ok %zz");
    EXPECT_EQ(urlDecode("%E6").failure, ConversionFailure::NotUtf8);
    const std::string text = " 6 1 \xC3\xA6\r\n";
    EXPECT_EQ(urlDecode(urlEncode(text)).utf8, text);
}

} // namespace block_edits_test

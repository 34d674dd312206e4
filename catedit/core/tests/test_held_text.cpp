// The editor never changes a byte it was not asked to change: whatever a file holds
// (Windows-1252 with CRLF, a mark, bytes no code page defines, invalid UTF-8, mixed line
// ends, NUL), decoding and encoding again give the same bytes.
#include "catedit/core/held_text.h"
#include "catedit/core/text_lines.h"
#include "platform/cp1252.h"
#include "tests/support/ordinary_user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace zov::catedit;
using zov::test_support::asOrdinaryUser;

namespace {

// A folder of this test's own, gone with everything in it when the test ends.
struct ScratchFolder {
    std::filesystem::path path;
    explicit ScratchFolder(const std::string& prefix)
        : path(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

struct RoundTrip {
    const char* name;
    std::string bytes;
    bool xml;
    TextEncoding expected;
};

std::string allBytes() {
    std::string s;
    for (int b = 0; b < 256; ++b)
        s += static_cast<char>(b);
    return s;
}

std::vector<RoundTrip> roundTripCases() {
    return {
        {"ansi_crlf_danish", " 6 1 \xE6\xF8\xE5 \xC6\xD8\xC5\r\n 8 x\r\n", false,
         TextEncoding::Ansi},
        {"undefined_bytes", "\x81\x8D\x8F\x90\x9D\r\n", false, TextEncoding::Ansi},
        {"all_256_bytes_binary", allBytes(), false, TextEncoding::Ansi},
        {"mixed_line_ends", "a\r\nb\nc\rd", false, TextEncoding::Ansi},
        {"utf8_bom", "\xEF\xBB\xBF\xC3\xA6\xC3\xB8\r\n", false, TextEncoding::Utf8Bom},
        {"utf8_bom_invalid_body", "\xEF\xBB\xBF\xE6\xF8", false, TextEncoding::Ansi},
        {"utf16le_bom",
         std::string("\xFF\xFE"
                     "a\0\xE6\0\r\0\n\0",
                     10),
         false, TextEncoding::Utf16LeBom},
        {"utf16be_bom", std::string("\xFE\xFF\0a\0\xE6", 6), false, TextEncoding::Utf16BeBom},
        {"utf16_odd_length",
         std::string("\xFF\xFE"
                     "a\0b",
                     5),
         false, TextEncoding::Ansi},
        {"gml_utf8", "<a>\xC3\xA6 \xE2\x82\xAC</a>\n", true, TextEncoding::Utf8},
        {"gml_not_utf8", "<a>\xE6</a>", true, TextEncoding::Ansi},
        {"empty", "", false, TextEncoding::Ansi},
    };
}

} // namespace

TEST(HeldText, EveryKindOfFileKeepsItsBytes) {
    const std::vector<RoundTrip> cases = roundTripCases();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HeldText held = decodeFileBytes(c.bytes, c.xml);
        EXPECT_EQ(held.encoding, c.expected);
        const EncodedText saved = encodeForSave(held.utf8, held.encoding);
        EXPECT_FALSE(saved.lossy);
        EXPECT_EQ(saved.bytes, c.bytes);
    }
}

// A save writes the text in pieces; cut anywhere a piece may be cut (between the bytes of
// a malformed character too), the pieces are the bytes of a save in one.
TEST(HeldText, SaveInPiecesGivesTheSameBytes) {
    std::vector<std::pair<std::string, TextEncoding>> texts;
    for (const auto& c : roundTripCases()) {
        const HeldText held = decodeFileBytes(c.bytes, c.xml);
        texts.emplace_back(held.utf8, held.encoding);
    }
    for (const char* lossyText : {"a\xCE\xA9"
                                  "b",
                                  "\xE2\x82x\xC3", "\x80\x80\xC3\xA6", "\xF0\x9F\x98\x80"})
        texts.emplace_back(lossyText, TextEncoding::Ansi);
    for (const auto& [utf8, encoding] : texts) {
        const EncodedText whole = encodeForSave(utf8, encoding);
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3},
                                        std::size_t{7}, std::size_t{1} << 20}) {
            SCOPED_TRACE(utf8 + " in pieces of " + std::to_string(piece));
            std::string joined;
            bool lossy = !whole.lossy;
            EXPECT_TRUE(encodeForSaveInPieces(
                utf8, encoding, lossy,
                [&](std::string_view bytes) {
                    joined += bytes;
                    return true;
                },
                piece));
            EXPECT_EQ(joined, whole.bytes);
            EXPECT_EQ(lossy, whole.lossy);
        }
    }
    // A piece the sink refuses (a full disk) ends the save as failed.
    int pieces = 0;
    bool lossy = false;
    EXPECT_FALSE(encodeForSaveInPieces(
        "abc\xC3\xA6"
        "def",
        TextEncoding::Ansi, lossy, [&](std::string_view) { return ++pieces < 2; }, 2));
    EXPECT_EQ(pieces, 2);
}

TEST(HeldText, AnsiTextShowsTheWindowsLetters) {
    EXPECT_EQ(decodeFileBytes("\xE6\x80", false).utf8, "\xC3\xA6\xE2\x82\xAC");
}

TEST(HeldText, CharacterOutsideWindows1252IsReportedOnSave) {
    const EncodedText saved = encodeForSave("a\xCE\xA9", TextEncoding::Ansi); // Greek omega
    EXPECT_TRUE(saved.lossy);
    EXPECT_EQ(saved.bytes, "a?");
    EXPECT_FALSE(encodeForSave("a\xCE\xA9", TextEncoding::Utf8).lossy);
}

TEST(HeldText, XmlKindsAndLineEnds) {
    EXPECT_TRUE(isXmlKind("/p/a.GML"));
    EXPECT_TRUE(isXmlKind("a.xsd"));
    EXPECT_FALSE(isXmlKind("a.pkt"));
    EXPECT_FALSE(isXmlKind("gml"));
    EXPECT_EQ(encodingForNewFile("x.xml"), TextEncoding::Utf8);
    EXPECT_EQ(encodingForNewFile("x.pkt"), TextEncoding::Ansi);
    EXPECT_EQ(dominantLineEnd("a\nb\nc\r\n"), "\n");
    EXPECT_EQ(dominantLineEnd("a\r\nb"), "\r\n");
    EXPECT_EQ(dominantLineEnd("a\rb\rc"), "\r");
    EXPECT_EQ(dominantLineEnd("one line"), "\r\n");
}

TEST(TextLines, SplitAndJoinKeepEveryLineEnd) {
    const std::string texts[] = {"", "a", "a\r\n", "a\r\nb\nc\rd", "\r\n\r\n", "x\r\r\n"};
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(joinLines(splitLines(text), "\r\n"), text);
    }
    const TextLines lines = splitLines("a\r\nb\nc");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].end, "\n");
    EXPECT_EQ(lines[2].end, "");
    // A last line without an end that moves up gets the text's own line end.
    TextLines moved = {lines[2], lines[0], lines[1]};
    EXPECT_EQ(joinLines(moved, "\r\n"), "c\r\na\r\nb\n");
}

TEST(HeldText, FastCodecAgreesWithThePlatformCodec) {
    std::string bytes = allBytes() + "plain \xE6\xF8\xE5 \x80\x9F";
    EXPECT_EQ(windows1252ToUtf8(bytes), zov::platform::cp1252ToUtf8(bytes));
    bool lossy = true;
    EXPECT_EQ(utf8ToWindows1252(zov::platform::cp1252ToUtf8(bytes), lossy), bytes);
    EXPECT_FALSE(lossy);
    // Characters Windows-1252 lacks, and what is not UTF-8 (overlong, surrogate, cut off).
    const std::string lossyTexts[] = {"\xCE\xA9",
                                      "a\xF0\x9F\x98\x80"
                                      "b",
                                      "\xC0\x80", "\xED\xA0\x80", "\xE2\x82"};
    for (const auto& text : lossyTexts) {
        (void)utf8ToWindows1252(text, lossy);
        EXPECT_TRUE(lossy) << text;
    }
    EXPECT_EQ(utf8ToWindows1252("a\xCE\xA9"
                                "b",
                                lossy),
              "a?b");
}

TEST(HeldText, WhatIsNoReadableFileGivesNothingToAnyReader) {
    // Every reader over every name that is no readable text: missing, a folder, a pipe
    // with no writer (opened, it would hold the editor for ever) and a file without read
    // permission.
    const ScratchFolder scratch("zov-held-none-");
    const std::filesystem::path& folder = scratch.path;
    const std::string pipe = (folder / "pipe.pkt").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string locked = (folder / "locked.pkt").string();
    std::ofstream(locked, std::ios::binary) << "1 2 3\r\n";
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    const std::vector<std::string> names = {(folder / "missing.pkt").string(), folder.string(),
                                            pipe, locked, ""};
    EXPECT_TRUE(asOrdinaryUser(folder, [&] {
        bool none = true;
        for (const auto& name : names) {
            const bool pieces = readFileInPieces(
                                    name, false, [](std::size_t) {}, [](std::string_view) {})
                                    .has_value();
            const bool whole = readFileBytes(name).has_value();
            const bool counted = countFileLines(name).has_value();
            const bool start = unmarkedFileStart(name, 64).has_value();
            EXPECT_FALSE(pieces) << name;
            EXPECT_FALSE(whole) << name;
            EXPECT_FALSE(counted) << name;
            EXPECT_FALSE(start) << name;
            none = none && !pieces && !whole && !counted && !start;
        }
        return none;
    }));
}

TEST(HeldText, ReadInPiecesGivesTheWholeFilesText) {
    // Every kind of file, and pieces small enough that CR LF pairs, letters beyond ASCII
    // and marks fall on their edges: the pieces together are the text read whole.
    const ScratchFolder scratch("zov-held-text-");
    const std::filesystem::path& folder = scratch.path;
    std::vector<RoundTrip> cases = roundTripCases();
    cases.push_back(
        {"crlf_on_every_edge", "abc\r\nde\r\r\n\r\n\rx\n\r", false, TextEncoding::Ansi});
    cases.push_back({"ends_with_cr", "abc\r", false, TextEncoding::Ansi});
    const std::size_t pieces[] = {4, 5, 7, std::size_t{1} << 20};
    for (const auto& c : cases) {
        const auto path = (folder / "f.pkt").string();
        std::ofstream(path, std::ios::binary) << c.bytes;
        const HeldText whole = decodeFileBytes(c.bytes, c.xml);
        for (const std::size_t piece : pieces) {
            SCOPED_TRACE(std::string(c.name) + " piece " + std::to_string(piece));
            std::string text;
            std::size_t reserved = 0;
            const auto read = readFileInPieces(
                path, c.xml, [&](std::size_t n) { reserved = n; },
                [&](std::string_view part) {
                    EXPECT_FALSE(part.empty());
                    const bool split = !text.empty() && text.back() == '\r' && part.front() == '\n';
                    EXPECT_FALSE(split) << "a CR LF pair split";
                    text += part;
                },
                piece);
            ASSERT_TRUE(read);
            EXPECT_EQ(text, whole.utf8);
            EXPECT_EQ(read->encoding, whole.encoding);
            EXPECT_EQ(read->lineEnd, dominantLineEnd(whole.utf8));
            // At least the file's size (the text is never shorter) or the exact length.
            EXPECT_GE(reserved, std::min(c.bytes.size(), whole.utf8.size()));
        }
    }
}

TEST(HeldText, FileLinesAreCountedAsTheWindowCountsThem) {
    // Counted by hand: CR LF, a lone CR and a lone LF each end a line; text after the last
    // line end is one more. Pieces so small that CR LF pairs fall on their edges.
    const ScratchFolder scratch("zov-held-count-");
    const auto path = (scratch.path / "f.pkt").string();
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0},           {"a", 1},           {"a\r\n", 1},        {"a\r\nb", 2},
        {"\r\n\r\n", 2},   {"a\rb\nc\r\n", 3}, {"\r", 1},           {"\n\r", 2},
        {"ab\r\r\n\n", 3}, {"x\r\ny\rz", 3},   {"\xE6\r\n\xF8", 2},
    };
    for (const auto& [bytes, lines] : cases)
        for (const std::size_t piece : {std::size_t{2}, std::size_t{3}, std::size_t{1} << 20}) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
            EXPECT_EQ(countFileLines(path, piece), lines)
                << testing::PrintToString(bytes) << " piece " << piece;
        }
}

TEST(HeldText, FileStartEndsAtItsLastLineEnd) {
    // The first bytes up to their last line end, as Windows-1252 text; a CR at their end
    // may be half a CR LF; a marked file has no such start.
    const ScratchFolder scratch("zov-held-start-");
    const auto path = (scratch.path / "f.pkt").string();
    struct Case {
        std::string bytes;
        std::size_t first;
        std::optional<std::string> start;
    };
    const std::vector<Case> cases = {
        {"ab\r\ncd\r\nef", 9, "ab\r\ncd\r\n"},
        {"ab\r\ncd\r\nef", 8, "ab\r\ncd\r\n"},
        {"ab\r\ncd\r\nef", 7, "ab\r\n"}, // the CR at the edge may have its LF after it
        {"ab\ncd", 4, "ab\n"},
        {"ab\rcd", 4, "ab\r"},
        {"abcdef", 4, "abcd"}, // no line end: all of them
        {"ab\r", 3, "ab"},     // a CR at the edge with nothing before it
        {"ab\r", 8, "ab\r"},   // the whole file: its CR is a line end
        {"\xE6\xF8\r\nx", 6, "\xC3\xA6\xC3\xB8\r\n"},
        {"\xEF\xBB\xBF"
         "ab\r\n",
         8, std::nullopt},
        {std::string("\xFF\xFE"
                     "a\0",
                     4),
         8, std::nullopt},
        {std::string("\xFE\xFF\0"
                     "a",
                     4),
         8, std::nullopt},
    };
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(unmarkedFileStart(path, c.first), c.start)
            << testing::PrintToString(c.bytes) << " first " << c.first;
    }
}

// Code-table rows must get the converters' sizes, special rows, default row and
// themes exactly as the project's code tables rely on; the summary and the
// letter tables are fixed texts and bytes.
#include "cadconv/dgn_code_table.h"
#include "cadconv/dgn_element_counts.h"
#include "cadconv/dgn_letters.h"
#include "cadconv/dgn_reader.h"
#include "cadconv/dgn_seed.h"
#include "dgn_test_words.h"
#include "tests/support/peers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace zov::cadconv;

namespace {

CodeTableLine lineOf(const std::string& code, int font, int s1, int s2,
                     const std::string& theme = "") {
    CodeTableLine l;
    l.code = code;
    l.level = 10;
    l.colour = 4;
    l.font = font;
    l.size1 = s1;
    l.size2 = s2;
    l.theme = theme;
    return l;
}

} // namespace

// Blanks off both ends and nothing else, whatever the length and wherever the words of
// eight the trimming passes a word at a time begin: a value with blanks inside, others
// than blanks at its ends (TAB, NUL, a Danish letter), in fields of 0 to 40 bytes.
TEST(MstCodeTable, TrimmedTakesOffBlanksAtBothEndsOnly) {
    const std::string values[] = {"",
                                  "1",
                                  "12345",
                                  "A B",
                                  "1001 K",
                                  "\tX",
                                  std::string("\0", 1),
                                  "\xe6\xf8\xe5",
                                  "ABCDEFGH",
                                  "12.345",
                                  "ABCDEFGHIJKLMNOPQ"};
    for (const std::string& value : values)
        for (std::size_t before = 0; before <= 17; ++before)
            for (std::size_t after = 0; after <= 23; ++after) {
                const std::string field =
                    std::string(before, ' ') + value + std::string(after, ' ');
                // The plain rule: the first and the last byte that is no blank.
                const std::size_t first = field.find_first_not_of(' ');
                const std::string expected =
                    first == std::string::npos
                        ? std::string()
                        : field.substr(first, field.find_last_not_of(' ') - first + 1);
                EXPECT_EQ(trimmed(field), expected) << '"' << field << '"';
            }
}

TEST(MstCodeTable, SizesAndDefaultRow) {
    MstCodeTable t({1.0, 0.5, false});
    t.addLine(lineOf("HUS", 0, 0, 0), nullptr);  // cell: 0 becomes 100
    t.addLine(lineOf("TXT", 3, 25, 1), nullptr); // text factor 0.5: 12 and 0 -> 1
    t.addLine(lineOf("999", 1, 1, 1), nullptr);  // comment line
    t.finish();
    ASSERT_EQ(t.rows().size(), 3u);
    EXPECT_EQ(t.row(0).size1, 100);
    EXPECT_EQ(t.row(0).size2, 100);
    EXPECT_EQ(t.row(1).size1, 12);
    EXPECT_EQ(t.row(1).size2, 1);
    // No "***" row: the default row is added, level 63 colour 0 font 1.
    const MstCodeRow& d = t.row(t.defaultRow());
    EXPECT_EQ(d.level, 63);
    EXPECT_EQ(d.colour, 0);
    EXPECT_EQ(d.font, 1);
    EXPECT_EQ(t.rowFor("VEJ"), t.defaultRow());
    EXPECT_EQ(t.rowFor("TXT"), 1);
}

TEST(MstCodeTable, SpecialRowsPassTheFilter) {
    MstCodeTable t({});
    auto rejectAll = [](std::string_view) { return false; };
    for (const char* code : {"VEJ", "PKT", "KOT", "KOD", "OPR", "***"})
        t.addLine(lineOf(code, 1, 10, 10), rejectAll);
    t.finish();
    EXPECT_EQ(t.find("VEJ"), -1);
    EXPECT_EQ(t.pktRow(), 0);
    EXPECT_EQ(t.kotRow(), 1);
    EXPECT_EQ(t.kodRow(), 2);
    EXPECT_EQ(t.oprRow(), 3);
    EXPECT_EQ(t.defaultRow(), 4);
}

TEST(MstCodeTable, ThemesAndTheirFiles) {
    MstCodeTable t({1, 1, true});
    const char* themes[] = {"", "DGN", "VEJ", "VEJ", "BYG"};
    int k = 0;
    for (const char* theme : themes)
        t.addLine(lineOf("C" + std::to_string(k++), 1, 1, 1, theme), nullptr);
    EXPECT_EQ(t.themes(), (std::vector<std::string>{"DGN", "VEJ", "BYG"}));
    EXPECT_EQ(t.row(0).theme, "DGN");
    EXPECT_EQ(themeFileName("PROJ12      ", "VEJ"), "PROJ12.VEJ");
    EXPECT_EQ(themeFileName("PROJ12", "BYG"), "PROJ12.BYG");
    // Beyond ten themes: a listing line once per theme, records go to the main file.
    for (int i = 0; i < 10; ++i)
        t.addLine(lineOf("T" + std::to_string(i), 1, 1, 1, "T" + std::to_string(i)), nullptr);
    t.addLine(lineOf("X", 1, 1, 1, "T9"), nullptr);
    EXPECT_EQ(t.themes().size(), 10u);
    EXPECT_EQ(t.warnings().size(), 3u); // T7, T8, T9
    EXPECT_EQ(t.themeIndex("T9"), 0u);
}

TEST(MstCodeTable, RowLimit) {
    MstCodeTable t({});
    for (int i = 0; i < 1005; ++i)
        t.addLine(lineOf("C" + std::to_string(i), 1, 1, 1), nullptr);
    EXPECT_EQ(t.rows().size(), kMaxCodeRows);
    t.finish(); // the default row is still added
    EXPECT_EQ(t.rows().size(), kMaxCodeRows + 1);
}

TEST(DgnElementSummary, Lines) {
    DgnElementCounts c;
    for (int i = 0; i < 3; ++i)
        c.add(3);
    c.add(15);
    c.add(15);
    c.add(16);
    c.add(0);
    c.add(49);
    c.records = 12;
    const auto lines = c.summaryLines();
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], " Microstation element oversigt");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[3], "     3 Lines");
    EXPECT_EQ(lines[9], "     3 Circles/arcs");
    EXPECT_EQ(lines[11], "");
    EXPECT_EQ(lines[12], " Der er konverteret       12 ZOV Poster");
}

TEST(DgnLetters, EveryModeKeepsTheCataloguesWindowsLetters) {
    // The catalogue is Windows-1252 in every mode: "Åbyhøj æøå ÆØÅ" comes back as
    // itself; mode 1 writes those bytes, the 7-bit modes the ISO 646 letters.
    const std::string catalogue = "\xC5"
                                  "byh\xF8j \xE6\xF8\xE5 \xC6\xD8\xC5";
    struct Case {
        int mode;
        std::string design;
    };
    const Case cases[] = {{0, catalogue},
                          {1, catalogue},
                          {2, "]byh|j {|} [\\]"},
                          {3, "]byh|j {|} [\\]"},
                          {4, catalogue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(catalogueLettersToDesign(catalogue, c.mode), c.design);
        EXPECT_EQ(designLettersToCatalogue(c.design, c.mode), catalogue);
        // Other Windows letters are no Danish letters and pass unchanged.
        EXPECT_EQ(catalogueLettersToDesign("\x91\x92\xE9", c.mode), "\x91\x92\xE9");
    }
}

TEST(DgnLetters, Utf8TextsOfOtherWritersReadAsTheirLetters) {
    for (const int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(designLettersToCatalogue("\xC3\x85"
                                           "byh\xC3\xB8j \xC3\xA6\xC3\x86\xC3\x98",
                                           mode),
                  "\xC5"
                  "byh\xF8j \xE6\xC6\xD8");
    }
    // Latin-1 letters are no UTF-8, even two in a row that could start one.
    EXPECT_EQ(designLettersToCatalogue("\xC6\xD8", 1), "\xC6\xD8");
    EXPECT_EQ(designLettersToCatalogue("\xC3\x28", 1), "\xC3\x28");
}

// A 3D file keeps its seed's z origin when heights of 10 km either side of 0 m fit
// around it; else it gets the cube's middle, written into its header.
TEST(DgnSeed, HeightOriginLeavesRoomOnBothSidesOfZero) {
    struct Case {
        double seedZ, uor, expected;
    };
    const Case cases[] = {{-2147483648.0, 100, 0},
                          {-2147483648.0 + 999999, 100, 0},
                          {-2147483648.0 + 1000000, 100, -2147483648.0 + 1000000},
                          {0, 1000, 0},
                          {-5e8, 1000, -5e8},
                          {2147483000.0, 100, 0},
                          {std::nan(""), 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seedZ) + " at " + std::to_string(c.uor));
        EXPECT_EQ(heightOrigin(c.seedZ, c.uor), c.expected);
    }
    ZOV_REQUIRE_PEER(test::haveSeeds(), "GDAL's seed files (gdal-data)");
    auto bytes = DgnReader::loadFile(test::kSeed3d);
    ASSERT_TRUE(bytes);
    DgnReader seed(std::move(*bytes));
    DgnWordStream out;
    ASSERT_EQ(copySeed(seed, out), SeedStatus::Copied);
    auto headerOf = [](const DgnWordStream& stream) {
        DgnReader copy(test::toBytes(stream.words()));
        DgnElement first;
        return copy.next(first) == ReadStatus::Element ? readFileHeader(first) : std::nullopt;
    };
    const auto before = headerOf(out);
    ASSERT_TRUE(before);
    const std::size_t words = out.words().size();
    ASSERT_TRUE(setHeightOrigin(out, -1234567.0));
    EXPECT_EQ(out.words().size(), words);
    const auto after = headerOf(out);
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->is3d);
    EXPECT_EQ(after->origin[2], -1234567.0);
    // The plane origin stays the seed's.
    EXPECT_EQ(after->origin[0], before->origin[0]);
    EXPECT_EQ(after->origin[1], before->origin[1]);
    DgnWordStream notHeader;
    notHeader.append(std::vector<Word>{static_cast<Word>(3 * 256 + 1), 24});
    EXPECT_FALSE(setHeightOrigin(notHeader, 0.0));
}

TEST(DgnSeed, CopiesSeedAndRefusesOthers) {
    ZOV_REQUIRE_PEER(test::haveSeeds(), "GDAL's seed files (gdal-data)");
    auto bytes = DgnReader::loadFile(test::kSeed2d);
    ASSERT_TRUE(bytes);
    const std::size_t designWords = 4565; // the words before its end-of-design word
    DgnReader seed(std::move(*bytes));
    DgnWordStream out;
    ASSERT_EQ(copySeed(seed, out), SeedStatus::Copied);
    EXPECT_EQ(out.words().size(), designWords);

    DgnReader notSeed(test::toBytes({static_cast<Word>(3 * 256 + 1), 24}));
    DgnWordStream none;
    EXPECT_EQ(copySeed(notSeed, none), SeedStatus::NotDesignFile);
    DgnReader empty(std::vector<std::uint8_t>{});
    EXPECT_EQ(copySeed(empty, none), SeedStatus::NotDesignFile);
    DgnReader cut(test::toBytes({static_cast<Word>(9 * 256 + 8), 766, 0, 0}));
    EXPECT_EQ(copySeed(cut, none), SeedStatus::Corrupt);
    EXPECT_TRUE(none.words().empty());
}

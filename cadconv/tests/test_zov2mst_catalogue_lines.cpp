// ZOV2MST's catalogue reading: the lines it tokenises once (`readPlainPointLine`) read
// exactly as the general readers it replaces read them (`readRecordCode`, then
// `readPointOfLine` behind the code), bit for bit; a line of another shape is left to the
// general readers. A table of lines of every kind the export takes and of damaged ones
// (numbers cut or holding letters, empty fields, huge values, Windows-1252 letters), read
// as the export reads them, through a channel, with CR LF and LF line ends and without
// the last line end; then many lines made of such pieces at random.
#include "complib/files.h"
#include "complib/point_line_fields.h"
#include "complib/record_readers.h"
#include "complib/run_state.h"
#include "complib/tokens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace zov2mst_catalogue_lines {

using namespace zov::complib;

const std::vector<std::string> kTable = {
    " 6 1            SKL1         600000.000   610000.000   10.000 TEST",
    " 6 100000       SKL9           600999.990   610000.600   10.000 TEST",
    " 6 4 VEJ1 1000.5 2000.25 3.125 ORIG",
    "6 5 VEJ1 1001.5 2001.25",
    "06 6 VEJ1 1002 2002 7",
    "006 6 VEJ1 1002 2002 7",
    " 6,7,VEJ1,1003.5,2003.5,4.0,O7",
    " 6\t8\tVEJ1\t1004.5\t2004.5\t4.5\tO8",
    "6,,87,,VEJ0,,10,,10,,1",
    " 6 10 HUS1 100. 200. 5.",
    " 6 11 HUS1 .5 .25 .125",
    " 6 12 HUS1 -.5 -0.25 -7",
    " 6 13 HUS1 +5 +6 +7",
    " 6 14 HUS8 1a0 200 3",
    " 6 15 HUS1 100 2b0 3",
    " 6 16 HUS1 100 200 3c",
    " 6 17 HUS9 100 200 3 extra fields here 1 2 3",
    " 6 24 SKL0 5000 5000 -999.999",
    " 6 25 SKL0 -999.999 5000 1",
    " 6 27 SKL0 nan 5000 1",
    " 6 28 SKL0 5000 inf 1",
    " 6 29 SKL0 99999999999999999999.5 5000 1",
    " 6 30 SKL0 1234567890123456 5000 1",
    " 6 31 SKL0 123456789012345 5000 1",
    " 6 31 SKL0 -123456789012345.123456789 5000 1",
    " 6 32 SKL0 12345678901234.5 5000 1",
    " 6 33 SKL0 1.1234567890123456789012345678901 2.5 1",
    " 6 33 SKL0 1.12345678901234567890123456789012 2.5 1",
    " 6 33 SKL0 1.12345678901234567890123456789012345 2.5 1",
    " 6 34 SKL0 1e5 2e3 1",
    " 6 35 SKL0 1*5 2/3 1",
    " 6 36 SKL0 1,5 2,5 1",
    " 6 37 SKL0 -- 5 1",
    " 6 38 SKL0 - 5 1",
    " 6 40 SKL0 -+5 5 1",
    " 6 42 SKL0 5- 5 1",
    " 6 43 SKL0 5.5.5 5 1",
    " 6 44 SKL0 0.0000001 0.00000001 0.000000001",
    " 6 45 SKL0 00000000000000000001.5 7 1",
    " 6 46 skl0 10 10 1 origin",
    " 6 47 sKl0 10 10 1",
    " 6 48 VEJ0 10 10",
    " 6 49 VEJ0 10",
    " 6 50 VEJ0",
    " 6 51",
    " 6",
    "6",
    " 6 54 VEJ123456789 10 10 1",
    " 6 55 VEJ1234567890123 10 10 1 ORIGIN123456789",
    " 6 1234567890123456 VEJ0 10 10 1",
    " 6 123456789012 VEJ0 10 10 1",
    " 6 PKT-\xe6\xf8\xe5 VEJ0 11 11 1 \xc6\xd8\xc5",
    " 6 \xe6\x62\x63 VEJ0 12 12 1 o\xf8",
    " 6 56 V\xc6J0 12 12 1 \xe9t\xe9",
    " 6 57 * 12 12 1",
    " 6 - VEJ0 12 12 1",
    " 6 71          VEJ0   " + std::string(60, ' ') + "  50 50 1",
    std::string(85, ' ') + "6 72 VEJ0 50 50 1",
    std::string(78, ' ') + "6 72 VEJ0 50 50 1",
    std::string(77, ' ') + "16 72 VEJ0 50 50 1",
    " 6" + std::string(140, ' ') + "73 VEJ0 50 50",
    " 6 74 VEJ0 " + std::string(120, ' ') + "60 60 1",
    " 6 75 VEJ0 60 60 " + std::string(150, '9'),
    " 6 75 VEJ0 60 60 1" + std::string(106, ' '),
    " 6 75 VEJ0 60 60 1" + std::string(107, ' '),
    " 6 75 VEJ0 60 60 1" + std::string(108, 'x'),
    " 6 76 VEJ0 1000000000 1000000000 1",
    " 6. 80 VEJ0 10 10 1",
    " 6* 81 VEJ0 10 10 1",
    " 6/82 VEJ0 10 10 1",
    " +6 83 VEJ0 10 10 1",
    " -6 84 VEJ0 10 10 1",
    " 6a 85 VEJ0 10 10 1",
    ",6 85 VEJ0 10 10 1",
    "\t6 85 VEJ0 10 10 1",
    "6 86 VEJ0 10 10 1,",
    "6 88 VEJ0 10 10 1\t",
    "6 89 VEJ0 10.5\t10.5 1",
    " 8 comment line 6 1 2 3",
    "comment without code",
    "",
    "   ",
    " ,\t ",
    " 2 100 VEJ 1.5 1 2 3 4",
    " 7 100 VEJ 1 2",
    "60 1 2 1 2 3 4 5 6",
    "123456789 big code",
    "1234567890 bigger code",
    "10 TXT 1005.000 2005.000 0 20 2 Skel 17",
    "10 TXT 1006.000 2006.000 45 0 7 Tekst med \xe6\xf8\xe5 \xc6\xd8\xc5",
    "10,TXT,1017,2017,0,20,2,comma text",
};

std::vector<std::string> randomLines(std::size_t count) {
    std::mt19937_64 random(20261218);
    const char* const codes[] = {" 6", "6",  " 06", "  6", "10", " 6,", "6\t", " 8",  "x6", " 7",
                                 "6.", "+6", "6/",  "",    " ",  ",6",  "\t6", "016", "60"};
    const char* const pieces[] = {" ",
                                  "   ",
                                  "            ",
                                  ",",
                                  "\t",
                                  "SKL1",
                                  "skl9",
                                  "\xe6\xf8\xe5k",
                                  "V\xc6J1",
                                  "1001",
                                  "123456789012345",
                                  "1234567890123456",
                                  "-12.5",
                                  "600000.000",
                                  "6100000.12345678",
                                  "0.123456789012",
                                  "-0",
                                  "1e5",
                                  ".5",
                                  "5.",
                                  "12*3",
                                  "--1",
                                  "-",
                                  "nan",
                                  "1/2",
                                  "1.2.3",
                                  "12a",
                                  "------------",
                                  "TEST",
                                  "ORIGIN1234567890"};
    constexpr std::size_t kCodes = sizeof codes / sizeof codes[0];
    constexpr std::size_t kPieces = sizeof pieces / sizeof pieces[0];
    std::vector<std::string> lines(count);
    for (std::string& line : lines) {
        line.assign(random() % 8 == 0 ? random() % 100 : random() % 3, ' ');
        line += codes[random() % kCodes];
        for (std::size_t k = random() % 14; k > 0; --k)
            line += pieces[random() % kPieces];
        if (random() % 5 == 0)
            line.resize(random() % (line.size() + 1));
        if (random() % 8 == 0)
            line.resize(random() % 200, random() % 2 ? ' ' : '7');
    }
    return lines;
}

std::string hex(std::string_view s) {
    std::string out;
    for (const char c : s)
        out += (c >= 0x20 && c < 0x7F) ? std::string(1, c) : "\\x" + std::to_string(c & 0xFF);
    return out;
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every line of `lines` read through a channel with `end` behind each (none behind the
// last when `lastEnded` is false), each read both ways; the count of lines the plain
// reader took.
std::size_t compareThroughChannel(const std::vector<std::string>& lines, const std::string& end,
                                  bool lastEnded) {
    namespace fs = std::filesystem;
    const fs::path path =
        fs::temp_directory_path() / ("zov2mst-lines-" + std::to_string(::getpid()) + ".pkt");
    {
        std::ofstream out(path, std::ios::binary);
        for (std::size_t k = 0; k < lines.size(); ++k)
            out << lines[k] << (k + 1 < lines.size() || lastEnded ? end : "");
    }
    closeAllChannels();
    int status = kKindNone;
    _opfile_(31, path.string(), kModeExisting, status);
    EXPECT_EQ(status, kOpened);
    LineBlockReader reader(31, 4096);
    std::size_t plain = 0;
    // One set of fields for every line, as the export reads them: the field bounds of
    // the line before serve a line whose separators stand where its did.
    PointLineFields fields;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::string_view view;
        EXPECT_EQ(reader.next(view), kLineRead);
        const std::string where = "line " + std::to_string(k) + " \"" + hex(lines[k]) + '"';
        EXPECT_EQ(view, lines[k]) << where;
        for (const bool north : {false, true}) {
            runState().northFirst = north;
            for (const bool withOrigin : {false, true}) {
                fields.origin.fill('?');
                if (!readPlainPointLine(view, withOrigin, north, fields))
                    continue;
                ++plain;
                if (::testing::Test::HasFailure())
                    return plain; // the first lines that differ are enough
                int cursor = 0;
                const int code = readRecordCode(view, cursor);
                EXPECT_EQ(fields.code, code) << where;
                if (code != 6 && code != 10)
                    continue;
                EXPECT_EQ(fields.codeCursor, cursor) << where;
                if (code != 6)
                    continue;
                std::string number = "x", pointCode = "y", origin = "z";
                double a = 1, b = 2, h = 3;
                if (withOrigin)
                    readPointOfLine(view, cursor, number, pointCode, a, b, h, origin);
                else
                    readPointPositionOfLine(view, cursor, number, pointCode, a, b, h);
                EXPECT_EQ(std::string_view(fields.number.data(), 12), number) << where;
                EXPECT_EQ(std::string_view(fields.pointCode.data(), 10), pointCode) << where;
                if (withOrigin) {
                    EXPECT_EQ(std::string_view(fields.origin.data(), 12), origin) << where;
                }
                EXPECT_TRUE(sameBits(fields.first, a)) << where << ": " << fields.first << " " << a;
                EXPECT_TRUE(sameBits(fields.second, b)) << where << ": " << fields.second;
                EXPECT_TRUE(sameBits(fields.third, h)) << where << ": " << fields.third << " " << h;
            }
        }
    }
    std::string_view view;
    EXPECT_EQ(reader.next(view), kLineEnd);
    runState().northFirst = false;
    closeAllChannels();
    fs::remove(path);
    return plain;
}

TEST(Zov2MstCatalogueLines, TableReadsAsTheGeneralReadersReadIt) {
    for (const char* end : {"\r\n", "\n"})
        for (const bool lastEnded : {true, false}) {
            SCOPED_TRACE(std::string(end[0] == '\r' ? "CR LF" : "LF") +
                         (lastEnded ? "" : ", no end behind the last line"));
            // Most of the table has the plain shape; the rest goes to the general readers.
            EXPECT_GT(compareThroughChannel(kTable, end, lastEnded), kTable.size());
        }
}

// Lines of one layout whose fields hold bytes of every kind: each line's separators stand
// where the line before had them (some a comma or TAB in place of a blank), with other
// bytes between them.
std::vector<std::string> sameLayoutLines(std::size_t count) {
    std::mt19937_64 random(20261220);
    const std::string layout = " 6 1            SKL1         600000.000   610000.000   10.000 TEST";
    const std::string bytes = "0123456789012345678901234567890123456789......--+*/eaZ\xe6\xc6\xf8";
    std::vector<std::string> lines(count, layout);
    for (std::string& line : lines)
        for (char& c : line) {
            if (c != ' ' && random() % 6 == 0)
                c = bytes[random() % bytes.size()];
            else if (c == ' ' && random() % 20 == 0)
                c = random() % 2 ? ',' : '\t'; // a separator of another kind, in its place
        }
    return lines;
}

TEST(Zov2MstCatalogueLines, LinesOfOneLayoutReadAsTheGeneralReadersReadThem) {
    const std::vector<std::string> lines = sameLayoutLines(20000);
    EXPECT_GT(compareThroughChannel(lines, "\r\n", true), lines.size() / 4);
}

TEST(Zov2MstCatalogueLines, RandomLinesReadAsTheGeneralReadersReadThem) {
    const std::vector<std::string> lines = randomLines(40000);
    // Each line is read four ways (north first or not, with its origin or not).
    EXPECT_GT(compareThroughChannel(lines, "\r\n", true), lines.size() / 4);
}

// A catalogue line of the benchmark's shape takes the plain reading, with and without its
// origin, and so does one without a height.
TEST(Zov2MstCatalogueLines, UsualPointLinesTakeThePlainReading) {
    PointLineFields fields;
    for (const char* line : {" 6 1            SKL1         600000.000   610000.000   10.000 TEST",
                             " 6 2 SKL9 600000.010 610000.100", "10 TXT 1 2 0 20 2 Skel 17"})
        for (const bool withOrigin : {false, true})
            EXPECT_TRUE(readPlainPointLine(line, withOrigin, false, fields)) << line;
    EXPECT_EQ(fields.code, 10);
    ASSERT_TRUE(readPlainPointLine(" 6 2 SKL9 600000.010 610000.100", true, false, fields));
    EXPECT_EQ(std::string_view(fields.origin.data(), 12), std::string(12, ' '));
}

} // namespace zov2mst_catalogue_lines

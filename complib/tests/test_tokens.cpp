// The line and token readers: the record code and its separator are blanked while the
// fields keep their columns; absent fields give the undefined values; no character
// beyond a line's length is ever read (the sanitizer build runs these on exact-length
// buffers).

#include "capture.h"
#include "complib/digit_words.h"
#include "complib/missing_values.h"
#include "complib/record_readers.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace zov::complib;
using namespace zov::complib::testing;

namespace tokens_test {

// The line as an exact-length heap buffer, so a read past its end is caught.
struct ExactLine {
    std::unique_ptr<char[]> bytes;
    std::size_t size;
    explicit ExactLine(const std::string& s)
        : bytes(new char[s.size() ? s.size() : 1]), size(s.size()) {
        std::copy(s.begin(), s.end(), bytes.get());
    }
    std::string_view view() const { return {bytes.get(), size}; }
};

TEST(RecordReader, CodesAndBlanking) {
    freshRunState();
    TempFolder folder("rdrec");
    writeFile(folder / "k.pkt", " 6  1001\n\nPunkter og mere\n6.5 x\r\n-7 a\rslut");
    int status = kKindNone;
    _opfile_(12, folder / "k.pkt", kModeExisting, status);
    ASSERT_EQ(status, kOpened);
    struct Expect {
        int code;
        std::string line;
    };
    const Expect expected[] = {
        {6, "    1001"},        // code, blanks before and the separator behind it
        {8, ""},                // blank line: a comment
        {8, "        og mere"}, // a leading word and its blank are blanked
        {6, "  5 x"},           // 6.5: the point stops the code
        {-7, "   a"},
        {8, "    "}, // a last line without its end, one word
    };
    for (const Expect& e : expected) {
        std::string line;
        int code = 0;
        int st = -5;
        _rdrec_(12, line, code, st, 80);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(code, e.code);
        EXPECT_EQ(line, fixedText(e.line, 80)) << e.code;
    }
    std::string line = "kept";
    int code = 42;
    int st = 0;
    _rdrec_(12, line, code, st, 80);
    EXPECT_EQ(st, 2);
    EXPECT_EQ(code, 42);
    EXPECT_EQ(line, "kept");
    // A channel that is not open reads as an error.
    _rdrec_(99, line, code, st, 80);
    EXPECT_EQ(st, 1);
}

// The record code of random line starts (blanks, signs, digit runs past 32 bits, the
// separators that end an integer, letters), read from a file, is what the integer reader
// reads from the line's first 80 columns, and the same columns are blanked.
TEST(RecordReader, CodeAgreesWithTheIntegerReaderOnRandomLines) {
    freshRunState();
    std::mt19937_64 random(20261217);
    const std::string steering = " ,\t/*.+-0123456789aZ";
    std::vector<std::string> lines(20000);
    std::string file;
    for (std::string& line : lines) {
        line.assign(random() % 4, ' ');
        for (std::size_t k = random() % 12; k > 0; --k)
            line += random() % 3 == 0 ? steering[random() % steering.size()]
                                      : static_cast<char>('0' + random() % 10);
        if (random() % 2 == 0)
            line += " 1001 K 10.5";
        if (random() % 20 == 0)
            line = std::string(78, ' ') + "12345";
        file += line + "\n";
    }
    TempFolder folder("rdrec-random");
    writeFile(folder / "r.pkt", file);
    int status = kKindNone;
    _opfile_(13, folder / "r.pkt", kModeExisting, status);
    ASSERT_EQ(status, kOpened);
    for (const std::string& expectedLine : lines) {
        const std::string_view work = std::string_view(expectedLine).substr(0, 80);
        int cursor = 1, tokenStatus = 0;
        std::int32_t value = 0;
        _rditas_(work, value, cursor, tokenStatus);
        std::string blanked = expectedLine;
        blanked.resize(132, ' ');
        std::fill_n(blanked.begin(), std::min(cursor, 80), ' ');
        std::string line;
        int code = 0, st = -5;
        _rdrec_(13, line, code, st, 132);
        ASSERT_EQ(st, 0);
        ASSERT_EQ(code, tokenStatus != 0 ? 8 : value) << '"' << expectedLine << '"';
        ASSERT_EQ(line, blanked) << '"' << expectedLine << '"';
    }
}

TEST(RecordReader, LongLineIsCutToTheBuffer) {
    freshRunState();
    TempFolder folder("long");
    writeFile(folder / "k.pkt", " 6 " + std::string(300, 'A') + "\n");
    int status = kKindNone;
    _opfile_(12, folder / "k.pkt", kModeExisting, status);
    std::string line;
    int code = 0;
    int st = 0;
    _rdrec_(12, line, code, st, 128);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(line.size(), 128u);
    EXPECT_EQ(code, 6);
}

// The count of leading digits of a word, for every byte value at every place behind
// digits (and the bytes behind it of every kind), against counting them one by one.
TEST(DigitWords, LeadingDigitsOfEveryByteAtEveryPlace) {
    std::mt19937_64 random(20261220);
    for (std::size_t place = 0; place < 8; ++place)
        for (int byte = 0; byte < 256; ++byte)
            for (int round = 0; round < 8; ++round) {
                char bytes[8];
                for (std::size_t k = 0; k < 8; ++k)
                    bytes[k] = k < place   ? static_cast<char>('0' + random() % 10)
                               : k > place ? static_cast<char>(random() % 256)
                                           : static_cast<char>(byte);
                std::size_t expected = 0;
                while (expected < 8 && bytes[expected] >= '0' && bytes[expected] <= '9')
                    ++expected;
                EXPECT_EQ(digit_words::leadingDigits(digit_words::wordAt(bytes)), expected)
                    << place << " " << byte;
            }
}

// Random files of every line end (LF, CR LF, CR, CR CR LF), empty lines and a last
// line with or without its end read as `readLine` reads them, whatever the block size
// (a line end split between two blocks, lines longer than a block).
TEST(RecordReader, BlockReaderGivesTheLinesOfReadLine) {
    freshRunState();
    std::mt19937_64 random(20261218);
    TempFolder folder("blocks");
    const char* const ends[] = {"\n", "\r\n", "\r", "\r\r\n", "\n\n"};
    for (int round = 0; round < 120; ++round) {
        std::string file;
        for (std::size_t k = round == 0 ? 0 : random() % 40; k > 0; --k) {
            // Text, and now and then a control byte other than the line ends (TAB, form
            // feed, STX): the search for the line's end passes them.
            for (std::size_t n = random() % 3 == 0 ? 0 : random() % 90; n > 0; --n)
                file += random() % 16 == 0 ? "\t\x0c\x02\x0b"[random() % 4]
                                           : static_cast<char>(' ' + random() % 95);
            file += ends[random() % 5];
        }
        if (random() % 2 == 0)
            file += "6 slut";
        writeFile(folder / "b.pkt", file);
        int status = kKindNone;
        _opfile_(14, folder / "b.pkt", kModeExisting, status);
        ASSERT_EQ(status, kOpened);
        std::vector<std::string> expected;
        std::string line;
        while (readLine(14, line) == kLineRead)
            expected.push_back(line);
        const bool unended = lastLineUnended(14);
        for (const std::size_t block : {1, 2, 3, 7, 64, 1 << 16}) {
            rewindChannel(14);
            LineBlockReader reader(14, block);
            std::string_view view;
            for (const std::string& e : expected) {
                ASSERT_EQ(reader.next(view), kLineRead) << round << " " << block;
                ASSERT_EQ(view, e) << round << " " << block;
            }
            EXPECT_EQ(reader.next(view), kLineEnd);
            EXPECT_EQ(reader.next(view), kLineEnd);
            EXPECT_EQ(lastLineUnended(14), unended);
        }
        closeChannel(14);
    }
    // A channel that is not open reads as an error.
    std::string_view view;
    EXPECT_EQ(LineBlockReader(99).next(view), kLineError);
}

// Point lines as read, with the code `readRecordCode` finds and the fields
// `readPointPositionOfLine` takes behind it, agree with `_rdrec_` (132 columns) and
// `readPointPosition` from column 1 (`readPointOfLine` with `_rpkt_`), bit for bit: codes of every
// shape, lines cut short, padded and longer than 132 columns, fields behind column 80.
TEST(RecordReader, PointPositionOfALineAsReadAgreesWithTheRecordReader) {
    freshRunState();
    std::mt19937_64 random(20261219);
    const char* const codes[] = {"6",  "06", "6.",          "6,", "6/", "6*",  "+6",
                                 "6a", "-6", "66666666666", "x",  "10", "6\t", ""};
    const char* const pieces[] = {" ",
                                  "   ",
                                  ",",
                                  "\t",
                                  "SKL1",
                                  "k9",
                                  "\xe6\xf8\xe5k",
                                  "1001",
                                  "-12.5",
                                  "600000.000",
                                  "6100000.12345678",
                                  "1e5",
                                  ".5",
                                  "5.",
                                  "12*3",
                                  "--1",
                                  "nan",
                                  "1/2",
                                  "------------",
                                  "TEST"};
    std::vector<std::string> lines(30000);
    std::string file;
    for (std::string& line : lines) {
        line.assign(random() % 4 == 0 ? random() % 100 : random() % 3, ' ');
        line += codes[random() % 14];
        for (std::size_t k = random() % 12; k > 0; --k)
            line += pieces[random() % 20];
        if (random() % 4 == 0)
            line.resize(random() % (line.size() + 1));
        if (random() % 6 == 0)
            line.resize(random() % 200, random() % 2 ? ' ' : '7');
        file += line + "\r\n";
    }
    TempFolder folder("position");
    writeFile(folder / "p.pkt", file);
    int status = kKindNone;
    _opfile_(15, folder / "p.pkt", kModeExisting, status);
    ASSERT_EQ(status, kOpened);
    std::vector<std::string> padded(lines.size());
    std::vector<int> expectedCodes(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        int st = 0;
        _rdrec_(15, padded[k], expectedCodes[k], st, 132);
        ASSERT_EQ(st, 0);
    }
    rewindChannel(15);
    LineBlockReader reader(15, 4096);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::string_view view;
        ASSERT_EQ(reader.next(view), kLineRead);
        int codeCursor = 0;
        const std::string where = '"' + lines[k] + '"';
        ASSERT_EQ(readRecordCode(view, codeCursor), expectedCodes[k]) << where;
        if (expectedCodes[k] != 6)
            continue;
        std::string number1 = "x", code1 = "y", number2 = "p", code2 = "q";
        double a = 0, b = 0, h = 0, ga = 1, gb = 1, gh = 1;
        int cursor = 1;
        readPointPosition(padded[k], cursor, number1, code1, a, b, h);
        readPointPositionOfLine(view, codeCursor, number2, code2, ga, gb, gh);
        ASSERT_EQ(number2, number1) << where;
        ASSERT_EQ(code2, code1) << where;
        ASSERT_EQ(std::memcmp(&ga, &a, sizeof a), 0) << where << ": " << ga << " " << a;
        ASSERT_EQ(std::memcmp(&gb, &b, sizeof b), 0) << where << ": " << gb << " " << b;
        ASSERT_EQ(std::memcmp(&gh, &h, sizeof h), 0) << where << ": " << gh << " " << h;
        // With the origin behind them, as the whole record reader takes it.
        std::string origin1 = "o", origin2 = "r";
        cursor = 1;
        _rpkt_(padded[k], cursor, number1, code1, a, b, h, origin1);
        readPointOfLine(view, codeCursor, number2, code2, ga, gb, gh, origin2);
        ASSERT_EQ(number2, number1) << where;
        ASSERT_EQ(code2, code1) << where;
        ASSERT_EQ(origin2, origin1) << where;
        ASSERT_EQ(std::memcmp(&gh, &h, sizeof h), 0) << where << ": " << gh << " " << h;
    }
}

struct IntCase {
    const char* line;
    int cursor;
    int value;
    int status;
    int cursorAfter;
};

TEST(TokenReaders, Integers) {
    freshRunState();
    const IntCase cases[] = {
        {".5", 1, 0, 0, 1}, // a point: 0, the cursor does not move
        {"1/2", 1, 1, 0, 2},
        {"1/2", 2, 2, 0, 4}, // "/" is a separator for integers
        {"12.75", 1, 12, 0, 3},
        {"12*", 1, 12, 0, 3},
        {"  ", 1, -999, -1, 1}, // end of line: cursor as it was
        {"abc def", 1, -999, 1, 4},
        {"-x", 1, -999, 1, 3},
        {"-", 1, -999, 1, 2}, // a lone sign at the line's end
        {"+7", 1, 7, 0, 3},
        {"-12", 1, -12, 0, 4},
        {"99999999999", 1, -999, 1, 12}, // beyond 32 bits
    };
    for (const IntCase& c : cases) {
        const ExactLine line(c.line);
        int cursor = c.cursor;
        int status = 9;
        std::int32_t value = 0;
        _rditas_(line.view(), value, cursor, status);
        EXPECT_EQ(value, c.value) << c.line;
        EXPECT_EQ(status, c.status) << c.line;
        EXPECT_EQ(cursor, c.cursorAfter) << c.line;
    }
}

struct RealCase {
    const char* line;
    double value;
    int status;
    int cursorAfter;
};

TEST(TokenReaders, Reals) {
    freshRunState();
    const RealCase cases[] = {
        {"12,5", 12 + 1e-13, 0, 3},    {"--------", -999.999, 1, 9},
        {"-.5", -(0.5 + 1e-13), 0, 4}, {"1.2.3", -999.999, 1, 6},
        {"1E5", -999.999, 1, 4},       {"3/25", 3.25 + 1e-13, 0, 5},
        {"7.", 7 + 1e-13, 0, 3}, // a number ending in the last column
        {"-", -999.999, 1, 2},         {"+", -999.999, 1, 2},
        {"", -999.999, -1, 1},         {"6123456.789", 6123456.789, 0, 12},
    };
    for (const RealCase& c : cases) {
        const ExactLine line(c.line);
        int cursor = 1;
        int status = 9;
        double value = 0;
        _rdrtas_(line.view(), value, cursor, status);
        EXPECT_NEAR(value, c.value, 1e-9) << c.line;
        EXPECT_EQ(status, c.status) << c.line;
        EXPECT_EQ(cursor, c.cursorAfter) << c.line;
    }
    // After dashes the next call reads the field behind them.
    const ExactLine line("-------- 4.5");
    int cursor = 1;
    int status = 0;
    double value = 0;
    _rdrtas_(line.view(), value, cursor, status);
    _rdrtas_(line.view(), value, cursor, status);
    EXPECT_NEAR(value, 4.5, 1e-9);
    EXPECT_EQ(status, 0);
}

// A comma between two digits on a line that parts its fields by blanks is a decimal
// comma, which the real reader would take for a separator ("5,3600" as 5 and 3600);
// commas that part the fields themselves are separators.
TEST(TokenReaders, DecimalCommasAreToldFromSeparators) {
    struct Case {
        const char* line;
        bool decimal;
    };
    const Case cases[] = {
        {"2 FIKS 6223944,216 575187,533 28,926", true},
        {"12\t1000,5\t2000,25", true},
        {"    N NIV 5,3600 100.000", true},
        {"2 FIKS 6223944.216 575187.533 28.926", false},
        {"12,fs,1000.12,2000.34,10.5", false},
        {"1,6223944.216,575187.533", false}, // no blank: the commas part the fields
        {"1, 6223944, 575187", false},
        {"7 FIKS 6223990.500 575040.250 31.25,", false},
        {",5 1.0", false},
        {"", false},
        {"   ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasDecimalCommas(c.line), c.decimal) << c.line;
}

TEST(TokenReaders, Texts) {
    freshRunState();
    struct Case {
        const char* line;
        std::size_t width;
        std::string field;
        int status;
        int cursorAfter;
    };
    const Case cases[] = {
        {"- x", 4, "-   ", 1, 2}, // the filler's first character alone
        {"-- x", 4, "--  ", 0, 3},
        {"-", 4, "-   ", 1, 2}, // alone in the last column
        {"abcdefghijkl", 10, "ABCDEFGHIJ", 0, 13},
        {" ,\tkbh,x", 5, "KBH  ", 0, 7},
        {"   ", 3, "   ", -1, 4},
    };
    for (const Case& c : cases) {
        const ExactLine line(c.line);
        int cursor = 1;
        int status = 9;
        std::string field = "old";
        _rdatas_(line.view(), field, cursor, status, c.width);
        EXPECT_EQ(field, c.field) << c.line;
        EXPECT_EQ(status, c.status) << c.line;
        EXPECT_EQ(cursor, c.cursorAfter) << c.line;
    }
}

// The token readers written the plain way, a byte at a time and the real summed in
// doubles digit by digit: the readers proper pass blanks by the word, sum whole parts in
// integers and take place values from a table, and must agree with these on every line,
// to the bit of every value.
namespace plain {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isText(char c) {
    return c == ' ' || c == ',' || c == '\t';
}
bool isInteger(char c) {
    return isText(c) || c == '/';
}
char at(std::string_view line, std::size_t i) {
    return i < line.size() ? line[i] : '\0';
}
std::size_t start(int cursor) {
    return cursor > 1 ? static_cast<std::size_t>(cursor - 1) : 0;
}

void text(std::string_view line, std::string& field, int& cursor, int& status, std::size_t width) {
    status = 0;
    const std::size_t n = line.size();
    std::size_t i = start(cursor);
    while (i < n && isText(line[i]))
        ++i;
    cursor = static_cast<int>(i + 1);
    if (i >= n) {
        field.assign(width, ' ');
        status = -1;
        return;
    }
    const std::string_view filler = runState().filler();
    const char next = at(line, i + 1);
    if (!filler.empty() && line[i] == filler.front() && (next == ' ' || next == '\0'))
        status = 1;
    std::size_t end = i;
    while (end < n && !isText(line[end]))
        ++end;
    field.assign(line.substr(i, std::min(end - i, width)));
    for (char& c : field)
        c = upperDanish(c);
    field.resize(width, ' ');
    cursor = static_cast<int>(end + 1);
}

void integer(std::string_view line, std::int32_t& value, int& cursor, int& status) {
    value = 0;
    status = 0;
    const std::size_t n = line.size();
    std::size_t i = start(cursor);
    while (i < n && isInteger(line[i]))
        ++i;
    if (i >= n) {
        status = -1;
        value = kMissingInteger;
        return;
    }
    auto notNumber = [&] {
        status = 1;
        value = kMissingInteger;
        while (i < n && !isInteger(line[i]))
            ++i;
        cursor = static_cast<int>(i + 1);
    };
    if (!(line[i] == '+' || line[i] == '-' || line[i] == '.' || isDigit(line[i])))
        return notNumber();
    cursor = static_cast<int>(i + 1);
    bool negative = false;
    if (line[i] == '-') {
        if (!isDigit(at(line, i + 1)))
            return notNumber();
        negative = true;
        ++i;
    }
    if (line[i] == '+') {
        if (!isDigit(at(line, i + 1)))
            return notNumber();
        ++i;
    }
    std::int64_t digits = 0;
    for (; i < n; ++i) {
        const char ch = line[i];
        if (ch == ' ' || ch == '.' || ch == ',' || ch == '*' || ch == '\t' || ch == '/')
            break;
        if (!isDigit(ch))
            return notNumber();
        digits = 10 * digits + (ch - '0');
        if (digits > std::numeric_limits<std::int32_t>::max())
            return notNumber();
    }
    value = static_cast<std::int32_t>(negative ? -digits : digits);
    cursor = static_cast<int>(i + 1);
}

void real(std::string_view line, double& value, int& cursor, int& status) {
    value = 0;
    status = 0;
    const std::size_t n = line.size();
    std::size_t i = start(cursor);
    while (i < n && isText(line[i]))
        ++i;
    if (i >= n) {
        status = -1;
        value = kMissingReal;
        return;
    }
    auto notNumber = [&] {
        status = 1;
        value = kMissingReal;
        while (i < n && !isText(line[i]))
            ++i;
        cursor = static_cast<int>(i + 1);
    };
    if (!(line[i] == '+' || line[i] == '-' || line[i] == '.' || isDigit(line[i])))
        return notNumber();
    cursor = static_cast<int>(i + 1);
    bool negative = false;
    if (line[i] == '-') {
        const char next = at(line, i + 1);
        if (next == '-' || next == ' ' || next == ',' || next == '*' || next == '\t' ||
            next == '\0')
            return notNumber();
        negative = true;
        ++i;
    }
    if (at(line, i) == '+') {
        const char next = at(line, i + 1);
        if (next == '+' || next == ' ' || next == ',' || next == '\t' || next == '\0')
            return notNumber();
        ++i;
    }
    double whole = 0;
    for (; i < n; ++i) {
        const char ch = line[i];
        if (ch == ' ' || ch == '.' || ch == ',' || ch == '*' || ch == '/' || ch == '\t')
            break;
        if (!isDigit(ch))
            return notNumber();
        whole = 10 * whole + (ch - '0');
    }
    double fraction = 0;
    const char stop = at(line, i);
    if (stop == '.' || stop == '*' || stop == '/') {
        ++i;
        double power = 1;
        for (; i < n; ++i) {
            const char ch = line[i];
            if (ch == ' ' || ch == ',' || ch == '*' || ch == '\t')
                break;
            if (!isDigit(ch))
                return notNumber();
            power *= 0.1;
            fraction += (ch - '0') * power;
        }
    }
    value = whole + fraction + 1e-13;
    if (negative)
        value = -value;
    cursor = static_cast<int>(i + 1);
}

} // namespace plain

// Lines built from the bytes that steer the readers, with blank runs of every length
// across word boundaries, long digit runs past 2^53 and past the place-value table, and
// cursors before, inside and beyond the line.
TEST(TokenReaders, AgreeWithThePlainReadersOnRandomLines) {
    freshRunState();
    std::mt19937_64 random(20261216);
    const std::string steering = " ,\t/*.+-0123456789aZ\xE6\xE5\xF8#";
    auto piece = [&](std::string& line) {
        switch (random() % 7) {
        case 0:
            line.append(random() % 20, ' ');
            break;
        case 1:
            for (std::size_t k = random() % 45; k > 0; --k)
                line += static_cast<char>('0' + random() % 10);
            break;
        case 2:
            line += std::to_string(random() % 100000000) + "." + std::to_string(random() % 100000);
            break;
        case 3: // places so small that only a fraction of zeros shows them
            line += "0." + std::string(random() % 50, '0') + std::to_string(random() % 1000);
            break;
        default:
            line += steering[random() % steering.size()];
        }
    };
    std::string line, expectedText, actualText;
    for (int round = 0; round < 200000; ++round) {
        line.clear();
        for (std::size_t k = random() % 14; k > 0; --k)
            piece(line);
        const ExactLine exact(line);
        const int start = static_cast<int>(random() % (line.size() + 4)) - 1;
        int expectedCursor = start, actualCursor = start, expectedStatus = 7, actualStatus = 7;

        double expectedReal = 0, actualReal = 0;
        plain::real(exact.view(), expectedReal, expectedCursor, expectedStatus);
        _rdrtas_(exact.view(), actualReal, actualCursor, actualStatus);
        ASSERT_EQ(std::memcmp(&expectedReal, &actualReal, sizeof(double)), 0)
            << '"' << line << "\" from " << start;
        ASSERT_EQ(expectedCursor, actualCursor) << '"' << line << "\" from " << start;
        ASSERT_EQ(expectedStatus, actualStatus) << '"' << line << "\" from " << start;

        expectedCursor = actualCursor = start;
        std::int32_t expectedInteger = 0, actualInteger = 0;
        plain::integer(exact.view(), expectedInteger, expectedCursor, expectedStatus);
        _rditas_(exact.view(), actualInteger, actualCursor, actualStatus);
        ASSERT_EQ(expectedInteger, actualInteger) << '"' << line << "\" from " << start;
        ASSERT_EQ(expectedCursor, actualCursor) << '"' << line << "\" from " << start;
        ASSERT_EQ(expectedStatus, actualStatus) << '"' << line << "\" from " << start;

        expectedCursor = actualCursor = start;
        const std::size_t width = random() % 14;
        plain::text(exact.view(), expectedText, expectedCursor, expectedStatus, width);
        _rdatas_(exact.view(), actualText, actualCursor, actualStatus, width);
        ASSERT_EQ(expectedText, actualText) << '"' << line << "\" from " << start;
        ASSERT_EQ(expectedCursor, actualCursor) << '"' << line << "\" from " << start;
        ASSERT_EQ(expectedStatus, actualStatus) << '"' << line << "\" from " << start;
    }
}

} // namespace tokens_test

// The line and token readers: the record code and its separator are blanked while the
// fields keep their columns; absent fields give the undefined values; no character
// beyond a line's length is ever read (the sanitizer build runs these on exact-length
// buffers).

#include "capture.h"
#include "complib/tokens.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zov::complib;
using namespace zov::complib::testing;

namespace {

// The line as an exact-length heap buffer, so a read past its end is caught.
struct ExactLine {
    std::unique_ptr<char[]> bytes;
    std::size_t size;
    explicit ExactLine(const std::string& s) : bytes(new char[s.size() ? s.size() : 1]), size(s.size()) {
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
        {6, "    1001"},          // code, blanks before and the separator behind it
        {8, ""},                  // blank line: a comment
        {8, "        og mere"},   // a leading word and its blank are blanked
        {6, "  5 x"},             // 6.5: the point stops the code
        {-7, "   a"},
        {8, "    "},              // a last line without its end, one word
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
        {".5", 1, 0, 0, 1},        // a point: 0, the cursor does not move
        {"1/2", 1, 1, 0, 2},
        {"1/2", 2, 2, 0, 4},       // "/" is a separator for integers
        {"12.75", 1, 12, 0, 3},
        {"12*", 1, 12, 0, 3},
        {"  ", 1, -999, -1, 1},    // end of line: cursor as it was
        {"abc def", 1, -999, 1, 4},
        {"-x", 1, -999, 1, 3},
        {"-", 1, -999, 1, 2},      // a lone sign at the line's end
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
        {"12,5", 12 + 1e-13, 0, 3},
        {"--------", -999.999, 1, 9},
        {"-.5", -(0.5 + 1e-13), 0, 4},
        {"1.2.3", -999.999, 1, 6},
        {"1E5", -999.999, 1, 4},
        {"3/25", 3.25 + 1e-13, 0, 5},
        {"7.", 7 + 1e-13, 0, 3},    // a number ending in the last column
        {"-", -999.999, 1, 2},
        {"+", -999.999, 1, 2},
        {"", -999.999, -1, 1},
        {"6123456.789", 6123456.789, 0, 12},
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
        {"- x", 4, "-   ", 1, 2},          // the filler's first character alone
        {"-- x", 4, "--  ", 0, 3},
        {"-", 4, "-   ", 1, 2},            // alone in the last column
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

} // namespace

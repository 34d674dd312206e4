// Record readers take fields in order, whatever their columns; a short line leaves the
// rest undefined; only records 6 and 10 turn north-first coordinates around. What the
// writers lay out, the readers read back unchanged.

#include "capture.h"
#include "complib/records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

using namespace zov::complib;
using namespace zov::complib::testing;

namespace record_readers_test {

constexpr double M = kMissingReal;

TEST(RecordReaders, PointLines) {
    RunState& s = freshRunState();
    struct Case {
        std::string line;
        std::string number, code;
        double first, second, third;
        std::string origin;
    };
    const Case cases[] = {
        {"   1001 K 10.5 20.25", "1001", "K", 10.5, 20.25, M, ""},
        {"   P1 k2 1 2 ------------ GPS", "P1", "K2", 1, 2, M, "GPS"},
        {"   1234567890123 abcdefghijkl", "123456789012", "ABCDEFGHIJ", M, M, M, ""},
    };
    for (const Case& c : cases) {
        int cursor = 1;
        std::string number = "x", code, origin;
        double a = 0, b = 0, h = 0;
        s.extraReals = {1, 1, 1};
        _rpkt_(c.line, cursor, number, code, a, b, h, origin);
        EXPECT_EQ(number, fixedText(c.number, 12)) << c.line;
        EXPECT_EQ(code, fixedText(c.code, 10)) << c.line;
        EXPECT_NEAR(a, c.first, 1e-9) << c.line;
        EXPECT_NEAR(b, c.second, 1e-9) << c.line;
        EXPECT_NEAR(h, c.third, 1e-9) << c.line;
        EXPECT_EQ(origin, fixedText(c.origin, 12)) << c.line;
        EXPECT_EQ(s.extraReals, (std::array<double, 3>{M, M, M}));
        EXPECT_EQ(s.extraIntegers, (std::array<std::int32_t, 2>{-999, -999}));
    }
}

// A point line as the catalogue reader hands it over (blank-padded, with stray
// separators in the padding) gives what the token readers read field by field.
TEST(RecordReaders, PaddedPointLinesReadAsTokenByToken) {
    RunState& s = freshRunState();
    const std::string lines[] = {
        "   1001 K 10.5 20.25",
        "   1001 K 10.5 20.25 3 GPS 7.5 8.5 9.5 4 5",
        "   1001 K 10.5 20.25 3 GPS 7.5,\t",
        "   1001 K 10.5 20.25                   ,           \t     ",
        "   1001 K 10.5 20.25 3 GPS 7.5 8.5 9.5 4 5/",
        "",
    };
    for (const std::string& base : lines) {
        for (const std::size_t width : {std::size_t{0}, std::size_t{80}, std::size_t{132}}) {
            std::string line = base;
            if (line.size() < width)
                line.resize(width, ' ');
            int expectedCursor = 1, status = 0;
            std::string number, code, origin;
            double a = 0, b = 0, h = 0;
            std::array<double, 3> reals{};
            std::array<std::int32_t, 2> integers{};
            _rdatas_(line, number, expectedCursor, status, 12);
            _rdatas_(line, code, expectedCursor, status, 10);
            _rdrtas_(line, a, expectedCursor, status);
            _rdrtas_(line, b, expectedCursor, status);
            _rdrtas_(line, h, expectedCursor, status);
            _rdatas_(line, origin, expectedCursor, status, 12);
            for (double& v : reals)
                _rdrtas_(line, v, expectedCursor, status);
            for (std::int32_t& v : integers)
                _rditas_(line, v, expectedCursor, status);

            int cursor = 1;
            std::string gotNumber = "x", gotCode = "y", gotOrigin = "z";
            double ga = 0, gb = 0, gh = 0;
            _rpkt_(line, cursor, gotNumber, gotCode, ga, gb, gh, gotOrigin);
            const std::string where = "\"" + line + "\"";
            EXPECT_EQ(cursor, expectedCursor) << where;
            EXPECT_EQ(gotNumber, number) << where;
            EXPECT_EQ(gotCode, code) << where;
            EXPECT_EQ(gotOrigin, origin) << where;
            EXPECT_EQ(ga, a) << where;
            EXPECT_EQ(gb, b) << where;
            EXPECT_EQ(gh, h) << where;
            EXPECT_EQ(s.extraReals, reals) << where;
            EXPECT_EQ(s.extraIntegers, integers) << where;
        }
    }
}

TEST(RecordReaders, PointPositionReadsAsThePointRecordDoes) {
    const std::string lines[] = {
        "   1001 K 10.5 20.25 3 GPS 7.5 8.5 9.5 4 5",
        "   1001 K 10.5",
        "   1001 K",
        "   1001",
        "",
        "   1001,K,,10.5\t20.25 , 3",
        "   1001 K -.5 +20 1e3",
        "   * K 10.5 20.25 3",
        "   1001 \xe6\xf8\xe5k 600000.0000001 6100000.123456789012 10.000",
        // Survey coordinates in the writer's columns, negative ones, a missing height,
        // tabs and commas, and numbers that are none (a letter, two points, dashes).
        "   1001         SKL1         612345.678  6200000.123     12.345 GPS",
        "   1001 SKL1 -612345.678 -6200000.001 -0.005",
        "   1001         SKL1         612345.678  6200000.123",
        "   1001\tSKL1\t612345.678,6200000.123,,12.3",
        "   1001 SKL1 612345.67a 6200000.1.2 --------",
    };
    for (const bool northFirst : {false, true}) {
        for (const std::string& base : lines) {
            for (const std::size_t width : {std::size_t{0}, std::size_t{132}}) {
                RunState& s = freshRunState();
                s.northFirst = northFirst;
                std::string line = base;
                if (line.size() < width)
                    line.resize(width, ' ');
                int expectedCursor = 1;
                std::string number = "x", code = "y", origin;
                double a = 0, b = 0, h = 0;
                _rpkt_(line, expectedCursor, number, code, a, b, h, origin);
                int cursor = 1;
                std::string gotNumber = "p", gotCode = "q";
                double ga = 1, gb = 1, gh = 1;
                readPointPosition(line, cursor, gotNumber, gotCode, ga, gb, gh);
                const std::string where = "\"" + line + "\"";
                EXPECT_EQ(gotNumber, number) << where;
                EXPECT_EQ(gotCode, code) << where;
                EXPECT_EQ(ga, a) << where;
                EXPECT_EQ(gb, b) << where;
                EXPECT_EQ(gh, h) << where;
            }
        }
    }
}

// The position reader reads a point line in one pass; what it gives must be what the
// token readers give, field after field, for every line: random lines of plain and
// unusual fields (signs, '*' and '/' decimals, exponents, letters, fillers, long digit
// runs), spaced by blanks, commas and TABs, padded or cut short, from any cursor.
TEST(RecordReaders, PointPositionAgreesWithTheTokenReadersOnRandomLines) {
    std::mt19937_64 random(20261216);
    const std::string steering = " ,\t/*.+-0123456789aeEZ\xE6\xE5\xF8\xC6#";
    const char* const codes[] = {"SKL1", "k9", "\xe6\xf8\xe5k", "*", "-", "1", "KODE123456789"};
    auto number = [&] {
        std::string n = random() % 5 == 0 ? "-" : "";
        n += std::to_string(random() % 10000000);
        if (random() % 4 != 0)
            n += "." + std::to_string(random() % 100000);
        if (random() % 9 == 0)
            n += std::string(random() % 20, '0') + std::to_string(random() % 1000);
        return n;
    };
    auto separator = [&] {
        const char* const kinds[] = {" ", "   ", "            ", ",", "\t", " , ", ",,"};
        return std::string(kinds[random() % 7]);
    };
    auto field = [&](std::string& line) {
        switch (random() % 8) {
        case 0:
        case 1:
        case 2:
            line += number();
            break;
        case 3:
            line += codes[random() % 7];
            break;
        case 4:
            for (std::size_t k = random() % 25; k > 0; --k)
                line += static_cast<char>('0' + random() % 10);
            break;
        default:
            for (std::size_t k = 1 + random() % 4; k > 0; --k)
                line += random() % 2 ? steering[random() % steering.size()]
                                     : static_cast<char>('0' + random() % 10);
        }
    };
    std::string line;
    // The readers take only the axis order and the filler of the run state, so one state
    // serves every line (a fresh one a line was most of the test's time).
    RunState& s = freshRunState();
    for (int round = 0; round < 200000; ++round) {
        s.northFirst = random() % 2 == 0;
        line.assign(random() % 6, ' ');
        line += std::to_string(random() % 100000) + separator() + codes[random() % 7];
        for (std::size_t k = random() % 5; k > 0; --k) {
            line += separator();
            field(line);
        }
        if (random() % 3 == 0)
            line.resize(random() % (line.size() + 1));
        if (random() % 2 == 0)
            line.resize(std::max<std::size_t>(line.size(), 132), ' ');
        const std::unique_ptr<char[]> exact(new char[line.size() + 1]);
        std::copy(line.begin(), line.end(), exact.get());
        const std::string_view view(exact.get(), line.size());
        const int start =
            random() % 8 == 0 ? static_cast<int>(random() % (line.size() + 4)) - 1 : 1;

        int expectedCursor = start, status = 0;
        std::string number1 = "x", code1 = "y";
        double a = 0, b = 0, h = 0;
        readTextToken(view, number1, expectedCursor, status, 12, fillerFirst());
        readTextToken(view, code1, expectedCursor, status, 10, fillerFirst());
        _rdrtas_(view, a, expectedCursor, status);
        _rdrtas_(view, b, expectedCursor, status);
        _rdrtas_(view, h, expectedCursor, status);
        if (s.northFirst)
            std::swap(a, b);

        int cursor = start;
        std::string number2 = "p", code2 = "q";
        double ga = 1, gb = 1, gh = 1;
        readPointPosition(view, cursor, number2, code2, ga, gb, gh);
        const std::string where = "\"" + line + "\" from " + std::to_string(start);
        ASSERT_EQ(number2, number1) << where;
        ASSERT_EQ(code2, code1) << where;
        ASSERT_EQ(std::memcmp(&ga, &a, sizeof a), 0) << where << ": " << ga << " " << a;
        ASSERT_EQ(std::memcmp(&gb, &b, sizeof b), 0) << where << ": " << gb << " " << b;
        ASSERT_EQ(std::memcmp(&gh, &h, sizeof h), 0) << where << ": " << gh << " " << h;
        ASSERT_EQ(cursor, expectedCursor) << where;
    }
}

TEST(RecordReaders, NorthFirstSwapsPointsAndTextsOnly) {
    RunState& s = freshRunState();
    s.northFirst = true;
    int cursor = 1;
    std::string number, code, origin;
    double a = 0, b = 0, h = 0;
    _rpkt_("   1 K 6100000.000 500000.000", cursor, number, code, a, b, h, origin);
    EXPECT_NEAR(a, 500000.0, 1e-6);
    EXPECT_NEAR(b, 6100000.0, 1e-6);
    cursor = 1;
    std::array<double, 6> det{};
    _rdet_("   1 K 6100000.000 500000.000", cursor, number, code, det);
    EXPECT_NEAR(det[0], 6100000.0, 1e-6);
    cursor = 1;
    double rot = 0, size = 0;
    std::int32_t just = 0;
    std::string text;
    _rtext_("   K 1 2 0 5 1 T", cursor, code, a, b, rot, size, just, text);
    EXPECT_NEAR(a, 2, 1e-9);
    EXPECT_NEAR(b, 1, 1e-9);
}

TEST(RecordReaders, TextRecordTakesTheRestOfTheLine) {
    freshRunState();
    std::string code, text;
    double a = 0, b = 0, rot = 0, size = 0;
    std::int32_t just = 0;
    int cursor = 1;
    _rtext_("   K 1 2 0 5 1  Vej navn", cursor, code, a, b, rot, size, just, text);
    EXPECT_EQ(just, 1);
    EXPECT_EQ(text, fixedText(" Vej navn", 80)); // case and inner blanks kept
    cursor = 1;
    _rtext_("   K 1 2 0 5 1 " + std::string(100, 'x'), cursor, code, a, b, rot, size, just, text);
    EXPECT_EQ(text, std::string(80, 'x').substr(0, 80));
    cursor = 1;
    _rtext_("   K 1 2 0 5 Vej navn", cursor, code, a, b, rot, size, just, text);
    EXPECT_EQ(just, -999); // the first word was taken as the justification
    EXPECT_EQ(text, fixedText("navn", 80));
}

TEST(RecordReaders, CommentKeepsItsColumns) {
    freshRunState();
    TempFolder folder("comment");
    int status = kKindNone;
    _opfile_(12, folder / "c.pkt", kModeOpenOrCreate, status);
    _wkom_(12, "Hej");
    rewindChannel(12);
    std::string line, text;
    int code = 0, st = 0, cursor = 1;
    _rdrec_(12, line, code, st, 80);
    _rkom_(line, cursor, text);
    EXPECT_EQ(code, 8);
    EXPECT_EQ(text, fixedText("    Hej", 80));
}

// Every record kind written and read back gives the values it was given.
TEST(RecordReaders, RoundTripThroughTheWriters) {
    RunState& s = freshRunState();
    HostCapture host;
    TempFolder folder("roundtrip");
    s.parameters.setText(121, "FULDT");
    s.parameters.setText(122, "FULDT");
    s.northFirst = true;
    int status = kKindNone;
    _opfile_(12, folder / "r.pkt", kModeOpenOrCreate, status);
    ASSERT_EQ(status, kOpened);
    std::string number = "P-17", code = "KODE.2";
    s.extraReals = {1.5, M, 3.25};
    s.extraIntegers = {7, kMissingInteger};
    _wpkt_(12, number, code, 612345.678, 6123456.789, 12.5, "GPS");
    _wsta_(12, "ST1", "K", 1.55, {1, 2, kMissingInteger, 4});
    _wdet_(12, "D1", "K", {123.4567, 99.1234, 1.6, 45.678, 0.5, M});
    _wniv_(12, "N1", "K", -1.234, 250.5);
    _wmidf_(12, {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0});
    std::string tcode = "TK";
    _wtext_(12, tcode, 10.0, 20.0, 90.0, 5.0, 3, "Vej navn");
    _wvector_(12, "A", "B", {1.0, 2.0, 3.0, 0.001, 0.002, 0.003});
    rewindChannel(12);

    auto next = [&](int expected) {
        std::string line;
        int code2 = 0, st = 0;
        _rdrec_(12, line, code2, st, 132);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(code2, expected);
        return line;
    };
    int cursor = 1;
    std::string n, c, o;
    double a = 0, b = 0, h = 0;
    s.extraReals = {0, 0, 0};
    _rpkt_(next(6), cursor, n, c, a, b, h, o);
    EXPECT_EQ(trimRight(n), "P-17");
    EXPECT_EQ(trimRight(c), "KODE.2");
    EXPECT_NEAR(a, 612345.678, 1e-9);
    EXPECT_NEAR(b, 6123456.789, 1e-9);
    EXPECT_NEAR(h, 12.5, 1e-9);
    EXPECT_EQ(trimRight(o), "GPS");
    EXPECT_NEAR(s.extraReals[0], 1.5, 1e-9);
    EXPECT_NEAR(s.extraReals[1], M, 1e-9);
    EXPECT_EQ(s.extraIntegers, (std::array<std::int32_t, 2>{7, -999}));

    cursor = 1;
    double ih = 0;
    std::array<std::int32_t, 4> ints{};
    _rsta_(next(2), cursor, n, c, ih, ints);
    EXPECT_NEAR(ih, 1.55, 1e-9);
    EXPECT_EQ(ints, (std::array<std::int32_t, 4>{1, 2, -999, 4}));

    cursor = 1;
    std::array<double, 6> det{};
    _rdet_(next(4), cursor, n, c, det);
    EXPECT_NEAR(det[0], 123.4567, 1e-9);
    EXPECT_NEAR(det[3], 45.678, 1e-9);
    EXPECT_NEAR(det[5], M, 1e-9);

    cursor = 1;
    _rniv_(next(7), cursor, n, c, a, b);
    EXPECT_NEAR(a, -1.234, 1e-9);
    EXPECT_NEAR(b, 250.5, 1e-9);

    cursor = 1;
    std::array<double, 7> midf{};
    _rmidf_(next(9), cursor, midf);
    EXPECT_NEAR(midf[6], 7.0, 1e-9);

    cursor = 1;
    double rot = 0, size = 0;
    std::int32_t just = 0;
    std::string text;
    _rtext_(next(10), cursor, c, a, b, rot, size, just, text);
    EXPECT_NEAR(a, 10.0, 1e-9);
    EXPECT_NEAR(b, 20.0, 1e-9);
    EXPECT_EQ(just, 3);
    EXPECT_EQ(trimRight(text), "Vej navn");

    cursor = 1;
    std::array<double, 6> vec{};
    std::string to;
    _rvector_(next(60), cursor, n, to, vec);
    EXPECT_EQ(trimRight(to), "B");
    EXPECT_NEAR(vec[5], 0.003, 1e-9);
    EXPECT_TRUE(host.errors.empty());
}

} // namespace record_readers_test

// The file run's short road for plain point lines against base's general readers and writers
// (nextReal, parsePointRecord, appendReal): whatever the short road takes, it must give
// exactly what they give, bit for bit and character for character, at survey coordinates,
// at decimal halves and at the edges of what it takes.
#include "base/core/number_format.h"
#include "base/core/record_lines.h"
#include "base/core/text.h"
#include "transform/core/kms_plain_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using namespace zov::transform;
namespace zb = zov::base;

namespace {

// nextReal over a whole token, or nothing when it does not read the whole token as a number.
bool generalReal(const std::string& token, double& value) {
    int pos = 1, status = 0;
    value = zb::nextReal(token, pos, status);
    return status == zb::tokenFound;
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string generalText(double x, int width, int decimals) {
    std::string out;
    zb::appendReal(out, x, width, decimals);
    return out;
}

std::string plainText(double x, int width, int decimals) {
    std::string out = "|";
    kmsAppendReal(out, x, width, decimals);
    return out.substr(1);
}

} // namespace

TEST(KmsPlainPoint, NumbersReadAsTheGeneralReaderReadsThem) {
    // Taken: each must equal nextReal bit for bit.
    for (const char* token : {"0", "-0", "+5", "007.50", "6223921.408", "-6223921.408",
                              "575402.112", "40.000", "999999999999999", "0.00000000000001",
                              "1234567890.12345", "-999.999", "0.1", "0.3", "123456.7890123"}) {
        double plain = 0, general = 0;
        ASSERT_TRUE(kmsPlainReal(token, plain)) << token;
        ASSERT_TRUE(generalReal(token, general)) << token;
        EXPECT_TRUE(sameBits(plain, general)) << token << " " << plain << " " << general;
    }
    // Declined: the general reader decides these (a number or not).
    for (const char* token : {"", "-", "+", "1e5", "12.", ".5", "1.2.3", "--1", "+-1", "12a",
                              "1234567890123456", "0.1234567890123456", "1,5", "\"1\"", "1 2"}) {
        double plain = 0;
        EXPECT_FALSE(kmsPlainReal(token, plain)) << token;
    }
    // Random survey-like numbers of every length the short road takes.
    std::mt19937_64 random(54);
    for (int i = 0; i < 200000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 15);
        std::string token = random() % 4 == 0 ? "-" : "";
        for (int d = 0; d < digits; ++d)
            token.push_back(static_cast<char>('0' + random() % 10));
        if (const int point = static_cast<int>(random() % (digits + 1));
            point > 0 && point < digits)
            token.insert(token.size() - static_cast<std::size_t>(digits - point), ".");
        double plain = 0, general = 0;
        ASSERT_TRUE(kmsPlainReal(token, plain)) << token;
        ASSERT_TRUE(generalReal(token, general)) << token;
        ASSERT_TRUE(sameBits(plain, general)) << token;
    }
}

TEST(KmsPlainPoint, NumbersWrittenAsTheGeneralWriterWritesThem) {
    const double fixed[] = {
        0.0005, 1.0005, 0.9995, 9.9995, 99.995, 0.125, 2.5, 0.0015, 6223921.4085, 6223921.4075,
        -6223921.4085, 575402.1125, 40.0, -0.0004, 0.0004, -0.0006, 0.001, -0.001, 0.0, -0.0, 1e-13,
        4503599627370.495, 4503599627.370496, 1e15, 1e300, -1e300, zb::undefinedReal, -999.9985,
        std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 0.5, 1.5,
        123.4565,
        // The edges of the 12-column field with three decimals.
        -9999999.9994, -9999999.9996, -10000000.0004, 9999999.9996, 99999999.9994, 99999999.9996,
        -99999999.9994, 12345678.123, -0.0005001, -1234567.891};
    for (const double x : fixed)
        for (int decimals = 0; decimals <= 10; ++decimals)
            for (const int width : {0, 8, 12})
                EXPECT_EQ(plainText(x, width, decimals), generalText(x, width, decimals))
                    << x << " " << width << " " << decimals;
    std::mt19937_64 random(5454);
    std::uniform_real_distribution<double> northing(6000000, 6500000), small(-50, 50);
    for (int i = 0; i < 200000; ++i) {
        const int decimals = static_cast<int>(random() % 10);
        // Plain values, and values that lie on a decimal half of the last place or next to it.
        double x = i % 2 ? northing(random) : small(random);
        if (i % 3 == 0) {
            const double unit = std::pow(10.0, -decimals);
            x = (std::floor(x / unit) + 0.5) * unit;
            if (i % 9 == 0)
                x = std::nextafter(x, i % 18 ? 1e300 : -1e300);
        }
        ASSERT_EQ(plainText(x, 12, decimals), generalText(x, 12, decimals)) << x << " " << decimals;
    }
}

TEST(KmsPlainPoint, PlainPointLinesReadAsTheRecordReaderReadsThem) {
    const struct {
        const char* line;
        const char* rest; // what follows the height as the file run keeps it
    } taken[] = {
        {" 6 17 FIKS 6223921.408 575402.112 40.000 GPS", " GPS"},
        {" 6 b7 br\xF8nd 6223921.408  575402.112  34.709 ---------- 150 5", " ---------- 150 5"},
        {" 6\t12\tK\t6100000.1\t500000.2\t-3.5\t", "\t"},
        {" 6 ------------ ---------- 6100000.000 500000.000 ----------", ""},
        {" 6 1 K 6100000.000 500000.000", ""},
        {" 6 1 K 6100000.000 500000.000   ", "   "},
        {" 6 1 K 6100000.000 500000.000 - X", " X"},
        {" 6 ABCDEFGHIJKLMNOP K 6100000.000 500000.000 1.0 OPR 12 3", " OPR 12 3"},
    };
    for (const auto& c : taken) {
        KmsPlainPoint plain;
        ASSERT_TRUE(kmsReadPlainPoint(c.line, plain)) << c.line;
        zb::PointRecord record;
        ASSERT_TRUE(zb::parsePointRecord(c.line, record)) << c.line;
        std::string number(plain.number), code(plain.code);
        for (char& ch : number)
            ch = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
        for (char& ch : code)
            ch = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
        // The record reader reads a field of dashes of its width as blank.
        EXPECT_EQ(record.number.empty() ? std::string(12, '-') : record.number, number) << c.line;
        EXPECT_EQ(record.code.empty() ? std::string(10, '-') : record.code, code) << c.line;
        EXPECT_TRUE(sameBits(plain.first, record.first)) << c.line;
        EXPECT_TRUE(sameBits(plain.second, record.second)) << c.line;
        EXPECT_EQ(zb::isUndefinedReal(plain.height), zb::isUndefinedReal(record.height)) << c.line;
        if (!zb::isUndefinedReal(record.height)) {
            EXPECT_TRUE(sameBits(plain.height, record.height)) << c.line;
        }
        EXPECT_EQ(std::string(c.line).substr(plain.rest), c.rest) << c.line;
    }
    // Lines for the general reader: a comma (a separator, or a decimal comma to be named), a
    // quote, a missing coordinate, a coordinate or height that is no plain number.
    for (const char* line :
         {" 6 1 K 6100000,000 500000.000 1.0", " 6 1 K 6100000.000,500000.000",
          " 6 \"A B\" K 1 2 3", " 6 1 K 6100000.000", " 6 1 K", " 6 1", " 6", "",
          " 6 1 K 61e5 500000.0 1", " 6 1 K 6100000.000 500000.000 3L.476",
          " 6 1 K 6100000.000 500000.000 1.", " 6 1 K 6100000.0000000000 500000.000 1"}) {
        KmsPlainPoint plain;
        EXPECT_FALSE(kmsReadPlainPoint(line, plain)) << line;
    }
}

TEST(KmsPlainPoint, PlainLinesWrittenAsTheGeneralWriterWritesThem) {
    KmsPlainPointOut point;
    point.number = "b7";
    point.code = "br\xF8nd";
    point.first = 6223921.4086;
    point.second = 575402.11249;
    point.height = zb::undefinedReal;
    point.tail = " OPR 150 5";
    const std::string expected =
        "x 6 B7           BR\xF8ND       6223921.409    575402.112  ------------ OPR 150 5\r\n";
    std::string out = "x";
    ASSERT_TRUE(kmsAppendPlainPointLine(out, point));
    EXPECT_EQ(out, expected);
    // A value the short road does not write leaves the text as it was.
    point.height = 1e300;
    EXPECT_FALSE(kmsAppendPlainPointLine(out, point));
    EXPECT_EQ(out, expected);
}

TEST(KmsPlainPoint, NumbersInsideLinesReadAsTheRecordReaderReadsThem) {
    // Coordinates and heights of every shape the short road takes, with fields after them
    // (where it reads a word at a time) and at the end of the line (where it does not).
    std::mt19937_64 random(5455);
    const auto number = [&](int wholeDigits, int decimals) {
        std::string text = random() % 5 == 0 ? "-" : (random() % 9 == 0 ? "+" : "");
        for (int d = 0; d < wholeDigits; ++d)
            text.push_back(static_cast<char>('0' + random() % 10));
        if (decimals > 0) {
            text.push_back('.');
            for (int d = 0; d < decimals; ++d)
                text.push_back(static_cast<char>('0' + random() % 10));
        }
        return text;
    };
    const char* separators[] = {" ", "  ", "\t", "    ", " \t "};
    const char* tails[] = {"", " GPS", "  ---------- 150 5", "\t", " 1234567890123456789"};
    for (int i = 0; i < 100000; ++i) {
        const auto sep = [&] { return std::string(separators[random() % 5]); };
        std::string values[3];
        for (std::string& v : values) {
            const int whole = 1 + static_cast<int>(random() % 9);
            v = number(whole, static_cast<int>(random() % std::min(10, 16 - whole)));
        }
        const std::string line = " 6" + sep() + std::to_string(random() % 100000) + sep() + "K" +
                                 sep() + values[0] + sep() + values[1] + sep() + values[2] +
                                 tails[random() % 5];
        KmsPlainPoint plain;
        ASSERT_TRUE(kmsReadPlainPoint(line, plain)) << line;
        zb::PointRecord record;
        ASSERT_TRUE(zb::parsePointRecord(line, record)) << line;
        ASSERT_TRUE(sameBits(plain.first, record.first)) << line;
        ASSERT_TRUE(sameBits(plain.second, record.second)) << line;
        ASSERT_TRUE(sameBits(plain.height, record.height)) << line;
    }
    // Shapes the short road leaves to the general reader, inside a line as at its end.
    for (const char* value : {"12.", "1.2.3", "12a", "1.5e3", "--1", "1234567.89012345678",
                              "12345678901234567", ".5"}) {
        for (const char* tail : {"", " GPS 1 2 3 4 5 6 7"}) {
            const std::string line = std::string(" 6 1 K ") + value + " 500000.000 40.000" + tail;
            KmsPlainPoint plain;
            EXPECT_FALSE(kmsReadPlainPoint(line, plain)) << line;
        }
    }
}

TEST(KmsPlainPoint, UndefinedAsTheReadersHaveIt) {
    for (const double x :
         {zb::undefinedReal, zb::undefinedReal + 9e-7, zb::undefinedReal - 9e-7,
          zb::undefinedReal + 2e-6, zb::undefinedReal - 2e-6, 0.0, 999.999,
          std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()})
        EXPECT_EQ(kmsIsUndefinedReal(x), zb::isUndefinedReal(x)) << x;
}

TEST(KmsPlainPoint, NamesReadAWordAtATimeAsByteByByte) {
    // Numbers and codes of every length up to past a word, with a-z, A-Z, the bytes next to
    // them, digits and Windows-1252 letters, read from inside a line as the file run reads them.
    std::mt19937_64 random(5456);
    const char bytes[] = {'a', 'z', 'A',    'Z',    '`',    '{',    '@',    '[',    '0',    '9',
                          '-', '.', '\xE6', '\xF8', '\xE5', '\xC6', '\xD8', '\xC5', '\xE0', '\xFA'};
    for (int i = 0; i < 20000; ++i) {
        std::string number, code;
        for (std::size_t n = random() % 11; n > 0; --n)
            number.push_back(bytes[random() % sizeof bytes]);
        for (std::size_t n = random() % 11; n > 0; --n)
            code.push_back(bytes[random() % sizeof bytes]);
        const std::string line = number + " " + code + " 6100000.000 500000.000 40.000";
        KmsPlainPointOut point;
        point.number = std::string_view(line).substr(0, number.size());
        point.code = std::string_view(line).substr(number.size() + 1, code.size());
        point.first = 6100000.0004;
        point.second = 500000.0;
        point.height = 40.0;
        std::string byByte, byWord;
        ASSERT_TRUE(kmsAppendPlainPointLine(byByte, point));
        point.readable = line.data() + line.size();
        ASSERT_TRUE(kmsAppendPlainPointLine(byWord, point));
        ASSERT_EQ(byWord, byByte) << line;
    }
}

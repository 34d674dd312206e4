// The line fields are the token readers' short road: a line split once must give the
// tokens nextToken gives, and a field's number must be nextReal's and nextInteger's bit
// for bit, where the text goes on past the line (a word of it read at a time) as at the
// very end of the text.
#include "base/core/line_fields.h"
#include "base/core/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace zov::base {
namespace {

struct Name {
    static constexpr std::size_t capacity() { return 13; }
    void assign(std::string_view text) { value = std::string(text); }
    std::string value;
};

std::vector<std::string> tokensOf(const std::string& line) {
    std::vector<std::string> tokens;
    int pos = 1, status = tokenKeepCase;
    for (std::string t = nextToken(line, pos, status); status == tokenFound;
         status = tokenKeepCase, t = nextToken(line, pos, status))
        tokens.push_back(t);
    return tokens;
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The lines lie in one text, each followed by CR LF and the next, as a catalogue's do; the
// last runs to the text's end.
struct Text {
    explicit Text(const std::vector<std::string>& lines) {
        for (const std::string& l : lines) {
            starts.push_back(bytes.size());
            bytes += l + "\r\n";
        }
        bytes.resize(bytes.size() - 2);
    }
    std::string_view line(std::size_t i, std::size_t size) const {
        return std::string_view(bytes).substr(starts[i], size);
    }
    std::size_t room(std::size_t i) const { return bytes.size() - starts[i]; }
    std::string bytes;
    std::vector<std::size_t> starts;
};

TEST(LineFields, SplitAsTheTokenReaderReads) {
    const std::vector<std::string> lines = {
        " 6 17 FIKS 6223921.408 575402.112 40.000 GPS",
        " 6\t12\tK\t6100000.1\t500000.2\t-3.5\t",
        "6,1,K,,6100000.000,,500000.000,",
        "",
        "    ",
        " 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15",
        std::string(70, ' ') + "langt  ude" + std::string(60, ' ') + "x",
        std::string(63, 'a') + " " + std::string(64, 'b') + "," + std::string(65, 'c'),
        " 6 br\xF8nd \x01kontrol \xE6\xF8\xE5",
    };
    const Text text(lines);
    LineFields fields;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (const std::size_t room : {lines[i].size(), text.room(i)}) {
            ASSERT_TRUE(fields.split(text.line(i, lines[i].size()), room)) << lines[i];
            const std::vector<std::string> tokens = tokensOf(lines[i]);
            ASSERT_EQ(fields.count(), std::min<std::size_t>(tokens.size(), 12)) << lines[i];
            for (std::size_t k = 0; k < fields.count(); ++k) {
                EXPECT_EQ(fields[k], tokens[k]) << lines[i] << " field " << k;
                const char* const begin = text.line(i, 0).data();
                EXPECT_EQ(fields.endOf(k),
                          static_cast<std::size_t>(fields[k].data() + fields[k].size() - begin));
            }
            EXPECT_TRUE(fields[12].empty());
        }
    }
    for (const std::string& line :
         {std::string(" 6 \"A B\" K 1 2 3"), std::string(70, ' ') + "\""}) {
        EXPECT_FALSE(fields.split(line, line.size())) << line;
    }
}

TEST(LineFields, NumbersAsTheTokenReadersReadThem) {
    std::vector<std::string> tokens = {"0",
                                       "-0",
                                       "+5",
                                       "007.50",
                                       "6223921.408",
                                       "-6223921.408",
                                       "575402.112",
                                       "40.000",
                                       "12.",
                                       ".5",
                                       "1234567.1234567",
                                       "12345678.1",
                                       "1.12345678",
                                       "999999999999999",
                                       "1234567890123456",
                                       "0.1234567890123456789",
                                       "-",
                                       "+",
                                       "",
                                       ".",
                                       "1e5",
                                       "1.2.3",
                                       "--1",
                                       "+-1",
                                       "12a",
                                       "3l.476",
                                       "----------",
                                       "2147483647",
                                       "2147483648",
                                       "-2147483648",
                                       "-2147483649",
                                       "99999999999999999999"};
    // Random survey-like numbers: every length of whole part and decimals up to 16 digits.
    std::mt19937_64 random(64);
    for (int i = 0; i < 20000; ++i) {
        std::string t = random() % 5 == 0 ? "-" : (random() % 9 == 0 ? "+" : "");
        const int whole = static_cast<int>(random() % 10),
                  decimals = static_cast<int>(random() % 9);
        for (int d = 0; d < whole; ++d)
            t.push_back(static_cast<char>('0' + random() % 10));
        if (decimals > 0 || random() % 3 == 0)
            t.push_back('.');
        for (int d = 0; d < decimals; ++d)
            t.push_back(static_cast<char>('0' + random() % 10));
        tokens.push_back(t);
    }
    // Each token as a field with fields after it, and as the last field of the text (an
    // empty token is no field).
    std::erase(tokens, std::string());
    std::vector<std::string> lines;
    for (const std::string& t : tokens) {
        lines.push_back(" 6 " + t + " 575402.112 GPS");
        lines.push_back(" 6 " + t);
    }
    const Text text(lines);
    LineFields fields;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& token = tokens[i / 2];
        ASSERT_TRUE(fields.split(text.line(i, lines[i].size()), text.room(i)));
        const std::string_view field = fields[1];
        int pos = 1, status = 0;
        const double general = nextReal(token, pos, status);
        const bool isReal = status == tokenFound;
        double value = 0;
        ASSERT_EQ(fields.real(field, value), isReal) << lines[i];
        if (isReal) {
            ASSERT_TRUE(sameBits(value, general)) << lines[i];
        }
        pos = 1;
        const int generalInteger = nextInteger(token, pos, status);
        int integer = 0;
        ASSERT_EQ(LineFields::integer(field, integer), status == tokenFound) << lines[i];
        if (status == tokenFound) {
            ASSERT_EQ(integer, generalInteger) << lines[i];
        }
    }
}

TEST(LineFields, NamesUpperCasedAsTheTokenReaderGivesThem) {
    const std::vector<std::string> lines = {" 6 b7 br\xF8nd", " 6 abcdefghijklm", " 6 Az`{@[09",
                                            " 6 abcdefghijklmn"};
    const Text text(lines);
    LineFields fields;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (const std::size_t room : {lines[i].size(), text.room(i)}) {
            ASSERT_TRUE(fields.split(text.line(i, lines[i].size()), room));
            int pos = 1, status = 0;
            nextToken(lines[i], pos, status);
            const std::string expected = nextToken(lines[i], pos, status);
            Name name;
            ASSERT_EQ(fields.upper(fields[1], name), expected.size() <= Name::capacity());
            if (expected.size() <= Name::capacity()) {
                EXPECT_EQ(name.value, expected) << lines[i];
            }
        }
    }
}

} // namespace
} // namespace zov::base

// GSI words: every value written reads back through the readers with the same unit,
// no reader looks past its line, and words the line does not hold whole are named as
// unreadable rather than read as some other number.
#include "zovconv/gsi_blocks.h"
#include "zovconv/gsi_export.h"
#include "zovconv/gsi_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <random>
#include <string>

namespace zov::zovconv::gsi {
namespace gsi_words_test {

constexpr double kMissing = -999.999;

TEST(GsiWords, UnitDigitsAndTheirScales) {
    struct Row {
        char unit;
        std::optional<double> scale;
    };
    const Row rows[] = {{'0', 1000},         {'1', 1000},         {'2', 100000},
                        {'3', 100000},       {'4', 100000},       {'8', 100000},
                        {'5', 10000},        {'6', 10000},        {'7', 10000},
                        {'9', std::nullopt}, {'.', std::nullopt}, {' ', std::nullopt}};
    for (const Row& row : rows)
        EXPECT_EQ(unitScale(row.unit), row.scale) << row.unit;
}

TEST(GsiWords, PointBlocksOfBothFormsAreTheGoldenLines) {
    EXPECT_EQ(pointBlockLine(WordForm::Gsi8, 1, "1001", 6123456.789, 512345.678, 12.346),
              "110001+00001001 81...0+23456789 82...0+12345678 83...6+00123460 ");
    EXPECT_EQ(pointBlockLine(WordForm::Gsi16, 1, "1001", 6123456.789, 512345.678, 12.346),
              "*110001+0000000000001001 81...0+0000006123456789 82...0+0000000512345678 "
              "83...6+0000000000123460 ");
    // A missing height leaves its word blank; a negative coordinate keeps its sign,
    // and 0 or a whole multiple of 100 km is written with "-".
    EXPECT_EQ(pointBlockLine(WordForm::Gsi8, 2, "12", -612.5, 300000.0, kMissing),
              "110002+00000012 81...0-00612500 82...0-00000000                 ");
    // Block numbers past 9999 start again; the point number stays.
    EXPECT_EQ(pointBlockLine(WordForm::Gsi8, 10001, "ABCDEFGHIJ", 0.001, 1, 1).substr(0, 16),
              "110001+CDEFGHIJ ");
    EXPECT_EQ(pointBlockLine(WordForm::Gsi16, 3, "ABCDEFGHIJ", 1, 1, 1).substr(0, 25),
              "*110003+000000ABCDEFGHIJ ");
    // A value too wide for its word is flagged, whichever word it is; the point number is not.
    struct Wide {
        WordForm form;
        double height;
        bool tooWide;
    };
    for (const Wide& c :
         {Wide{WordForm::Gsi8, 9999.999, false}, Wide{WordForm::Gsi8, 10000.0, true},
          Wide{WordForm::Gsi8, -10000.0, true}, Wide{WordForm::Gsi16, 10000.0, false}}) {
        bool tooWide = false;
        pointBlockLine(c.form, 1, "123456789012", 512345.678, 6123456.789, c.height, &tooWide);
        EXPECT_EQ(tooWide, c.tooWide) << c.height;
    }
}

TEST(GsiWords, WriterStatusesAndOverflow) {
    std::string word(16, ' ');
    EXPECT_EQ(_wgr_word_(word, 83, 6, 10000.0), 0);
    EXPECT_EQ(word, "83...6+******** ");
    std::string shortWord(15, ' ');
    EXPECT_EQ(_wgr_word_(shortWord, 81, 0, 1.0), 1);
    EXPECT_EQ(shortWord, std::string(15, ' '));
    EXPECT_EQ(_wgr_word_(word, 100, 0, 1.0), 2);
    EXPECT_EQ(_wgr_word_(word, 81, 10000, 1.0), 3);
    EXPECT_EQ(_wgr_word_(word, 81, 9, 1.0), 4);
    EXPECT_EQ(_wgrw_1_(word, 11, 10000, "1"), 3);
    std::string long24(24, ' ');
    EXPECT_EQ(_wgr_word_24_(long24, 81, 0, 1234.567), 0);
    EXPECT_EQ(long24, "81...0+0000000001234567 ");
}

// One word of a GSI-8 or GSI-16 line (with its leading "*").
Word wordOf(const Block& block) {
    return block.word(1);
}

TEST(GsiWords, ValueReadersTable) {
    struct Row {
        const char* line;
        ReadMode mode;
        std::optional<double> value;
        bool unreadable;
    };
    const Row rows[] = {
        {"81..10+01234567 ", ReadMode::Unit, 1234.567, false},
        {"21.322+39987650 ", ReadMode::Unit, 399.8765, false},
        {"31..06+00123456 ", ReadMode::Unit, 12.3456, false},
        {"31..08-00123456 ", ReadMode::Unit, -1.23456, false},
        {"*81..10+0000006123456789 ", ReadMode::Unit, 6123456.789, false},
        {"83...6-00000000 ", ReadMode::Unit, 0.0, false},
        {"87..10+00001500 ", ReadMode::Plain, 1500.0, false},
        {"87..10+0001.500 ", ReadMode::Plain, 1.5, false},
        {"87..10-00000001 ", ReadMode::Plain, -1.0, false},
        {"87..10+000-1500 ", ReadMode::Plain, -1500.0, false},
        // Bad words: no sign, unit without a scale, letters, truncated, blank data.
        {"81..100001234567 ", ReadMode::Unit, std::nullopt, true},
        {"81..19+01234567 ", ReadMode::Unit, std::nullopt, true},
        {"81..1.+01234567 ", ReadMode::Unit, std::nullopt, true},
        {"81..10+0123A567 ", ReadMode::Unit, std::nullopt, true},
        {"81..10+012345", ReadMode::Unit, std::nullopt, true},
        {"87..10+0012 34 ", ReadMode::Plain, std::nullopt, true},
        {"81..10         ", ReadMode::Unit, std::nullopt, false},
        {"", ReadMode::Unit, std::nullopt, false},
    };
    for (const Row& row : rows) {
        const Block block(row.line);
        bool unreadable = false;
        const auto value = _rdrord_(wordOf(block), row.mode, &unreadable);
        ASSERT_EQ(value.has_value(), row.value.has_value()) << row.line;
        if (value) {
            EXPECT_NEAR(*value, *row.value, 1e-9) << row.line;
        }
        EXPECT_EQ(unreadable, row.unreadable) << row.line;
    }
}

TEST(GsiWords, TextAndIntegerReaders) {
    EXPECT_EQ(_rdaord_(Block("110012+00001234 ").word(1), 12), "1234        ");
    EXPECT_EQ(_rdaord_(Block("110012+00000000 ").word(1), 12), "-           ");
    EXPECT_EQ(_rdaord_(Block("110012+        ").word(1), 12), "-           ");
    EXPECT_EQ(_rdaord_(Block("71....+000A 1B0 ").word(1), 10), "A01B0     ");
    bool cut = false;
    EXPECT_EQ(_rdaord_(Block("*110012+ABCDEFGHIJKLMNOP ").word(1), 12, &cut), "ABCDEFGHIJKL");
    EXPECT_TRUE(cut);
    EXPECT_EQ(_rdiord_(Block("41....+00000005 ").word(1)), 5);
    EXPECT_EQ(_rdiord_(Block("42....-00000020 ").word(1)), -20);
    bool unreadable = false;
    EXPECT_EQ(_rdiord_(Block("42....+0000002.0 ").word(1), &unreadable), std::nullopt);
    EXPECT_TRUE(unreadable);
    unreadable = false;
    EXPECT_EQ(_rdiord_(Block("*42....+9999999999999999 ").word(1), &unreadable), std::nullopt);
    EXPECT_TRUE(unreadable);
}

// The data field as a decimal text, the way a reader that knows no faster path sees it.
std::optional<double> byText(std::string_view digits) {
    double value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

TEST(GsiWords, DataFieldsReadExactlyAsTheirDecimalText) {
    // Whole fields of both widths, with and without a decimal point, up to sixteen nines
    // (past 2^53, where the double is the rounded one), leading zeros and letters.
    std::mt19937_64 random(8);
    const std::string fixed[] = {
        "9999999999999999", "9007199254740993", "9007199254740995", "0000000000000000", "00000001",
        "99999999",         "1234567.",         ".0000001",         "0012345A",         "12 45678"};
    std::vector<std::string> fields(std::begin(fixed), std::end(fixed));
    for (int i = 0; i < 4000; ++i) {
        const std::size_t width = i % 2 == 0 ? 8 : 16;
        std::string digits;
        for (std::size_t c = 0; c < width; ++c)
            digits += static_cast<char>('0' + random() % 10);
        if (i % 7 == 0)
            digits[random() % width] = '.';
        if (i % 29 == 0)
            digits[random() % width] = static_cast<char>("A:/"[random() % 3]);
        fields.push_back(digits);
    }
    for (const std::string& digits : fields) {
        const bool sixteen = digits.size() == 16;
        const std::string line = (sixteen ? "*81..10+" : "81..10+") + digits + " ";
        const Block block(line);
        const Word word = block.word(1);
        const auto expected = digits.find_first_not_of("0123456789.") == std::string::npos &&
                                      std::count(digits.begin(), digits.end(), '.') <= 1
                                  ? byText(digits)
                                  : std::nullopt;
        const auto unit = _rdrord_(word, ReadMode::Unit);
        const auto plain = _rdrord_(word, ReadMode::Plain);
        ASSERT_EQ(unit.has_value(), expected.has_value()) << line;
        ASSERT_EQ(plain.has_value(), expected.has_value()) << line;
        if (expected) {
            EXPECT_EQ(*unit, *expected / 1000.0) << line;
            EXPECT_EQ(*plain, *expected) << line;
        }
    }
}

TEST(GsiWords, ABlockKeptFromLineToLineReadsEachLineAfresh) {
    const std::string lines[] = {
        "*110001+0000000000000102 21.324+0000000010000000 22.324+0000000009950000 "
        "331.08+0000000000023456 "
        "87..10+0000000000001300 ",
        "110003+00000101 22.324+10000000 ",
        "",
        "110001+00000001 21.324+10000000 22.324+10000000 21.324+20000000 331.08+00012345 "
        "00....+00000000 ",
        "*",
        "410002+00000005 42....+00000020 43....+0000101",
    };
    Block kept;
    for (const std::string& line : lines) {
        kept.assign(line);
        const Block fresh(line);
        EXPECT_EQ(kept.form(), fresh.form()) << line;
        EXPECT_EQ(kept.pattern(), fresh.pattern()) << line;
        EXPECT_EQ(kept.length(), line.size());
        for (const char* index : {"11", "21", "22", "31", "42", "43", "87", "331", "00", ""})
            EXPECT_EQ(_findwi_(kept, index), _findwi_(fresh, index)) << line << " / " << index;
        for (int k = 1; k <= kBlockWords; ++k) {
            EXPECT_EQ(kept.word(k).text, fresh.word(k).text) << line << " / " << k;
            EXPECT_EQ(kept.word(k).complete, fresh.word(k).complete) << line << " / " << k;
        }
    }
    // What the first line held is gone from the second.
    kept.assign(lines[0]);
    kept.assign(lines[1]);
    EXPECT_EQ(_findwi_(kept, "21"), 0);
    EXPECT_EQ(_findwi_(kept, "331"), 0);
    EXPECT_EQ(_findwi_(kept, "22"), 2);
    EXPECT_TRUE(kept.word(3).blank());
}

TEST(GsiWords, WrittenValuesReadBackAtTheirUnit) {
    // Every unit with a scale, both forms, values rounded at the last digit; and the
    // widest values that still fit beside the first that do not.
    std::mt19937_64 random(11);
    for (int unit : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
        const double scale = *unitScale(static_cast<char>('0' + unit));
        for (const WordForm form : {WordForm::Gsi8, WordForm::Gsi16}) {
            const double limit = form == WordForm::Gsi8 ? 1e8 : 1e16;
            for (int i = 0; i < 300; ++i) {
                const double value =
                    (static_cast<double>(random() % 100000000) / 1000.0) * (i % 2 ? 1 : -1);
                std::string word(wordWidth(form), ' ');
                ASSERT_EQ(form == WordForm::Gsi8 ? _wgr_word_(word, 81, unit, value)
                                                 : _wgr_word_24_(word, 81, unit, value),
                          0);
                const double scaled = std::round(std::fabs(value) * scale);
                if (scaled >= limit) {
                    EXPECT_EQ(word.substr(7, dataWidth(form)), std::string(dataWidth(form), '*'))
                        << value;
                    continue;
                }
                const Block block((form == WordForm::Gsi16 ? "*" : "") + word);
                const auto back = _rdrord_(block.word(1), ReadMode::Unit);
                ASSERT_TRUE(back.has_value()) << word;
                EXPECT_EQ(*back, (value <= 0 ? -scaled : scaled) / scale) << word;
            }
        }
    }
    std::string word(16, ' ');
    _wgr_word_(word, 81, 0, 99999.9994);
    EXPECT_EQ(word, "81...0+99999999 ");
    _wgr_word_(word, 81, 0, -99999.9996);
    EXPECT_EQ(word, "81...0-******** ");
    std::string wide(24, ' ');
    _wgr_word_24_(wide, 83, 6, 999999999999.999);
    EXPECT_EQ(wide, "83...6+9999999999999990 ");
    _wgr_word_24_(wide, 83, 6, 1e12);
    EXPECT_EQ(wide, "83...6+**************** ");
}

TEST(GsiWords, FindingWordsAndPatternSlots) {
    const Block block(
        "110001+00000001 21.324+10000000 22.324+10000000 21.324+20000000 331.08+00012345 ");
    EXPECT_EQ(_findwi_(block, "21"), 4); // the later of two
    EXPECT_EQ(_findwi_(block, "22"), 3);
    EXPECT_EQ(_findwi_(block, "331"), 5);
    EXPECT_EQ(_findwi_(block, "33"), 0);
    EXPECT_EQ(_findwi_(block, "11"), 1);
    EXPECT_EQ(block.slot(1), "11 ");
    EXPECT_EQ(block.slot(2), "21 ");
    EXPECT_EQ(block.slot(5), "331");
    EXPECT_EQ(block.slot(6), "   ");
    EXPECT_EQ(Block("110001+00000001 00....+00000000 ").slot(2), "   ");
    const Block sixteen("*110001+0000000000000001 21.324+0000000010000000 ");
    EXPECT_EQ(sixteen.form(), WordForm::Gsi16);
    EXPECT_EQ(_findwi_(sixteen, "21"), 2);
}

TEST(GsiWords, DetailBlockReader) {
    const std::string missing = "--------------------";
    LineFaults faults;
    DetailBlock d;
    d.direction = 1.0;
    d.targetHeight = 2.0;
    d.prism = kMissing;
    _rddetw_(
        Block("110012+00001001 22.324+09912340 31..00+00012345 87..10+00001500 51....+0012+017 "),
        missing, d, faults);
    EXPECT_EQ(d.pointNumber, "1001        ");
    EXPECT_EQ(d.code, "----------");
    EXPECT_DOUBLE_EQ(d.direction, 1.0); // no word 21: kept
    EXPECT_NEAR(d.zenith, 99.1234, 1e-12);
    EXPECT_NEAR(d.distance, 12.345, 1e-12);
    EXPECT_NEAR(d.targetHeight, 1.5, 1e-12);
    EXPECT_DOUBLE_EQ(d.ppm, 12);
    EXPECT_DOUBLE_EQ(d.prism, 17);
    EXPECT_FALSE(faults.any());

    _rddetw_(Block("110013+00001002 87..10-00000001 58..16+00000175 "), missing, d, faults);
    EXPECT_DOUBLE_EQ(d.targetHeight, kMissing);
    EXPECT_NEAR(d.prism, 17.5, 1e-12);

    _rddetw_(Block("110014+00001003 21.324+1000000X 31..00+0001"), missing, d, faults);
    EXPECT_DOUBLE_EQ(d.direction, kMissing);
    EXPECT_EQ(faults.unreadable, " 21 31");
}

// Every length word is read by the unit digit its word declares: the distance 31, the
// coordinates 81-86, the target height 87, the instrument height 88 (of a station and
// of a sight) and the prism constant 58. The data field holds 13000 in every row; the
// metres expected come from the instrument's unit table: 0 and 1 thousandths, 2, 3, 4
// and 8 hundred-thousandths, 5, 6 and 7 ten-thousandths. A word without a unit digit
// that has a scale is unreadable, except 87 and 58, which then keep their fixed unit
// (millimetres, tenths of a millimetre).
TEST(GsiWords, LengthsAreReadByTheirUnitDigit) {
    struct Digit {
        char unit;
        std::optional<double> metres; // of the data 13000
    };
    const Digit digits[] = {{'0', 13.0}, {'1', 13.0},         {'2', 0.13},        {'3', 0.13},
                            {'4', 0.13}, {'8', 0.13},         {'5', 1.3},         {'6', 1.3},
                            {'7', 1.3},  {'9', std::nullopt}, {'.', std::nullopt}};
    const char* words[] = {"31", "81", "82", "83", "84", "85", "86", "87", "88", "58"};
    const std::string missing(20, '-');
    for (const char* index : words)
        for (const Digit& d : digits) {
            const std::string name = std::string(index) + "..." + d.unit;
            SCOPED_TRACE(name);
            const std::string word = name + "+0000000000013000 ";
            const Block block("*110001+0000000000000007 " + word);
            LineFaults faults;
            double value = kMissing;
            const std::string_view i(index);
            if (i == "31" || i == "87" || i == "58" || i == "88") {
                DetailBlock detail;
                detail.distance = detail.targetHeight = detail.prism = kMissing;
                detail.instrumentHeight = kMissing;
                _rddetw_(block, missing, detail, faults);
                value = i == "31"   ? detail.distance
                        : i == "87" ? detail.targetHeight
                        : i == "88" ? detail.instrumentHeight
                                    : detail.prism * 0.001;
                if (i == "88") {
                    StationBlock station;
                    LineFaults stationFaults;
                    station.instrumentHeight = kMissing;
                    _rdstaw_(block, missing, station, stationFaults);
                    EXPECT_EQ(station.instrumentHeight, value);
                }
            } else if (i[1] <= '3') {
                PointBlock point;
                point.east = point.north = point.height = kMissing;
                _rdpktw_(block, missing, point, faults);
                value = i == "81" ? point.east : i == "82" ? point.north : point.height;
            } else {
                StationBlock station;
                station.east = station.north = station.height = kMissing;
                _rdstaw_(block, missing, station, faults);
                value = i == "84" ? station.east : i == "85" ? station.north : station.height;
            }
            std::optional<double> expected = d.metres;
            if (!expected && i == "87")
                expected = 13.0; // millimetres
            if (!expected && i == "58")
                expected = 1.3; // tenths of a millimetre
            if (expected) {
                EXPECT_NEAR(value, *expected, 1e-12);
                EXPECT_FALSE(faults.any());
            } else {
                EXPECT_EQ(value, kMissing);
                EXPECT_EQ(faults.unreadable, " " + std::string(index));
            }
        }
    // The three forms of one target height, and the instrument's "no target height".
    for (const char* word : {"87...6+0000000000013000 ", "87...8+0000000000130000 ",
                             "87...0+0000000000001300 ", "87..10+00001300 "}) {
        DetailBlock detail;
        LineFaults faults;
        const std::string start =
            std::string_view(word).size() == 24 ? "*110001+0000000000000007 " : "110001+00000007 ";
        _rddetw_(Block(start + word), missing, detail, faults);
        EXPECT_NEAR(detail.targetHeight, 1.3, 1e-12) << word;
    }
    DetailBlock none;
    LineFaults faults;
    _rddetw_(Block("*110001+0000000000000007 87...6-0000000000000001 "), missing, none, faults);
    EXPECT_EQ(none.targetHeight, kMissing);
}

} // namespace gsi_words_test
} // namespace zov::zovconv::gsi

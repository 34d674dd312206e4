// Splitting codes into key and geometry digit, and composing them, agree for every
// code-system type; the type-2 suffix toggle carries over from one code to the next.
#include <gtest/gtest.h>

#include <string>

#include "complib/code_keys.h"

using namespace zov::complib;

namespace code_keys_test {

std::string pad(std::string s, std::size_t w = 10) {
    s.resize(w, ' ');
    return s;
}

struct SplitCase {
    char type;
    const char* code;
    const char* key; // nullptr: key unchanged
    int digit;
    int error;
};

class SplitCode : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCode, KeyDigitAndError) {
    const auto& c = GetParam();
    codeSuffixToggle() = 0;
    std::string code = pad(c.code, 12);
    std::string key = pad("UNCHANGED");
    std::int32_t digit = -1, error = -1;
    _findkod_(code, key, digit, error, CodeSystem{c.type, 3});
    EXPECT_EQ(key, pad(c.key ? c.key : "UNCHANGED")) << c.code;
    EXPECT_EQ(digit, c.digit) << c.code;
    EXPECT_EQ(error, c.error) << c.code;
}

INSTANTIATE_TEST_SUITE_P(
    Types, SplitCode,
    ::testing::Values(
        SplitCase{'1', "ABC", "ABC", 0, 0}, SplitCase{'1', "ABC1", "ABC", 1, 0},
        SplitCase{'1', "ABC12", "ABC", 1, 0}, SplitCase{'1', "AB", nullptr, 0, 1},
        SplitCase{'1', "ABCDEF", nullptr, 0, 1}, SplitCase{'1', "ABCX", nullptr, 0, 1},
        SplitCase{'1', "   ABC1", "ABC", 1, 0}, SplitCase{'3', "ABC.1", "ABC", 1, 0},
        SplitCase{'3', "ABC", "ABC", 0, 0}, SplitCase{'3', "ABC.X", "ABC", 0, 1},
        SplitCase{'3', "ABC.", "ABC", 0, 0}, SplitCase{'4', "ABC.99", "ABC", 8, 0},
        SplitCase{'4', "ABC.98", "ABC", 9, 0}, SplitCase{'4', "ABC.10", "ABC", 1, 0},
        SplitCase{'2', "K.1234", "K      123", 1, 0}, SplitCase{'2', "K.123", "K      123", 1, 0},
        SplitCase{'2', "K.12", "K      12", 0, 0}, SplitCase{'2', "K", "K", 0, 0},
        SplitCase{'2', "K.1238", "K      123", 2, 0}, SplitCase{'2', "K.1236", "K      123", 8, 0},
        SplitCase{'7', "ABC.1", nullptr, 0, 0}));

TEST(SplitCodeState, LeftJustifiesEvenOnError) {
    std::string code = pad("  AB", 12), key = pad("");
    std::int32_t digit = 0, error = 0;
    _findkod_(code, key, digit, error, CodeSystem{'1', 3});
    EXPECT_EQ(error, 1);
    EXPECT_EQ(code, pad("AB", 12));
}

TEST(SplitCodeState, SuffixToggleCarriesOver) {
    codeSuffixToggle() = 0;
    std::string key = pad("");
    std::int32_t digit = 0, error = 0;
    std::string nine = pad("K.1239"), eight = pad("K.1238");
    _findkod_(nine, key, digit, error, CodeSystem{'2', 3});
    EXPECT_EQ(digit, 2);
    _findkod_(eight, key, digit, error, CodeSystem{'2', 3});
    EXPECT_EQ(digit, 1);
    _findkod_(eight, key, digit, error, CodeSystem{'2', 3});
    EXPECT_EQ(digit, 2);
}

struct ComposeCase {
    char type;
    const char* base;
    int digit;
    const char* result;
};

TEST(ComposeCode, Cases) {
    const ComposeCase cases[] = {
        {'1', "ABC", 1, "ABC1"},   {'1', "ABCDEFGHIJ", 1, "ABCDEFGHIJ"},
        {'1', "ABC", 12, "ABC*"},  {'1', "", 0, " 0"},
        {'1', "  AB  ", 5, "AB5"}, {'3', "ABC", 1, "ABC.1"},
        {'4', "ABC", 8, "ABC.89"}, {'4', "ABC", 9, "ABC.98"},
        {'4', "ABC", 3, "ABC.30"}, {'2', "ABC", 1, "KEPT"},
        {'9', "ABC", 1, "KEPT"},
    };
    for (const auto& c : cases) {
        std::string result = pad("KEPT");
        std::int32_t status = -1;
        _dankod_(result, c.base, c.digit, status, CodeSystem{c.type, 3});
        EXPECT_EQ(result, pad(c.result)) << c.type << c.base;
        EXPECT_EQ(status, 0);
    }
}

TEST(ComposeCode, SplitsBackToTheSameDigit) {
    for (char type : {'1', '3', '4'})
        for (int d = 0; d <= 9; ++d) {
            std::string code = pad(""), key = pad("");
            std::int32_t status = 0, digit = -1, error = -1;
            _dankod_(code, "ABC", d, status, CodeSystem{type, 3});
            _findkod_(code, key, digit, error, CodeSystem{type, 3});
            EXPECT_EQ(error, 0);
            EXPECT_EQ(digit, d) << type << code;
            EXPECT_EQ(key, pad("ABC"));
        }
}

} // namespace code_keys_test

#include "zovconv/gsi_words.h"

#include "complib/digit_words.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace zov::zovconv::gsi {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

using complib::digit_words::eightDigits;

// Digits with at most one decimal point, at least one digit.
std::optional<double> decimalNumber(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    // Whole numbers of up to 19 digits, the usual data, are taken as integers: the
    // conversion to double rounds to nearest like from_chars, so the value is the same.
    if (digits.size() <= 19) {
        std::uint64_t whole = 0;
        std::size_t i = 0;
        for (std::uint64_t eight = 0;
             i + 8 <= digits.size() && eightDigits(digits.data() + i, eight); i += 8)
            whole = whole * 100000000U + eight;
        for (; i < digits.size(); ++i) {
            const unsigned digit = static_cast<unsigned char>(digits[i]) - unsigned{'0'};
            if (digit > 9)
                break;
            whole = whole * 10 + digit;
        }
        if (i == digits.size())
            return static_cast<double>(whole);
    }
    int points = 0;
    int numerals = 0;
    for (const char c : digits) {
        if (c == '.')
            ++points;
        else if (isDigit(c))
            ++numerals;
        else
            return std::nullopt;
    }
    if (points > 1 || numerals == 0)
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// Sign and data of the widest word, the most a plain value is read from.
constexpr std::size_t kMaxField = 1 + 16;

std::string_view signAndData(const Word& word) {
    return word.text.substr(6, dataWidth(word.form) + 1);
}

bool blankText(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

void flag(bool* unreadable) {
    if (unreadable)
        *unreadable = true;
}

} // namespace

std::optional<double> unitScale(char unitDigit) {
    switch (unitDigit) {
    case '0':
    case '1':
        return 1000.0;
    case '2':
    case '3':
    case '4':
    case '8':
        return 100000.0;
    case '5':
    case '6':
    case '7':
        return 10000.0;
    default:
        return std::nullopt;
    }
}

bool Word::blank() const {
    return blankText(text);
}

void Block::assign(std::string_view line) {
    m_length = line.size();
    m_form = !line.empty() && line.front() == '*' ? WordForm::Gsi16 : WordForm::Gsi8;
    // Ten GSI-16 words end in column 241; the padding lets every reader take whole
    // words and fixed columns without a bounds test of its own.
    constexpr std::size_t padded = kBlockLength + wordWidth(WordForm::Gsi16);
    m_text.assign(line);
    if (m_text.size() < padded)
        m_text.resize(padded, ' ');
    const std::size_t first = m_form == WordForm::Gsi8 ? 0 : 1;
    const std::size_t width = wordWidth(m_form);
    m_lastTwoDigit.fill(0);
    for (std::size_t i = 0; i < kBlockWords; ++i) {
        char* s = m_pattern.data() + 3 * i;
        const char* word = m_text.data() + first + width * i;
        s[0] = word[0];
        s[1] = word[1];
        s[2] = i == 0 || word[2] == '.' ? ' ' : word[2];
        if (s[0] == '0' && s[1] == '0' && s[2] == ' ')
            s[0] = s[1] = ' ';
        m_keys[i] = slotKey({s, 3});
        if (isDigit(s[0]) && isDigit(s[1]) && s[2] == ' ')
            m_lastTwoDigit[static_cast<std::size_t>(10 * (s[0] - '0') + (s[1] - '0'))] =
                static_cast<std::uint8_t>(i + 1);
    }
}

std::size_t Block::wordStart(int k) const {
    const auto index = static_cast<std::size_t>(std::clamp(k, 1, kBlockWords) - 1);
    return m_form == WordForm::Gsi8 ? 16 * index + 1 : 24 * index + 2;
}

Word Block::word(int k) const {
    const std::size_t start = wordStart(k);
    const std::size_t width = wordWidth(m_form);
    Word w;
    w.text = std::string_view(m_text).substr(start - 1, width);
    w.form = m_form;
    // The data field ends one column before the closing blank.
    w.complete = m_length >= start - 1 + width - 1;
    return w;
}

char Block::column(std::size_t c) const {
    if (c == 0 || c > m_text.size())
        return ' ';
    return m_text[c - 1];
}

std::string _rdaord_(const Word& word, std::size_t width, bool* cut) {
    // Blanks count as zeros, leading zeros go.
    std::string_view data = word.text.substr(7, dataWidth(word.form));
    std::size_t first = 0;
    while (first < data.size() && (data[first] == ' ' || data[first] == '0'))
        ++first;
    data = first == data.size() ? std::string_view("-") : data.substr(first);
    if (cut)
        *cut = data.size() > width;
    std::string text(width, ' ');
    const std::size_t kept = std::min(width, data.size());
    for (std::size_t i = 0; i < kept; ++i)
        text[i] = data[i] == ' ' ? '0' : data[i];
    return text;
}

std::optional<double> _rdrord_(const Word& word, ReadMode mode, bool* unreadable) {
    const std::string_view field = signAndData(word);
    if (blankText(field))
        return std::nullopt;
    if (!word.complete) {
        flag(unreadable);
        return std::nullopt;
    }
    if (mode == ReadMode::Unit) {
        const char sign = field.front();
        const auto scale = unitScale(word.text[5]);
        const auto magnitude = decimalNumber(field.substr(1));
        if ((sign != '+' && sign != '-') || !scale || !magnitude) {
            flag(unreadable);
            return std::nullopt;
        }
        return (sign == '-' ? -*magnitude : *magnitude) / *scale;
    }
    // Plain: a "-" anywhere makes the value negative; the rest must be one number.
    const auto first = field.find_first_not_of(' ');
    const std::string_view core = field.substr(first, field.find_last_not_of(' ') - first + 1);
    const bool negative = core.find('-') != std::string_view::npos;
    char digits[kMaxField];
    std::size_t count = 0;
    for (const char c : core)
        if (c != '+' && c != '-')
            digits[count++] = c;
    const auto magnitude = decimalNumber({digits, count});
    if (!magnitude) {
        flag(unreadable);
        return std::nullopt;
    }
    return negative ? -*magnitude : *magnitude;
}

std::optional<std::int32_t> wholeNumber(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit))
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
        if (value > 2147483647LL)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<std::int32_t> _rdiord_(const Word& word, bool* unreadable) {
    const std::string_view field = signAndData(word);
    if (blankText(field))
        return std::nullopt;
    const auto value = word.complete ? wholeNumber(field) : std::nullopt;
    if (!value || (field.front() != '+' && field.front() != '-'))
        flag(unreadable);
    else
        return value;
    return std::nullopt;
}

namespace {

// The words are laid out in a stack buffer: an export writes several per point.
constexpr std::size_t kMaxWord = 32;

// `value` right-aligned in out[0, width), blanks before it; a longer text keeps its end.
void putRight(char* out, std::size_t width, std::string_view text, char blank) {
    if (text.size() >= width) {
        std::memcpy(out, text.data() + (text.size() - width), width);
        return;
    }
    std::memset(out, blank, width - text.size());
    std::memcpy(out + (width - text.size()), text.data(), text.size());
}

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Eight digits of `value` (below 10^8) in out[0, 8), in 32-bit steps.
void putEightDigits(char* out, std::uint32_t value) {
    const std::uint32_t high = value / 10000;
    const std::uint32_t low = value % 10000;
    std::memcpy(out, kPairs + 2 * (high / 100), 2);
    std::memcpy(out + 2, kPairs + 2 * (high % 100), 2);
    std::memcpy(out + 4, kPairs + 2 * (low / 100), 2);
    std::memcpy(out + 6, kPairs + 2 * (low % 100), 2);
}

// `value` in out[0, width), zero-filled; the caller keeps it below 10^width.
void putDigits(char* out, std::size_t width, std::uint64_t value) {
    for (; width >= 8; value /= 100000000) {
        width -= 8;
        putEightDigits(out + width, static_cast<std::uint32_t>(value % 100000000));
    }
    for (; width >= 2; value /= 100) {
        width -= 2;
        std::memcpy(out + width, kPairs + 2 * (value % 100), 2);
    }
    if (width == 1)
        out[0] = static_cast<char>('0' + value % 10);
}

// Word index in columns 1-2, zero-filled.
void putIndex(char* w, int wordIndex) {
    w[0] = static_cast<char>('0' + wordIndex / 10);
    w[1] = static_cast<char>('0' + wordIndex % 10);
}

// GSI-8 values are eight digits, GSI-16 values sixteen: a scaled value from this
// limit up does not fit.
constexpr double dataLimit(std::size_t digits) {
    return digits == 8 ? 1e8 : 1e16;
}

// std::round of a magnitude, without the library call below 2^52, where the whole part
// and the remainder are exact.
double roundMagnitude(double x) {
    if (x < 4503599627370496.0) {
        const auto whole =
            static_cast<double>(static_cast<std::int64_t>(x)); // one conversion instruction
        return whole + (x - whole >= 0.5 ? 1.0 : 0.0);
    }
    return std::round(x);
}

int checked(int wordIndex, int number) {
    if (wordIndex < 1 || wordIndex > 99)
        return 2;
    if (number < 0 || number > 9999)
        return 3;
    return 0;
}

} // namespace

int putFirstWord(char* w, WordForm form, int wordIndex, int blockNumber,
                 std::string_view pointNumber) {
    if (const int status = checked(wordIndex, blockNumber))
        return status;
    const std::size_t data = dataWidth(form);
    const auto first = pointNumber.find_first_not_of(' ');
    const std::string_view bare =
        first == std::string_view::npos
            ? std::string_view{}
            : pointNumber.substr(first, pointNumber.find_last_not_of(' ') - first + 1);
    putIndex(w, wordIndex);
    putDigits(w + 2, 4, static_cast<std::uint64_t>(blockNumber));
    w[6] = '+';
    putRight(w + 7, data, bare, '0');
    // Blanks inside the number are zero-filled too (the fill before it is zeros already).
    const std::size_t shown = std::min(bare.size(), data);
    std::replace(w + 7 + (data - shown), w + 7 + data, ' ', '0');
    w[7 + data] = ' ';
    return 0;
}

int putDataWord(char* w, WordForm form, int wordIndex, int unit, double value) {
    if (const int status = checked(wordIndex, unit))
        return status;
    const auto scale = unit <= 9 ? unitScale(static_cast<char>('0' + unit)) : std::nullopt;
    if (!scale)
        return 4;
    const std::size_t data = dataWidth(form);
    putIndex(w, wordIndex);
    // Only the single digits have a scale: the unit field is "...u".
    w[2] = w[3] = w[4] = '.';
    w[5] = static_cast<char>('0' + unit);
    w[6] = value <= 0 ? '-' : '+';
    const double scaled = roundMagnitude(std::fabs(value) * *scale);
    if (!std::isfinite(scaled) || scaled >= dataLimit(data))
        std::memset(w + 7, '*', data);
    else
        putDigits(w + 7, data,
                  static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled))); // below 2^63
    w[7 + data] = ' ';
    return 0;
}

namespace {

int firstWord(std::string& word, WordForm form, int wordIndex, int blockNumber,
              std::string_view pointNumber) {
    if (word.size() != wordWidth(form))
        return 1;
    char w[kMaxWord];
    const int status = putFirstWord(w, form, wordIndex, blockNumber, pointNumber);
    if (status == 0)
        word.assign(w, wordWidth(form));
    return status;
}

int dataWord(std::string& word, WordForm form, int wordIndex, int unit, double value) {
    if (word.size() != wordWidth(form))
        return 1;
    char w[kMaxWord];
    const int status = putDataWord(w, form, wordIndex, unit, value);
    if (status == 0)
        word.assign(w, wordWidth(form));
    return status;
}

} // namespace

int _wgrw_1_(std::string& word, int wordIndex, int blockNumber, std::string_view pointNumber) {
    return firstWord(word, WordForm::Gsi8, wordIndex, blockNumber, pointNumber);
}

int _wgr_word_(std::string& word, int wordIndex, int unit, double value) {
    return dataWord(word, WordForm::Gsi8, wordIndex, unit, value);
}

int _wgrw_1_24_(std::string& word, int wordIndex, int blockNumber, std::string_view pointNumber) {
    return firstWord(word, WordForm::Gsi16, wordIndex, blockNumber, pointNumber);
}

int _wgr_word_24_(std::string& word, int wordIndex, int unit, double value) {
    return dataWord(word, WordForm::Gsi16, wordIndex, unit, value);
}

} // namespace zov::zovconv::gsi

#include "complib/tokens.h"

#include "complib/digit_words.h"
#include "complib/files.h"
#include "complib/run_state.h"
#include "complib/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace zov::complib {

namespace {

using digit_words::digitsValue;
using digit_words::isDigit;
using digit_words::isTextSeparator;
using digit_words::kPlaceValues;
using digit_words::leadingDigits;
using digit_words::placeValues;
using digit_words::wordAt;

bool isIntegerSeparator(char c) {
    return isTextSeparator(c) || c == '/';
}

// Byte at 0-based index `i`, or '\0' past the end (the line ends there).
char at(std::string_view line, std::size_t i) {
    return i < line.size() ? line[i] : '\0';
}

// Catalogue lines are blank-padded and their fields spaced by runs of blanks, so
// separators are looked for eight bytes at a time.
using digit_words::kHighBits;
using digit_words::kLowBits;
using digit_words::kOnes;

// The high bit of each byte of `word` that is not `c`; exact per byte, as no carry
// crosses from one byte into the next.
std::uint64_t bytesOtherThan(std::uint64_t word, unsigned char c) {
    const std::uint64_t v = word ^ (kOnes * c);
    return (((v & kLowBits) + kLowBits) | v) & kHighBits;
}

// The high bit of each byte of `word` from 0x30 up: digits, letters and the Danish
// letters, never a separator (every separator lies below 0x30).
std::uint64_t bytesFrom0x30(std::uint64_t word) {
    return (((word & kLowBits) + kOnes * (0x80 - 0x30)) | word) & kHighBits;
}

template <bool IntegerSeparators> bool isSeparator(char c) {
    return IntegerSeparators ? isIntegerSeparator(c) : isTextSeparator(c);
}

std::size_t firstMarkedByte(std::uint64_t bytes) {
    return static_cast<std::size_t>(std::countr_zero(bytes)) / 8;
}

// The index of the first byte from `i` on that is not a separator, or the line's length.
// Blanks are passed a word at a time; a comma or TAB among them is passed by itself.
template <bool IntegerSeparators>
[[gnu::always_inline]] inline std::size_t skipSeparators(std::string_view line, std::size_t i) {
    const std::size_t n = line.size();
    for (;;) {
        for (; i < n && n - i >= 8; i += 8) {
            const std::uint64_t notBlank = bytesOtherThan(wordAt(line.data() + i), ' ');
            if (notBlank != 0) {
                i += firstMarkedByte(notBlank);
                break;
            }
        }
        while (i < n && line[i] == ' ')
            ++i;
        if (i >= n || !isSeparator<IntegerSeparators>(line[i]))
            return i;
        ++i;
    }
}

// The index of the first separator from `i` on, or the line's length. Bytes from 0x30 up
// are passed a word at a time; any other byte is looked at by itself.
template <bool IntegerSeparators>
[[gnu::always_inline]] inline std::size_t findSeparator(std::string_view line, std::size_t i) {
    const std::size_t n = line.size();
    for (;;) {
        for (; i < n && n - i >= 8; i += 8) {
            const std::uint64_t below = ~bytesFrom0x30(wordAt(line.data() + i)) & kHighBits;
            if (below != 0) {
                i += firstMarkedByte(below);
                break;
            }
        }
        while (i < n && static_cast<unsigned char>(line[i]) >= 0x30)
            ++i;
        if (i >= n || isSeparator<IntegerSeparators>(line[i]))
            return i;
        ++i;
    }
}

// 0-based start index of a 1-based cursor (a cursor below 1 starts at the first column).
std::size_t startIndex(int cursor) {
    return cursor > 1 ? static_cast<std::size_t>(cursor - 1) : 0;
}

int columnOf(std::size_t index) {
    return static_cast<int>(index + 1);
}

// Ten to the power of the count of a word's leading digits (0-8).
constexpr std::uint64_t kDigitCountPowers[9] = {1,      10,      100,      1000,     10000,
                                                100000, 1000000, 10000000, 100000000};

// Below this a whole part is summed in an integer: 10 * value + digit then stays under
// 2^53, where the double sum is exact too and so the same.
constexpr std::uint64_t kExactWhole = (std::uint64_t{1} << 53) / 10 - 1;

} // namespace

int readRecordCode(std::string_view line, int& cursor) {
    // The code is read from the first 80 columns of the line as read; the blanks that
    // pad a shorter line change no token, so the line itself is searched.
    const std::string_view work = line.substr(0, std::min<std::size_t>(line.size(), 80));
    cursor = 1;
    int tokenStatus = 0;
    std::int32_t value = 0;
    // Mostly a code of a digit or two behind a blank or none: read here as the integer
    // reader reads it; anything else is the reader's.
    std::size_t i = 0;
    while (i < work.size() && work[i] == ' ')
        ++i;
    std::size_t end = i;
    while (end < work.size() && end - i < 9 && isDigit(work[end])) {
        value = 10 * value + (work[end] - '0');
        ++end;
    }
    const char stop = at(work, end);
    if (end > i && (stop == '\0' || stop == ' ' || stop == '.' || stop == ',' || stop == '*' ||
                    stop == '\t' || stop == '/')) {
        cursor = columnOf(end);
    } else {
        value = 0;
        _rditas_(work, value, cursor, tokenStatus);
    }
    return tokenStatus != 0 ? 8 : value;
}

namespace {

// The fields a record kind must have after its code, by the readers' field order.
int requiredFields(int code) {
    switch (code) {
    case 2: // number, code
        return 2;
    case 3: // number, code, direction
    case 4:
    case 5: // number, code, the measure along the base line
    case 7: // number, code, height value
        return 3;
    case 6: // number, code, two coordinates
        return 4;
    case 60: // from and to point, three components
        return 5;
    case 10: // code, two coordinates, rotation, size, justification
    case 11: // number, five readings
        return 6;
    case 9: // seven standard errors
        return 7;
    default:
        return 0;
    }
}

} // namespace

bool recordLacksFields(std::string_view line) {
    int cursor = 1;
    const int required = requiredFields(readRecordCode(line, cursor));
    if (required == 0)
        return false;
    int fields = 0;
    const auto separator = [](char c) { return c == ' ' || c == ',' || c == '\t'; };
    for (std::size_t i = static_cast<std::size_t>(cursor - 1); i < line.size();) {
        while (i < line.size() && separator(line[i]))
            ++i;
        if (i == line.size())
            break;
        ++fields;
        while (i < line.size() && !separator(line[i]))
            ++i;
    }
    return fields < required;
}

void _rdrec_(int channel, std::string& line, int& code, int& status, std::size_t lineLength) {
    // One buffer per library: the line is read into it and then exchanged with the
    // caller's string, so neither is copied nor allocated per line, and the caller's line
    // stays as it was when nothing could be read.
    static std::string physical;
    const int read = readLine(channel, physical);
    if (read != kLineRead) {
        status = read;
        return;
    }
    line.swap(physical);
    status = 0;
    int cursor = 1;
    code = readRecordCode(line, cursor);
    line.resize(lineLength, ' ');
    const std::size_t blankTo =
        std::min<std::size_t>(static_cast<std::size_t>(std::min(cursor, 80)), line.size());
    std::memset(line.data(), ' ', blankTo);
}

int fillerFirst() {
    const std::string_view filler = runState().filler();
    return filler.empty() ? -1 : static_cast<unsigned char>(filler.front());
}

void _rdatas_(std::string_view line, std::string& field, int& cursor, int& status,
              std::size_t fieldLength) {
    readTextToken(line, field, cursor, status, fieldLength, fillerFirst());
}

void readTextToken(std::string_view line, std::string& field, int& cursor, int& status,
                   std::size_t fieldLength, int fillerFirst) {
    status = 0;
    const std::size_t n = line.size();
    std::size_t i = skipSeparators<false>(line, startIndex(cursor));
    cursor = columnOf(i);
    if (i >= n) {
        field.assign(fieldLength, ' ');
        status = -1;
        return;
    }
    const char next = at(line, i + 1);
    if (static_cast<unsigned char>(line[i]) == fillerFirst && (next == ' ' || next == '\0'))
        status = 1;
    const std::size_t end = findSeparator<false>(line, i);
    // Into the caller's string, whose capacity is reused: no temporary per field.
    const std::size_t taken = std::min(end - i, fieldLength);
    field.resize(fieldLength);
    char* out = field.data();
    for (std::size_t k = 0; k < taken; ++k)
        out[k] = upperDanish(line[i + k]);
    std::memset(out + taken, ' ', fieldLength - taken);
    cursor = columnOf(end);
}

void _rditas_(std::string_view line, std::int32_t& value, int& cursor, int& status) {
    value = 0;
    status = 0;
    const std::size_t n = line.size();
    std::size_t i = skipSeparators<true>(line, startIndex(cursor));
    if (i >= n) {
        status = -1;
        value = kMissingInteger;
        return;
    }
    auto notNumber = [&] {
        status = 1;
        value = kMissingInteger;
        i = findSeparator<true>(line, i);
        cursor = columnOf(i);
    };
    const char first = line[i];
    if (!(first == '+' || first == '-' || first == '.' || isDigit(first)))
        return notNumber();
    cursor = columnOf(i);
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
    while (i < n) {
        const char ch = line[i];
        if (ch == ' ' || ch == '.' || ch == ',' || ch == '*' || ch == '\t' || ch == '/')
            break;
        if (!isDigit(ch))
            return notNumber();
        digits = 10 * digits + (ch - '0');
        // A number beyond 32 bits is not a number we can hold.
        if (digits > std::numeric_limits<std::int32_t>::max())
            return notNumber();
        ++i;
    }
    value = static_cast<std::int32_t>(negative ? -digits : digits);
    cursor = columnOf(i);
}

void _rdrtas_(std::string_view line, double& value, int& cursor, int& status) {
    value = 0;
    status = 0;
    const std::size_t n = line.size();
    std::size_t i = skipSeparators<false>(line, startIndex(cursor));
    if (i >= n) {
        status = -1;
        value = kMissingReal;
        return;
    }
    auto notNumber = [&] {
        status = 1;
        value = kMissingReal;
        i = findSeparator<false>(line, i);
        cursor = columnOf(i);
    };
    const char first = line[i];
    if (!(first == '+' || first == '-' || first == '.' || isDigit(first)))
        return notNumber();
    cursor = columnOf(i);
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
    // The whole part: up to 15 digits as an integer, eight at a time while the line has
    // room for a word; the digit loop takes over at the end of a line or past 15 digits.
    std::uint64_t exactWhole = 0;
    double whole = 0;
    bool beyondExact = false;
    std::size_t wholeDigits = 0;
    while (n - i >= 8 && wholeDigits <= 7) {
        const std::uint64_t word = wordAt(line.data() + i);
        const std::size_t count = leadingDigits(word);
        exactWhole = exactWhole * kDigitCountPowers[count] + digitsValue(word, count);
        wholeDigits += count;
        i += count;
        if (count < 8)
            break;
    }
    while (i < n) {
        const char ch = line[i];
        if (ch == ' ' || ch == '.' || ch == ',' || ch == '*' || ch == '/' || ch == '\t')
            break;
        if (!isDigit(ch))
            return notNumber();
        if (!beyondExact && exactWhole > kExactWhole) {
            whole = static_cast<double>(exactWhole);
            beyondExact = true;
        }
        if (beyondExact)
            whole = 10 * whole + (ch - '0');
        else
            exactWhole = 10 * exactWhole + static_cast<std::uint64_t>(ch - '0');
        ++i;
    }
    if (!beyondExact)
        whole = static_cast<double>(exactWhole);
    double fraction = 0;
    const char stop = at(line, i);
    if (stop == '.' || stop == '*' || stop == '/') {
        ++i;
        double power = 1;
        std::size_t place = 0;
        // Up to seven decimals from one word (then the loop sees the byte behind them);
        // each still summed at its place, in order, as the loop would.
        if (n - i >= 8) {
            const std::uint64_t word = wordAt(line.data() + i);
            const std::size_t count = std::min<std::size_t>(leadingDigits(word), 7);
            for (; place < count; ++place) {
                power = placeValues[place];
                fraction += static_cast<int>((word >> (8 * place)) & 0x0F) * power;
            }
            i += count;
        }
        for (; i < n; ++place) {
            const char ch = line[i];
            if (ch == ' ' || ch == ',' || ch == '*' || ch == '\t')
                break;
            if (!isDigit(ch))
                return notNumber();
            power = place < kPlaceValues ? placeValues[place] : power * 0.1;
            fraction += (ch - '0') * power;
            ++i;
        }
    }
    value = whole + fraction + 1e-13;
    if (negative)
        value = -value;
    cursor = columnOf(i);
}

bool hasDecimalCommas(std::string_view line) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return false;
    const auto last = line.find_last_not_of(" \t");
    if (line.substr(first, last - first + 1).find_first_of(" \t") == std::string_view::npos)
        return false;
    bool comma = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != ',')
            continue;
        if (i == 0 || i + 1 == line.size() || !isDigit(line[i - 1]) || !isDigit(line[i + 1]))
            return false;
        comma = true;
    }
    return comma;
}

} // namespace zov::complib

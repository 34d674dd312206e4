#include "complib/record_readers.h"

#include "complib/digit_words.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace zov::complib {

namespace {

using digit_words::isDigit;
using digit_words::isTextSeparator;

// The index of the first byte from `i` on that is not a text separator, or the line's
// length; runs of blanks are passed eight bytes at a time.
[[gnu::always_inline]] inline std::size_t skipTextSeparators(std::string_view line, std::size_t i) {
    const std::size_t n = line.size();
    while (i < n) {
        if (n - i >= 8) {
            // The high bit of every byte that is not a blank, exact per byte.
            const std::uint64_t v = digit_words::wordAt(line.data() + i) ^ 0x2020202020202020ULL;
            const std::uint64_t notBlank =
                (((v & 0x7F7F7F7F7F7F7F7FULL) + 0x7F7F7F7F7F7F7F7FULL) | v) & 0x8080808080808080ULL;
            if (notBlank == 0) {
                i += 8;
                continue;
            }
            i += static_cast<std::size_t>(std::countr_zero(notBlank)) / 8;
        }
        if (!isTextSeparator(line[i]))
            return i;
        ++i;
    }
    return i; // a start beyond the line stays where it is, as in the token reader
}

using digit_words::kHighBits;
using digit_words::kLowBits;
using digit_words::kOnes;

// The high bit of each byte of `word` that is `c`; exact per byte.
std::uint64_t bytesEqualTo(std::uint64_t word, unsigned char c) {
    const std::uint64_t v = word ^ (kOnes * c);
    return ~((((v & kLowBits) + kLowBits) | v)) & kHighBits;
}

// A text field from index `i` exactly as the text token reader gives it (its status
// aside): upper-cased, cut or blank-padded to `Width`. Returns the index behind it.
template <std::size_t Width>
std::size_t pointText(std::string_view line, std::size_t i, std::string& field) {
    static_assert(Width >= 8);
    const std::size_t n = line.size();
    i = skipTextSeparators(line, i);
    // The caller's string mostly holds the field of the line before: no call to resize it.
    if (field.size() != Width)
        field.resize(Width);
    char* out = field.data();
    // A short field of bytes below 'a' (digits, capitals, signs) is what upper-casing
    // leaves as it is: it is copied whole.
    if (n - i >= 8 && i < n) {
        const std::uint64_t word = digit_words::wordAt(line.data() + i);
        const std::uint64_t ends =
            bytesEqualTo(word, ' ') | bytesEqualTo(word, ',') | bytesEqualTo(word, '\t');
        const std::uint64_t fromSmallA =
            (((word & kLowBits) + kOnes * (0x80 - 'a')) | word) & kHighBits;
        if (ends != 0) {
            const std::size_t length = static_cast<std::size_t>(std::countr_zero(ends)) / 8;
            const std::uint64_t taken = (std::uint64_t{1} << (8 * length)) - 1;
            if ((fromSmallA & taken) == 0) {
                // The field's bytes and blanks behind them, stored as one word.
                std::uint64_t merged = (word & taken) | (kOnes * ' ' & ~taken);
                if constexpr (std::endian::native == std::endian::big)
                    merged = __builtin_bswap64(merged);
                std::memset(out, ' ', Width);
                std::memcpy(out, &merged, 8);
                return i + length;
            }
        }
    }
    std::size_t taken = 0;
    for (; i < n && !isTextSeparator(line[i]); ++i)
        if (taken < Width)
            out[taken++] = upperDanish(line[i]);
    std::memset(out + taken, ' ', Width - taken);
    return i;
}

// The sum of the first three decimals as the real reader builds it, digit after digit:
// the same doubles, looked up.
const std::array<double, 1000> threeDecimals = [] {
    std::array<double, 1000> sums{};
    for (int k = 0; k < 1000; ++k) {
        double fraction = 0;
        fraction += (k / 100) * digit_words::placeValues[0];
        fraction += (k / 10 % 10) * digit_words::placeValues[1];
        fraction += (k % 10) * digit_words::placeValues[2];
        sums[static_cast<std::size_t>(k)] = fraction;
    }
    return sums;
}();

// The real at index `i` (not a separator) when it has the usual shape, an optional '-',
// up to 15 whole digits, optionally '.' and up to 31 decimals, and a text separator or
// the line's end behind it: then the value is summed exactly as the real token reader
// sums it and `i` moves behind the number. Any other shape returns false and leaves both.
[[gnu::always_inline]] inline bool plainReal(std::string_view line, std::size_t& at,
                                             double& value) {
    const std::size_t n = line.size();
    const char* p = line.data();
    std::size_t i = at;
    const bool negative = p[i] == '-';
    if (negative)
        ++i;
    const std::size_t wholeFrom = i;
    std::uint64_t whole = 0;
    // Eight digits at a time while the line has room for a word, then one at a time;
    // a word that ends in a byte other than a digit ends the digits too.
    bool wholeEnded = false;
    if (n - i >= 8 && i < n) {
        const std::uint64_t word = digit_words::wordAt(p + i);
        const std::size_t count = digit_words::leadingDigits(word);
        whole = digit_words::digitsValue(word, count);
        i += count;
        wholeEnded = count < 8;
    }
    if (!wholeEnded)
        for (; i < n && isDigit(p[i]); ++i)
            whole = 10 * whole + static_cast<std::uint64_t>(p[i] - '0');
    // Up to 15 digits the reader's own sum stays an exact integer as well.
    if (i == wholeFrom || i - wholeFrom > 15)
        return false;
    double fraction = 0;
    if (i < n && p[i] == '.') {
        ++i;
        const std::size_t fractionFrom = i;
        bool fractionEnded = false;
        // Each decimal summed at its place, in order, as the reader sums it.
        if (n - i >= 8) {
            const std::uint64_t word = digit_words::wordAt(p + i);
            const std::size_t count = digit_words::leadingDigits(word);
            std::size_t place = 0;
            if (count >= 3) {
                fraction = threeDecimals[100 * (word & 0x0F) + 10 * ((word >> 8) & 0x0F) +
                                         ((word >> 16) & 0x0F)];
                place = 3;
            }
            for (; place < count; ++place)
                fraction += static_cast<int>((word >> (8 * place)) & 0x0F) *
                            digit_words::placeValues[place];
            i += count;
            fractionEnded = count < 8;
        }
        if (!fractionEnded)
            for (; i < n && isDigit(p[i]); ++i) {
                if (i - fractionFrom >= 31)
                    return false;
                fraction += (p[i] - '0') * digit_words::placeValues[i - fractionFrom];
            }
    }
    if (i < n && !isTextSeparator(p[i]))
        return false;
    value = static_cast<double>(whole) + fraction + 1e-13;
    if (negative)
        value = -value;
    at = i;
    return true;
}

// The token readers' statuses are of no interest to the record readers.
//
// A catalogue line comes blank-padded to its record length, and the optional fields at
// its end are mostly absent: a field whose cursor stands where only separators are left
// gets what the token reader would give (undefined value, cursor as the reader leaves
// it) without the padding being scanned once per field.
struct Fields {
    Fields(std::string_view text, int& at)
        : line(text), cursor(at), tokensEnd(text.size()), filler(fillerFirst()) {
        constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
        while (tokensEnd > 0) {
            if (tokensEnd >= 8) {
                std::uint64_t word = 0;
                std::memcpy(&word, line.data() + tokensEnd - 8, 8);
                if (word == kBlanks) {
                    tokensEnd -= 8;
                    continue;
                }
            }
            if (!isTextSeparator(line[tokensEnd - 1]))
                break;
            --tokensEnd;
        }
    }

    std::string_view line;
    int& cursor;
    int status = 0;
    std::size_t tokensEnd; // after the last byte that is not a text separator
    int filler;            // the filler's first character, looked up once per line

    // Text separators are integer separators as well, so this holds for every reader.
    bool onlySeparatorsLeft() const {
        return (cursor > 1 ? static_cast<std::size_t>(cursor - 1) : 0) >= tokensEnd;
    }

    void text(std::string& field, std::size_t width) {
        if (onlySeparatorsLeft()) {
            field.assign(width, ' ');
            status = -1;
            cursor = std::max(cursor, static_cast<int>(line.size()) + 1);
            return;
        }
        readTextToken(line, field, cursor, status, width, filler);
    }
    void integer(std::int32_t& value) {
        if (onlySeparatorsLeft()) {
            value = kMissingInteger;
            status = -1;
            return;
        }
        _rditas_(line, value, cursor, status);
    }
    void real(double& value) {
        if (onlySeparatorsLeft()) {
            value = kMissingReal;
            status = -1;
            return;
        }
        _rdrtas_(line, value, cursor, status);
    }
    template <std::size_t N> void reals(std::array<double, N>& values) {
        for (double& v : values)
            real(v);
    }
};

std::string_view columns(std::string_view line, std::size_t count) {
    return line.substr(0, std::min(line.size(), count));
}

void readExtras(Fields& fields) {
    RunState& state = runState();
    // Mostly absent: then all of them are undefined at once.
    if (fields.onlySeparatorsLeft()) {
        state.extraReals.fill(kMissingReal);
        state.extraIntegers.fill(kMissingInteger);
        fields.status = -1;
        return;
    }
    for (double& v : state.extraReals)
        fields.real(v);
    for (std::int32_t& v : state.extraIntegers)
        fields.integer(v);
}

} // namespace

void _radm_(std::string_view line, int& cursor, std::string& jobNumber, std::string& operatorName,
            std::string& date, std::string& time, std::int32_t& temperature, std::int32_t& pressure,
            std::string& instrument) {
    Fields f{line, cursor};
    f.text(jobNumber, 10);
    f.text(operatorName, 10);
    f.text(date, 8);
    f.text(time, 8);
    f.integer(temperature);
    f.integer(pressure);
    f.text(instrument, 12);
}

void _rsta_(std::string_view line, int& cursor, std::string& number, std::string& code,
            double& instrumentHeight, std::array<std::int32_t, 4>& integers) {
    Fields f{columns(line, 80), cursor};
    f.text(number, 12);
    f.text(code, 10);
    f.real(instrumentHeight);
    for (std::int32_t& v : integers)
        f.integer(v);
}

void _rken_(std::string_view line, int& cursor, std::string& number, std::string& code,
            std::array<double, 4>& values) {
    Fields f{columns(line, 80), cursor};
    f.text(number, 12);
    f.text(code, 10);
    f.reals(values);
}

void _rdet_(std::string_view line, int& cursor, std::string& number, std::string& code,
            std::array<double, 6>& values) {
    Fields f{line, cursor};
    f.text(number, 12);
    f.text(code, 10);
    f.reals(values);
    readExtras(f);
}

void _rort_(std::string_view line, int& cursor, std::string& number, std::string& code,
            std::array<double, 3>& values) {
    Fields f{columns(line, 80), cursor};
    f.text(number, 12);
    f.text(code, 10);
    f.reals(values);
}

void _rpkt_(std::string_view line, int& cursor, std::string& number, std::string& code,
            double& first, double& second, double& third, std::string& origin) {
    Fields f{line, cursor};
    f.text(number, 12);
    f.text(code, 10);
    f.real(first);
    f.real(second);
    f.real(third);
    f.text(origin, 12);
    readExtras(f);
    if (runState().northFirst)
        std::swap(first, second);
}

void readPointPosition(std::string_view line, int& cursor, std::string& number, std::string& code,
                       double& first, double& second, double& third) {
    // The fields are read in one pass, each from where the one before it ended; a real
    // of an unusual shape goes to the token reader from that same place.
    std::size_t i = cursor > 1 ? static_cast<std::size_t>(cursor - 1) : 0;
    i = pointText<12>(line, i, number);
    i = pointText<10>(line, i, code);
    for (double* value : {&first, &second, &third}) {
        std::size_t from = skipTextSeparators(line, i);
        if (from < line.size() && plainReal(line, from, *value)) {
            i = from;
            continue;
        }
        // From where the field began: at the line's end the reader leaves the cursor there.
        int at = static_cast<int>(i + 1);
        int status = 0;
        _rdrtas_(line, *value, at, status);
        i = at > 1 ? static_cast<std::size_t>(at - 1) : 0;
    }
    cursor = static_cast<int>(i + 1);
    if (runState().northFirst)
        std::swap(first, second);
}

namespace {

// The columns of a record-6 line `_rdrec_` keeps (132), and the cursor behind what it
// blanks: the code with the columns before it and the separator behind it (within the
// first 80). The readers skip blanks, so reading starts behind them instead; the padding
// adds only separators behind the last field.
std::string_view keptColumns(std::string_view line, int codeCursor, int& cursor) {
    const std::string_view kept = line.substr(0, std::min<std::size_t>(line.size(), 132));
    const std::size_t blanked =
        std::min(static_cast<std::size_t>(std::clamp(codeCursor, 0, 80)), kept.size());
    cursor = static_cast<int>(blanked) + 1;
    return kept;
}

} // namespace

void readPointPositionOfLine(std::string_view line, int codeCursor, std::string& number,
                             std::string& code, double& first, double& second, double& third) {
    int cursor = 1;
    const std::string_view kept = keptColumns(line, codeCursor, cursor);
    readPointPosition(kept, cursor, number, code, first, second, third);
}

void readPointOfLine(std::string_view line, int codeCursor, std::string& number, std::string& code,
                     double& first, double& second, double& third, std::string& origin) {
    int cursor = 1;
    const std::string_view kept = keptColumns(line, codeCursor, cursor);
    readPointPosition(kept, cursor, number, code, first, second, third);
    Fields f{kept, cursor};
    f.text(origin, 12);
}

void _rniv_(std::string_view line, int& cursor, std::string& number, std::string& code,
            double& height, double& distance) {
    Fields f{columns(line, 80), cursor};
    f.text(number, 12);
    f.text(code, 10);
    f.real(height);
    f.real(distance);
}

void _rkom_(std::string_view line, int&, std::string& text) {
    setFixedText(text, line, 80);
}

void _rmidf_(std::string_view line, int& cursor, std::array<double, 7>& values) {
    Fields f{columns(line, 80), cursor};
    f.reals(values);
}

void _rtext_(std::string_view line, int& cursor, std::string& code, double& first, double& second,
             double& rotation, double& size, std::int32_t& justification, std::string& text) {
    const std::string_view wide = columns(line, 132);
    Fields f{wide, cursor};
    f.text(code, 10);
    f.real(first);
    f.real(second);
    f.real(rotation);
    f.real(size);
    f.integer(justification);
    // The cursor stands on the separator behind the justification; the text follows it.
    const std::size_t from = static_cast<std::size_t>(std::max(cursor, 0));
    setFixedText(text, from < wide.size() ? wide.substr(from) : std::string_view{}, 80);
    if (runState().northFirst)
        std::swap(first, second);
}

void _rna2000_(std::string_view line, int& cursor, std::string& number,
               std::array<double, 5>& values, std::string& text) {
    Fields f{columns(line, 80), cursor};
    f.text(number, 12);
    f.reals(values);
    f.text(text, 10);
}

void _rvector_(std::string_view line, int& cursor, std::string& fromNumber, std::string& toNumber,
               std::array<double, 6>& values) {
    Fields f{line, cursor};
    f.text(fromNumber, 12);
    f.text(toNumber, 12);
    f.reals(values);
}

} // namespace zov::complib

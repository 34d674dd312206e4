#include "complib/point_line_fields.h"

#include "complib/digit_words.h"
#include "complib/missing_values.h"
#include "complib/text.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zov::complib {

// The helpers' own namespace: the library is compiled in batches of sources.
namespace plain_line {
namespace {

using digit_words::digitsValue;
using digit_words::leadingDigits;
using digit_words::placeValues;
using digit_words::wordAt;

// The longest line read here: its bytes and a blank behind them fill at most eight blocks
// of sixteen, so the separators of each byte are one bit of two words.
constexpr std::size_t kMostBytes = 126;
constexpr std::size_t kBuffer = 160;

// The sum of the first three decimals as the real reader builds it, digit after digit:
// the same doubles, looked up (as the record readers look them up).
const std::array<double, 1000> threeDecimals = [] {
    std::array<double, 1000> sums{};
    for (int k = 0; k < 1000; ++k) {
        double fraction = 0;
        fraction += (k / 100) * placeValues[0];
        fraction += (k / 10 % 10) * placeValues[1];
        fraction += (k % 10) * placeValues[2];
        sums[static_cast<std::size_t>(k)] = fraction;
    }
    return sums;
}();

constexpr std::uint64_t kPowers[9] = {1,      10,      100,      1000,     10000,
                                      100000, 1000000, 10000000, 100000000};

// The bits of the separators (blank, comma, TAB) among the first `blocks` blocks of
// sixteen bytes at `p`; the bytes of the blocks not looked at count as separators.
void separatorBits(const char* p, std::size_t blocks, std::uint64_t bits[2]) {
    std::uint64_t sixteen[8] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
#if defined(__SSE2__)
    const __m128i blank = _mm_set1_epi8(' '), comma = _mm_set1_epi8(','), tab = _mm_set1_epi8('\t');
    for (std::size_t k = 0; k < blocks; ++k) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, blank), _mm_cmpeq_epi8(b, comma)),
                         _mm_cmpeq_epi8(b, tab));
        sixteen[k] = static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hits)));
    }
#else
    for (std::size_t k = 0; k < blocks; ++k) {
        std::uint64_t m = 0;
        for (std::size_t j = 0; j < 16; ++j) {
            const char c = p[16 * k + j];
            if (c == ' ' || c == ',' || c == '\t')
                m |= std::uint64_t{1} << j;
        }
        sixteen[k] = m;
    }
#endif
    bits[0] = sixteen[0] | sixteen[1] << 16 | sixteen[2] << 32 | sixteen[3] << 48;
    bits[1] = sixteen[4] | sixteen[5] << 16 | sixteen[6] << 32 | sixteen[7] << 48;
}

// The field of `length` bytes at `p` as the text token reader gives it: upper-cased, cut
// or blank-padded to `Width` (at most 16 bytes are written). The bytes behind the field
// are readable.
template <std::size_t Width> void textField(const char* p, std::size_t length, char* out) {
    const std::size_t taken = length < Width ? length : Width;
    std::uint64_t lo = wordAt(p), hi = wordAt(p + 8);
    // Bytes of 'a' and above may be letters to upper-case: those fields go byte by byte.
    const auto above = [](std::uint64_t w) {
        return (((w & digit_words::kLowBits) + digit_words::kOnes * (0x80 - 'a')) | w) &
               digit_words::kHighBits;
    };
    const std::uint64_t loKept =
        taken >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * taken)) - 1;
    const std::uint64_t hiKept = taken <= 8 ? 0 : (std::uint64_t{1} << (8 * (taken - 8))) - 1;
    if (((above(lo) & loKept) | (above(hi) & hiKept)) != 0) {
        std::size_t k = 0;
        for (; k < taken; ++k)
            out[k] = upperDanish(p[k]);
        for (; k < 16; ++k)
            out[k] = ' ';
        return;
    }
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    lo = (lo & loKept) | (kBlanks & ~loKept);
    hi = (hi & hiKept) | (kBlanks & ~hiKept);
    if constexpr (std::endian::native == std::endian::big) {
        lo = __builtin_bswap64(lo);
        hi = __builtin_bswap64(hi);
    }
    std::memcpy(out, &lo, 8);
    std::memcpy(out + 8, &hi, 8);
}

// The real of `length` bytes at `p` when it has the plain shape: an optional '-', 1 to
// 15 whole digits, optionally '.' and up to 31 decimals, nothing else. Summed exactly as
// the real token reader sums it: the whole part, then each decimal at its place in order,
// then 1e-13 on the magnitude.
inline bool fieldReal(const char* p, std::size_t length, double& value) {
    const auto* q = reinterpret_cast<const unsigned char*>(p);
    const bool negative = q[0] == '-';
    const std::size_t wholeFrom = negative ? 1 : 0;
    std::size_t i = wholeFrom;
    std::uint64_t whole = 0;
    // Up to seven whole digits from one word; more one at a time. The bytes of the word
    // past the field are never digits: a separator ends every field.
    const std::uint64_t word = wordAt(p + wholeFrom);
    const std::size_t leading = leadingDigits(word);
    if (leading < 8) {
        whole = digitsValue(word, leading);
        i += leading;
    } else {
        for (; i < length; ++i) {
            const unsigned digit = q[i] - unsigned{'0'};
            if (digit > 9)
                break;
            whole = 10 * whole + digit;
        }
    }
    if (i == wholeFrom || i - wholeFrom > 15)
        return false;
    double fraction = 0;
    if (i < length) {
        if (q[i] != '.')
            return false;
        ++i;
        const std::size_t decimals = length - i;
        if (decimals > 31)
            return false;
        std::size_t place = 0;
        if (decimals >= 3) {
            const unsigned a = q[i] - unsigned{'0'}, b = q[i + 1] - unsigned{'0'},
                           c = q[i + 2] - unsigned{'0'};
            if (a > 9 || b > 9 || c > 9)
                return false;
            fraction = threeDecimals[100 * a + 10 * b + c];
            place = 3;
        }
        for (; place < decimals; ++place) {
            const unsigned digit = q[i + place] - unsigned{'0'};
            if (digit > 9)
                return false;
            fraction += static_cast<int>(digit) * placeValues[place];
        }
    }
    value = static_cast<double>(whole) + fraction + 1e-13;
    if (negative)
        value = -value;
    return true;
}

// The bounds of the first fields of a line from its separators: each field's first byte
// and the separator behind it, in turn, for up to eight fields. Returns the count of
// fields.
std::size_t fieldBounds(const std::uint64_t separators[2], std::uint8_t bounds[16]) {
    const std::uint64_t other[2] = {~separators[0], ~separators[1]};
    const std::uint64_t before[2] = {other[0] << 1, other[1] << 1 | other[0] >> 63};
    // A field starts where a byte that is no separator follows a separator (or the line's
    // start) and ends at the separator behind it: starts and ends alternate.
    std::size_t k = 0;
    for (std::size_t w = 0; w < 2; ++w) {
        std::uint64_t changes = (other[w] & ~before[w]) | (separators[w] & before[w]);
        for (; changes != 0 && k < 16; changes &= changes - 1)
            bounds[k++] = static_cast<std::uint8_t>(64 * w + std::countr_zero(changes));
    }
    return k / 2;
}

} // namespace
} // namespace plain_line

bool readPlainPointLine(std::string_view line, bool withOrigin, bool northFirst,
                        PointLineFields& fields) {
    using namespace plain_line;
    const std::size_t n = line.size();
    if (n > kMostBytes)
        return false;
    // The line and blanks behind it: every load below stays inside, and the blanks
    // change no field (the general readers pad a line with blanks as well).
    alignas(16) char buffer[kBuffer];
    const std::size_t lastBlock = n & ~std::size_t{15};
    std::memset(buffer + lastBlock, ' ', 32);
    std::memcpy(buffer, line.data(), n);
    std::uint64_t separators[2];
    separatorBits(buffer, (n + 15) / 16, separators);
    // Lines written by a program mostly have their separators where the line before had
    // them: its field bounds serve again.
    if (separators[0] != fields.layout[0] || separators[1] != fields.layout[1]) {
        fields.layout[0] = separators[0];
        fields.layout[1] = separators[1];
        fields.fieldCount =
            static_cast<std::uint8_t>(fieldBounds(separators, fields.bounds.data()));
    }
    const std::uint8_t* const bounds = fields.bounds.data();
    const std::size_t count = fields.fieldCount;

    // The record code: digits behind blanks alone, within the first 80 columns.
    if (count == 0) {
        fields.code = 8; // no field: a comment, as the integer reader finds nothing
        fields.codeCursor = 1;
        return true;
    }
    const std::size_t codeFrom = bounds[0], codeEnd = bounds[1];
    for (std::size_t i = 0; i < codeFrom; ++i)
        if (buffer[i] != ' ')
            return false;
    if (codeEnd - codeFrom > 9 || codeEnd >= 80)
        return false;
    int code = 0;
    for (std::size_t i = codeFrom; i < codeEnd; ++i) {
        if (!digit_words::isDigit(buffer[i]))
            return false;
        code = 10 * code + (buffer[i] - '0');
    }
    fields.code = code;
    fields.codeCursor = static_cast<int>(codeEnd) + 1;
    if (code != 6)
        return true;

    // Number, code and both plane coordinates must be there; the height may be missing.
    if (count < 5)
        return false;
    double values[3] = {0, 0, kMissingReal};
    for (std::size_t k = 0; k < 3 && k + 3 < count; ++k)
        if (!fieldReal(buffer + bounds[6 + 2 * k], bounds[7 + 2 * k] - bounds[6 + 2 * k],
                       values[k]))
            return false;
    textField<12>(buffer + bounds[2], bounds[3] - bounds[2], fields.number.data());
    textField<10>(buffer + bounds[4], bounds[5] - bounds[4], fields.pointCode.data());
    if (withOrigin) {
        if (count >= 7)
            textField<12>(buffer + bounds[12], bounds[13] - bounds[12], fields.origin.data());
        else
            std::memset(fields.origin.data(), ' ', 16);
    }
    if (northFirst)
        std::swap(values[0], values[1]);
    fields.first = values[0];
    fields.second = values[1];
    fields.third = values[2];
    return true;
}

} // namespace zov::complib

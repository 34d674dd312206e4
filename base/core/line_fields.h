#pragma once
// The fields of a catalogue line without quotes, split once, and their values as the token
// readers of text.h give them: the short road of the readers that take a million point
// lines (the editor's catalogue load, zovkms's file run). A point line is read field by
// field instead of token by token, which would scan it again for every value; the
// general readers stay the rule, and every answer here is theirs bit for bit.
//
// Separators are blank, tab and comma, as for the token readers. The plain number reader
// (readPlainNumber) also serves zovkms's plain point reader, which walks a line's tokens
// itself and stops after the height. Inline: the splitter and the number readers run once
// a field of every line, inside the callers' loops.

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zov::base {

namespace detail {

inline constexpr double plainPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr std::uint64_t plainIntegerPowers[] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
inline constexpr std::uint64_t plainOnes = 0x0101010101010101;
inline constexpr std::uint64_t plainHighs = 0x8080808080808080;

// Eight bytes from `p` as one word, the first byte lowest.
[[gnu::always_inline]] inline std::uint64_t loadPlainWord(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// Each byte of `word` less '0': a digit is 0-9 in its byte. Below '0' sets the byte's high
// bit (a borrow only reaches the bytes after it), above '9' sets it with 0x76 added; the
// bytes before the first non-digit are exact. Into `nonDigits` the high bits of the bytes
// that are no digit.
[[gnu::always_inline]] inline std::uint64_t plainDigitValues(std::uint64_t word,
                                                             std::uint64_t& nonDigits) {
    const std::uint64_t values = word - 0x30 * plainOnes;
    nonDigits = (values | (values + 0x76 * plainOnes)) & plainHighs;
    return values;
}

// The value of the lowest `count` (1-8) digit bytes of `values`: the digits moved to the top
// of the word (leading zeros below them), then pairs, fours and eights of them summed by
// multiplication.
[[gnu::always_inline]] inline std::uint64_t plainDigitsValue(std::uint64_t values, int count) {
    std::uint64_t v = values << (64 - 8 * count);
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
        32;
    return v & 0xFFFFFFFF;
}

// The decimal digits from `q` appended to `mantissa` (mantissa * 10^n + their value), `q` left
// after them; how many there were. Eight bytes are looked at a time where `end` leaves room:
// a coordinate's whole part is then one step and its decimals another.
[[gnu::always_inline]] inline std::ptrdiff_t readPlainDigits(const char*& q, const char* end,
                                                             std::uint64_t& mantissa) {
    const char* const start = q;
    while (end - q >= 8) {
        std::uint64_t nonDigits = 0;
        const std::uint64_t values = plainDigitValues(loadPlainWord(q), nonDigits);
        const int count = nonDigits ? std::countr_zero(nonDigits) / 8 : 8;
        if (count > 0) {
            mantissa = mantissa * plainIntegerPowers[count] + plainDigitsValue(values, count);
            q += count;
        }
        if (count < 8)
            return q - start;
    }
    for (; q != end && static_cast<unsigned>(*q - '0') < 10; ++q)
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*q - '0');
    return q - start;
}

// The leading digits of the eight bytes at `q`, up to 7 of them (8 is left to the general
// loop): how many, and their value.
[[gnu::always_inline]] inline int shortPlainDigits(const char* q, std::uint64_t& value) {
    std::uint64_t nonDigits = 0;
    const std::uint64_t values = plainDigitValues(loadPlainWord(q), nonDigits);
    if (!nonDigits)
        return 8;
    const int count = std::countr_zero(nonDigits) / 8;
    if (count == 0)
        return 0;
    value = plainDigitsValue(values, count);
    return count;
}

} // namespace detail

// A number of the plain shape at `p`: an optional sign, then at most 15 decimal digits with
// at most one "." between two of them. Its value as nextReal gives it (1e-13 added to the
// magnitude), and `p` left after its last digit, where the caller sees whether its token
// ends; false, with `p` as it was, for any other shape at `p` (nextReal decides those).
// Bytes up to `end` may be read, sixteen past `p` in one look where there are as many.
[[gnu::always_inline]] inline bool readPlainNumber(const char*& p, const char* end, double& value) {
    using namespace detail;
    const char* q = p;
    bool negative = false;
    if (q != end && (*q == '-' || *q == '+')) {
        negative = *q == '-';
        ++q;
    }
    // The usual shape, whole units and decimals of at most 7 digits each, without a loop.
    if (end - q >= 16) {
        std::uint64_t units = 0, decimals = 0;
        const int whole = shortPlainDigits(q, units);
        if (whole == 0)
            return false;
        if (whole < 8 && q[whole] == '.') {
            const int places = shortPlainDigits(q + whole + 1, decimals);
            if (places == 0)
                return false;
            if (places < 8) {
                value = static_cast<double>(units * plainIntegerPowers[places] + decimals) /
                        plainPowersOfTen[places];
                value += 1e-13;
                p = q + whole + 1 + places;
                if (negative)
                    value = -value;
                return true;
            }
        } else if (whole < 8) {
            value = static_cast<double>(units) + 1e-13;
            p = q + whole;
            if (negative)
                value = -value;
            return true;
        }
    }
    std::uint64_t mantissa = 0;
    std::ptrdiff_t digits = readPlainDigits(q, end, mantissa);
    if (digits == 0)
        return false;
    std::ptrdiff_t decimals = 0;
    if (q != end && *q == '.') {
        ++q;
        decimals = readPlainDigits(q, end, mantissa);
        if (decimals == 0)
            return false;
        digits += decimals;
    }
    if (digits > 15)
        return false;
    // Both below 2^53 and so exact: their quotient is the correctly rounded value, the one
    // the general conversion finds.
    value = static_cast<double>(mantissa) / plainPowersOfTen[decimals];
    value += 1e-13;
    if (negative)
        value = -value;
    p = q;
    return true;
}

class LineFields {
public:
    static constexpr std::size_t maxFields = 12;

    // False when the line holds a quote (the general readers then take it). `room` bytes
    // from the line's start may be read (at least its size): where the text goes on past
    // the line, a block is classified where it lies instead of being copied out first.
    bool split(std::string_view line, std::size_t room) {
        m_count = 0;
        m_begin = line.data();
        m_textEnd = m_begin + room;
        const std::size_t size = line.size();
        std::size_t edges = 0;
        std::uint64_t carry = 0; // 1 when the byte before the block belongs to a field
        for (std::size_t at = 0; at < size; at += 64) {
            std::uint64_t quotes = 0;
            const std::uint64_t fieldBytes = fieldMask(m_begin + at, size - at, room - at, quotes);
            if (quotes)
                return false;
            // A field starts where a field byte follows a separator and ends at the
            // separator after it: the edges alternate, start, end, start ... Past the
            // fields kept, the count stays in the spare slots (a block has at most 64
            // edges) and keeps its parity.
            const std::uint64_t before = (fieldBytes << 1) | carry;
            carry = fieldBytes >> 63;
            if (edges > 2 * maxFields)
                edges = 2 * maxFields + (edges & 1);
            for (std::uint64_t b = fieldBytes ^ before; b; b &= b - 1)
                m_edge[edges++] = at + static_cast<std::size_t>(std::countr_zero(b));
        }
        if (edges & 1)
            m_edge[edges++] = size;
        m_count = std::min(edges / 2, maxFields);
        return true;
    }
    std::size_t count() const { return m_count; }
    std::string_view operator[](std::size_t i) const {
        return i < m_count
                   ? std::string_view(m_begin + m_edge[2 * i], m_edge[2 * i + 1] - m_edge[2 * i])
                   : std::string_view();
    }
    // Where field i (below count()) ends in the line.
    std::size_t endOf(std::size_t i) const { return m_edge[2 * i + 1]; }

    // The value of a field of this line as nextReal gives it; false when it is no number.
    [[gnu::always_inline]] bool real(std::string_view field, double& value) const {
        if (field.empty())
            return false;
        const char* p = field.data();
        if (readPlainNumber(p, m_textEnd, value) && p == field.data() + field.size())
            return true;
        return anyReal(field, value);
    }
    // The value of an integer field as nextInteger gives it.
    static bool integer(std::string_view field, int& value) {
        const char* first = field.data();
        const char* const last = first + field.size();
        if (first == last)
            return false;
        const char* digits = (*first == '+' || *first == '-') ? first + 1 : first;
        if (digits == last)
            return false;
        // Unsigned, so that it wraps harmlessly past nine digits, where std::from_chars
        // says whether the value fits.
        unsigned small = 0;
        for (const char* c = digits; c != last; ++c) {
            const auto d = static_cast<unsigned>(static_cast<unsigned char>(*c) - '0');
            if (d > 9)
                return false;
            small = small * 10 + d;
        }
        if (last - digits <= 9) {
            value = *first == '-' ? -static_cast<int>(small) : static_cast<int>(small);
            return true;
        }
        const auto r = std::from_chars(*first == '+' ? digits : first, last, value);
        return r.ec == std::errc() && r.ptr == last;
    }
    // A field of this line upper-cased as nextToken gives it, into `out` (a text with
    // assign(std::string_view) and a capacity() of at most 16); false when it is longer
    // than `out` holds.
    template <typename Text> bool upper(std::string_view field, Text& out) const {
        static_assert(Text::capacity() <= 16);
        if (field.size() > Text::capacity())
            return false;
        char text[16];
#if defined(__SSE2__)
        // Sixteen bytes at once where the text has them: the field's own are taken.
        if (!field.empty() && m_textEnd - field.data() >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field.data()));
            const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('a' - 1)),
                                                _mm_cmplt_epi8(v, _mm_set1_epi8('z' + 1)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(text),
                             _mm_sub_epi8(v, _mm_and_si128(lower, _mm_set1_epi8('a' - 'A'))));
            out.assign(std::string_view(text, field.size()));
            return true;
        }
#endif
        for (std::size_t i = 0; i < field.size(); ++i) {
            const char c = field[i];
            text[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        out.assign(std::string_view(text, field.size()));
        return true;
    }

private:
    static constexpr bool isSeparator(char c) {
        return c == ' ' || c == '\t' || c == ',';
    }
    static unsigned digit(char c) {
        return static_cast<unsigned>(static_cast<unsigned char>(c) - '0');
    }
    // The digits from `c` on into `mantissa`; where they end.
    static const char* digitsInto(const char* c, const char* last, std::uint64_t& mantissa) {
        for (; c != last && digit(*c) <= 9; ++c)
            mantissa = mantissa * 10 + digit(*c);
        return c;
    }
    // A field of any shape (the plain reader declined it) as nextReal reads it: an optional
    // sign, digits of any number, at most one "." and a digit somewhere.
    static bool anyReal(std::string_view field, double& value) {
        const char* first = field.data();
        const char* const last = first + field.size();
        const bool negative = *first == '-';
        if (negative || *first == '+')
            ++first;
        // The digits before the point, then those after it (the mantissa only counts
        // where there are at most 15 of them, so its overflow past 19 does no harm).
        std::uint64_t mantissa = 0;
        const char* c = digitsInto(first, last, mantissa);
        int digits = static_cast<int>(c - first);
        int decimals = 0;
        if (c != last) {
            if (*c != '.')
                return false;
            const char* const fraction = ++c;
            c = digitsInto(fraction, last, mantissa);
            if (c != last)
                return false;
            decimals = static_cast<int>(c - fraction);
            digits += decimals;
        }
        if (digits == 0)
            return false;
        // Up to 15 digits the mantissa and the power of ten are exact doubles, so one
        // division is the correctly rounded value that std::from_chars gives too.
        if (digits <= 15 && decimals <= 22) {
            value = static_cast<double>(mantissa) / detail::plainPowersOfTen[decimals];
        } else {
            const auto r = std::from_chars(first, last, value, std::chars_format::fixed);
            if (r.ec != std::errc() || r.ptr != last || !std::isfinite(value))
                return false;
        }
        value += 1e-13;
        if (negative)
            value = -value;
        return true;
    }
    // One bit for each of up to 64 bytes from `p` that is no separator, and in `quotes`
    // one for each quote: a point line is split from these masks instead of byte by
    // byte (its fields are padded with runs of blanks). Of the `room` bytes from `p` on,
    // the first `n` are the line's; bytes past the line count as separators.
    static std::uint64_t fieldMask(const char* p, std::size_t n, std::size_t room,
                                   std::uint64_t& quotes) {
        char padded[64];
        if (room < 64) {
            std::memset(padded, ' ', sizeof padded);
            std::memcpy(padded, p, std::min<std::size_t>(n, 64));
            p = padded;
        }
        std::uint64_t separators = 0;
        quotes = 0;
#if defined(__SSE2__)
        const __m128i blank = _mm_set1_epi8(' ');
        const __m128i tab = _mm_set1_epi8('\t');
        const __m128i comma = _mm_set1_epi8(',');
        const __m128i quote = _mm_set1_epi8('"');
        // Only the sixteen-byte pieces that hold some of the line.
        const std::size_t pieces = n >= 64 ? 4 : (n + 15) / 16;
        for (std::size_t k = 0; k < pieces; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            const __m128i separator =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, blank), _mm_cmpeq_epi8(v, tab)),
                             _mm_cmpeq_epi8(v, comma));
            separators |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(separator))}
                          << (16 * k);
            quotes |=
                std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote)))}
                << (16 * k);
        }
#else
        for (int i = 0; i < 64; ++i) {
            separators |= std::uint64_t{isSeparator(p[i])} << i;
            quotes |= std::uint64_t{p[i] == '"'} << i;
        }
#endif
        if (n >= 64)
            return ~separators;
        const std::uint64_t line = (std::uint64_t{1} << n) - 1;
        quotes &= line;
        return ~separators & line;
    }

    const char* m_begin = nullptr;
    const char* m_textEnd = nullptr; // of the text the line lies in
    // Field i is [m_edge[2i], m_edge[2i + 1]) of the line; the slots past the kept fields
    // are spare. Written before they are read, so not cleared for each line.
    std::array<std::size_t, 2 * maxFields + 2 + 64> m_edge;
    std::size_t m_count = 0;
};

} // namespace zov::base

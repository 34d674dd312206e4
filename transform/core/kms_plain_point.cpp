#include "transform/core/kms_plain_point.h"

#include "base/core/line_fields.h"
#include "base/core/number_format.h"
#include "base/core/record_lines.h"
#include "base/core/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zov::transform {

namespace {

using base::detail::loadPlainWord;
using base::detail::plainHighs;
using base::detail::plainOnes;
using base::detail::plainPowersOfTen;

// "00" to "99", so the digits are written two at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

constexpr bool isPlainSeparator(char c) {
    return c == ' ' || c == '\t';
}

// A plain real from `p` to the next blank, tab or `end`; `p` is left after it. False when the
// token there is of any other shape.
[[gnu::always_inline]] inline bool readPlainReal(const char*& p, const char* end, double& value) {
    const char* q = p;
    if (!base::readPlainNumber(q, end, value) || (q != end && !isPlainSeparator(*q)))
        return false;
    p = q;
    return true;
}

// Eight decimal digits of x (below 10^8) as text, the first in the lowest byte: the halves,
// quarters and digits split off in the word's lanes by multiplication.
[[gnu::always_inline]] inline std::uint64_t eightDigitsText(std::uint32_t x) {
    std::uint64_t v = (x / 10000) | (static_cast<std::uint64_t>(x % 10000) << 32);
    // In each 32-bit lane (below 10^4), its hundreds and, in the upper 16 bits, the rest.
    const std::uint64_t hundreds = ((v * 10486) >> 20) & 0x0000007F0000007F;
    v = hundreds | ((v - hundreds * 100) << 16);
    // In each 16-bit lane (below 100), its tens and, in the upper byte, the units.
    const std::uint64_t tens = ((v * 103) >> 10) & 0x000F000F000F000F;
    v = tens | ((v - tens * 10) << 8);
    return v + 0x30 * plainOnes;
}

// 0x10 in each of the lowest `bytes` bytes (0-7): taken from '0' it leaves a blank.
constexpr std::uint64_t leadingZerosToBlanks(int bytes) {
    return bytes == 0 ? 0 : (0x10 * plainOnes) >> (8 * (8 - bytes));
}

// The text of n units of 10^-decimals (n below 2^52, decimals 0-7), negative when asked, in
// `text` (40 bytes, blanks); where it begins and ends there.
void plainDigitsText(char* text, std::uint64_t n, int decimals, bool negative, char*& begin,
                     char*& end) {
    std::memset(text, ' ', 40);
    // Sixteen digits in two words at text + 8 and + 16, the decimals moved a place on for the
    // point; the zeros before the first digit that counts (at most up to the units) blanked.
    const auto high = static_cast<std::uint32_t>(n / 100000000);
    const std::uint64_t low = eightDigitsText(static_cast<std::uint32_t>(n % 100000000));
    const std::uint64_t zeros = 0x30 * plainOnes;
    std::uint64_t lowShown = low;
    if (high > 0) {
        const std::uint64_t word = eightDigitsText(high);
        const int blank = std::countr_zero(word ^ zeros) / 8;
        const std::uint64_t shown = word - leadingZerosToBlanks(blank);
        std::memcpy(text + 8, &shown, 8);
        begin = text + 8 + blank;
    } else {
        const std::uint64_t other = low ^ zeros;
        int blank = other ? std::countr_zero(other) / 8 : 8;
        blank = std::min(blank, 7 - decimals);
        lowShown = low - leadingZerosToBlanks(blank);
        begin = text + 16 + blank;
    }
    std::memcpy(text + 16, &lowShown, 8);
    if (decimals > 0) {
        const std::uint64_t fraction = low >> (8 * (8 - decimals));
        text[24 - decimals] = '.';
        std::memcpy(text + 25 - decimals, &fraction, 8);
        end = text + 25;
    } else {
        end = text + 24;
    }
    if (negative)
        *--begin = '-';
}

// The catalogue's own field of 12 columns with three decimals, for units below 10^8: the
// units in one digit word, the zeros before the first digit that counts blanked (and the last
// blank the sign), then the point and the decimals. `n` is x in thousandths, rounded; null
// when the field is not of that kind.
[[gnu::always_inline]] inline char* writeThreeDecimalField(char* to, double x, std::uint64_t n) {
    if (n >= 100000000000)
        return nullptr;
    const std::uint64_t units = n / 1000;
    const auto thousandths = static_cast<std::uint32_t>(n - units * 1000);
    const std::uint64_t word = eightDigitsText(static_cast<std::uint32_t>(units));
    const std::uint64_t other = word ^ (0x30 * plainOnes);
    const int blank = other ? std::min(std::countr_zero(other) / 8, 7) : 7;
    if (x < 0 && blank == 0)
        return nullptr;
    std::uint64_t shown = word - leadingZerosToBlanks(blank);
    if (x < 0)
        shown ^= static_cast<std::uint64_t>(' ' ^ '-') << (8 * (blank - 1));
    std::memcpy(to, &shown, 8);
    const std::uint32_t hundreds = thousandths / 100;
    to[8] = '.';
    to[9] = static_cast<char>('0' + hundreds);
    std::memcpy(to + 10, &kDigitPairs[2 * (thousandths - hundreds * 100)], 2);
    return to + 12;
}

// x in 12 columns with three decimals, as writePlainReal writes it, without its call for the
// ordinary values; null where writePlainReal decides.
[[gnu::always_inline]] inline char* writeThreeDecimalValue(char* to, double x) {
    const double scaled = std::fabs(x) * 1000;
    if (!(scaled >= 1 && scaled < 1e11)) // NaN and the infinities too
        return nullptr;
    const auto whole = static_cast<std::uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    if (std::fabs(fraction - 0.5) <= scaled * 0x1p-50)
        return nullptr;
    return writeThreeDecimalField(to, x, whole + (fraction > 0.5 ? 1 : 0));
}

// x as appendReal(width, decimals) writes it, from `to`, which has room for 24 characters or
// `width`, whichever is more; the end, or null when x is not ordinary (appendReal decides).
char* writePlainReal(char* to, double x, int width, int decimals) {
    if (decimals < 0 || decimals > 9 || !std::isfinite(x))
        return nullptr;
    const double scaled = std::fabs(x) * plainPowersOfTen[decimals];
    if (!(scaled >= 1 && scaled < 0x1p52))
        return nullptr;
    // Positive and below 2^52: the conversion truncates, which is the floor.
    const auto whole = static_cast<std::uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole); // exact
    // The product is within half a unit of its last place of the exact one: only a fraction
    // that close to one half could round the other way in decimal.
    if (std::fabs(fraction - 0.5) <= scaled * 0x1p-50)
        return nullptr;
    const std::uint64_t n = whole + (fraction > 0.5 ? 1 : 0);
    if (width == 12 && decimals == 3)
        if (char* const written = writeThreeDecimalField(to, x, n))
            return written;
    char text[40];
    char* begin = nullptr;
    char* end = nullptr;
    if (decimals <= 7) {
        plainDigitsText(text, n, decimals, x < 0, begin, end);
    } else {
        // Eight or nine decimals: digit pairs backwards.
        std::memset(text, ' ', sizeof text);
        end = text + sizeof text;
        char* p = end;
        const auto pair = [&](std::uint64_t two) {
            p -= 2;
            std::memcpy(p, &kDigitPairs[2 * two], 2);
        };
        std::uint64_t m = n;
        int left = decimals;
        for (; left >= 2; left -= 2, m /= 100)
            pair(m % 100);
        if (left == 1) {
            *--p = static_cast<char>('0' + m % 10);
            m /= 10;
        }
        *--p = '.';
        for (; m >= 100; m /= 100)
            pair(m % 100);
        if (m >= 10)
            pair(m);
        else
            *--p = static_cast<char>('0' + m);
        if (x < 0)
            *--p = '-';
        begin = p;
    }
    const auto length = static_cast<int>(end - begin);
    // The catalogue's columns: one copy of known size, the blanks before the text with it.
    if (width == 12 && length <= 12) {
        std::memcpy(to, end - 12, 12);
        return to + 12;
    }
    if (width > length) {
        std::memset(to, ' ', static_cast<std::size_t>(width - length));
        to += width - length;
    }
    std::memcpy(to, begin, static_cast<std::size_t>(length));
    return to + length;
}

// The separators from `p` skipped, eight bytes a look while a word of them lasts (a field's
// padding runs to several blanks); false at `end`.
[[gnu::always_inline]] inline bool skipToToken(const char*& p, const char* end) {
    while (end - p >= 8) {
        // The lowest byte that is no blank; a tab there is skipped and the look goes on.
        const std::uint64_t other = loadPlainWord(p) ^ (0x20 * plainOnes);
        if (!other) {
            p += 8;
            continue;
        }
        p += std::countr_zero(other) / 8;
        if (*p != '\t')
            return true;
        ++p;
    }
    while (p != end && isPlainSeparator(*p))
        ++p;
    return p != end;
}

// From `p` at a token to its end: the first blank, tab or `end`.
[[gnu::always_inline]] inline void skipToken(const char*& p, const char* end) {
    while (end - p >= 8) {
        // The lowest byte marked is the first below 0x21 (a borrow only reaches the bytes
        // after it): a blank, a tab, or a control byte that belongs to the token.
        const std::uint64_t word = loadPlainWord(p);
        const std::uint64_t below = (word - 0x21 * plainOnes) & ~word & plainHighs;
        if (!below) {
            p += 8;
            continue;
        }
        p += std::countr_zero(below) / 8;
        if (isPlainSeparator(*p))
            return;
        ++p;
    }
    while (p != end && !isPlainSeparator(*p))
        ++p;
}

// The next token after `p` (blanks and tabs between tokens); `p` is left at its end.
[[gnu::always_inline]] inline bool nextPlainToken(const char*& p, const char* end,
                                                  std::string_view& token) {
    if (!skipToToken(p, end))
        return false;
    const char* const start = p;
    skipToken(p, end);
    token = std::string_view(start, static_cast<std::size_t>(p - start));
    return true;
}

bool isAllDashes(std::string_view token) {
    for (const char c : token)
        if (c != '-')
            return false;
    return !token.empty();
}

// A name field as the readers give it and the writers write it: upper-cased a-z, padded with
// blanks to its width. `to` has room for 16 characters or the text, whichever is more; a name
// of at most 8 bytes is taken as one word when `readable` lets the word be read.
char* writeNameField(char* to, std::string_view text, int width, const char* readable) {
    std::memcpy(to, "                ", 16);
    const std::size_t size = text.size();
    if (size <= 8 && readable && readable - text.data() >= 8) {
        std::uint64_t word = loadPlainWord(text.data());
        // The bytes from 'a' to 'z' (of the seven low bits, and below 0x80) lose their 0x20.
        const std::uint64_t low = word & (0x7F * plainOnes);
        const std::uint64_t fromA = low + (0x80 - 'a') * plainOnes;
        const std::uint64_t pastZ = low + (0x80 - 'z' - 1) * plainOnes;
        word ^= (fromA & ~pastZ & ~word & plainHighs) >> 2;
        // The name's own bytes, blanks after them.
        const std::uint64_t own =
            size == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * size)) - 1;
        word = (word & own) | (0x20 * plainOnes & ~own);
        std::memcpy(to, &word, 8);
        return size < static_cast<std::size_t>(width) ? to + width : to + size;
    }
    char* p = to;
    for (const char c : text)
        *p++ = static_cast<unsigned char>(c - 'a') < 26 ? static_cast<char>(c - 'a' + 'A') : c;
    return size < static_cast<std::size_t>(width) ? to + width : p;
}

[[gnu::always_inline]] inline char* writeValue(char* to, double x, int width, int decimals) {
    if (kmsIsUndefinedReal(x)) {
        std::memset(to, '-', static_cast<std::size_t>(width));
        return to + width;
    }
    if (width == 12 && decimals == 3)
        if (char* const written = writeThreeDecimalValue(to, x))
            return written;
    return writePlainReal(to, x, width, decimals);
}

} // namespace

bool kmsPlainReal(std::string_view token, double& value) {
    const char* p = token.data();
    const char* const end = p + token.size();
    return readPlainReal(p, end, value) && p == end;
}

void kmsAppendReal(std::string& out, double x, int width, int decimals) {
    if (!kmsIsUndefinedReal(x) && width <= 24) {
        char buffer[24];
        if (const char* end = writePlainReal(buffer, x, width, decimals)) {
            out.append(buffer, static_cast<std::size_t>(end - buffer));
            return;
        }
    }
    base::appendReal(out, x, width, decimals);
}

bool kmsReadPlainPoint(std::string_view line, KmsPlainPoint& point) {
    // A comma is a separator (or a decimal comma to be named) and a quote joins fields: both
    // for the general reader.
    if (line.empty() || std::memchr(line.data(), ',', line.size()) ||
        std::memchr(line.data(), '"', line.size()))
        return false;
    return kmsReadPlainPointWithoutSeparators(line, point);
}

bool kmsReadPlainPointWithoutSeparators(std::string_view line, KmsPlainPoint& point) {
    if (line.empty())
        return false;
    const char* p = line.data();
    const char* const end = p + line.size();
    std::string_view record;
    // The record number as nearly every line begins, or found as the reader finds it.
    if (line.size() > 2 && p[0] == ' ' && p[1] == '6' && isPlainSeparator(p[2]))
        p += 2;
    else if (!nextPlainToken(p, end, record))
        return false;
    if (!nextPlainToken(p, end, point.number) || !nextPlainToken(p, end, point.code) ||
        !skipToToken(p, end) || !readPlainReal(p, end, point.first) || !skipToToken(p, end) ||
        !readPlainReal(p, end, point.second))
        return false;
    const auto rest = [&] { return static_cast<std::size_t>(p - line.data()); };
    const char* const afterSecond = p;
    if (!skipToToken(p, end)) {
        point.height = base::undefinedReal;
        p = afterSecond;
        point.rest = rest();
        return true;
    }
    if (!readPlainReal(p, end, point.height)) {
        std::string_view height;
        if (!nextPlainToken(p, end, height) || !isAllDashes(height))
            return false;
        point.height = base::undefinedReal;
    }
    point.rest = rest();
    return true;
}

char* kmsWritePlainPointLine(char* to, const KmsPlainPointOut& point) {
    std::memcpy(to, " 6 ", 3);
    to = writeNameField(to + 3, point.number, base::pointNumberColumns, point.readable);
    *to++ = ' ';
    to = writeNameField(to, point.code, base::codeColumns, point.readable);
    *to++ = ' ';
    if (!(to = writeValue(to, point.first, 12, point.planeDecimals)))
        return nullptr;
    std::memcpy(to, "  ", 2);
    if (!(to = writeValue(to + 2, point.second, 12, point.planeDecimals)))
        return nullptr;
    std::memcpy(to, "  ", 2);
    if (!(to = writeValue(to + 2, point.height, 12, point.heightDecimals)))
        return nullptr;
    if (!point.tail.empty())
        std::memcpy(to, point.tail.data(), point.tail.size());
    to += point.tail.size();
    std::memcpy(to, "\r\n", 2);
    return to + 2;
}

bool kmsAppendPlainPointLine(std::string& out, const KmsPlainPointOut& point) {
    const std::size_t start = out.size();
    out.resize(start + kmsPlainPointLineRoom(point));
    const char* const end = kmsWritePlainPointLine(out.data() + start, point);
    out.resize(end ? static_cast<std::size_t>(end - out.data()) : start);
    return end != nullptr;
}

} // namespace zov::transform

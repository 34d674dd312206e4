#include "transform/core/kms_plain_point.h"

#include "base/core/number_format.h"
#include "base/core/record_lines.h"
#include "base/core/text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zov::transform {

namespace {

constexpr double kPlainPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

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

constexpr bool isDigit(char c) {
    return static_cast<unsigned>(c - '0') < 10;
}

// A plain real from `p` to the next blank, tab or `end`; `p` is left after it. False when the
// token there is of any other shape.
bool readPlainReal(const char*& p, const char* end, double& value) {
    const char* q = p;
    bool negative = false;
    if (q != end && (*q == '-' || *q == '+')) {
        negative = *q == '-';
        ++q;
    }
    std::uint64_t mantissa = 0;
    const char* const whole = q;
    for (; q != end && isDigit(*q); ++q)
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*q - '0');
    auto digits = q - whole;
    if (digits == 0)
        return false;
    std::ptrdiff_t decimals = 0;
    if (q != end && *q == '.') {
        const char* const fraction = ++q;
        for (; q != end && isDigit(*q); ++q)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*q - '0');
        decimals = q - fraction;
        if (decimals == 0)
            return false;
        digits += decimals;
    }
    if ((q != end && !isPlainSeparator(*q)) || digits > 15)
        return false;
    // Both below 2^53 and so exact: their quotient is the correctly rounded value, the one
    // the general conversion finds.
    value = static_cast<double>(mantissa) / kPlainPowersOfTen[decimals];
    value += 1e-13;
    if (negative)
        value = -value;
    p = q;
    return true;
}

// x as appendReal(width, decimals) writes it, from `to`, which has room for 24 characters or
// `width`, whichever is more; the end, or null when x is not ordinary (appendReal decides).
char* writePlainReal(char* to, double x, int width, int decimals) {
    if (decimals < 0 || decimals > 9 || !std::isfinite(x))
        return nullptr;
    const double scaled = std::fabs(x) * kPlainPowersOfTen[decimals];
    if (!(scaled >= 1 && scaled < 0x1p52))
        return nullptr;
    const double units = std::floor(scaled);
    const double fraction = scaled - units; // exact
    // The product is within half a unit of its last place of the exact one: only a fraction
    // that close to one half could round the other way in decimal.
    if (std::fabs(fraction - 0.5) <= scaled * 0x1p-50)
        return nullptr;
    auto n = static_cast<std::uint64_t>(units) + (fraction > 0.5 ? 1 : 0);
    char digits[24];
    char* const last = digits + sizeof digits;
    char* p = last;
    const auto pair = [&](std::uint64_t two) {
        p -= 2;
        std::memcpy(p, &kDigitPairs[2 * two], 2);
    };
    int left = decimals;
    for (; left >= 2; left -= 2, n /= 100)
        pair(n % 100);
    if (left == 1) {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    if (decimals > 0)
        *--p = '.';
    for (; n >= 100; n /= 100)
        pair(n % 100);
    if (n >= 10)
        pair(n);
    else
        *--p = static_cast<char>('0' + n);
    if (x < 0)
        *--p = '-';
    const auto length = static_cast<int>(last - p);
    if (width > length) {
        std::memset(to, ' ', static_cast<std::size_t>(width - length));
        to += width - length;
    }
    std::memcpy(to, p, static_cast<std::size_t>(length));
    return to + length;
}

// The next token after `p` (blanks and tabs between tokens); `p` is left at its end.
bool nextPlainToken(const char*& p, const char* end, std::string_view& token) {
    while (p != end && isPlainSeparator(*p))
        ++p;
    if (p == end)
        return false;
    const char* const start = p;
    while (p != end && !isPlainSeparator(*p))
        ++p;
    token = std::string_view(start, static_cast<std::size_t>(p - start));
    return true;
}

bool skipToToken(const char*& p, const char* end) {
    while (p != end && isPlainSeparator(*p))
        ++p;
    return p != end;
}

bool isAllDashes(std::string_view token) {
    for (const char c : token)
        if (c != '-')
            return false;
    return !token.empty();
}

// A name field as the readers give it and the writers write it: upper-cased a-z, padded with
// blanks to its width.
char* writeNameField(char* to, std::string_view text, int width) {
    for (const char c : text)
        *to++ = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (text.size() < static_cast<std::size_t>(width)) {
        std::memset(to, ' ', static_cast<std::size_t>(width) - text.size());
        to += static_cast<std::size_t>(width) - text.size();
    }
    return to;
}

char* writeValue(char* to, double x, int width, int decimals) {
    if (base::isUndefinedReal(x)) {
        std::memset(to, '-', static_cast<std::size_t>(width));
        return to + width;
    }
    return writePlainReal(to, x, width, decimals);
}

} // namespace

bool kmsPlainReal(std::string_view token, double& value) {
    const char* p = token.data();
    const char* const end = p + token.size();
    return readPlainReal(p, end, value) && p == end;
}

void kmsAppendReal(std::string& out, double x, int width, int decimals) {
    if (!base::isUndefinedReal(x) && width <= 24) {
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
    const char* p = line.data();
    const char* const end = p + line.size();
    std::string_view record;
    if (!nextPlainToken(p, end, record) || !nextPlainToken(p, end, point.number) ||
        !nextPlainToken(p, end, point.code) || !skipToToken(p, end) ||
        !readPlainReal(p, end, point.first) || !skipToToken(p, end) ||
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

bool kmsAppendPlainPointLine(std::string& out, const KmsPlainPointOut& point) {
    const std::size_t start = out.size();
    const std::size_t room = 3 + point.number.size() + 12 + 1 + point.code.size() + 10 + 1 +
                             3 * (24 + 12 + 2) + point.tail.size() + 2;
    out.resize(start + room);
    char* to = out.data() + start;
    std::memcpy(to, " 6 ", 3);
    to = writeNameField(to + 3, point.number, base::pointNumberColumns);
    *to++ = ' ';
    to = writeNameField(to, point.code, base::codeColumns);
    *to++ = ' ';
    if (!(to = writeValue(to, point.first, 12, point.planeDecimals)))
        return out.resize(start), false;
    std::memcpy(to, "  ", 2);
    if (!(to = writeValue(to + 2, point.second, 12, point.planeDecimals)))
        return out.resize(start), false;
    std::memcpy(to, "  ", 2);
    if (!(to = writeValue(to + 2, point.height, 12, point.heightDecimals)))
        return out.resize(start), false;
    if (!point.tail.empty())
        std::memcpy(to, point.tail.data(), point.tail.size());
    to += point.tail.size();
    std::memcpy(to, "\r\n", 2);
    out.resize(static_cast<std::size_t>(to + 2 - out.data()));
    return true;
}

} // namespace zov::transform

#include "complib/fortran_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace zov::complib {

namespace {

constexpr std::size_t kMaxFastWidth = 64;
constexpr std::array<double, 18> kPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                                 1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};

// Magnitude of `value` rounded to `decimals` decimals, as whole-part and fraction digits.
struct DecimalDigits {
    std::string whole;    // without leading zeros; empty for zero
    std::string fraction; // exactly `decimals` digits
};

DecimalDigits roundedDigits(double magnitude, int decimals) {
    // Shortest round-trip text in fixed notation: at most 309 whole digits and 17
    // significant ones, so the buffer always suffices.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed);
    std::string_view text(buffer.data(), result.ec == std::errc{}
                                             ? static_cast<std::size_t>(result.ptr - buffer.data())
                                             : 0);
    const auto point = text.find('.');
    std::string whole(text.substr(0, point));
    std::string fraction =
        point == std::string_view::npos ? std::string() : std::string(text.substr(point + 1));

    const auto d = static_cast<std::size_t>(decimals);
    bool carry = false;
    if (fraction.size() > d) {
        carry = fraction[d] >= '5';
        fraction.resize(d);
    }
    fraction.resize(d, '0');
    for (auto i = fraction.size(); carry && i-- > 0;) {
        if (fraction[i] == '9') {
            fraction[i] = '0';
        } else {
            ++fraction[i];
            carry = false;
        }
    }
    for (auto i = whole.size(); carry && i-- > 0;) {
        if (whole[i] == '9') {
            whole[i] = '0';
        } else {
            ++whole[i];
            carry = false;
        }
    }
    if (carry)
        whole.insert(whole.begin(), '1');
    const auto nonZero = whole.find_first_not_of('0');
    whole.erase(0, nonZero == std::string::npos ? whole.size() : nonZero);
    return {whole, fraction};
}

// Lays out the rounded digits digits[0, count) (a carry slot first; whole digits up to
// wholeEnd, then d decimals) right-justified in out[0, w).
void layOut(char* out, std::size_t w, double value, const char* digits, std::size_t wholeEnd,
            std::size_t count, std::size_t d) {
    std::size_t wholeStart = 0;
    while (wholeStart < wholeEnd && digits[wholeStart] == '0')
        ++wholeStart;
    const bool wholeEmpty = wholeStart == wholeEnd;
    bool zero = wholeEmpty;
    for (std::size_t i = wholeEnd; zero && i < count; ++i)
        zero = digits[i] == '0';
    const bool negative = value < 0 && !zero;
    const std::size_t wholeShown = wholeEmpty ? 1 : wholeEnd - wholeStart;
    std::size_t length = (negative ? 1 : 0) + wholeShown + 1 + d;
    bool leadingZero = true;
    if (length > w && wholeEmpty) {
        --length;
        leadingZero = false;
    }
    if (length > w)
        return;
    std::memset(out, ' ', w - length);
    char* p = out + (w - length);
    if (negative)
        *p++ = '-';
    if (wholeEmpty) {
        if (leadingZero)
            *p++ = '0';
    } else {
        std::memcpy(p, digits + wholeStart, wholeEnd - wholeStart);
        p += wholeEnd - wholeStart;
    }
    *p++ = '.';
    std::memcpy(p, digits + wholeEnd, d);
}

constexpr std::array<std::uint64_t, 20> kIntegerPowersOfTen = {1ULL,
                                                               10ULL,
                                                               100ULL,
                                                               1000ULL,
                                                               10000ULL,
                                                               100000ULL,
                                                               1000000ULL,
                                                               10000000ULL,
                                                               100000000ULL,
                                                               1000000000ULL,
                                                               10000000000ULL,
                                                               100000000000ULL,
                                                               1000000000000ULL,
                                                               10000000000000ULL,
                                                               100000000000000ULL,
                                                               1000000000000000ULL,
                                                               10000000000000000ULL,
                                                               100000000000000000ULL,
                                                               1000000000000000000ULL,
                                                               10000000000000000000ULL};

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The last `count` decimal digits of `v` (leading zeros included), ending just before `end`.
[[gnu::always_inline]] inline char* digitsBefore(char* end, std::uint64_t v, std::size_t count) {
    for (; count >= 2; count -= 2) {
        const auto pair = static_cast<std::size_t>(v % 100) * 2;
        v /= 100;
        end -= 2;
        end[0] = kDigitPairs[pair];
        end[1] = kDigitPairs[pair + 1];
    }
    if (count == 1)
        *--end = static_cast<char>('0' + v % 10);
    return end;
}

[[gnu::always_inline]] inline std::size_t digitCount(std::uint64_t v) {
    // log10 from the bit width (1233/4096 just above log10 2), then one comparison.
    const auto estimate = static_cast<std::size_t>(std::bit_width(v | 1) * 1233) >> 12;
    return estimate + (v >= kIntegerPowersOfTen[estimate] ? 1 : 0);
}

// n split at 10^d, with constant divisors for the usual decimals.
template <std::size_t D>
void splitAt(std::uint64_t n, std::uint64_t& whole, std::uint64_t& fraction) {
    whole = n / kIntegerPowersOfTen[D];
    fraction = n % kIntegerPowersOfTen[D];
}

[[gnu::always_inline]] inline void splitAtDecimals(std::uint64_t n, std::size_t d,
                                                   std::uint64_t& whole, std::uint64_t& fraction) {
    switch (d) {
    case 0:
        whole = n;
        fraction = 0;
        return;
    case 1:
        return splitAt<1>(n, whole, fraction);
    case 2:
        return splitAt<2>(n, whole, fraction);
    case 3:
        return splitAt<3>(n, whole, fraction);
    case 4:
        return splitAt<4>(n, whole, fraction);
    case 5:
        return splitAt<5>(n, whole, fraction);
    case 6:
        return splitAt<6>(n, whole, fraction);
    default:
        whole = n / kIntegerPowersOfTen[d];
        fraction = n % kIntegerPowersOfTen[d];
    }
}

// Fw.d of the magnitude rounded to the integer n = |value|·10^d, laid out as layOut does,
// right-aligned in the `w` characters at `out`; the first character written (`out` for
// asterisks). What lies before it is left as it was.
[[gnu::always_inline]] inline char* layOutScaled(char* out, std::size_t w, bool negativeValue,
                                                 std::uint64_t n, std::size_t d) {
    std::uint64_t whole = 0, fraction = 0;
    splitAtDecimals(n, d, whole, fraction);
    const std::size_t wholeDigits = whole == 0 ? 0 : digitCount(whole);
    const bool negative = negativeValue && n != 0;
    std::size_t length = (negative ? 1 : 0) + (wholeDigits == 0 ? 1 : wholeDigits) + 1 + d;
    bool leadingZero = true;
    if (length > w && wholeDigits == 0) {
        --length;
        leadingZero = false;
    }
    if (length > w) {
        std::memset(out, '*', w);
        return out;
    }
    char* p = digitsBefore(out + w, fraction, d);
    *--p = '.';
    if (wholeDigits != 0)
        p = digitsBefore(p, whole, wholeDigits);
    else if (leadingZero)
        *--p = '0';
    if (negative)
        *--p = '-';
    return p;
}

// Most values are far from a rounding tie: then |value|·10^d rounded to the nearest
// integer gives the digits of the rule, since the shortest text differs from the double by
// far less than the 0.001 kept from the tie. Such a value is laid out by layOutScaled
// (its first character in `start`); false for the rest (near a tie, large values), which
// take the shortest text rounded in decimal. The value is finite and d < w.
[[gnu::always_inline]] inline bool layOutFarFromTie(char* out, std::size_t w, double value,
                                                    std::size_t d, char*& start) {
    if (d >= kPowersOfTen.size())
        return false;
    const double scaled = std::fabs(value) * kPowersOfTen[d];
    // Below 1e12 the integer conversion is the floor, exactly.
    // Through a signed integer: one conversion instruction, and exact below 1e12.
    const auto whole =
        scaled < 1e12 ? static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled)) : 0;
    const double part = scaled - static_cast<double>(whole);
    if (!(scaled < 1e12 && std::fabs(part - 0.5) > 1e-3))
        return false;
    start = layOutScaled(out, w, value < 0, whole + (part > 0.5 ? 1 : 0), d);
    return true;
}

// Fw.d straight into `out` (exactly `width` characters). Every field the record writers
// lay out goes through here, so up to kMaxFastWidth it allocates nothing.
void writeFixed(char* out, int width, double value, int decimals) {
    const auto w = static_cast<std::size_t>(width);
    if (decimals < 0)
        decimals = 0;
    // ".d...d" alone is wider than the field.
    if (!std::isfinite(value) || decimals >= width) {
        std::memset(out, '*', w);
        return;
    }
    const auto d = static_cast<std::size_t>(decimals);
    if (char* start = nullptr; layOutFarFromTie(out, w, value, d, start)) {
        std::memset(out, ' ', static_cast<std::size_t>(start - out));
        return;
    }
    std::memset(out, '*', w);
    // Only the digits written below are read: no need to clear the array first. Fields
    // wider than kMaxFastWidth (rare: listings of huge numbers) take a heap buffer.
    std::array<char, 2 * kMaxFastWidth + 2> local;
    std::string wide;
    char* digits = local.data();
    if (w > kMaxFastWidth) {
        wide.resize(2 * w + 2);
        digits = wide.data();
    }
    std::size_t count = 0;
    std::size_t wholeEnd = 0;
    std::array<char, 400> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), std::fabs(value),
                                      std::chars_format::fixed);
    const std::size_t n =
        result.ec == std::errc{} ? static_cast<std::size_t>(result.ptr - text.data()) : 0;
    const auto* point = static_cast<const char*>(std::memchr(text.data(), '.', n));
    const std::size_t wholeLength = point ? static_cast<std::size_t>(point - text.data()) : n;
    const char* fraction = point ? point + 1 : text.data() + n;
    const std::size_t fractionLength = point ? n - wholeLength - 1 : 0;
    if (wholeLength > w)
        return;
    // A leading slot takes the carry out of the whole part; whole digits <= width and
    // decimals < width, so the digits fit twice the widest field plus one.
    digits[count++] = '0';
    std::memcpy(digits + count, text.data(), wholeLength);
    count += wholeLength;
    const std::size_t copied = std::min(fractionLength, d);
    std::memcpy(digits + count, fraction, copied);
    std::memset(digits + count + copied, '0', d - copied);
    count += d;
    bool carry = fractionLength > d && fraction[d] >= '5';
    for (std::size_t i = count; carry && i-- > 0;) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            carry = false;
        }
    }
    wholeEnd = 1 + wholeLength;
    layOut(out, w, value, digits, wholeEnd, count, d);
}

} // namespace

void formatFTo(char* out, int width, double value, int decimals) {
    if (width > 0)
        writeFixed(out, width, value, decimals);
}

std::string_view formatFTrimmedTo(char* out, int width, double value, int decimals) {
    if (width <= 0)
        return {};
    const auto w = static_cast<std::size_t>(width);
    char* start = nullptr;
    if (!(std::isfinite(value) && decimals < width &&
          layOutFarFromTie(out, w, value, static_cast<std::size_t>(std::max(decimals, 0)),
                           start))) {
        writeFixed(out, width, value, decimals);
        start = out;
        while (start < out + w && *start == ' ')
            ++start;
    }
    return {start, static_cast<std::size_t>(out + w - start)};
}

void formatITo(char* out, int width, std::int64_t value) {
    if (width <= 0)
        return;
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    const auto length = static_cast<std::size_t>(result.ptr - buffer.data());
    const auto w = static_cast<std::size_t>(width);
    if (length > w) {
        std::memset(out, '*', w);
        return;
    }
    std::memset(out, ' ', w - length);
    std::memcpy(out + (w - length), buffer.data(), length);
}

std::string formatF(double value, int width, int decimals) {
    if (width <= 0)
        return {};
    std::string out(static_cast<std::size_t>(width), ' ');
    writeFixed(out.data(), width, value, decimals);
    return out;
}

std::string formatI(std::int64_t value, int width) {
    if (width <= 0)
        return {};
    std::string out(static_cast<std::size_t>(width), ' ');
    formatITo(out.data(), width, value);
    return out;
}

std::string formatCount(std::int64_t count, int width) {
    std::string digits = std::to_string(count);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
    return digits;
}

std::string formatA(std::string_view text, int width) {
    if (width <= 0)
        return {};
    const auto w = static_cast<std::size_t>(width);
    if (text.size() >= w)
        return std::string(text.substr(0, w));
    return std::string(w - text.size(), ' ') + std::string(text);
}

double roundDecimal(double value, int decimals) {
    if (!std::isfinite(value))
        return value;
    if (decimals < 0)
        decimals = 0;
    const DecimalDigits digits = roundedDigits(std::fabs(value), decimals);
    const std::string text = (digits.whole.empty() ? "0" : digits.whole) + "." + digits.fraction;
    double magnitude = 0;
    std::from_chars(text.data(), text.data() + text.size(), magnitude);
    return value < 0 ? -magnitude : magnitude;
}

} // namespace zov::complib

// Word-level encodings of V7 design files; see dgn_codec.h for the layouts.
#include "cadconv/dgn_codec.h"

#include <bit>
#include <cmath>
#include <numbers>

namespace zov::cadconv {

std::int64_t decodeLong(Word hi, Word lo) {
    const std::int64_t v = static_cast<std::int64_t>(hi) * 65536 + lo;
    return hi > 32768 ? v - 4294967296LL : v;
}

std::int32_t decodeRange(Word hi, Word lo) {
    const std::int64_t v = static_cast<std::int64_t>(hi) * 65536 + lo - 2147483648LL;
    return static_cast<std::int32_t>(v);
}

// trunc(x) in [-2^31, 2^31 - 1] exactly when x lies strictly between -2^31 - 1 and 2^31;
// NaN and the infinities fail the comparisons.
std::optional<std::array<Word, 4>> toVaxD(double x) {
    if (!std::isfinite(x))
        return std::nullopt;
    const double v = std::round(x); // halves away from zero
    auto w = toVaxDExact(v);
    if (w)
        (*w)[3] = 0; // a whole number up to 2^40 has nothing there
    return w;
}

std::optional<std::array<Word, 4>> toVaxDExact(double v) {
    if (!std::isfinite(v))
        return std::nullopt;
    if (v == 0.0)
        return std::array<Word, 4>{0, 0, 0, 0};
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const int ieeeExponent = static_cast<int>((bits >> 52) & 0x7FF);
    // VAX D: value = 0.1f x 2^(E-128); IEEE: 1.f x 2^(e-1023), so E = e - 1023 + 129.
    const int vaxExponent = ieeeExponent - 1023 + 129;
    if (vaxExponent <= 0 || vaxExponent > 255)
        return std::nullopt;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    Word w1 = static_cast<Word>((vaxExponent << 7) | static_cast<int>(fraction >> 45));
    if (v < 0)
        w1 |= 0x8000;
    const auto w2 = static_cast<Word>((fraction >> 29) & 0xFFFF);
    const auto w3 = static_cast<Word>((fraction >> 13) & 0xFFFF);
    const auto w4 = static_cast<Word>((fraction & 0x1FFF) << 3);
    return std::array<Word, 4>{w1, w2, w3, w4};
}

double fromVaxD(Word w1, Word w2, Word w3, Word w4) {
    const int vaxExponent = (w1 >> 7) & 0xFF;
    if (vaxExponent == 0)
        return 0.0;
    const std::uint64_t sign = (w1 & 0x8000) ? std::uint64_t{1} << 63 : 0;
    const auto ieeeExponent = static_cast<std::uint64_t>(vaxExponent - 129 + 1023);
    const std::uint64_t fraction = (static_cast<std::uint64_t>(w1 & 0x7F) << 45) |
                                   (static_cast<std::uint64_t>(w2) << 29) |
                                   (static_cast<std::uint64_t>(w3) << 13) | (w4 >> 3);
    return std::bit_cast<double>(sign | (ieeeExponent << 52) | fraction);
}

namespace {

char rad50Char(int code) {
    if (code == 0)
        return ' ';
    if (code >= 1 && code <= 26)
        return static_cast<char>('A' + code - 1);
    if (code == 27)
        return '$';
    if (code == 28)
        return '.';
    if (code >= 30 && code <= 39)
        return static_cast<char>('0' + code - 30);
    return '_';
}

int rad50Code(char c) {
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 1;
    if (c >= '0' && c <= '9')
        return c - '0' + 30;
    if (c == '$')
        return 27;
    if (c == '.')
        return 28;
    return 0;
}

} // namespace

std::string rad50Decode(Word word) {
    return {rad50Char(word / 1600), rad50Char((word % 1600) / 40), rad50Char(word % 40)};
}

Word rad50Encode(std::string_view three) {
    int codes[3] = {0, 0, 0};
    for (std::size_t i = 0; i < 3 && i < three.size(); ++i)
        codes[i] = rad50Code(three[i]);
    return static_cast<Word>(codes[0] * 1600 + codes[1] * 40 + codes[2]);
}

Quaternion rotationQuaternion(double a) {
    const double m11 = std::sin(a), m12 = -std::cos(a);
    const double m21 = std::cos(a), m22 = std::sin(a), m33 = 1.0;
    const double q4 = 0.5 * std::sqrt(std::fabs(1.0 + m11 + m22 + m33));
    const double q1 = std::sqrt(std::fabs(q4 * q4 - (m22 + m33) / 2));
    const double q2 = std::sqrt(std::fabs(q4 * q4 - (m11 + m33) / 2));
    double q3 = std::sqrt(std::fabs(q4 * q4 - (m11 + m22) / 2));
    if (m12 > m21)
        q3 = -q3;
    const double n = std::sqrt(q1 * q1 + q2 * q2 + q3 * q3 + q4 * q4);
    return {q4 / n, q1 / n, q2 / n, q3 / n};
}

double normalizeAngle(double radians) {
    constexpr double twoPi = 2 * std::numbers::pi;
    double a = std::fmod(radians, twoPi);
    if (a < 0)
        a += twoPi;
    if (a >= twoPi)
        a = 0;
    return a;
}

QuaternionTurn quaternionTurn(const Quaternion& q) {
    // Design files store the transpose of the usual (Hamilton) rotation matrix:
    // its first row is where the element's own x axis points.
    const double n2 = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
    if (!(n2 > 0))
        return {};
    const double r11 = (q.w * q.w + q.x * q.x - q.y * q.y - q.z * q.z) / n2;
    const double r12 = 2 * (q.x * q.y - q.w * q.z) / n2;
    const double r33 = (q.w * q.w - q.x * q.x - q.y * q.y + q.z * q.z) / n2;
    return {normalizeAngle(std::atan2(r12, r11)), r33};
}

} // namespace zov::cadconv

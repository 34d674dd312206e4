#pragma once
// Word-level encodings of MicroStation V7 (IGDS) design files and cell libraries.
//
// A design file is a stream of 16-bit words stored low byte first. On top of that:
// 32-bit integers as two words, high-order word first ("middle-endian", a relic of
// the PDP-11); range values as 32-bit integers with the sign bit inverted, so that
// they sort as unsigned numbers; reals in VAX D format; cell names in RAD50. The
// routines here are pure functions so that every encoding can be checked in a table
// and reused by the reader, the writers and the cell placement.

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zov::cadconv {

using Word = std::uint16_t;

// The word that ends a design file when it stands where an element starts.
inline constexpr Word kEndOfDesign = 0xFFFF;

struct WordPair {
    Word hi = 0;
    Word lo = 0;
    friend bool operator==(const WordPair&, const WordPair&) = default;
};

// A 32-bit two's complement value as two words, high word first.
inline WordPair encodeLong(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    return {static_cast<Word>(u >> 16), static_cast<Word>(u & 0xFFFF)};
}
// The 32-bit value of two words; a high word of exactly 32768 reads as the
// positive 2147483648 + lo, which is how a written identity quaternion
// component (-2^31) comes back as +1 after scaling.
std::int64_t decodeLong(Word hi, Word lo);
// A signed 32-bit value stored with its sign bit inverted (element ranges).
inline WordPair encodeRange(std::int32_t value) {
    WordPair p = encodeLong(value);
    p.hi ^= 0x8000;
    return p;
}
std::int32_t decodeRange(Word hi, Word lo);

// True when x truncated toward zero fits a 32-bit signed value (and is finite).
inline bool fitsLong(double x) {
    return x > -2147483649.0 && x < 2147483648.0;
}
// Whether x rounded to the nearest unit (halves away from zero) fits a 32-bit long.
// round(x), halves away from zero, lies in [-2^31, 2^31 - 1] exactly when x lies in
// (-2^31 - 0.5, 2^31 - 0.5); both bounds are exact doubles.
inline bool roundsToLong(double x) {
    return x > -2147483648.5 && x < 2147483647.5;
}
// std::round(x) (halves away from zero, the sign of zero kept) without the library
// call, for every vertex written: below 2^52 the value truncated toward zero is exact
// in 64 bits and so is what is left of it; larger values and NaN take std::round.
inline double roundHalfAway(double x) {
    if (!(std::fabs(x) < 4503599627370496.0))
        return std::round(x);
    const double t = static_cast<double>(static_cast<std::int64_t>(x));
    const double rest = x - t;
    return std::copysign(rest >= 0.5 ? t + 1 : (rest <= -0.5 ? t - 1 : t), x);
}
// x rounded to the nearest whole unit, halves away from zero, as roundHalfAway rounds it
// (the sign of a zero aside, which no whole unit keeps), in integers; false for
// magnitudes of 2^52 and beyond, infinities and NaN.
[[gnu::always_inline]] inline bool roundedUnits(double x, std::int64_t& units) {
    if (!(std::fabs(x) < 4503599627370496.0))
        return false;
    const auto t = static_cast<std::int64_t>(x);
    const double rest = x - static_cast<double>(t);
    units = t + (rest >= 0.5 ? 1 : 0) - (rest <= -0.5 ? 1 : 0);
    return true;
}
// x truncated toward zero; the caller has checked fitsLong, so the conversion (which
// truncates toward zero itself) has a value to give.
inline std::int32_t truncateToLong(double x) {
    return static_cast<std::int32_t>(x);
}

// The top of the design cube, which no measured height reaches whatever the origin:
// where earlier exports stored a 3D vertex without a height.
inline constexpr double kNoHeightUnits = 2147483647.0;

// VAX D format of x rounded to the nearest whole number (halves away from zero).
// The 13 lowest IEEE fraction bits are dropped, so whole numbers up to 2^40 are
// exact. Zero gives four zero words. Empty for values VAX D cannot hold
// (not finite, or |x| of 2^127 and more).
std::optional<std::array<Word, 4>> toVaxD(double x);
// VAX D format of x itself: all 52 fraction bits of the double fit the 55 of the
// format, so fromVaxD gives x back exactly. Empty as for toVaxD.
std::optional<std::array<Word, 4>> toVaxDExact(double x);
// VAX D words to a double. An exponent of 0 gives 0 (whatever the sign bit says:
// VAX treats that as a reserved operand, we as zero). All 55 fraction bits that
// fit a double are kept.
double fromVaxD(Word w1, Word w2, Word w3, Word w4);

// RAD50: three characters per word, c1 x 1600 + c2 x 40 + c3.
// Decoding maps 0 to blank, 1-26 to A-Z, 27 '$', 28 '.', 30-39 '0'-'9', anything
// else (29 and values past 39) to '_'.
std::string rad50Decode(Word word);
// Encoding takes the first three characters (blank-padded); a character outside
// the set counts as blank. Lower-case letters are taken as upper case.
Word rad50Encode(std::string_view three);

// A rotation as stored in 3D elements: w, x, y, z (unit length).
struct Quaternion {
    double w = 1, x = 0, y = 0, z = 0;
};

// The quaternion the text writer stores for a rotation a (radians): that of the
// matrix with rows (sin a, -cos a, 0), (cos a, sin a, 0), (0, 0, 1). The writer
// passes a = text rotation + pi/2, which gives a turn of the text about z.
Quaternion rotationQuaternion(double angleRadians);

// The turn about z, in radians in [0, 2 pi), that a stored quaternion gives to
// the element's own x axis, and the z component of its rotated z axis (negative
// for an element seen from below). Computed with atan2, so quarter and half
// turns come back exactly; the quaternion may be unnormalised (it is scaled from
// stored 32-bit words) and its sign does not matter.
struct QuaternionTurn {
    double angle = 0;
    double zAxisZ = 1;
};
QuaternionTurn quaternionTurn(const Quaternion& q);

// Normalises an angle into [0, 2 pi).
double normalizeAngle(double radians);

} // namespace zov::cadconv

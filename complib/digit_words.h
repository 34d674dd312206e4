#pragma once
// Decimal digits eight bytes at a time. Catalogue lines and instrument records are
// mostly runs of digits and blanks; reading them a word at a time instead of a byte at a
// time is what keeps the readers near the speed of the disk.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zov::complib::digit_words {

// Byte masks for the word-at-a-time tests: one in every byte, every byte's low seven
// bits, every byte's high bit.
inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7FULL;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

inline bool isDigit(char c) {
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0' < 10U;
}

// What separates the fields of a record line: a blank, a comma or a tab.
inline bool isTextSeparator(char c) {
    return c == ' ' || c == ',' || c == '\t';
}

// Eight bytes from `p`, the first in the lowest byte on every machine.
inline std::uint64_t wordAt(const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// How many of the word's bytes, from the first, are digits (0-8).
inline std::size_t leadingDigits(std::uint64_t word) {
    // A digit byte, 0x30-0x39, has a high nibble of 3, and 6 added to it leaves that 3; a
    // byte that is no digit fails one of the two. The first such byte is the lowest one
    // marked: the digits before it carry nothing into it.
    constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0U, kThrees = 0x3030303030303030U;
    const std::uint64_t marked = ((word & kHighNibbles) ^ kThrees) |
                                 (((word + 0x0606060606060606U) & kHighNibbles) ^ kThrees);
    return marked == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(marked)) / 8;
}

// The number written by the word's first `count` bytes (0-8), which are digits.
inline std::uint64_t digitsValue(std::uint64_t word, std::size_t count) {
    if (count == 0)
        return 0;
    // The digits moved to the top, so the bytes behind them fall off and zeros lead;
    // then pairs, fours and all eight are summed with the first digit the highest.
    std::uint64_t v = (word & 0x0F0F0F0F0F0F0F0FU) << (8 * (8 - count));
    v = (v * 10) + (v >> 8);
    v = (((v & 0x000000FF000000FFU) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FFU) * (1 + (10000ULL << 32)))) >>
        32;
    return v;
}

// Eight digits at `p` as their number; false when any of them is no digit.
inline bool eightDigits(const char* p, std::uint64_t& value) {
    const std::uint64_t word = wordAt(p);
    if (leadingDigits(word) != 8)
        return false;
    value = digitsValue(word, 8);
    return true;
}

// The decimal digits' place values as the real reader has always found them: 0.1
// multiplied into 1 once per digit. A table gives the same doubles without the chain.
inline constexpr std::size_t kPlaceValues = 32;
inline const std::array<double, kPlaceValues> placeValues = [] {
    std::array<double, kPlaceValues> values{};
    double power = 1;
    for (double& v : values) {
        power *= 0.1;
        v = power;
    }
    return values;
}();

} // namespace zov::complib::digit_words

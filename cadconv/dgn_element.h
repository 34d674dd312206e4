#pragma once
// One element of a V7 design file or cell library as the converters see it: the
// raw words (at most one 768-word element buffer) and the decoded header. Every
// accessor is bounded by the element's own length, so a vertex count or offset
// taken from a corrupt file can never read past the element.

#include "cadconv/dgn_codec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zov::cadconv {

// The longest element the converters accept: words to follow at most 766.
inline constexpr std::size_t kMaxElementWords = 768;

namespace dgntype {
inline constexpr int CellLibraryHeader = 1;
inline constexpr int CellHeader = 2;
inline constexpr int Line = 3;
inline constexpr int LineString = 4;
inline constexpr int GroupData = 5;
inline constexpr int Shape = 6;
inline constexpr int TextNode = 7;
inline constexpr int DigitizerSetup = 8;
inline constexpr int DesignFileHeader = 9;
inline constexpr int LevelSymbology = 10;
inline constexpr int Curve = 11;
inline constexpr int ComplexChain = 12;
inline constexpr int ComplexShape = 14;
inline constexpr int Ellipse = 15;
inline constexpr int Arc = 16;
inline constexpr int Text = 17;
inline constexpr int ApplicationElement = 66;
} // namespace dgntype

// Header properties bits.
inline constexpr int kPropertyAttributes = 2048;      // bit 11: attribute data present
inline constexpr int kPropertyViewIndependent = 4096; // bit 12

struct DgnElement {
    std::vector<Word> words;  // word 1 of the element at index 0
    std::size_t position = 0; // word position of word 1 in the file, from 1

    int level = 0;
    bool complex = false;
    int type = 0;
    bool deleted = false;
    int wordsToFollow = 0;
    std::array<std::int32_t, 6> range{}; // x, y, z low, x, y, z high (UOR)
    int graphicGroup = 0;
    int attributeIndex = 0;
    int properties = 0;
    int symbology = 0;
    int style = 0;
    int weight = 0;
    int colour = 0;
    // The two attribute-linkage values (see DgnReader for when they are kept).
    std::array<int, 2> linkage{};

    std::size_t size() const { return words.size(); }
    // True when words k to k + count - 1 (counted from 1) lie inside the element.
    bool has(std::size_t k, std::size_t count = 1) const {
        return k >= 1 && count <= words.size() && k - 1 <= words.size() - count;
    }
    // Word k (from 1); 0 outside the element.
    Word word(std::size_t k) const { return has(k) ? words[k - 1] : Word{0}; }
    // The 32-bit value of words k and k + 1 (see decodeLong); 0 outside.
    std::int64_t longAt(std::size_t k) const;
    // A coordinate at words k and k + 1: a plain signed 32-bit value. The
    // high-word exception of longAt belongs to quaternions only; applied to a
    // coordinate it tears apart drawings whose global origin sits at -2^31.
    std::int32_t coordinateAt(std::size_t k) const;
    // The VAX D value of words k to k + 3; 0 outside.
    double realAt(std::size_t k) const;

    // Fills the header fields from words 1 to 18 (those present).
    void decodeHeader();
};

} // namespace zov::cadconv

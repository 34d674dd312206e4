#pragma once
// GSI words and blocks of Leica/Wild instruments. A block is one line of up to ten
// words; a GSI-8 word is 16 characters (index 2, information 4 with the unit digit
// last, sign 1, data 8, blank 1), a GSI-16 word 24 (data 16); GSI-16 lines begin
// with "*". The readers look at the first ten words and never read past the line: a
// word the line does not reach reads as blanks.
//
// Unit digit and scale (the data field holds the value times the scale):
//   0, 1 -> 1000;  2, 3, 4, 8 -> 100000;  5, 6, 7 -> 10000;  others: no scale.

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zov::zovconv::gsi {

enum class WordForm : int { Gsi8 = 1, Gsi16 = 2 };

inline constexpr int kBlockWords = 10;
inline constexpr std::size_t kBlockLength = 255;

constexpr std::size_t wordWidth(WordForm form) {
    return form == WordForm::Gsi8 ? 16 : 24;
}
constexpr std::size_t dataWidth(WordForm form) {
    return form == WordForm::Gsi8 ? 8 : 16;
}

// The scale of a unit digit, nothing for a digit without one.
std::optional<double> unitScale(char unitDigit);

// One word of a block: its characters from its first column (blank beyond the line),
// and whether the line reached the end of its data field.
struct Word {
    std::string_view text; // wordWidth(form) characters
    WordForm form = WordForm::Gsi8;
    bool complete = true;

    std::string_view index() const { return text.substr(0, 2); }
    bool blank() const;
};

// One raw line as the readers see it: the form taken from column 1, the text padded
// with blanks to at least 255 characters.
class Block {
public:
    Block() { assign({}); }
    explicit Block(std::string_view line) { assign(line); }
    // Takes a new line; a block kept from line to line reuses its storage.
    void assign(std::string_view line);

    WordForm form() const { return m_form; }
    // Word k (1-10).
    Word word(int k) const;
    // The 1-based column of the line where word k begins.
    std::size_t wordStart(int k) const;
    // Character at a 1-based column; blank beyond the line.
    char column(std::size_t c) const;
    // The three characters of the word-index pattern of word k: "00 " becomes blank,
    // a "." in the third place becomes a blank, and so does the third character of
    // word 1.
    std::string_view slot(int k) const {
        return pattern().substr(3 * static_cast<std::size_t>(k - 1), 3);
    }
    // The ten slots in a row (30 characters).
    std::string_view pattern() const { return {m_pattern.data(), m_pattern.size()}; }
    std::string_view text() const { return m_text; }
    std::size_t length() const { return m_length; }
    // Word number (1-10) of the last slot equal to `key`, 0 when none (see slotKey).
    int lastSlot(std::uint32_t key) const {
        // Two-digit indexes, nearly every lookup, come from a table made with the block.
        const unsigned tens = (key & 0xFFU) - unsigned{'0'};
        const unsigned ones = ((key >> 8) & 0xFFU) - unsigned{'0'};
        if (tens <= 9 && ones <= 9 && (key >> 16) == unsigned{' '})
            return m_lastTwoDigit[10 * tens + ones];
        unsigned matches = 0;
        for (std::size_t k = 0; k < kBlockWords; ++k)
            matches |= static_cast<unsigned>(m_keys[k] == key) << k;
        return std::bit_width(matches);
    }

private:
    std::string m_text;
    std::array<char, 3 * kBlockWords> m_pattern{};
    std::array<std::uint32_t, kBlockWords> m_keys{};
    std::array<std::uint8_t, 100> m_lastTwoDigit{}; // word number by two-digit index, 0 none
    std::size_t m_length = 0;
    WordForm m_form = WordForm::Gsi8;
};

// The three characters of a slot as one number, so a word is found without comparing
// texts. `index` is padded with blanks (or cut) to three characters.
constexpr std::uint32_t slotKey(std::string_view index) {
    std::uint32_t key = 0;
    for (std::size_t i = 0; i < 3; ++i)
        key |= static_cast<std::uint32_t>(
                   static_cast<unsigned char>(i < index.size() ? index[i] : ' '))
               << (8 * i);
    return key;
}

// `_findwi_`: the number (1-10) of the last word whose slot equals `index` padded to
// three characters; 0 when there is none.
inline int _findwi_(const Block& block, std::string_view index) {
    return block.lastSlot(slotKey(index));
}

// `_rdaord_`: the data field with blanks made zeros and leading zeros removed,
// left-justified, "-" when nothing is left, cut or padded to `width`. `cut` is set
// when characters were lost to the width.
std::string _rdaord_(const Word& word, std::size_t width, bool* cut = nullptr);

enum class ReadMode : int { Unit = 1, Plain = 0 };
// `_rdrord_`: the value of sign and data field, divided by the unit's scale in unit
// mode. Nothing for a blank word; `unreadable` is set (and nothing returned) for a
// word whose data are not a number, whose sign is missing, whose unit has no scale
// (unit mode) or whose data field the line does not reach.
std::optional<double> _rdrord_(const Word& word, ReadMode mode, bool* unreadable = nullptr);
// `_rdiord_`: the integer of sign and data field; the same rules.
std::optional<std::int32_t> _rdiord_(const Word& word, bool* unreadable = nullptr);
// A whole number with its sign in `text` (blanks around it allowed).
std::optional<std::int32_t> wholeNumber(std::string_view text);

// Writers. Status 0 written; 1 wrong word length; 2 word index outside 1-99; 3 block
// number or unit outside 0-9999; 4 a unit without a scale. Nothing is written unless
// the status is 0.
int _wgrw_1_(std::string& word, int wordIndex, int blockNumber, std::string_view pointNumber);
int _wgr_word_(std::string& word, int wordIndex, int unit, double value);
int _wgrw_1_24_(std::string& word, int wordIndex, int blockNumber, std::string_view pointNumber);
int _wgr_word_24_(std::string& word, int wordIndex, int unit, double value);
// The same writers into wordWidth(form) characters at `out`, for a line laid out in
// place; the same statuses, nothing written unless 0.
int putFirstWord(char* out, WordForm form, int wordIndex, int blockNumber,
                 std::string_view pointNumber);
int putDataWord(char* out, WordForm form, int wordIndex, int unit, double value);

} // namespace zov::zovconv::gsi

#pragma once
// The GSI block readers: detail observation, point and station blocks. Each looks its
// words up by index; a text not found is the missing text, a real whose word is not
// found keeps the value it came with, a word found but unreadable gives the undefined
// value and is noted in the line's faults.

#include "zovconv/gsi_words.h"

#include <array>
#include <string>
#include <string_view>

namespace zov::zovconv::gsi {

// What a line could not give whole: the indexes of unreadable words and of texts cut
// to their field, for the message that names the line.
struct LineFaults {
    std::string unreadable; // " 21 31"
    std::string cut;
    void addUnreadable(const Word& word);
    void addCut(const Word& word);
    bool any() const { return !unreadable.empty() || !cut.empty(); }
    void clear() {
        unreadable.clear();
        cut.clear();
    }
};

// Readers of one word that note faults: text of `width`, value by mode, integer.
std::string wordText(const Word& word, std::size_t width, LineFaults& faults);
double wordValue(const Word& word, ReadMode mode, LineFaults& faults); // −999.999 when absent
std::int32_t wordInteger(const Word& word, LineFaults& faults);        // −999 when absent

struct DetailBlock {
    std::string pointNumber;               // 12
    std::string code;                      // 10
    std::array<std::string, 3> attributes; // words 72, 73, 74, 10 each
    double direction = 0, zenith = 0, distance = 0;
    double ppm = 0, prism = 0, targetHeight = 0; // prism constant in millimetres
    double instrumentHeight = 0;                 // word 88, which observations may carry
};
struct PointBlock {
    std::string pointNumber, code;
    std::array<std::string, 3> attributes;
    double east = 0, north = 0, height = 0, word37 = 0;
};
struct StationBlock {
    std::string pointNumber, code;
    double east = 0, north = 0, height = 0, instrumentHeight = 0;
};

// `missing` is the missing-value text (its first 12 or 10 characters are used).
void _rddetw_(const Block& block, std::string_view missing, DetailBlock& out, LineFaults& faults);
void _rdpktw_(const Block& block, std::string_view missing, PointBlock& out, LineFaults& faults);
void _rdstaw_(const Block& block, std::string_view missing, StationBlock& out, LineFaults& faults);

} // namespace zov::zovconv::gsi

#pragma once
// The labels file of the GSI import: each line gives a label type and the word
// indexes of one block layout; a raw line whose word-index pattern equals an entry's
// takes that entry's label type (the first such entry), which chooses its handler.

#include "zovconv/gsi_words.h"

#include <array>
#include <string>
#include <vector>

namespace zov::zovconv::gsi {

inline constexpr int kMaxLabels = 50;
inline constexpr int kMaxLabelType = 100;

// Ten slots of three characters, slot k in characters 3k-2 to 3k.
using WordPattern = std::string;

struct Label {
    int type = 0;
    WordPattern pattern;
};

class LabelTable {
public:
    // Reads the labels file open on `channel`, reporting bad lines as error lines.
    void read(int channel);
    // Label type of a raw line, 0 when no entry matches.
    int typeOf(const Block& block) const;
    const std::vector<Label>& labels() const { return m_labels; }

    // One line of the labels file (1-based `lineNumber` for messages). A line with a word
    // index of more than three characters is reported and left out.
    void readLabelsLine(std::string_view line, int lineNumber);

private:
    std::vector<Label> m_labels;
    int m_accepted = 0; // entries counted, also those beyond the table
};

WordPattern patternOf(const Block& block);

} // namespace zov::zovconv::gsi

#pragma once
// The Geodimeter import (GEO2ZOV) in two passes. The normalisation pass turns the raw
// file into one label line per line, with the code, point number and target height
// of a measurement moved in front of its first measurement line. The grouping pass
// cuts those lines into label groups by the rows of the label conversion file; a
// group that completes a row goes to the record builder, lines that fit no row
// become comments carrying their label's text from GEOLAB.TXT.
//
// The two passes run side by side over the raw file, each normalised line carrying
// the number of the raw line it came from, so no temporary file is written into the
// project folder and every message names the line of the user's file.

#include "zovconv/geodimeter_builder.h"
#include "zovconv/geodimeter_labels.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zov::zovconv::geodimeter {

struct LabelLine {
    std::string text; // one label line, without leading and trailing blanks
    int lineNumber;   // raw line it came from
};

// Takes the label lines of the normalisation one at a time; a line's text is valid
// only during the call.
class LabelLineReceiver {
public:
    virtual void labelLine(std::string_view text, int lineNumber) = 0;

protected:
    ~LabelLineReceiver() = default;
};

// The normalisation of a raw file, fed one raw line at a time; the label lines it
// gives go to `out` (lines still held at the end of the file are lost).
class Normaliser {
public:
    void add(std::string_view rawLine, int lineNumber, LabelLineReceiver& out);
    // The same, appending to `out`.
    void add(std::string_view rawLine, int lineNumber, std::vector<LabelLine>& out);

private:
    struct Held {
        std::string text;
        int lineNumber = 0;
        bool holds = false;
    };
    Held m_held[3];      // labels 4, 5 and 6
    std::string m_token; // a token of a line of several pairs, upper-cased
};

// Whether `line` holds a label pair: a label number, "=" and its value ("37=6123.4").
bool holdsLabelPair(std::string_view line);

class GeoImport {
public:
    // `table` is complete when the import is made and outlives it.
    GeoImport(int catalogueChannel, const ConversionTable& table, const LabelTexts& labelTexts);

    void writeHeader(std::string_view rawFileName) { m_builder.writeHeader(rawFileName); }
    // Reads the raw file open on `channel` to its end and converts it.
    void convert(int channel);
    // The grouping pass, one normalised line at a time; `endGroups` at the end.
    void group(const LabelLine& line) { group(line.text, line.lineNumber); }
    void group(std::string_view text, int lineNumber);
    void endGroups();
    void finish() { m_builder.finish(); }

    std::int64_t count() const { return m_builder.count(); }
    std::int64_t unidentified() const { return m_builder.unidentified(); }
    // Whether any line held a label pair.
    bool anyRecognized() const { return m_recognized; }

private:
    // A label of one or two characters as one number, for comparing labels quickly;
    // 0 for none, and a longer label (which no line has) matches nothing.
    using LabelCode = std::uint32_t;
    static LabelCode labelCode(std::string_view label);

    struct Entry {
        LabelCode label;    // 0 for a line whose "=" stands first
        std::size_t offset; // the line's place in m_text
        std::size_t length;
        int lineNumber;
    };
    // Narrows the rows that the entries so far begin to those that the entry just
    // added continues; false when none is left (the group does not go on).
    bool followed();
    // The last row (index + 1) that the entries complete, kept since the group began.
    void noteCompleteRows();
    void buildGroup(int row);
    // The last point row (index + 1) whose labels the group gives with only
    // coordinate or height labels absent; 0 when there is none.
    int pointRowWithoutCoordinates() const;
    void commentGroup();
    void clearGroup();
    void skipped(std::string_view text, int lineNumber);

    const ConversionTable& m_table;
    const LabelTexts& m_labelTexts;
    std::vector<std::vector<LabelCode>> m_rowLabels; // the table's rows as label codes
    // Bit r set in entry n for a row r of n labels.
    std::array<std::uint64_t, kMaxRowLabels + 1> m_rowsOfLength{};
    RecordBuilder m_builder;
    std::vector<Entry> m_entries;
    std::string m_text; // the group text: its lines, each behind a blank (two at the start)
    std::string m_kept; // the line being grouped, with the bytes it keeps
    // Rows (bit r for row r) whose labels begin with the labels of m_entries.
    std::uint64_t m_rowsFollowed = ~std::uint64_t{0};
    int m_complete = 0;
    bool m_recognized = false;
    int m_reportedSkips = 0;
};

} // namespace zov::zovconv::geodimeter

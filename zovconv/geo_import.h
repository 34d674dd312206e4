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

#include "zovconv/geo_builder.h"
#include "zovconv/geo_labels.h"

#include <string>
#include <string_view>
#include <vector>

namespace zov::zovconv::geo {

struct LabelLine {
    std::string text; // one label line, without leading and trailing blanks
    int lineNumber;   // raw line it came from
};

// The normalisation of a raw file, fed one raw line at a time; the label lines it
// gives are appended to `out` (lines still held at the end of the file are lost).
class Normaliser {
public:
    void add(std::string_view rawLine, int lineNumber, std::vector<LabelLine>& out);

private:
    struct Held {
        std::string text;
        int lineNumber = 0;
        bool holds = false;
    };
    Held m_held[3]; // labels 4, 5 and 6
};

class GeoImport {
public:
    GeoImport(int catalogueChannel, const ConversionTable& table, const LabelTexts& labelTexts);

    void writeHeader(std::string_view rawFileName) { m_builder.writeHeader(rawFileName); }
    // Reads the raw file open on `channel` to its end and converts it.
    void convert(int channel);
    // The grouping pass, one normalised line at a time; `endGroups` at the end.
    void group(const LabelLine& line);
    void endGroups();
    void finish() { m_builder.finish(); }

    std::int64_t count() const { return m_builder.count(); }
    std::int64_t unidentified() const { return m_builder.unidentified(); }

private:
    struct Entry {
        std::string label; // without blanks; empty for a line whose "=" stands first
        std::string line;
        int lineNumber;
    };
    bool followed(const std::vector<Entry>& entries) const;
    int completeRow(const std::vector<Entry>& entries) const; // index + 1, 0 for none
    void buildGroup(int row);
    void commentGroup();
    void skipped(const LabelLine& line);

    const ConversionTable& m_table;
    const LabelTexts& m_labelTexts;
    RecordBuilder m_builder;
    std::vector<Entry> m_entries;
    std::string m_text;
    int m_complete = 0;
    int m_reportedSkips = 0;
};

} // namespace zov::zovconv::geo

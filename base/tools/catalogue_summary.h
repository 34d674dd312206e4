#pragma once
// What a catalogue holds, read with the record parsers: lines per record kind, the lines
// that cannot be read, the extent of the points, and whether every point and text line
// survives parse -> format -> parse unchanged.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zov::base {

struct LineNote {
    int lineNumber = 0; // 1-based
    std::string what;   // Windows-1252 text
};

struct CatalogueSummary {
    int lines = 0;
    std::map<int, int> linesPerKind; // record number -> lines
    std::vector<LineNote> unreadable;
    int points = 0; // points read with coordinates
    double minFirst = 0, maxFirst = 0, minSecond = 0, maxSecond = 0;
    int pointsWithHeight = 0;
    double minHeight = 0, maxHeight = 0;
    int roundTripLines = 0;                // point and text lines checked
    std::vector<LineNote> roundTripFaults; // lines that did not come back equal
    std::vector<LineNote> columnWarnings;  // lines whose fields do not fit the columns
};

// The catalogue's bytes (Windows-1252; CRLF, LF or CR line ends).
CatalogueSummary summarizeCatalogue(std::string_view bytes);

// The report in Danish, Windows-1252.
std::string summaryReport(const CatalogueSummary& summary, std::string_view catalogueName);

} // namespace zov::base

#pragma once
// The free-format import (FRI2ZOV): text lines become point records through a
// layout that names where each field stands, either by token number ("PKT KOD K1 K2
// K3") or by columns ("PKT(1-8) K1(20-31)"); while no layout is in force a line is a
// catalogue record and is read and written again. A line "! <layout>" sets a layout
// in the middle of the input.
//
// The layout (token numbers, column ranges, the point-number switch) lives with the
// library: a layout changes only the fields it names, so a field keeps what an
// earlier layout, in this call or an earlier one, gave it.

#include "zovconv/converter_frame.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zov::zovconv::freeformat {

// A token of a line: a run of characters other than blank, comma and TAB, upper-cased.
struct Token {
    std::string text;
    int column; // 1-based first column
};
std::vector<Token> tokensOf(std::string_view line);

// Whether the token of `length` characters from `column` (1-based) is a part of a
// number written with a decimal comma.
bool inDecimalNumber(std::string_view line, int column, std::size_t length);

// Heights beyond this, in metres, are no heights of a survey.
inline constexpr double kHighestPlausibleHeight = 10000.0;

enum FieldIndex : int { kPkt = 0, kKod, kK1, kK2, kK3, kOpr, kFieldCount };

struct LayoutField {
    int token = 0; // 0: not named
    int first = 80, last = 80;
};

struct Layout {
    std::array<LayoutField, kFieldCount> fields;
    bool pointNumbers = false; // a layout has named PKT
};

// The layout of the library, kept from call to call.
Layout& libraryLayout();

// A column range "(a-b)": sets `first` and `last` and answers true; any other text
// leaves both unchanged (false when it begins with "(" but is no valid range).
bool _decran_(std::string_view rest, int& first, int& last);

class FreeFormatImport {
public:
    explicit FreeFormatImport(int catalogueChannel);

    // Parses a layout; `dropFirst` for a "!" line, whose first token is the mark.
    void parseLayout(std::string_view text, bool dropFirst);
    // One input line; false when a failed write ends the run.
    bool convertLine(std::string_view line, int lineNumber, std::string_view fileName);

    std::int64_t count() const { return m_count; }
    // Lines left out because their values do not fit their fields.
    std::int64_t leftOut() const { return m_leftOut; }
    // The closing error line that counts them, when there are any.
    void reportLeftOut() const;
    // Whether `line`, the last of its file and without its line end, lacks fields it must
    // have: a field the layout names after its end, or a record without its fields.
    bool lacksFields(std::string_view line) const;
    // From the start of a data file on: whether a line of it was a point of the layout (its
    // coordinates numbers) or a record.
    void startFile() { m_fileRecognized = false; }
    bool fileRecognized() const { return m_fileRecognized; }

private:
    void pointLine(std::string_view line);
    bool recordLine(std::string_view line, std::string_view wide);
    // The text of a field; `column` gets the 1-based column of its token (0: none).
    std::string field(std::string_view line, int index, std::size_t width, int* column = nullptr);
    double realField(std::string_view line, int index);
    // A line whose values do not fit their fields is named, left out and not counted:
    // a number written with a decimal comma, a height beyond ±10,000 m. True when left out.
    bool implausible(bool decimalComma, double height);
    void note(std::string_view text);
    void layoutNote(std::string_view text);

    int m_channel;
    bool m_inForce = false;
    bool m_columnMode = false;
    std::int64_t m_count = 0;
    std::int64_t m_running = 0;
    std::int64_t m_leftOut = 0;
    bool m_fileRecognized = false;
    bool m_numberUnreadable = false; // a number of the point line read last
    int m_lineNumber = 0;
    std::string m_fileName;
    std::string_view m_rest;     // the current line beyond column 80
    std::vector<Token> m_tokens; // of the current point line in token mode
};

// The body of FRI2ZOV: reads the control file and removes it, converts the data files
// it names in their order into the catalogue opened on `catalogueChannel`.
Ending convertFiles(ConverterRun& run, std::int32_t fileCount, bool layoutOn,
                    std::string_view layout, std::string_view controlName,
                    std::string_view catalogueName, int catalogueChannel);

} // namespace zov::zovconv::freeformat

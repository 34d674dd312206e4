#pragma once
// The code table (".kod") on the computation side: `_init_code_tab_` finds how the
// rows of an open table are laid out, `_rcode_` takes one row apart under that
// layout and `_wcode_` writes one row. Opening the file and the loop over its lines
// are the caller's.
//
// Three layouts: key lines ("!TYP", "!DSF", ... giving each field's columns; entry
// rows begin with "*"); fixed version 6 (some line holds "V6", as the desktop's
// tables do in their "999" header); fixed version 1 (the layout `_wcode_` writes).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zov::complib {

inline constexpr int kCodeFields = 13;
inline constexpr std::size_t kCodeRowWidth = 132;

// _cod1_ and _igr4_: the layout found by the last `_init_code_tab_`. Fields are
// numbered 1-13 (element 0 is unused).
struct CodeTableLayout {
    std::array<std::int32_t, kCodeFields + 1> start{};
    std::array<std::int32_t, kCodeFields + 1> end{};
    bool keyLines = false;
    std::int32_t version = 1;
    std::array<bool, kCodeFields + 1> present{};
};

CodeTableLayout& codeTableLayout();

// One row as `_rcode_` delivers it; texts at their widths (10, 2, 7, 6, 40, 3).
struct CodeRow {
    std::string code = std::string(10, ' ');
    std::string dsflFirst = std::string(2, ' ');
    std::string dsflSecond = std::string(7, ' ');
    std::int32_t accu = 0, level = 0, colour = 0, lineStyle = 0, lineWidth = 0, font = 0;
    std::string cell = std::string(6, ' ');
    std::int32_t textHeight = 0, textWidth = 0; // hundredths
    std::string remark = std::string(40, ' ');
    std::string theme = std::string(3, ' ');
};

// Reads the whole table on `channel` to find its layout, then rewinds it. A key
// line whose columns are no numbers, lie outside 1-132 or end before they start is
// reported and its field left out of the layout.
void _init_code_tab_(int channel);

// `_init_code_tab_` for the table `name` open on `channel`, checked: a table that is empty or
// has no entry row (a file of another kind: a catalogue, an instrument file) fails the run
// with the file named; false then. An entry row holds a code, and in its numeric fields
// numbers or blanks, at least one number or else a remark.
bool initCheckedCodeTable(int channel, std::string_view name);

// Whether `row` is an entry row under the layout found by the last `_init_code_tab_`.
bool codeEntryRow(std::string_view row);

// Takes the columns of field `field` (1-13) from a key line and marks it present;
// false when the columns are unusable (the field is then not present).
bool _get_col_(int field, std::string_view keyLine);

// Parses one row (up to 132 characters, blank-padded). Status 0 for an entry, 1
// for a line that is no entry. Fields the layout lacks keep the caller's values,
// except the text width, which follows the text height.
void _rcode_(std::string_view row, CodeRow& out, std::int32_t& status);

// Writes one row in the version-1 layout (85 characters). The remark's first 19
// characters are written; a blank text is written as "-", a number too wide for its
// columns as asterisks.
void _wcode_(int channel, const CodeRow& row);

// The 85-character line `_wcode_` writes.
std::string codeRowLine(const CodeRow& row);
// The same row in the fixed version-6 layout (88 characters): the code in columns 1-6,
// every other field three columns to the right of its version-1 place.
std::string codeRowLine6(const CodeRow& row);

} // namespace zov::complib

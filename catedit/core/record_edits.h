#pragma once
// The record-aware edits of the text editor: which dialog a line opens, the record line
// exchanged with the dialogs, the comment lines of the comment dialog, where new lines go,
// the re-formatting of every line, and the filling of a parsed code-table entry.
// Lines are Windows-1252 bytes (base/core/text.h).

#include "base/core/code_table.h"
#include "base/core/record_lines.h"
#include "catedit/core/text_lines.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zov::catedit {

// The record line handed between the text editor and the record line dialogs; one per
// program, so a run of new lines starts each dialog from the values just entered.
struct LineRecord {
    base::PointRecord point;
    base::ObservationRecord observation;
    base::StationRecord station;
    base::TextRecord text;
};
LineRecord& lineRecord();

// Which value fields the point and observation dialogs show (rows 1 to 8 as index 0 to 7);
// one set shared by both, kept from one dialog to the next.
using FieldVisibility = std::array<bool, 8>;
FieldVisibility& fieldVisible();
void showAllFields();

// The test of a number field of the point and observation dialogs when it is left: an
// empty field passes, so does a text starting with "-" or with "-" or a blank second (the
// dashes of an undefined value, a negative number); anything else must be exactly one
// number ("12,5" is two).
bool passesNumberTest(std::string_view text);

enum class LineEditKind { None, Station, Observation, Point, Comment, Text };
// By the record number of the line: 2, 3 and 4, 6, 8, 10 and 12; None for any other.
LineEditKind lineEditKind(std::string_view line);

// The comment lines of a memo: " 8 " + each line. `keepFirst` keeps the first memo line
// even when it is empty (an edited comment line stays a line); empty lines are dropped
// otherwise.
std::vector<std::string> commentLines(const std::vector<std::string>& memoLines, bool keepFirst);

// Where new lines go (0-based index of the line they are inserted before), for the caret
// on line `caretLine` (from 1) of a text of `lineCount` lines. New points after a point
// line, else after the caret line, and before the first line when the caret is on line 1;
// stations and observations likewise without the point-line rule; comments before or
// after the caret line as the dialog's "Indsæt før linje" says.
std::size_t newPointInsertion(std::string_view caretLineText, std::size_t caretLine);
std::size_t newStationInsertion(std::size_t caretLine);
std::size_t newCommentInsertion(std::size_t caretLine, bool before);

// The start values of a new point: the caret line's when it is a point line, else number
// "1", code and origin dashes, the rest undefined.
base::PointRecord newPointStart(std::string_view caretLineText);
base::StationRecord newStationStart();
base::ObservationRecord newObservationStart();

struct ReformatOutcome {
    std::size_t rewritten = 0;
    // Lines (from 1) left as they were: a value did not read, or the line's fields do not
    // fit the columns; writing them again would put dashes over what the user wrote.
    std::vector<std::size_t> keptLines;
};
// Every station, observation, point and text line built again by its formatter; the other
// lines stay. A record 3 line stays a record 3 line.
ReformatOutcome reformatLines(TextLines& lines);

// 2D or 3D code table, by the first line of the text: "#2D", else "#3D", else 2D.
enum class CodeTableKind { None, TwoD, ThreeD };
CodeTableKind codeTableKindOf(std::string_view firstLine);

// The attributes a parsed code-table line leaves missing, filled as the entry editor needs
// them (colours from the main colour, widths and styles from the line's, ...).
void fillMissingCodeAttributes(base::table_type& entry);

} // namespace zov::catedit

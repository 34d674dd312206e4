#pragma once
// Checks shared by the programs that read observation catalogues: a field that is
// neither a number nor the missing-value filler makes the line unreadable, and such a
// line is reported with its number and text.

#include <cstdint>
#include <string>
#include <string_view>

namespace zov::zovprog {

// True when, after `texts` text tokens, the next `reals` tokens of the line (those
// present) are numbers or stand for a missing value.
bool numericFieldsValid(std::string_view line, int texts, int reals);

// The line of a catalogue as it stood: the record code back in columns 1 and 2.
std::string withRecordCode(std::string_view line, int code);

// Sends `message` and a second error line naming the line: " Linie <n>: <text>".
// Sends `message` and the line, and fails the run (outputs stay as they were).
void reportBadLine(std::string_view message, int lineNumber, std::string_view line);

// A file's name for an 80-character message line: the whole path when it fits, otherwise
// the file's own name.
std::string shownName(std::string_view name);

// A point record (as `_rdrec_` leaves it) whose coordinate or height is neither a number
// nor the filler ("5O41.880") is a format error naming the catalogue and the line: false
// (reported).
bool pointRecordValid(std::string_view line, int lineNumber, std::string_view name);

// Loads the catalogue `name` into the reference-point table behind `count`, each point
// record checked as above. A catalogue that cannot be opened, is empty or holds a record
// that cannot be read fails the run with its name (false outside an export): without its
// points the stations and orientations it holds would be computed from nothing (local
// coordinates over a georeferenced result).
bool loadCheckedCatalogue(int unit, std::string_view name, int kind, std::int32_t& count);

} // namespace zov::zovprog

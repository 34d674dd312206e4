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
void reportBadLine(std::string_view message, int lineNumber, std::string_view line);

// A file's name for an 80-character message line: the whole path when it fits, otherwise
// the file's own name.
std::string shownName(std::string_view name);

// Checks the point records of the catalogue open on `unit` from its start: a coordinate
// or height that is neither a number nor the filler ("5O41.880") is a format error that
// names the catalogue and the line. The channel is at its start again afterwards.
bool pointRecordsValid(int unit, std::string_view name);

// Loads the catalogue `name` into the reference-point table behind `count` when every
// point record in it is readable. A catalogue that cannot be opened is reported and
// passed over (true); false after a record that cannot be read, with nothing loaded.
bool loadCheckedCatalogue(int unit, std::string_view name, int kind, std::int32_t& count);

} // namespace zov::zovprog

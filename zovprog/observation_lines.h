#pragma once
// Checks shared by the programs that read observation catalogues: a field that is
// neither a number nor the missing-value filler makes the line unreadable, and such a
// line is reported with its number and text.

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

} // namespace zov::zovprog

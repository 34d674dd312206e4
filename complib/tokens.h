#pragma once
// Catalogue lines on the computation side: `_rdrec_` reads a line and its leading
// record code; the token readers then take the fields left to right from a 1-based
// cursor. A missing field is no error but the undefined value; a line without a leading
// integer is a comment (code 8). Nothing is ever read past the line's length.
//
// Token statuses: 0 read; 1 not a number (text reader: the filler's first character
// standing alone); −1 no token before the end of the line.
// Record statuses: 0 read, 1 read error, 2 end of file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zov::complib {

// Reads the next line of `channel` into `line` (cut or blank-padded to `lineLength`),
// sets the record code and blanks it, with anything before it and the separator behind
// it, out of the line. On status 1 or 2 line and code are left as they were.
void _rdrec_(int channel, std::string& line, int& code, int& status, std::size_t lineLength = 80);
// The record code of a line as read (before any cutting or padding) exactly as `_rdrec_`
// reads it, 8 for a line without a leading integer, and the cursor behind it: for the
// passes that take a channel's lines as views (`LineBlockReader`).
int readRecordCode(std::string_view line, int& cursor);

// Whether a catalogue line holds fewer fields than its record kind must have (a point
// record its number, code and two coordinates; a station its number and code; an
// observation its number, code and direction ...): for the last line of a file that ends
// without its line end, which is then cut off; a line that has them is a whole line, even
// when its last value ends in a digit. Comments and unknown codes never lack a field.
bool recordLacksFields(std::string_view line);

// Next text token (separators blank, comma, TAB), upper-cased, cut or blank-padded to
// `fieldLength`. The line's length is `line.size()`.
void _rdatas_(std::string_view line, std::string& field, int& cursor, int& status,
              std::size_t fieldLength);
// `_rdatas_` with the filler's first character given (−1: no filler), for the record
// readers, which take several fields of one line under the same parameters.
void readTextToken(std::string_view line, std::string& field, int& cursor, int& status,
                   std::size_t fieldLength, int fillerFirst);
// The filler's first character as `readTextToken` takes it.
int fillerFirst();
// Next integer token (separators blank, comma, "/", TAB); −999 when absent or not a number.
void _rditas_(std::string_view line, std::int32_t& value, int& cursor, int& status);
// Next real token (separators blank, comma, TAB; "." "*" or "/" as the decimal mark;
// no exponent); −999.999 when absent or not a number. 1e−13 is added to the magnitude.
void _rdrtas_(std::string_view line, double& value, int& cursor, int& status);

// Whether the commas of a line are decimal commas, which the readers above would take
// for separators: the line parts its tokens by blanks or tabs, and every comma in it
// stands between two digits ("6223944,216"). A line whose commas part its fields
// ("12,FS,1000.12") has none.
bool hasDecimalCommas(std::string_view line);

} // namespace zov::complib

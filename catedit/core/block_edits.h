#pragma once
// Block, comment and character edits of the text editor: filling a column block, turning
// lines into comment lines and back, the Danish letters between the DOS and the Windows
// code page, UTF-8 against Windows-1252, and URL encoding.
//
// The line edits work on Windows-1252 lines (columns count bytes); the whole-text
// conversions work on the text as the editor holds it (UTF-8), and a conversion that
// cannot be done gives nothing and a reason, so the caller leaves the text unchanged.

#include "catedit/core/text_lines.h"

#include <optional>
#include <string>
#include <string_view>

namespace zov::catedit {

// Lines firstLine..lastLine (from 1), columns beginColumn..endColumn-1 (from 1): each of
// those columns becomes `fill` (its first character; an empty fill removes the block's
// characters). A line shorter than a column gets the fill appended at its end.
void fillColumnBlock(TextLines& lines, std::size_t firstLine, std::size_t lastLine, int beginColumn,
                     int endColumn, std::string_view fill);

// A comment line (record 8) loses its first "8" and the character after it; any other line
// gets "8 " in front. Applied twice, a line comes back.
void toggleComment(std::string& line);
void toggleComments(TextLines& lines, std::size_t firstLine, std::size_t lastLine);

// The six Danish letters of the DOS code page (8F 9D 91 92 86 9B) to their Windows-1252
// bytes (Å Ø æ Æ å ø) and back; every other byte stays.
std::string dosToWindows(std::string_view cp1252);
std::string windowsToDos(std::string_view cp1252);

enum class ConversionFailure {
    None,
    NotWindows1252, // the text holds characters Windows-1252 lacks
    NotUtf8,        // the bytes are not well-formed UTF-8
    NotInEncoding,  // the result holds characters the file's Windows-1252 cannot keep
};

struct Conversion {
    std::string utf8; // the new text when failure is None
    ConversionFailure failure = ConversionFailure::None;
};

// "UTF8 -> Windows": the text's Windows-1252 bytes read as UTF-8 (a UTF-8 file that was
// read as Windows-1252 comes right). `keepsAnsi`: the file is saved as Windows-1252, so a
// result with characters outside it fails.
Conversion utf8ToWindows(std::string_view heldUtf8, bool keepsAnsi);
// Whether "UTF8 -> Windows" would mend the text: its Windows-1252 bytes are well-formed
// UTF-8 with at least one character beyond ASCII (and, with `keepsAnsi`, only characters
// Windows-1252 has). It stops at the first byte that says otherwise, so a Windows-1252
// catalogue with Danish letters is read only to its first one.
bool utf8ToWindowsWouldMend(std::string_view heldUtf8, bool keepsAnsi);
// "Windows -> UTF8": every byte of the text's UTF-8 becomes the character it has in
// Windows-1252, so that saving writes UTF-8 bytes. Always possible.
std::string windowsToUtf8(std::string_view heldUtf8);

// Percent-encoding of the UTF-8 bytes: letters, digits and "-._~" stay, a blank becomes
// "%20". Decoding turns every "%XX" back (other "%" stay); a result that is not UTF-8 fails.
std::string urlEncode(std::string_view utf8);
Conversion urlDecode(std::string_view utf8);

// The Danish message of a failed conversion.
std::string conversionFailureText(ConversionFailure failure);

} // namespace zov::catedit

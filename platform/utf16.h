#pragma once
// UTF-16 text, as a file with a byte-order mark holds it (FF FE little-endian, FE FF
// big-endian): the editor and the catalogue text editor read such files, and the text
// editor writes them back as they came.

#include <string>
#include <string_view>

namespace zov::platform {

// The UTF-16 bytes after the byte-order mark as UTF-8. `wellFormed`, when given, says
// whether they were whole UTF-16: an even number of bytes, every surrogate in its pair.
// Where they were not, a lone surrogate is passed on as its own code point (which no
// code page has, so it becomes "?" there) and an odd last byte is dropped.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian, bool* wellFormed = nullptr);

// Well-formed UTF-8 (isValidUtf8) appended to `out` as UTF-16 bytes without a mark; a
// malformed sequence becomes U+FFFD.
void appendUtf8AsUtf16(std::string& out, std::string_view utf8, bool bigEndian);

} // namespace zov::platform

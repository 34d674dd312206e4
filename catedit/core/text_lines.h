#pragma once
// A text as lines that keep their own line ends, so that an edit that reorders or
// rewrites lines leaves every line end it was not asked to change as it was.
// Texts are Windows-1252 bytes, one byte per character (base/core/text.h).

#include <string>
#include <string_view>
#include <vector>

namespace zov::catedit {

struct TextLine {
    std::string text; // without its line end
    std::string end;  // "\r\n", "\n", "\r", or empty for a last line without one
};

using TextLines = std::vector<TextLine>;

// Splits at CRLF, LF and CR. A text ending in a line end has no empty last line; an
// empty text has no lines.
TextLines splitLines(std::string_view text);

// The text again. Every line but the last gets `lineEnd` when it has none (a line that
// was last before a reorder); the last line keeps what it has.
std::string joinLines(const TextLines& lines, std::string_view lineEnd);

// The texts only.
std::vector<std::string> lineTexts(const TextLines& lines);

} // namespace zov::catedit

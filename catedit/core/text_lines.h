#pragma once
// A text as lines that keep their own line ends, so that an edit that reorders or
// rewrites lines leaves every line end it was not asked to change as it was.
// Texts are Windows-1252 bytes, one byte per character (base/core/text.h).

#include <cstddef>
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

// A line in place, in a text that outlives it: a million lines of a catalogue read, sorted
// and joined without a copy of each.
struct LineView {
    std::string_view text;
    std::string_view end;
};

using LineViews = std::vector<LineView>;

// As splitLines, in place.
LineViews splitLineViews(std::string_view text);

// joinLines of the lines in the order given (order[i] is the line that goes to place i),
// written once into a text of its final size.
std::string joinLinesInOrder(const LineViews& lines, const std::vector<std::size_t>& order,
                             std::string_view lineEnd);

// The texts only.
std::vector<std::string> lineTexts(const TextLines& lines);

} // namespace zov::catedit

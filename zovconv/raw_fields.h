#pragma once
// Fixed-column fields of the raw lines that the instrument imports read (Sokkia SDR,
// Zeiss REC, Leica SKI). Columns are 1-based and inclusive, as the formats count
// them; a field that lies past the end of the line is empty, so nothing is ever read
// past a line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zov::zovconv {

// Columns `first`..`last` of `line`, as far as the line reaches.
std::string_view columns(std::string_view line, int first, int last);
// The first real token within the columns (−999.999 when empty or not a number).
double realField(std::string_view line, int first, int last);
// The first integer token within the columns (−999 when empty or not a whole number).
std::int32_t integerField(std::string_view line, int first, int last);
// The columns with their leading blanks removed, cut or blank-padded to `width`.
std::string strippedField(std::string_view line, int first, int last, std::size_t width);
// A raw line as the text of a comment: control bytes become "?", so a comment never
// carries a line end or a terminal control into the catalogue.
std::string printable(std::string_view line);
// `line` cut or blank-padded to `width` (the reader's line length).
std::string paddedLine(std::string_view line, std::size_t width);
// The `index`-th token (0-based; separators blank, comma and TAB) of `text`; empty
// when there is none. Used to tell whether a field reader had to cut a token.
std::string_view nthToken(std::string_view text, std::size_t index);
// The error text for a point number or code cut to its field ("" when it fits):
// `field` (stripped of blanks) longer than `width`.
std::string cutNote(std::string_view field, std::size_t width, bool pointNumber);
// "Linie <n>" followed by `text`.
std::string lineMessage(int lineNumber, std::string_view text);

} // namespace zov::zovconv

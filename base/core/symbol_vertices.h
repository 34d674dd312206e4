#pragma once
// The vertices of the symbol file and of the stroke font. Both are catalogues whose vertex
// lines are record 6: "6 <point number> <code> <value> <value>". Each call reads up to and
// including the next vertex line and appends its vertex to the list. No Qt.

#include <array>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace zov::base {

// One vertex of a symbol or of a stroke-font character, in model axes.
struct SymbolVertex {
    std::string code; // the symbol's code, or the code naming the character
    double x = 0;     // first coordinate
    double y = 0;     // second coordinate
};

// The vertices of the stroke font, one list per character code.
struct StrokeFontVertices {
    std::array<std::vector<SymbolVertex>, 256> characters;
};

// Skips lines up to a record-6 line of which at least one of the two values is a number;
// its code (upper-cased, 10 characters) names the symbol. The values are placed by the
// axis order: "EN" (-first, second), "NE" (-second, first), otherwise (second, first).
// True when a vertex was read; false at the end of the file.
bool readSymbolVertex(std::istream& file, std::string_view axisOrder,
                      std::vector<SymbolVertex>& symbols);

// The same reading, but the code keeps its case and the values are always placed
// (second, first); the vertex goes to the list of the code's last non-blank character.
bool readFontVertex(std::istream& file, StrokeFontVertices& font);

} // namespace zov::base

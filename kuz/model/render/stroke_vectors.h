#pragma once
// The vector symbols of the symbol file and the characters of the stroke font: lists of
// vertices with a pen digit, read from catalogue point lines (record 6), and drawn by one
// rule: a line from a vertex whose pen is "1" to the next one unless that one's pen is
// "0" or blank; a "3" followed by "8" closes a full circle, by "9" or "1" an arc.

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zov::kuz::render {

struct StrokeVertex {
    char pen = ' ';   // the last character of the vertex's point number, blank when it has none
    double first = 0; // model axes (the symbol file's values placed by the axis order)
    double second = 0;
};
using StrokeVertices = std::vector<StrokeVertex>;

// One vertex line: "6 <point number> <code> <value 1> <value 2>". False for any other
// line, and for a vertex line of which neither value is a number.
bool parseStrokeVertexLine(std::string_view line, std::string& number, std::string& code,
                           double& value1, double& value2);

// Vector symbols by name (upper case).
struct VectorSymbols {
    bool loaded = false;
    std::unordered_map<std::string, StrokeVertices> byName;
    const StrokeVertices* find(std::string_view name) const;
};
// Reads every vertex line of the symbol file; the two values become model axes by the
// axis order ("EN", "NE", other). A missing or unreadable file leaves it unloaded.
void readSymbolFile(const std::string& path, std::string_view axisOrder, VectorSymbols& symbols);
void addSymbolVertex(std::string_view line, std::string_view axisOrder, VectorSymbols& symbols);

// The stroke font: one vertex list a character (Windows-1252 code), in character
// heights, the first value along and the second across the text.
struct StrokeFont {
    bool loaded = false;
    std::array<StrokeVertices, 256> characters;
};
void readStrokeFont(const std::string& path, StrokeFont& font);
void addFontVertex(std::string_view line, StrokeFont& font);

// The segments and circles of a vertex list, in the order they are drawn, for a caller
// that turns each vertex into a pixel.
struct StrokeStep {
    enum Kind { Line, Circle, Arc } kind = Line;
    std::size_t a = 0, b = 0, c = 0; // vertex indexes: a line a-b; a circle or arc through a, b, c
};
std::vector<StrokeStep> strokeSteps(const StrokeVertices& vertices);

} // namespace zov::kuz::render

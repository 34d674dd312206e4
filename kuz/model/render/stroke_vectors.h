#pragma once
// The vector symbols of the symbol file and the characters of the stroke font: lists of
// vertices with a pen digit, read at start-up by the model (loadStartupFiles), and drawn
// here by one rule: a line from a vertex whose pen is "1" to the next one unless that
// one's pen is "0" or blank; a "3" followed by "8" closes a full circle, by "9" or "1" an
// arc.

#include "kuz/model/startup_files.h"

#include <cstddef>
#include <vector>

namespace zov::kuz::render {

// The drawing layer's names for the model's vertex sets.
using StrokeVertex = kuz::VectorVertex;
using StrokeVertices = kuz::VectorVertices;
using VectorSymbols = kuz::SymbolVertices;
using StrokeFont = kuz::StrokeFontVertices;

// The segments and circles of a vertex list, in the order they are drawn, for a caller
// that turns each vertex into a pixel.
struct StrokeStep {
    enum Kind { Line, Circle, Arc } kind = Line;
    std::size_t a = 0, b = 0, c = 0; // vertex indexes: a line a-b; a circle or arc through a, b, c
};
std::vector<StrokeStep> strokeSteps(const StrokeVertices& vertices);

} // namespace zov::kuz::render

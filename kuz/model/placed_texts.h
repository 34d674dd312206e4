#pragma once
// Texts placed on the drawing with the current text settings: one text, the lines of a
// text file, and the coordinates of a picked position. No Qt: messages go through the
// user-interface port.

#include <string>
#include <string_view>

namespace zov::kuz {

class Model;
struct txt_type;
struct Position3;

// A visible text with the code, position, size, rotation and justification of
// textSettings(), its code-table attributes and, while the quad-cell index is in use
// (more than 5000 points), its block code; appended to the text list, the extents widened.
txt_type* placeText(Model& model, std::string_view text, bool selected);

// Each line of the file becomes a selected text at pickPoint1, which moves one line step
// along the text direction after each; dataChanged is set. "Fejl ved filen: <file>" when
// the file cannot be read (the texts made before the error stay). The number of texts.
int importTextLines(Model& model, const std::string& fileName, Position3& pickPoint1);

// " <first axis title> = <second coordinate>" (rotation 180) and " <second axis title> =
// <first coordinate>" (90 for the axis orders "EN" and "NE", else 270) at pickPoint1,
// justification 1; the text settings are restored afterwards.
void addCoordinateLabels(Model& model, const Position3& pickPoint1);

} // namespace zov::kuz

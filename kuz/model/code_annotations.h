#pragma once
// Code information written onto the drawing: a coordinate table of the selected points,
// a legend of the used codes, and a new code for the picked object. No Qt.

#include <string_view>

namespace zov::kuz {

class Model;
struct Position3;

// A header line of the column titles (kelu.par entries 37, 39, 40, 41) and one line per
// selected point, each a text at pickPoint1, which moves down one line step after each.
// "Der er ikke valgt punkter !" when no point is selected. The number of texts.
int addCoordinateTable(Model& model, Position3& pickPoint1);

// One row per used code that is switched on: a sample of its geometry type and its
// description, from pickPoint1 downwards. The number of rows.
int addCodeLegend(Model& model, Position3& pickPoint1);

// Gives every vertex of object pickedObjectNo newCode (at most 10 characters) with the
// vertex's own geometry digit, and the new code's attributes.
void refreshObjectCode(Model& model, std::string_view newCode);

} // namespace zov::kuz

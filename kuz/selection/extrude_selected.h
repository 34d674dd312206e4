#pragma once
// "&2D --> 3D": walls from the selected 2D objects up to a top height (absolute,
// relative to each vertex, or read per vertex from its origin field), and on request a
// roof: a raised copy of the selection with its own code.

#include "kuz/construct/geometry_work.h"

namespace zov::kuz::selection {

using construct::GeometryWork;

inline constexpr std::string_view extrudeFunctionName = "2D --> 3D";

enum class ExtrudeHeight { Absolute, Relative, AbsoluteFromOrigin, RelativeFromOrigin };

// The walls without the dialogs; `height` is used by the first two modes. Returns the
// number of new points. A vertex without a height counts as height 0 for the relative
// modes, and an origin field without a number as 0 for the last two.
int extrudeSelectedWith(GeometryWork& work, ExtrudeHeight mode, double height);
// The raised copy of the selection with the roof code (full codes keep each copy's
// geometry digit and second suffix). The copies become the selection.
void roofOnSelected(GeometryWork& work, ExtrudeHeight mode, double height,
                    const std::string& roofCode);
// `extrudeSelected`: the choice "Valg", the prompt "Højde: ", the walls, then
// "Generér top på objekter Ja/Nej ?" and "Kode for top (tag-flade)".
bool extrudeSelected(GeometryWork& work);

} // namespace zov::kuz::selection

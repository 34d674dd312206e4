#pragma once
// Extrusion of a picked object into vertical walls (four-vertex areas along every
// straight segment, a vertical line at a single point), so the 3D viewer shows it as a
// body.

#include "kuz/construct/geometry_work.h"

namespace zov::kuz::construct {

// `obj3DIType`: how the top height is given.
enum class ExtrusionHeight {
    Absolute = 0,           // "Absolut": the object height
    Relative = 1,           // "Relativ": the object height above each vertex
    AbsoluteFromOrigin = 2, // "Absolut (fra opr)": the number in each vertex's origin
    RelativeFromOrigin = 3, // "Relativ (fra opr)"
};

struct ExtrusionResult {
    int walls = 0;   // walls and vertical lines made
    int skipped = 0; // left out for a height that is not known
};

// `extrudeObject3D`: the object that holds `hit`. `top` ("Generér top på flade-objekter")
// raises the object's own vertices to their top heights.
ExtrusionResult extrudeObject3D(GeometryWork& work, const punkttype* hit, ExtrusionHeight kind,
                                bool top, double height);

} // namespace zov::kuz::construct

#pragma once
// The construction menu's own computations: length or direction texts on the selected
// line segments ("Tekst på linier"), a grid of points inside the selected areas
// ("Ud&fyld") and terrain heights for the selected points ("&Projicér koter" on the
// grid). The menu handlers ask the values through the UiPort and call these.

#include "kuz/construct/geometry_work.h"

namespace zov::kuz::construct {

enum class LineTextKind { Length, Direction };

// Text rotation in degrees for a segment P -> V: reads along the segment, never upside
// down, in [90, 270].
double lineTextRotation(PlanePoint p, PlanePoint v);

// One text at the midpoint of every selected vertex V whose predecessor P is a line
// vertex (digit 1) farther than `tolerance` away. The number of texts made.
int textsOnLines(GeometryWork& work, LineTextKind kind, double tolerance = 0.001);

// Points on the grid (xmin + i d, ymin + j d) of each selected area's bounding box that
// lie inside the area's outline (curves stroked at `strokeDistance`), with the active
// code and height. A selected line string never joins an area's outline. The number of
// points made; 0 and nothing done when either distance is not positive.
int fillSelectedAreas(GeometryWork& work, double strokeDistance, double spacing);

struct HeightProjection {
    int changed = 0;
    int outside = 0; // points the terrain gives no height: their height is kept
};
// Every selected point's height from the terrain (grid or triangles).
HeightProjection projectHeightsFromTerrain(Model& model);

// "&Projicér koter" on the triangles: the points of a code (digits 0, 1, 8, 9) get copies
// after the last point with the height of the selected triangle faces (or the grid) at
// their position and the new code; each line segment also gets its crossings with the
// drawn lines. Without a selection the heights come from the neighbouring points (inverse
// distance weights within the search distance, the points of the code left out). A
// refused prompt makes nothing. The number of points made.
int projectHeightsOnPoints(GeometryWork& work);

} // namespace zov::kuz::construct

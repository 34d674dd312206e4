#pragma once
// Geometry built from the selected points and texts: small figures around the
// selected points (the "&Grafik" submenu), a line string through them, and the split of
// selected line strings and areas into single segments.
//
// New points take the active code with the digit each figure needs, the default origin,
// and are appended behind the last point. The walks visit only the records that existed
// when the command started. Each routine returns false when it refused or was
// cancelled; refusals show their message through the UiPort. The caller redraws.

#include "kuz/construct/geometry_work.h"

namespace zov::kuz::selection {

using construct::GeometryWork;

// The function names the result window shows for the figure commands.
inline constexpr std::string_view circlesFunctionName = "Cirkel om valgte";
inline constexpr std::string_view squaresFunctionName = "Firkant om valgte";
inline constexpr std::string_view crossesFunctionName = "Kryds i valgte";
inline constexpr std::string_view pointsFunctionName = "Punkt i valgte";
inline constexpr std::string_view lineFunctionName = "Valgte til linie";

// More points than this make the redraw after a figure command use its large-model
// switch.
inline constexpr int largeModelPoints = 5000;

// "&Cirkel om valgte": prompts "Radius : " (offers 10); three vertices (digits 3, 3, 8)
// at distance r east, north and west of each selected point, numbered n.1 to n.3.
bool circlesAroundSelected(GeometryWork& work);
// "&Firkant om valgte": prompts "X-størrelse: " and "Y-størrelse: "; a closed square of
// four vertices (1, 1, 1, 8) centred on each selected point.
bool squaresAroundSelected(GeometryWork& work);
// "&Kryds i valgte": the same prompts; two 2-point lines crossing at each point.
bool crossesInSelected(GeometryWork& work);
// "&Punkt i valgte": a single point on each selected point (n.1) and on each selected
// text (numbered with the text's first 13 characters, height undefined).
bool pointsInSelected(GeometryWork& work);
// "Valgte til &liniefølge": a line string through the selected points in list order.
bool lineFromSelected(GeometryWork& work);
// "Spl&it" of "&Diverse": every selected line string and area becomes one 2-point line
// per segment; inserted points are selected.
bool splitObjects(GeometryWork& work);

} // namespace zov::kuz::selection

#pragma once
// What the construction family's own files share: the family's state and port, the
// construction picks of a click, and the click handlers of its modes
// (construction_modes.cpp) that the command table names.

#include "kuz/commands/construction/construction_commands.h"
#include "kuz/window/mode_table.h"

#include <string>
#include <string_view>

namespace zov::kuz::window::construction {

ConstructState& stateOf(KuzEditor& e);
ConstructPort* portOf(KuzEditor& e);

// The table's texts are UTF-8; the window's are Windows-1252.
std::string cp(std::string_view utf8);

// A click of the construction picks: the net-rounded position, the active height, then
// snapped to a point or a line when snapping is on.
MapPick pickAt(KuzEditor& e, PixelPoint pixel);
// The point under the click (the snapped one first), or nothing.
const punkttype* pointAt(KuzEditor& e, PixelPoint pixel, const MapPick* snapped = nullptr);
// The first vertex of the object that holds `hit`; single points are refused.
const punkttype* firstVertexOfObject(const Model& model, const punkttype* hit);
// The map redrawn; a change marks the catalogue changed (and its blocks stale).
void finishRedraw(KuzEditor& e, bool changed);

construct::PlanePoint plane(const MapPick& p);
construct::PlanePoint3 plane3(const MapPick& p);

// ---- the clicks of the modes of the command table ----
// Two picks, then the row's routine (mode::pointNet, circleByCentreAndRadius,
// lengthProfile, arcByTwoPointsAndRadius, crossProfile).
void twoPickDown(KuzEditor& e, const MapMouse& m);
// mode::circleCentre: three points on the circle; the mode stays.
void circleCentreDown(KuzEditor& e, const MapMouse& m);
// mode::circleLineIntersection: two points of the line, then the circle.
void circleLineDown(KuzEditor& e, const MapMouse& m);
// mode::midPoint: two points (either button); step 1 again.
void twoObjectsDown(KuzEditor& e, const MapMouse& m);
// mode::distance: every click a vertex of the measurement.
void distanceDown(KuzEditor& e, const MapMouse& m);
// mode::terrainHeight: the terrain height at the click; the mode stays.
void terrainHeightDown(KuzEditor& e, const MapMouse& m);

// ---- what the modes show while the mouse moves (construction_feedback.cpp) ----
// mode::circleCentre after two points: the arc through them and the cursor.
void circleCentreMove(KuzEditor& e, const MapMouse& m);
// mode::circleByCentreAndRadius after the centre: the circle and the radius window.
void radiusMove(KuzEditor& e, const MapMouse& m);
// mode::distance after a point: the band and the distance window's first field.
void distanceMove(KuzEditor& e, const MapMouse& m);
// The new point's pick (mode::newPointCircles and its siblings) after "&Udpeg": the
// lines to the base points and the values a click would give.
void newPointMove(KuzEditor& e, const MapMouse& m);

// The modes of the dialogs' own pick buttons.
void registerDialogPickModes(ModeTable& modes);

} // namespace zov::kuz::window::construction

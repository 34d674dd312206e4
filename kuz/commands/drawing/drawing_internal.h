#pragma once
// What the drawing family's files share (inside the drawing family only): its state, the
// code and number of a new vertex, and the handlers of the box and sketch modes that the
// family's tables register.

#include "kuz/commands/drawing/drawing_commands.h"
#include "kuz/window/mode_table.h"

#include <string>
#include <string_view>

namespace zov::kuz::window {

DrawingSession& session(KuzEditor& e);
// The active code with the geometry digit `digit`.
std::string composed(KuzEditor& e, char digit);
// The number of the next new point after `after` ("1" in an empty catalogue).
std::string numberAfter(const Model& model, const punkttype* after);
// The new-point inputs for a vertex of the drawing at (x, y, z).
void prepareVertex(KuzEditor& e, std::string_view number, std::string_view code, double x, double y,
                   double z);
// Waiting for the line (or vertex) the next new vertex goes into (mode 503).
void awaitInsertionLine(KuzEditor& e);

// The drawing mode's bands while the mouse moves (drawing_feedback.cpp).
void drawMove(KuzEditor& e, const MapMouse& mouse);
// The box modes (box_and_sketch_modes.cpp).
void boxDown(KuzEditor& e, const MapMouse& mouse);
void showCoordinatesCommand(KuzEditor& e);
void newVertexCommand(KuzEditor& e);
void Boks1Click(KuzEditor& e);
// The sketch mode 934.
void sketchDown(KuzEditor& e, const MapMouse& mouse);
void sketchMove(KuzEditor& e, const MapMouse& mouse);
void sketchUp(KuzEditor& e, const MapMouse& mouse);

} // namespace zov::kuz::window

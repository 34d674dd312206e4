#pragma once
// Copy, move and turn the selection, copy it into a grid ("&Matrix") and turn areas to
// their drawing orientation ("Vend &flader"). Orthogonal points are never moved: their
// positions follow their base lines. Undefined heights stay undefined. Every routine
// marks the data as changed; the caller redraws.

#include "kuz/construct/geometry_work.h"

#include <string_view>

namespace zov::kuz::selection {

using construct::GeometryWork;

// `copySelected`: every selected text, then every selected point, gets a copy appended
// at the end of its list (the copy shares its source's info block). The originals stay
// selected (`keepOriginalsSelected`) or the copies become the selection.
bool copySelected(Model& model, bool keepOriginalsSelected);
// `moveSelected`: texts by (dx, dy); points by (dx, dy) and a defined height by dz.
void moveSelected(Model& model, double dz, double dy, double dx);
// `rotateSelected`: turns the selection about the pivot by `angle` in the angle unit
// `unit` ("400 GON", "360 GRAD", "RAD", "360 GMS"). A text's rotation (degrees) turns
// by the same angle, so a text keeps its place in the figure in every unit.
void rotateSelected(Model& model, double angle, std::string_view unit, double pivotY,
                    double pivotX);
// `matrixCopy` ("&Matrix"): prompts the three counts and steps; k1 * k2 * k3 instances,
// the last copy selected. Counts below 1 are refused.
bool matrixCopy(Model& model);
// The grid itself, without prompts: false (and nothing changed) for counts below 1.
bool matrixCopy(Model& model, int count1, double step1, int count2, double step2, int count3,
                double step3);
// `reverseAreaOrientation` ("Vend &flader"): an area ending in 6 is made clockwise
// (signed area <= 0), one ending in 8 counter-clockwise; positions and heights are
// reversed along the object, numbers and codes stay. Running it twice changes nothing
// the second time. Returns the number of objects reversed.
int reverseAreaOrientation(Model& model);

} // namespace zov::kuz::selection

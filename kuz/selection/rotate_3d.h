#pragma once
// "Rotér &3D" (map mode 949) and the surface of revolution "Omdrejnings-objekt" (950):
// the selection turned about an axis in space given by two picked points.

namespace zov::kuz {
class Model;
}

namespace zov::kuz::selection {

// A picked axis point in model units; an undefined height counts as 0.
struct AxisPoint {
    double x = 0, y = 0, z = 0;
};

// `rotateSelected3D`: refuses with "Punkter er sammenfaldende" (false, nothing changed)
// when the axis points lie 1e-6 or less apart. Otherwise every selected, undeleted point
// that is not an orthogonal point turns by `angle` (radians) about the axis through
// `second` with the unit direction from `second` to `first`, the vectors taken in the
// order (second coordinate, first coordinate, height) as the editor's 3D routines take
// them. A point without a height turns as if at height 0 and keeps no height. A turned
// single point (digit 0) also gets a 2-point line of its code-table key from its old
// place (digit 1) to its new one (digit 9). `withFaces`: every turned vertex after the
// first of its object (an object ends after digit 0, 8 or 9) adds a closed face in the
// active code: the previous vertex's old and new place, this vertex's new and old place
// (digit 1 each) and the previous vertex's old place again (digit 8). New points are
// numbered on from the last point and are not selected. Marks the data changed.
bool rotateSelected3D(Model& model, bool withFaces, double angle, const AxisPoint& first,
                      const AxisPoint& second);

} // namespace zov::kuz::selection

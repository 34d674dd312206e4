#pragma once
// The selection flag of points and texts and the edits on the selected records that the
// editor's move road needs: select or deselect everything, and move the selection.

namespace zov::kuz {

class Model;

// "Vælg alle" (true) and "Fravælg alle" (false): the count starts again from zero. Only
// shown, undeleted points are selected; deselecting clears every point. Texts follow
// only while texts are shown (`textsShown`).
void selectAll(Model& model, bool select, bool textsShown = true);

// Moves every selected text by (dx, dy) and every selected point that is not an
// orthogonal (construction) point by (dx, dy), and its defined height by dz (map units).
// False, after "Der er ikke valgt punkter !", when nothing is selected; the model is
// then unchanged. The caller marks the model changed and redraws.
bool moveSelected(Model& model, double dx, double dy, double dz);

} // namespace zov::kuz

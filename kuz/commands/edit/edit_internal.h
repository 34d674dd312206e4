#pragma once
// What the edit commands and their routines share (inside the edit family; the info-text
// commands mark their point edits the same way).

namespace zov::kuz {
class Model;
}

namespace zov::kuz::window {

// "Der er ikke valgt punkter !" and true when nothing is selected.
bool refuseWithoutSelection(const Model& model);
// The catalogue marked changed after an edit of its points (the blocks of a large one
// rebuilt at the next redraw).
void markEdited(Model& model);

} // namespace zov::kuz::window

#pragma once
// What the edit commands and their routines share (inside the edit family).

namespace zov::kuz {
class Model;
}

namespace zov::kuz::window {

// "Der er ikke valgt punkter !" and true when nothing is selected.
bool refuseWithoutSelection(const Model& model);

} // namespace zov::kuz::window

#pragma once
// What the edit commands and their routines share (inside the edit family).

namespace zov::kuz {
class Model;
}
namespace zov::kuz::window {

class KuzEditor;

// "Der er ikke valgt punkter !" and true when nothing is selected.
bool refuseWithoutSelection(const Model& model);
// "&Fortryd slet": the last delete step back, with the code a delete by click handed on
// (edit_modes.cpp keeps those).
void undoDeleteCommand(KuzEditor& e);
// "Snap ved &flyt": points lying on a moved point move with it.
bool& snapOnMove(KuzEditor& e);

} // namespace zov::kuz::window

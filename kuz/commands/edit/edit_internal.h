#pragma once
// What the edit commands and their routines share (inside the edit family).

#include <functional>

namespace zov::kuz {
class Model;
struct punkttype;
} // namespace zov::kuz
namespace zov::kuz::window {

class KuzEditor;

// "Der er ikke valgt punkter !" and true when nothing is selected.
bool refuseWithoutSelection(const Model& model);
// "&Fortryd slet": the last delete step back, with the code a delete by click handed on
// (edit_modes.cpp keeps those).
void undoDeleteCommand(KuzEditor& e);
// "Snap ved &flyt": points lying on a moved point move with it.
bool& snapOnMove(KuzEditor& e);
// Every shown point (visible at the scale) in list order, with its running number among them
// and the number of its object; `visit` returns false to stop.
void forEachShownPoint(Model& model,
                       const std::function<bool(punkttype&, int running, int object)>& visit);
// A point record the point dialog returned, stored over `p` in its place in the list.
void storeEditedPoint(Model& model, punkttype& p, punkttype edited);

} // namespace zov::kuz::window

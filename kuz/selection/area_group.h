#pragma once
// "Opløs flade-gruppe" (map mode 929): an area group, whose holes and further areas are
// closed by vertices of digit 6 inside one object, falls apart into separate areas.

namespace zov::kuz {
class Model;
}

namespace zov::kuz::selection {

// `dissolveAreaGroup`: counting objects over the shown points (visible, drawn at the
// current scale, undeleted) by the numbering rule (a new object after digit 0, 8 or 9),
// every point of object `model.pickedObjectNo` with digit 6 gets digit 8: its code keeps
// its code-table key and second suffix, its drawing attributes follow the new code.
// Marks the data changed when a point changed. Returns the number of points changed.
int dissolveAreaGroup(Model& model);

} // namespace zov::kuz::selection

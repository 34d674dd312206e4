#pragma once
// The active code of the main window's tool bar ("Aktiv kode"): the list the box offers
// and what choosing an item sets. New points, lines, areas and texts take the active code
// with their geometry digit.

#include <string>
#include <vector>

namespace zov::kuz {
class Model;
}

namespace zov::kuz::window {

// One item of the box: the code it sets and the text it shows ("<code> | <description>"
// for a code-table entry, the bare code otherwise).
struct ActiveCodeItem {
    std::string code;
    std::string text;
};

// The list of the box: every code-table entry, then the codes used in the data that the
// table does not hold, then the active code itself when it is still missing. Empty when
// neither the table nor the data have codes.
std::vector<ActiveCodeItem> activeCodeItems(Model& model);

// The chosen code becomes the active code of the drawing and of the editor's settings
// (kuz.par), cut to the 10 characters a code holds.
void setActiveCode(Model& model, const std::string& code);

// The box's hint for the active code: "Objekt-kode", a line break, the code and, for a
// code of the table, " - " and its description.
std::string activeCodeHint(const Model& model);

} // namespace zov::kuz::window

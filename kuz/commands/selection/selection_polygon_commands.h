#pragma once
// The selection by polygon and the commands on the selection that pick a line or write a
// file: "Vælg i &polygon" (the polygon drawn click by click in 201/1; its "&Afbryd"
// selects inside it), "Vælg i polygon (give&n)" (916: the inside of a picked area),
// "Proj. &valgte på linie" (502: the selection projected onto a picked line through the
// window "Projicér valgte") and "Ge&m valgte" (the selected records as a catalogue).

#include "kuz/selection/project_on_line.h"

#include <optional>

namespace zov::kuz::window {

class KuzEditor;
class ModeTable;
class CommandTable;

// The family's window. Without one installed (a run without a screen) a pick of 502
// projects nothing.
class SelectionPolygonPort {
public:
    virtual ~SelectionPolygonPort() = default;
    // "Projicér valgte" opened on `start`: its fields on "&OK", nothing on "&Afbryd".
    virtual std::optional<selection::ProjectionFields>
    projectSelected(const selection::ProjectionFields& start) = 0;
};

// What the family keeps between commands: the window's last answer, shown next time.
struct SelectionPolygonState {
    selection::ProjectionFields projection;
};

void registerSelectionPolygonModes(ModeTable& modes);
void registerSelectionPolygonCommands(CommandTable& commands);
// The end of the polygon drawn in 201/1 by "&Afbryd".
void registerSelectionPolygonFamily(KuzEditor& editor);

} // namespace zov::kuz::window

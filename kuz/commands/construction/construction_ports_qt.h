#pragma once
// The construction windows of the main form: "Nyt Punkt", "Konstruktions-punkter",
// "Transformation", "Radius" and "Afstand" (kuz/construct/ui) behind the construction
// family's port, with the map markers they ask for.

namespace zov::kuz::window {

class TKuzMainForm;

// Installs the port for the form's editor; the windows are made on first use and belong
// to the form.
void installConstructPorts(TKuzMainForm& form);

} // namespace zov::kuz::window

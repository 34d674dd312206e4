#pragma once
// The terrain dialogs of the main form: "Triangulering", "Z-Intervaller" and "KUZ 3D"
// (kuz/terrain/ui) behind the terrain family's port, and the grey picture of a loaded
// terrain grid.

namespace zov::kuz::window {

class TKuzMainForm;

void installTerrainPorts(TKuzMainForm& form);

} // namespace zov::kuz::window

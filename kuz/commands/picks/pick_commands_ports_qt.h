#pragma once
// The Qt side of the pick-entering commands: the code choice "Vælg kode" of "&Ny
// objektkode". Installed by the main form after the families.

class QWidget;

namespace zov::kuz::window {

class KuzEditor;

// Creates the port as a child of `window` (it lives and ends with it) and installs it.
void installEntryPorts(KuzEditor& editor, QWidget* window);

} // namespace zov::kuz::window

#pragma once
// The Qt side of the polygon selection family: the window "Projicér valgte" of
// "Proj. &valgte på linie". Installed by the main form after the families.

class QWidget;

namespace zov::kuz::window {

class KuzEditor;

// Creates the port as a child of `window` (it lives and ends with it) and installs it.
void installSelectionPolygonPorts(KuzEditor& editor, QWidget* window);

} // namespace zov::kuz::window

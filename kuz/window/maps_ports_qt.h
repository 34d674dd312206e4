#pragma once
// The Qt side of the pictures and web maps: bitmaps decoded into the picture table, the
// picture window "Billeder", and the WMS downloads as background tasks whose ends are
// handled on the main thread. Installed by the main form after the families.

class QWidget;

namespace zov::kuz::window {

class KuzEditor;

// Creates the ports as a child of `window` (they live and end with it; a download still
// running then is cancelled and waited for) and installs them in the editor.
void installMapsPorts(KuzEditor& editor, QWidget* window);

// True when the pictures are shown ("&Billeder"), for the redraw's settings.
bool picturesShown(KuzEditor& editor);

} // namespace zov::kuz::window

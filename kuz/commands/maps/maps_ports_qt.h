#pragma once
// The Qt side of the pictures and web maps: bitmaps decoded into the picture table, the
// picture window "Billeder", and the WMS downloads as background tasks whose ends are
// handled on the main thread. Installed by the main form after the families.

class QImage;
class QWidget;

namespace zov::kuz::window {

class KuzEditor;

// Creates the ports as a child of `window` (they live and end with it; a download still
// running then is cancelled and waited for) and installs them in the editor.
void installMapsPorts(KuzEditor& editor, QWidget* window);

// True when the pictures are shown ("&Billeder"), for the redraw's settings.
bool picturesShown(KuzEditor& editor);

// "&Ramme" of the picture window: the selected picture's outline over the drawn map (a
// white line 5 pixels wide under a red one 3 wide) while the frame is on, with RectBox1
// (a child of `mapWidget`) over it, by which the user drags and sizes the picture.
void drawPictureFrame(KuzEditor& editor, QImage& map, QWidget* mapWidget);

} // namespace zov::kuz::window

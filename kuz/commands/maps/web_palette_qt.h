#pragma once
// The Qt side of the web palette: "Auto opdatering" fetches after the redraw through the
// event loop, and the palette "WEB" keeps its place and size under
// "winstate/kuz/menuw1", restored when it is made and kept on the desktop when shown;
// whether it shows is its flag "menu12" under "kuz/menus", written when the editor closes
// and shown again when the editor starts.

class QWidget;

namespace zov::platform {
class Settings;
}

namespace zov::kuz::window {

class KuzEditor;

// Created as a child of `window` (it ends with it) and installed in the editor; the
// settings must outlive the window.
void installWebPalettePorts(KuzEditor& editor, QWidget* window, platform::Settings& settings);

// The palette's place: restored from the settings now, written whenever it moves,
// changes size or hides. Nothing without the ports installed.
void keepWebPalettePlace(KuzEditor& editor, QWidget* palette);

} // namespace zov::kuz::window

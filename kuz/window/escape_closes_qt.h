#pragma once
// Escape in a window of the editor that has a "Luk", "Annuller" or "Afbryd" button is a
// click on that button, whatever the window is: the windows that are not dialogs had no
// Escape at all, and a dialog's own Escape only hides it, which skips what its closing
// does (the print frame stayed on the map).

class QAbstractButton;
class QEvent;
class QObject;
class QWidget;

namespace zov::kuz::window {

// The button Escape clicks in `window`: the first shown and enabled one of those names
// (without its access key) that belongs to the window itself; none gives nullptr.
QAbstractButton* escapeButton(QWidget* window);

// For an application event filter: true when `event`, a key press of Escape alone that
// reached the window `watched` (no field in it took the key), clicked the window's
// button. `mainWindow` keeps its own Escape.
bool escapeClicksButton(QObject* watched, QEvent* event, const QWidget* mainWindow);

} // namespace zov::kuz::window

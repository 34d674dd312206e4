#pragma once
// The menu's "&Sæt ind" and "&Kopiér" answer Ctrl+V and Ctrl+C, which would take those
// keys from every text field of the palettes. While such a field has the focus, the two
// commands answer Ctrl+W and Ctrl+Q instead; leaving the field gives their keys back.

class QWidget;

namespace zov::kuz::window {

// Moves the keys of `window`'s "Paste1Click" and "Copy1Click" while `field` has the
// focus. Any number of fields of one window may share this.
void moveClipboardKeysWhileFocused(QWidget* window, QWidget* field);

} // namespace zov::kuz::window

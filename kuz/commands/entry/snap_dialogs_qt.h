#pragma once
// The snap acceptance dialogs of the main window: "Snap Punkt" for a point within the
// pick radius and "Snap Linie" for a segment under the cursor, each beside the clicked
// pixel, with the options of the snap. Thin forms over the rules of snap_entry.h.

#include "kuz/model/snapping.h"

class QWidget;
class QDialog;

namespace zov::kuz::window {

class KuzEditor;

class QtSnapDialogs : public SnapDialogs {
public:
    // `window` is the main window the dialogs are placed against; `map` the map image.
    QtSnapDialogs(KuzEditor& editor, QWidget* window, QWidget* map);
    bool acceptPoint(const punkttype& candidate, PixelPoint pixel, SnapOptions& options) override;
    bool acceptLine(const punkttype& from, const punkttype& to, SnapOptions& options) override;

    // The dialog being shown (for screenshots in tests), else nullptr.
    QDialog* shownDialog() const { return m_shown; }

private:
    void place(QDialog& dialog, PixelPoint pixel) const;

    KuzEditor& m_editor;
    QWidget* m_window;
    QWidget* m_map;
    QDialog* m_shown = nullptr;
};

// Installs the dialogs on the editor (owned by the main window).
void installSnapDialogs(KuzEditor& editor, QWidget* window, QWidget* map);

} // namespace zov::kuz::window

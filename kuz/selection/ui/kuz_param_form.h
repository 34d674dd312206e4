#pragma once
// The editor settings form "KUZ Indstillinger" (TKUZParamForm): the kuz.par entries and
// the editor's kelu.par entries of editorSettingsControls() in ten pages, opened on the
// page "Filer". "&OK" checks the typed numbers (a field with letters keeps the form open
// with "Fejl i numerisk input !" and stores nothing), stores the values, derives the
// settings again and writes kelu.par at once; kuz.par is written when the program ends.

#include "kuz/selection/editor_settings_values.h"

#include <QDialog>

#include <vector>

class QTabWidget;
class QWidget;

namespace zov::kuz::selection {

class TKUZParamForm : public QDialog {
    Q_OBJECT
public:
    explicit TKUZParamForm(QWidget* parent = nullptr);

    EditorSettingValues values() const;
    QWidget* control(const char* name) const;
    QTabWidget* pages() const { return m_pages; }
    // What the last "&OK" stored.
    const EditorSettingsStored& stored() const { return m_stored; }

    void accept() override;

private:
    void fill(const EditorSettingValues& values);

    QTabWidget* m_pages = nullptr;
    std::vector<QWidget*> m_controls; // in the order of editorSettingsControls()
    EditorSettingsStored m_stored;
};

// The file a code or colour table name stands for (qualified by the tables folder, file
// kind 2), and whether it exists.
bool tableFileExists(const std::string& name);

} // namespace zov::kuz::selection

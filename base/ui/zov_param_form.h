#pragma once
// The project settings form "ZOV Indstillinger" (TZOVParamForm): the kelu.par entries
// of projectSettingsControls() in nine pages, and the folder grid of the 19 file kinds.
// On "&OK" the typed values are checked (a number field with letters keeps the form
// open with "Fejl i numerisk input !" and stores nothing), stored, the program-wide
// settings derived again, and kelu.par written at once.

#include "base/core/project_settings_values.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QHBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace zov::base {

class TZOVParamForm : public QDialog {
    Q_OBJECT

public:
    // Asks for a folder ("Vælg mappe"): the caption and the starting folder; nothing on
    // cancel. The program's own asks through a folder dialog; tests script it.
    using FolderChooser =
        std::function<std::optional<std::string>(const QString& caption, const std::string& start)>;

    explicit TZOVParamForm(ProjectParameters& parameters, QWidget* parent = nullptr);
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }
    // The edit buttons of the code tables: the file (a file-system name) in the catalogue
    // text editor or the external editor (openTextFileForEditing unless replaced).
    void setFileEditor(std::function<void(const std::string& path)> editor) {
        m_editFile = std::move(editor);
    }

    // The values as the controls hold them now.
    ProjectSettingsValues values() const;
    // "&OK": true when the values were stored and kelu.par written.
    bool store();

    QWidget* control(const char* name) const;
    QTabWidget* pages() const { return m_pages; }
    QTableWidget* folderGrid() const { return m_folders; }
    // Double-click on the "Mappe" cell of file kind `kind`.
    void chooseFolderOfKind(int kind);
    // Double-click on its "Ext" cell, or "&Ext" on its row: "Vælg extension (fil-type)".
    void chooseExtensionOfKind(int kind);
    // The "..." buttons of the geoid folder ("Edit1") and the parameter folders ("Edit7",
    // "Edit8", "Edit14", "Edit16"): the chosen folder, as spelt, ending in "/".
    void chooseFolderOfField(const char* name);
    // The "..." button of "Ekstern Editor": "Redigeringsprogram".
    void chooseExternalEditor();
    // The "new" button of a code table field ("stdKodeFil1", "dsflKodeFil1",
    // "KuzKodeFil1"): its open dialog; the edit button: the file in the editor.
    void openCodeTable(const char* name);
    void editCodeTable(const char* name);

private:
    void buildPages();
    void buildFolderPage(QWidget* page);
    void buildTechnicalPage(QWidget* page);
    void fill(const ProjectSettingsValues& values);
    void showCoordinateSystem();
    void addFieldButtons(const SettingControl& c, QWidget* page, QWidget* field, QHBoxLayout* row);
    void testCodeTableField(QWidget* field);

    ProjectParameters& m_parameters;
    QTabWidget* m_pages = nullptr;
    std::vector<QWidget*> m_controls; // in the order of projectSettingsControls()
    QCheckBox* m_printHeader = nullptr;
    QCheckBox* m_firstPageOnly = nullptr;
    QTableWidget* m_folders = nullptr;
    FolderChooser m_chooseFolder;
    std::function<void(const std::string&)> m_editFile;
};

// "Vælg extension (fil-type)" (TParExtension): the extensions of one file kind.
class TParExtension : public QDialog {
    Q_OBJECT
public:
    TParExtension(const QString& rowName, const QString& extension, QWidget* parent = nullptr);
    QLineEdit* edit = nullptr;
};

} // namespace zov::base

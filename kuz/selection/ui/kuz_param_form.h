#pragma once
// The editor settings form "KUZ Indstillinger" (TKUZParamForm): the kuz.par entries and
// the editor's kelu.par entries of editorSettingsControls() in ten pages, opened on the
// page "Filer". "&OK" checks the typed numbers (a field with letters keeps the form open
// with "Fejl i numerisk input !" and stores nothing), stores the values, derives the
// settings again and writes kelu.par at once; kuz.par is written when the program ends.
//
// The table fields (code table, colour table, font table, 3D table) are history lists
// with their open, edit and "Ny" buttons, each drawn red with its edit button disabled
// while the file it names is missing; the page "Symboler" holds the symbol picture list,
// "Skærm" the button "Reset menu'er", "DTM" the tile-list buttons. What the form needs of
// the main window comes through EditorSettingsActions.

#include "kuz/selection/editor_settings_files.h"
#include "kuz/selection/editor_settings_values.h"
#include "platform/system_path.h"

#include <QDialog>
#include <QImage>
#include <QList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace zov::platform {
struct FileRequest;
}

namespace zov::kuz::selection {

// What the form asks of the program. Each may be empty: its button then does nothing.
struct EditorSettingsActions {
    // Edit buttons: the file (a file-system name) in the catalogue text editor or the
    // external editor, as kelu.par 233 says.
    std::function<void(const std::string& path)> editFile;
    // The folder chooser "Vælg mappe" with its caption and starting folder (file-system
    // names); the chosen folder, nothing when cancelled.
    std::function<std::optional<std::string>(const QString& caption, const std::string& start)>
        chooseFolder;
    // Open dialogs: the chosen files (several only when `several`). Without it the UiPort's
    // file dialog chooses one.
    std::function<std::vector<std::string>(const platform::FileRequest& request, bool several)>
        chooseFiles;
    // The codes in use in the catalogue, by their code-table key ("Ny").
    std::function<std::vector<std::string>()> usedCodes;
    // "Reset menu'er".
    std::function<void()> resetMenus;
    // "DTM-fil adm." and "Vis" with the folder of the field (a file-system name).
    std::function<void(const platform::SystemPath& folder)> dtmFiles;
    std::function<void(const platform::SystemPath& folder)> showDtmTiles;
};

// The paint box of the symbol pictures: every picture of the list side by side.
class SymbolPictureBox : public QWidget {
    Q_OBJECT
public:
    explicit SymbolPictureBox(QWidget* parent = nullptr);
    void setPictures(const QList<QImage>& pictures);
    // The picture under a point of the box, -1 for none.
    int pictureAt(int x) const;
    QSize sizeHint() const override;

signals:
    void released(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<QImage> m_pictures;
};

class TKUZParamForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int symbolSize = 64;

    explicit TKUZParamForm(QWidget* parent = nullptr, EditorSettingsActions actions = {},
                           EditorRunSwitches switches = {});

    EditorSettingValues values() const;
    QWidget* control(const char* name) const;
    QTabWidget* pages() const { return m_pages; }
    // What the last "&OK" stored.
    const EditorSettingsStored& stored() const { return m_stored; }
    // The switches without an entry, as the form shows them.
    EditorRunSwitches runSwitches() const;
    // The symbol picture list: its names (Windows-1252, as a list file holds them) and
    // their pictures (symbolSize square; an empty one for a file that could not be read).
    const std::vector<std::string>& symbolNames() const { return m_symbolNames; }
    const std::vector<std::string>& symbolFiles() const { return m_symbolFiles; }
    // The list the program holds now, in place of the one of the list file (names as a
    // list file holds them, files as file-system names).
    void setSymbolList(const std::vector<std::string>& names,
                       const std::vector<std::string>& files);
    const QList<QImage>& symbolPictures() const { return m_symbolPictures; }
    // Whether a code, colour or font table was chosen, edited or made here.
    bool tablesChanged() const { return m_tablesChanged; }

    void accept() override;

    // The buttons, also for the tests.
    void openTable(const char* name); // "KUZkodefil1", "KUZFarveTabel1", "RegComboBox1"
    void editTable(const char* name); // the three and "SkriftType1"
    void newCodeTable();
    void addSymbolPictures();
    void loadSymbolList();
    void saveSymbolList();
    void clearSymbolList();
    void showSymbolPicture(int index);
    void chooseFolder(const char* name); // "Edit11", "Edit12", "Edit4"

    // A picture file as the list holds it, or a null image when it cannot be read:
    // stretched onto a transparent symbolSize square, one pixel narrower and lower when
    // `inset`.
    static QImage symbolPicture(const QString& file, bool inset);

private:
    void fill(const EditorSettingValues& values);
    void addTableButtons(const EditorSettingControl& c, QWidget* owner, QWidget* field,
                         QLayout* row);
    void addPageExtras(const EditorSettingControl& c, QWidget* owner, class QFormLayout* form);
    void testTableField(QWidget* field);
    void colourOrFontTableChanged();
    void askToSaveChangedCodeTable();
    std::vector<std::string> chooseFiles(const platform::FileRequest& request, bool several);
    std::optional<platform::SystemPath> dtmFolder() const;
    QString fieldText(const char* name) const;
    void setFieldText(const char* name, const QString& text);

    EditorSettingsActions m_actions;
    QTabWidget* m_pages = nullptr;
    std::vector<QWidget*> m_controls; // in the order of editorSettingsControls()
    QComboBox* m_fontTable = nullptr; // SkriftType1
    std::vector<QPushButton*> m_editButtons;
    QCheckBox* m_codePriority = nullptr;
    QCheckBox* m_arrowDouble = nullptr;
    QCheckBox* m_arrowLength = nullptr;
    SymbolPictureBox* m_symbolBox = nullptr;
    QLabel* m_symbolFolder = nullptr; // Label13
    QLabel* m_symbolFile = nullptr;   // Label14
    std::vector<std::string> m_symbolNames;
    std::vector<std::string> m_symbolFiles; // the file each name stands for
    QList<QImage> m_symbolPictures;
    EditorSettingsStored m_stored;
    bool m_tablesChanged = false;
};

// The file a code or colour table name stands for (qualified by the tables folder, file
// kind 2), and whether it exists.
bool tableFileExists(const std::string& name);

} // namespace zov::kuz::selection

#pragma once
// The project folder chooser (Topenproj, "ZOV - Projektmappe"): the user picks the folder
// that holds kelu.par and the other parameter files, optionally a point catalogue in it,
// creates a new folder, searches for a project, or initialises a folder with the
// parameter files of the program folder or of a task template from zovinit.par.
//
// Browsing reads nothing into the loaded project: a folder's kelu.par is checked into a
// copy of its own, and the project folder of the caller stays as it was. Only
// "&Initialisér" writes, and only into the chosen folder.

#include "base/core/project_parameters.h"

#include <QDialog>

class QFileSystemModel;
class QLabel;
class QComboBox;
class QPushButton;
class QToolButton;
class QTreeView;

namespace zov::base {

class TRegComboBox;

class Topenproj : public QDialog {
    Q_OBJECT

public:
    static constexpr std::string_view historyKey = "\\Software\\zov\\openprj";
    static constexpr std::string_view recentKey = "kuz/recentfiles/RecentFiles";

    // `startFolder` is a file-system name.
    Topenproj(QWidget* parent, const QString& startFolder);

    // 0 opens a project; non-zero (the new-folder command) lets OK take a folder without
    // parameter files.
    void setTag(int tag);
    void setInitialiseVisible(bool visible);
    void setNewFolderVisible(bool visible);
    void setCatalogueVisible(bool visible);

    // The folder shown (file-system name) and the catalogue text (file-system name, "-"
    // when the browse was cancelled).
    QString folder() const { return m_folder; }
    QString catalogue() const;
    void setFolder(const QString& folder);

    // The parameters of the checked folder's kelu.par (empty when it has none).
    const ProjectParameters& checkedParameters() const { return m_checked; }

    QLabel* statusLine() const { return m_status; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* initialiseButton() const { return m_initialise; }
    QPushButton* newFolderButton() const { return m_newFolder; }
    QToolButton* findButton() const { return m_find; }
    QToolButton* browseButton() const { return m_browse; }
    TRegComboBox* historyBox() const { return m_history; }
    QComboBox* catalogueBox() const { return m_catalogue; }

    // The steps of "&Initialisér" (also for the button).
    void initialise();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Expands the tree down to a folder and brings it into view.
    void showInTree(const QModelIndex& index);
    void checkFolder();
    void historyEntered();
    void browseCatalogue();
    void createFolder();
    void findProject();

    QString m_folder;
    int m_tag = 0;
    ProjectParameters m_checked;
    QFileSystemModel* m_model = nullptr;
    QTreeView* m_tree = nullptr;
    // The tree keeps the chosen folder in view as rows arrive, until the user scrolls.
    bool m_followFolder = true;
    TRegComboBox* m_history = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_catalogueLabel = nullptr;
    QComboBox* m_catalogue = nullptr;
    QToolButton* m_browse = nullptr;
    QToolButton* m_find = nullptr;
    QPushButton* m_initialise = nullptr;
    QPushButton* m_newFolder = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace zov::base

#include "base/ui/open_proj.h"

#include "base/core/admin_lines.h"
#include "base/core/colour_tables.h"
#include "base/core/editor_parameters.h"
#include "base/core/init_lines.h"
#include "base/core/instrument_table.h"
#include "base/core/number_format.h"
#include "base/core/program_services.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "base/core/tool_menu.h"
#include "base/ui/accept_form.h"
#include "base/ui/dialog_buttons.h"
#include "base/ui/error_box.h"
#include "base/ui/file_win.h"
#include "base/ui/new_dir_form.h"
#include "base/ui/proj_find.h"
#include "base/ui/reg_combo_box.h"
#include "base/ui/warning_box.h"
#include "base/ui/zov_init_par_form.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/settings.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zov::base {

using namespace zov::platform::literals;

namespace {

// Everything the readers of "&Initialisér" touch, kept aside and put back afterwards, so
// the project loaded in the program is the same before and after.
class LoadedState {
public:
    LoadedState()
        : m_settings(settings()), m_parameters(projectParameters()), m_editor(editorParameters()),
          m_editorSettings(editorSettings()), m_admin(projectAdminLines()),
          m_instruments(instrumentTable()), m_tools(toolMenuEntries()),
          m_decimals(formatDecimals()), m_colours(colourTables()), m_initLines(initLines()) {}
    ~LoadedState() {
        settings() = m_settings;
        projectParameters() = m_parameters;
        editorParameters() = m_editor;
        editorSettings() = m_editorSettings;
        projectAdminLines() = m_admin;
        instrumentTable() = m_instruments;
        toolMenuEntries() = m_tools;
        setFormatDecimals(m_decimals);
        colourTables() = m_colours;
        initLines() = m_initLines;
    }
    LoadedState(const LoadedState&) = delete;
    LoadedState& operator=(const LoadedState&) = delete;

private:
    ProjectSettings m_settings;
    ProjectParameters m_parameters;
    EditorParameters m_editor;
    EditorSettings m_editorSettings;
    ProjectAdminLines m_admin;
    InstrumentTable m_instruments;
    ToolMenu m_tools;
    FormatDecimals m_decimals;
    ColourTables m_colours;
    std::vector<initline> m_initLines;
};

QString withoutTrailingSeparator(QString folder) {
    while (folder.size() > 1 &&
           (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

bool readTemplates(const platform::SystemPath& folder, std::vector<initline>& templates) {
    const auto lines = readTextLines(fileInFolder(folder, "zovinit.par").native());
    if (!lines)
        return false;
    parseInitLines(*lines, templates);
    return true;
}

// The folder of the list as a name on disk.
platform::SystemPath folderPath(const QString& folder) {
    return platform::pathFromQString(withoutTrailingSeparator(folder));
}

bool isProgramFolder(const QString& folder) {
    const QString program = withoutTrailingSeparator(toQString(settings().programFolder));
    return QDir::cleanPath(folder).toUpper() == QDir::cleanPath(program).toUpper();
}

} // namespace

Topenproj::Topenproj(QWidget* parent, const QString& startFolder) : QDialog(parent) {
    writeDebugLog("Topenproj.FormCreate Start");
    setObjectName(QStringLiteral("Topenproj"));
    setWindowTitle(QStringLiteral("ZOV - Projektmappe"));
    auto* layout = new QVBoxLayout(this);

    m_history = new TRegComboBox(this);
    m_history->setObjectName(QStringLiteral("history"));
    m_history->setToolTip(QStringLiteral("Afslut indtastning med <ENTER>"));
    m_history->setRegKey(historyKey);
    m_history->Loaded();
    m_history->lineEdit()->installEventFilter(this);
    layout->addWidget(m_history);

    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QDir::rootPath());
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("folders"));
    m_tree->setModel(m_model);
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->header()->hide();
    m_tree->setToolTip(QStringLiteral("Vælg med dobbelt-klik"));
    m_tree->setMinimumSize(380, 260);
    connect(m_tree, &QTreeView::activated, this,
            [this](const QModelIndex& index) { setFolder(m_model->filePath(index)); });
    // The model reads folders in the background: the chosen folder is brought into view
    // again as its parents arrive.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] {
        // After the view has taken in the new rows.
        QTimer::singleShot(0, this, [this] { showInTree(m_model->index(m_folder)); });
    });
    connect(m_tree, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { setFolder(m_model->filePath(index)); });
    // The view lays the new rows out later than the model reports them: the folder is
    // brought into view again whenever the tree's height changes, until the user scrolls.
    connect(m_tree->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        if (m_followFolder)
            showInTree(m_model->index(m_folder));
    });
    // Rows read later above the folder (the neighbours of its parents) and the model's
    // sorting of them push it out of sight without changing the scroll range: it is
    // brought back after each.
    const auto followLater = [this] {
        if (m_followFolder)
            QTimer::singleShot(0, this, [this] {
                if (m_followFolder)
                    showInTree(m_model->index(m_folder));
            });
    };
    connect(m_model, &QFileSystemModel::rowsInserted, this, followLater);
    connect(m_model, &QFileSystemModel::layoutChanged, this, followLater);
    connect(m_tree->verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this] { m_followFolder = false; });
    layout->addWidget(m_tree, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    QFont bold = m_status->font();
    bold.setBold(true);
    m_status->setFont(bold);
    layout->addWidget(m_status);

    auto* catalogueRow = new QHBoxLayout;
    m_catalogueLabel = new QLabel(QStringLiteral("Punktkatalog"), this);
    m_catalogue = new QComboBox(this);
    m_catalogue->setObjectName(QStringLiteral("catalogue"));
    m_catalogue->setEditable(true);
    m_catalogue->setInsertPolicy(QComboBox::NoInsert);
    m_catalogue->setToolTip(QStringLiteral("Seneste punktkataloger"));
    m_browse = new QToolButton(this);
    m_browse->setObjectName(QStringLiteral("browse"));
    m_browse->setText(QStringLiteral("..."));
    catalogueRow->addWidget(m_catalogueLabel);
    catalogueRow->addWidget(m_catalogue, 1);
    catalogueRow->addWidget(m_browse);
    layout->addLayout(catalogueRow);

    auto* buttons = new QHBoxLayout;
    m_initialise = new QPushButton(QStringLiteral("&Initialisér"), this);
    m_initialise->setToolTip(QStringLiteral("Kopiér ZOV parameter-filer til mappe"));
    m_newFolder = new QPushButton(QStringLiteral("&Ny mappe"), this);
    m_find = new QToolButton(this);
    m_find->setObjectName(QStringLiteral("find"));
    m_find->setText(QStringLiteral("Find"));
    m_find->setToolTip(QStringLiteral("Find projekt"));
    buttons->addWidget(m_initialise);
    buttons->addWidget(m_newFolder);
    buttons->addWidget(m_find);
    const OkCancelButtons okCancel = addOkCancel(this, buttons, [this] {
        m_history->setEditText(m_folder);
        m_history->Save();
        accept();
    });
    m_ok = okCancel.ok;
    m_cancel = okCancel.cancel;
    layout->addLayout(buttons);

    connect(m_initialise, &QPushButton::clicked, this, &Topenproj::initialise);
    connect(m_newFolder, &QPushButton::clicked, this, &Topenproj::createFolder);
    connect(m_find, &QToolButton::clicked, this, &Topenproj::findProject);
    connect(m_browse, &QToolButton::clicked, this, &Topenproj::browseCatalogue);
    connect(m_catalogue, &QComboBox::activated, this, [this] { m_cancel->setFocus(); });

    // The recent catalogues; a value that cannot be read is skipped.
    const platform::Settings stored;
    const int count = stored.integer(recentKey, "Num", 0);
    for (int n = 1; n <= count; ++n)
        if (const auto file = stored.path(recentKey, "File" + std::to_string(n));
            file && !file->empty())
            m_catalogue->addItem(QString::fromStdString(*file));

    // Nothing to start from (a fresh home folder has no last project): the user's home
    // folder, which the user can read and browse from.
    setFolder(startFolder.trimmed().isEmpty() ? QDir::homePath() : startFolder);
    writeDebugLog("Topenproj.FormCreate End");
}

void Topenproj::setTag(int tag) {
    m_tag = tag;
    checkFolder();
}

void Topenproj::setInitialiseVisible(bool visible) {
    m_initialise->setVisible(visible);
}
void Topenproj::setNewFolderVisible(bool visible) {
    m_newFolder->setVisible(visible);
}

void Topenproj::setCatalogueVisible(bool visible) {
    m_catalogueLabel->setVisible(visible);
    m_catalogue->setVisible(visible);
    m_browse->setVisible(visible);
}

QString Topenproj::catalogue() const {
    return m_catalogue->currentText();
}

void Topenproj::showInTree(const QModelIndex& index) {
    if (!index.isValid())
        return;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        m_tree->expand(parent);
    if (m_tree->currentIndex() != index)
        m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void Topenproj::setFolder(const QString& folder) {
    m_folder = withoutTrailingSeparator(QDir::cleanPath(folder));
    const QModelIndex index = m_model->index(m_folder);
    if (index.isValid()) {
        showInTree(index);
    }
    checkFolder();
}

void Topenproj::checkFolder() {
    m_initialise->setEnabled(true);
    m_checked = ProjectParameters();
    const platform::SystemPath folder = folderPath(m_folder);
    const platform::SystemPath keluPar = fileInFolder(folder, "kelu.par");
    if (platform::fileExists(keluPar.native())) {
        m_status->setText(QStringLiteral("ZOV Projektmappe"));
        m_ok->setEnabled(true);
        // Checked into a copy: the loaded project keeps its parameters.
        if (const auto lines = readTextLines(keluPar.native())) {
            m_checked.readSucceeded = parseProjectParameterLines(*lines, m_checked);
            m_checked.fileName = keluPar.native();
        }
        if (isReadOnlyFile(keluPar)) {
            m_status->setText(QStringLiteral("ZOV Parameterfiler kan ikke være readonly!"));
            m_ok->setEnabled(false);
        }
    } else {
        m_status->setText(QStringLiteral("ZOV Parameterfiler findes ikke i mappe!"));
        m_ok->setEnabled(m_tag != 0);
    }
    // A folder that is not there is not read-only: it is said as it is.
    if (!folderExists(folder.native())) {
        m_status->setText(QStringLiteral("Mappe findes ikke"));
        m_ok->setEnabled(false);
    } else if (!folderIsWritable(folder)) {
        m_status->setText(QStringLiteral("ZOV Projektmappe kan ikke være readonly!"));
        m_ok->setEnabled(false);
    }
    m_history->setEditText(m_folder);
    if (isProgramFolder(m_folder))
        m_initialise->setEnabled(false);
}

bool Topenproj::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_history->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            historyEntered();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Topenproj::historyEntered() {
    const QString typed = m_history->currentText().trimmed();
    if (typed != m_folder) {
        if (QFileInfo(typed).isDir())
            setFolder(typed);
        else
            showWarning(this, QStringLiteral("Mappe findes ikke"));
    }
    m_cancel->setFocus();
}

void Topenproj::browseCatalogue() {
    platform::SystemPath chosen;
    SelectFileOptions options;
    options.optionVariant = 1;
    if (selectFile(chosen, {},
                   "\xC5"
                   "bn punktkatalog",
                   8, options))
        m_catalogue->setEditText(platform::toQString(chosen));
    else
        m_catalogue->setEditText(QStringLiteral("-"));
}

void Topenproj::createFolder() {
    TnewDirForm form(this);
    if (form.exec() != QDialog::Accepted || form.folderName().isEmpty())
        return;
    const QString path = m_folder + QLatin1Char('/') + form.folderName();
    // One new folder directly in the current one: a name with a separator is refused.
    const bool plainName = !form.folderName().contains(QLatin1Char('/')) &&
                           form.folderName() != QLatin1String("..") &&
                           form.folderName() != QLatin1String(".");
    if (!plainName || !QDir(m_folder).mkdir(form.folderName())) {
        showWarning(this, QStringLiteral("Kan ikke oprette mappe") + path);
        return;
    }
    m_model->index(path); // the model learns of it before the list moves there
    setFolder(path);
}

void Topenproj::findProject() {
    Tprojfind find(this, m_folder);
    if (find.exec() == QDialog::Accepted && !find.chosenFolder().isEmpty())
        setFolder(find.chosenFolder());
}

void Topenproj::initialise() {
    if (isProgramFolder(m_folder)) {
        showError("ZOV Program-mappen kan ikke initialiseres");
        return;
    }
    const LoadedState keep;
    const platform::SystemPath chosen = folderPath(m_folder);
    const platform::SystemPath& programFolder = settings().programFolder;
    platform::SystemPath source = programFolder.withoutTrailingSeparator();

    std::vector<initline> templates;
    if (readTemplates(source, templates) && !templates.empty()) {
        TzovInitParF form(this, m_folder, templates);
        if (form.exec() != QDialog::Accepted)
            return;
        // The template's folder as zovinit.par or the field has it: Windows-1252.
        const std::string typed = form.sourceFolder();
        if (!folderExists(typed)) {
            showError("Mappen \r\n" + typed + "\r\n findes ikke.");
            return;
        }
        source = platform::SystemPath::fromText(trimBlanks(typed));
    }
    const std::string shownSource =
        source == programFolder.withoutTrailingSeparator() ? programFolder.text() : source.text();
    if (!TacceptForm::accept_win("Kopi\xE9r parametre fra: " + shownSource + "?"))
        return;

    settings().projectFolder = source;
    // A template whose kelu.par cannot be read gives nothing to copy.
    if (readProjectParameters() != 0)
        return;
    readEditorParameters();
    readInstrumentTable();
    readToolMenu();
    readProjectAdmin();

    settings().projectFolder = chosen;
    const std::string chosenText = nameForFile(chosen);
    settings().kindFolders[1] = chosenText + "/";
    projectParameters().setValue(51, chosenText + "/");
    // Every file goes into the chosen folder, never to a template's alternative folders.
    settings().instrumentTableFolder.clear();
    settings().toolMenuFolder.clear();
    settings().editorParametersFolder.clear();
    writeProjectAdmin();
    writeProjectParameters();
    writeInstrumentTable();
    writeToolMenu();
    writeEditorParameters();

    for (const char* name : {"kuzwms.par", "kuzwfs.par"}) {
        const platform::SystemPath from = fileInFolder(source, name);
        if (platform::fileExists(from.native()))
            copyFile(from.native(), fileInFolder(chosen, name).native());
    }
    checkFolder();
}

} // namespace zov::base

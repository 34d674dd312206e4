#include "transform/ui/kms_form.h"

#include "base/core/admin_lines.h"
#include "base/core/number_format.h"
#include "base/core/program_services.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "base/core/transform_binding.h"
#include "base/ui/error_box.h"
#include "base/ui/file_win.h"
#include "base/ui/open_proj.h"
#include "base/ui/reg_combo_box.h"
#include "base/ui/splash_screen.h"
#include "base/ui/zov_param_form.h"
#include "catedit/ui/edit_form.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"
#include "transform/core/kms_angles.h"
#include "transform/core/kms_systems.h"
#include "transform/ui/kms_about_box.h"
#include "transform/ui/kms_file_progress.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>

namespace zov::transform {

using namespace zov::base;
using namespace zov::platform::literals;
using zov::platform::fromQString;
using zov::platform::pathFromQString;
using zov::platform::toQString;

namespace {

// Entries of kelu.par the window keeps.
constexpr int entryAngleFormat = 138;
constexpr int entryGeoidTable = 140;
constexpr int entryStandardCode = 207;
constexpr int entryFromSystem = 242;
constexpr int entryToSystem = 243;
constexpr int entryFromDatum = 244;
constexpr int entryFromHeight = 245;
constexpr int entryToDatum = 246;
constexpr int entryToHeight = 247;

constexpr int catalogueKind = 8;
constexpr int resultKind = 4;

QString q(std::string_view cp1252) {
    return toQString(cp1252);
}

template <std::size_t N>
QComboBox* listBox(QWidget* parent, const char* name,
                   const std::array<std::string_view, N>& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (std::string_view item : items)
        box->addItem(QString::fromLatin1(item.data(), static_cast<int>(item.size())));
    return box;
}

// Selects the item equal to `text`; none when no item is.
void selectItem(QComboBox* box, const std::string& text) {
    box->setCurrentIndex(box->findText(toQString(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

std::string boxText(const QComboBox* box) {
    return box->currentIndex() < 0 ? std::string() : fromQString(box->currentText());
}

// The folder part of a path text, with its trailing separator ("" for a bare name).
std::string folderPart(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

double fieldValue(const QLineEdit* field) {
    int pos = 1, status = 0;
    const double v = nextReal(fromQString(field->text()), pos, status);
    return status == tokenFound ? v : undefinedReal;
}

} // namespace

TKMSFrm::TKMSFrm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("KMSFrm"));
    setWindowTitle(QStringLiteral("ZOV KMSTrans"));
    buildWindow();
    // The catalogue text editor window, made once and kept for the program's life.
    EditForm = new catedit::TEditForm(this);
}

TKMSFrm::~TKMSFrm() = default;

QLineEdit* TKMSFrm::edit(int number, bool readOnly) {
    auto* field = new QLineEdit(this);
    field->setObjectName(QStringLiteral("Edit%1").arg(number));
    field->setReadOnly(readOnly);
    field->setMinimumWidth(40);
    field->setMaximumWidth(200);
    field->installEventFilter(this);
    Edit[static_cast<std::size_t>(number)] = field;
    return field;
}

void TKMSFrm::buildWindow() {
    auto* files = menuBar()->addMenu(QStringLiteral("&Filer"));
    files->addAction(q("Åbn Projek&t"_cp), this, &TKMSFrm::bnProjekt1Click);
    files->addAction(q("&Parameteropsætning"_cp), this, &TKMSFrm::Parameteropstning1Click);
    files->addSeparator();
    files->addAction(QStringLiteral("&Afslut"), this, &QWidget::close);
    menuBar()->addAction(QStringLiteral("&Om..."), this, [this] {
        TAboutBox about(this);
        about.exec();
    });

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* systems = new QGroupBox(QStringLiteral("Definition af systemer"), central);
    auto* grid = new QGridLayout(systems);
    ComboBox3 = listBox(systems, "ComboBox3", kmsSystems);
    ComboBox4 = listBox(systems, "ComboBox4", kmsSystems);
    ComboBox6 = listBox(systems, "ComboBox6", kmsDatums);
    ComboBox7 = listBox(systems, "ComboBox7", kmsDatums);
    ComboBox1 = listBox(systems, "ComboBox1", kmsHeights);
    ComboBox2 = listBox(systems, "ComboBox2", kmsHeights);
    grid->addWidget(new QLabel(QStringLiteral("Fra system"), systems), 0, 0);
    grid->addWidget(ComboBox3, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Datum"), systems), 0, 2);
    grid->addWidget(ComboBox6, 0, 3);
    grid->addWidget(new QLabel(q("Højder"_cp), systems), 0, 4);
    grid->addWidget(ComboBox1, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("Til system"), systems), 1, 0);
    grid->addWidget(ComboBox4, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Datum"), systems), 1, 2);
    grid->addWidget(ComboBox7, 1, 3);
    grid->addWidget(new QLabel(q("Højder"_cp), systems), 1, 4);
    grid->addWidget(ComboBox2, 1, 5);
    heightNote = new QLabel(systems);
    heightNote->setObjectName(QStringLiteral("heightNote"));
    heightNote->setWordWrap(true);
    heightNote->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));
    heightNote->hide();
    grid->addWidget(heightNote, 2, 0, 1, 6);
    layout->addWidget(systems);

    PageControl1 = new QTabWidget(central);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildFilesPage(), QStringLiteral("Filer"));
    PageControl1->addTab(buildPointsPage(), QStringLiteral("Enkeltpunkter"));
    PageControl1->addTab(buildParametersPage(), QStringLiteral("Parametre"));
    layout->addWidget(PageControl1);

    auto* bottom = new QHBoxLayout;
    Label53 = new QLabel(central);
    Label53->setObjectName(QStringLiteral("Label53"));
    Button1 = new QPushButton(QStringLiteral("&Start"), central);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("&Luk"), central);
    Button2->setObjectName(QStringLiteral("Button2"));
    bottom->addWidget(Label53, 1);
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    layout->addLayout(bottom);
    setCentralWidget(central);

    connect(Button1, &QPushButton::clicked, this, &TKMSFrm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QWidget::close);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TKMSFrm::PageControl1Change);
    connect(ComboBox3, &QComboBox::currentIndexChanged, this, &TKMSFrm::ComboBox3Change);
    connect(ComboBox4, &QComboBox::currentIndexChanged, this, &TKMSFrm::ComboBox4Change);
    connect(ComboBox5, &QComboBox::currentIndexChanged, this, [this] {
        ComboBox3Change();
        ComboBox4Change();
    });
    for (QComboBox* height : {ComboBox1, ComboBox2})
        connect(height, &QComboBox::currentIndexChanged, this, &TKMSFrm::updateHeightChoices);
}

QWidget* TKMSFrm::buildFilesPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto* grid = new QGridLayout(page);
    RegComboBox1 = new TRegComboBox(page);
    RegComboBox1->setObjectName(QStringLiteral("RegComboBox1"));
    RegComboBox1->setRegKey("\\Software\\zov\\hist\\zovkms\\input");
    RegComboBox1->RegSaveOnExit = true;
    RegComboBox1->Loaded();
    RegComboBox2 = new TRegComboBox(page);
    RegComboBox2->setObjectName(QStringLiteral("RegComboBox2"));
    RegComboBox2->setRegKey("\\Software\\zov\\hist\\zovkms\\output");
    RegComboBox2->RegSaveOnExit = true;
    RegComboBox2->Loaded();
    for (auto* box : {RegComboBox1, RegComboBox2}) {
        box->setEditable(true);
        box->setMinimumWidth(360);
    }
    auto* pickInput = new QToolButton(page);
    pickInput->setText(QStringLiteral("..."));
    pickInput->setObjectName(QStringLiteral("SpeedButton1"));
    auto* pickOutput = new QToolButton(page);
    pickOutput->setText(QStringLiteral("..."));
    pickOutput->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton4 = new QToolButton(page);
    SpeedButton4->setText(QStringLiteral("Vis"));
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton5 = new QToolButton(page);
    SpeedButton5->setText(QStringLiteral("Vis"));
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
    SpeedButton5->setEnabled(false);
    CheckBox1 = new QCheckBox(QStringLiteral("Ombyt X/Y-koordinater"), page);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("Ombyt X/Y-koordinater"), page);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    grid->addWidget(new QLabel(QStringLiteral("Input punktkatalog"), page), 0, 0);
    grid->addWidget(RegComboBox1, 1, 0);
    grid->addWidget(pickInput, 1, 1);
    grid->addWidget(SpeedButton4, 1, 2);
    grid->addWidget(CheckBox1, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Output punktkatalog"), page), 3, 0);
    grid->addWidget(RegComboBox2, 4, 0);
    grid->addWidget(pickOutput, 4, 1);
    grid->addWidget(SpeedButton5, 4, 2);
    grid->addWidget(CheckBox2, 5, 0);
    grid->setRowStretch(6, 1);

    const auto pick = [this](TRegComboBox* box, const char* title, bool save) {
        platform::SystemPath chosen;
        SelectFileOptions options;
        options.save = save;
        if (selectFile(chosen, pathFromQString(box->currentText()), title, catalogueKind, options))
            box->setCurrentText(toQString(chosen));
    };
    const auto show = [this](TRegComboBox* box) {
        const platform::SystemPath name =
            qualifiedPath(fromQString(box->currentText()), catalogueKind);
        // The file shown before may hold changes: the editor asks first, and a cancel keeps it.
        if (!EditForm->CheckFileSave())
            return;
        EditForm->Open(platform::toQString(name));
        EditForm->show();
        EditForm->raise();
        EditForm->activateWindow();
    };
    connect(pickInput, &QToolButton::clicked, this,
            [=, this] { pick(RegComboBox1, "Input punktkatalog", false); });
    connect(pickOutput, &QToolButton::clicked, this,
            [=, this] { pick(RegComboBox2, "Output punktkatalog", true); });
    connect(SpeedButton4, &QToolButton::clicked, this, [=, this] { show(RegComboBox1); });
    connect(SpeedButton5, &QToolButton::clicked, this, [=, this] { show(RegComboBox2); });
    // RegComboBox2Change: an existing output shows red and can be looked at.
    connect(RegComboBox2, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        const platform::SystemPath name = qualifiedPath(fromQString(text.trimmed()), catalogueKind);
        std::error_code error;
        const bool exists =
            !text.trimmed().isEmpty() && std::filesystem::is_regular_file(name.native(), error);
        SpeedButton5->setEnabled(exists);
        RegComboBox2->setStyleSheet(exists ? QStringLiteral("QComboBox { color: red; }")
                                           : QString());
    });
    return page;
}

QWidget* TKMSFrm::buildPointsPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto* layout = new QVBoxLayout(page);
    fromLabelCaption = new QLabel(page);
    toLabelCaption = new QLabel(page);
    auto* captions = new QHBoxLayout;
    captions->addWidget(fromLabelCaption);
    captions->addStretch();
    captions->addWidget(toLabelCaption);
    layout->addLayout(captions);

    const auto group = [&](int number, const QString& title) {
        auto* box = new QGroupBox(title, page);
        box->setObjectName(QStringLiteral("GroupBox%1").arg(number));
        GroupBox[static_cast<std::size_t>(number)] = box;
        return box;
    };
    // One row per value: the caption, then the fields of its parts.
    const auto rows = [](QGroupBox* box,
                         const std::vector<std::pair<QString, std::vector<QLineEdit*>>>& lines) {
        auto* grid = new QGridLayout(box);
        int row = 0;
        for (const auto& [caption, fields] : lines) {
            grid->addWidget(new QLabel(caption, box), row, 0);
            int column = 1;
            for (QLineEdit* f : fields) {
                // Degrees and minutes are short; a value alone spans the row.
                if (fields.size() > 1)
                    f->setFixedWidth(64);
                grid->addWidget(f, row, column++, 1, fields.size() > 1 ? 1 : 3);
            }
            ++row;
        }
    };
    const QString number = QStringLiteral("Punktnr");
    const QString latitude = QStringLiteral("Bredde");
    const QString longitude = q("Længde"_cp);
    const QString height = QStringLiteral("Z");

    QGroupBox* in2 = group(2, QStringLiteral("Fra system"));
    rows(in2, {{number, {edit(6)}},
               {QStringLiteral("Y"), {edit(7)}},
               {QStringLiteral("X"), {edit(8)}},
               {height, {edit(9)}}});
    QGroupBox* in4 = group(4, QStringLiteral("Fra system"));
    rows(in4, {{number, {edit(15)}},
               {latitude, {edit(16), edit(19)}},
               {longitude, {edit(17), edit(20)}},
               {height, {edit(18)}}});
    QGroupBox* in6 = group(6, QStringLiteral("Fra system"));
    rows(in6, {{number, {edit(27)}},
               {latitude, {edit(28), edit(31), edit(33)}},
               {longitude, {edit(29), edit(32), edit(34)}},
               {height, {edit(30)}}});
    QGroupBox* out3 = group(3, QStringLiteral("Til system"));
    rows(out3, {{number, {edit(10, true)}},
                {QStringLiteral("Y"), {edit(11, true)}},
                {QStringLiteral("X"), {edit(12, true)}},
                {height, {edit(13, true)}},
                {q("Geoidehøjde"_cp), {edit(14, true)}}});
    QGroupBox* out5 = group(5, QStringLiteral("Til system"));
    rows(out5, {{number, {edit(21, true)}},
                {latitude, {edit(22, true), edit(25, true)}},
                {longitude, {edit(23, true), edit(26, true)}},
                {height, {edit(24, true)}},
                {q("Geoidehøjde"_cp), {edit(35, true)}}});
    QGroupBox* out7 = group(7, QStringLiteral("Til system"));
    rows(out7, {{number, {edit(36, true)}},
                {latitude, {edit(37, true), edit(40, true), edit(43, true)}},
                {longitude, {edit(38, true), edit(41, true), edit(44, true)}},
                {height, {edit(39, true)}},
                {q("Geoidehd./dif."_cp), {edit(42, true)}}});

    auto* groups = new QHBoxLayout;
    auto* inColumn = new QVBoxLayout;
    for (QGroupBox* g : {in2, in4, in6})
        inColumn->addWidget(g);
    inColumn->addStretch();
    auto* buttons = new QVBoxLayout;
    auto* fromClipboard = new QToolButton(page);
    fromClipboard->setObjectName(QStringLiteral("SpeedButton8"));
    fromClipboard->setText(QStringLiteral("<"));
    fromClipboard->setToolTip(q("Hent punkt fra udklipsholder"_cp));
    auto* toClipboard = new QToolButton(page);
    toClipboard->setObjectName(QStringLiteral("SpeedButton6"));
    toClipboard->setText(QStringLiteral(">"));
    toClipboard->setToolTip(q("Kopiér til udklipsholder"_cp));
    buttons->addStretch();
    buttons->addWidget(fromClipboard);
    buttons->addWidget(toClipboard);
    buttons->addStretch();
    auto* outColumn = new QVBoxLayout;
    for (QGroupBox* g : {out3, out5, out7})
        outColumn->addWidget(g);
    outColumn->addStretch();
    groups->addLayout(inColumn);
    groups->addLayout(buttons);
    groups->addLayout(outColumn);
    layout->addLayout(groups);
    precisionNote = new QLabel(page);
    precisionNote->setObjectName(QStringLiteral("precisionNote"));
    precisionNote->setWordWrap(true);
    precisionNote->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));
    layout->addWidget(precisionNote);
    connect(fromClipboard, &QToolButton::clicked, this, &TKMSFrm::SpeedButton8Click);
    connect(toClipboard, &QToolButton::clicked, this, &TKMSFrm::SpeedButton6Click);

    // The checks of the number fields, once the focus has left them.
    for (int n : {16, 17, 28, 29, 31, 32})
        connect(Edit[static_cast<std::size_t>(n)], &QLineEdit::editingFinished, this, [this, n] {
            QLineEdit* f = Edit[static_cast<std::size_t>(n)];
            QTimer::singleShot(0, this, [this, f] { checkNumericField(f, true); });
        });
    for (int n : {7, 8, 9, 18, 19, 20, 30, 33, 34})
        connect(Edit[static_cast<std::size_t>(n)], &QLineEdit::editingFinished, this, [this, n] {
            QLineEdit* f = Edit[static_cast<std::size_t>(n)];
            QTimer::singleShot(0, this, [this, f] { checkNumericField(f, false); });
        });
    return page;
}

QWidget* TKMSFrm::buildParametersPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet3"));
    auto* grid = new QGridLayout(page);
    ComboBox5 = listBox(page, "ComboBox5", kmsAngleFormats);
    edit(4);
    edit(5);
    edit(3);
    Edit[3]->setText(QStringLiteral("-"));
    for (int n : {3, 4, 5})
        Edit[static_cast<std::size_t>(n)]->setMaximumWidth(QWIDGETSIZE_MAX);
    auto* pickGeoid = new QToolButton(page);
    pickGeoid->setObjectName(QStringLiteral("SpeedButton7"));
    pickGeoid->setText(QStringLiteral("..."));
    auto* pickResult = new QToolButton(page);
    pickResult->setObjectName(QStringLiteral("SpeedButton3"));
    pickResult->setText(QStringLiteral("..."));
    grid->addWidget(new QLabel(QStringLiteral("KMS Geoidemanager"), page), 0, 0);
    grid->addWidget(Edit[4], 0, 1);
    grid->addWidget(pickGeoid, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Geografiske koordinater"), page), 1, 0);
    grid->addWidget(ComboBox5, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Standardkode"), page), 2, 0);
    grid->addWidget(Edit[5], 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Resultatfil"), page), 3, 0);
    grid->addWidget(Edit[3], 3, 1);
    grid->addWidget(pickResult, 3, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    // Edit4Change, Edit5Change: into the parameters as they are typed.
    connect(Edit[4], &QLineEdit::textChanged, this, [](const QString& text) {
        projectParameters().setValue(entryGeoidTable, fromQString(text));
    });
    connect(Edit[5], &QLineEdit::textChanged, this, [](const QString& text) {
        projectParameters().setValue(entryStandardCode, fromQString(text));
    });
    connect(pickGeoid, &QToolButton::clicked, this, [this] {
        platform::SystemPath chosen;
        const std::string current = fromQString(Edit[4]->text());
        const std::size_t slash = current.find_last_of("/\\");
        const std::string fileName =
            slash == std::string::npos ? current : current.substr(slash + 1);
        if (selectFile(chosen, platform::SystemPath::fromText(fileName), "Geoide-manager (*.tab)",
                       1)) {
            Edit[4]->setText(toQString(chosen));
            geoidFolderConfirmed();
        }
    });
    connect(Edit[4], &QLineEdit::editingFinished, this, &TKMSFrm::geoidFolderConfirmed);
    connect(pickResult, &QToolButton::clicked, this, [this] {
        platform::SystemPath chosen;
        if (selectFile(chosen, pathFromQString(Edit[3]->text()), "Resultatfil (*.res)",
                       resultKind)) {
            m_resultFile = chosen.text();
            Edit[3]->setText(toQString(chosen));
        }
    });
    return page;
}

bool TKMSFrm::eventFilter(QObject* watched, QEvent* event) {
    // Edit1KeyPress: Enter moves on, a comma is a decimal point.
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (key->text() == QStringLiteral(",") && !field->isReadOnly()) {
            field->insert(QStringLiteral("."));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TKMSFrm::checkNumericField(QLineEdit* field, bool integer) {
    const KmsFieldCheck check = kmsCheckNumericField(fromQString(field->text()), integer);
    if (field->text() != toQString(check.text))
        field->setText(toQString(check.text));
    if (!check.message.empty()) {
        showError(check.message);
        field->setFocus();
    }
}

bool TKMSFrm::startUp(const QStringList& arguments, bool showSplash) {
    // 1. The splash window, at least 500 ms.
    std::unique_ptr<TSplashScreen> splash;
    QElapsedTimer shown;
    if (showSplash) {
        splash = std::make_unique<TSplashScreen>();
        splash->show();
        shown.start();
        while (shown.elapsed() < 500)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // 3. The "Filer" tab; the program folder.
    PageControl1->setCurrentIndex(0);
    if (settings().programFolder.empty())
        settings().programFolder = executableFolder();
    m_inputCatalogue.clear();

    // 4. The command line.
    const auto changeTo = [](const QString& folder) {
        return !folder.isEmpty() && QDir::setCurrent(folder);
    };
    if (arguments.size() == 1) {
        settings().projectFolder =
            changeTo(arguments[0]) ? pathFromQString(arguments[0]) : settings().programFolder;
    } else if (arguments.size() == 2) {
        m_inputCatalogue = fromQString(arguments[1]);
        if (!changeTo(arguments[0])) {
            platform::ui().showInfo("Mappe " + fromQString(arguments[0]) + " findes ikke!");
            return false;
        }
        settings().projectFolder = pathFromQString(arguments[0]);
    } else if (!changeToDefaultProject()) {
        changeToLastProject();
        Topenproj dialog(this, platform::toQString(settings().projectFolder));
        dialog.setWindowTitle(QStringLiteral("ZOV - %1").arg(q("Åbn Projektmappe"_cp)));
        dialog.setInitialiseVisible(true);
        if (dialog.exec() != QDialog::Accepted) {
            platform::ui().showInfo("ZOV KMStrans startes med: \r\nZOVKMS <ZOVDIR> <Punktkatalog> "
                                    "eller\r\nZOVKMS <ZOVDIR>");
            return false;
        }
        settings().projectFolder = pathFromQString(dialog.folder());
    }
    // 5. and 6. The parameter files.
    if (!projectFilesExist()) {
        showError("Parameterfiler findes ikke i " + trimBlanks(settings().projectFolder.text()));
        return false;
    }
    platform::SystemPath& folder = settings().projectFolder;
    folder = folder.withoutTrailingSeparator();
    if (readProjectParameters() != 0 || readProjectAdmin() != 0)
        return false;
    if (trimBlanks(projectParameters().value(51)).empty())
        projectParameters().setValue(51, nameForFile(folder) + "/");
    splash.reset();

    // 8. The catalogue boxes.
    std::error_code error;
    const bool inputExists = !m_inputCatalogue.empty() &&
                             std::filesystem::is_regular_file(
                                 qualifiedPath(m_inputCatalogue, catalogueKind).native(), error);
    RegComboBox1->setCurrentText(inputExists ? toQString(m_inputCatalogue) : QString());
    RegComboBox2->setCurrentText(QString());

    // 9. to 13. The saved selections, the fields and the system rules.
    readSelections();
    for (int n : {6, 15, 27})
        Edit[static_cast<std::size_t>(n)]->setText(QStringLiteral("1"));
    for (int n : {7, 8, 16, 17, 19, 20, 28, 29, 31, 32, 33, 34})
        Edit[static_cast<std::size_t>(n)]->setText(QStringLiteral("0"));
    for (int n : {9, 18, 30})
        Edit[static_cast<std::size_t>(n)]->setText(QStringLiteral("0.000"));
    fromLabelCaption->clear();
    toLabelCaption->clear();
    ComboBox3Change();
    ComboBox4Change();

    // 14. The transformation library.
    if (!bindLibrary())
        return false;
    fixWindowSize();
    m_started = true;
    return true;
}

void TKMSFrm::fixWindowSize() {
    // The widest groups (degrees, minutes and seconds) set the size the window keeps; the
    // system rules then show the groups that fit again.
    for (int g = 2; g <= 7; ++g)
        GroupBox[static_cast<std::size_t>(g)]->setVisible(g >= 6);
    setFixedSize(sizeHint());
    applySystemRules(false);
    applySystemRules(true);
}

void TKMSFrm::readSelections() {
    const ProjectParameters& p = projectParameters();
    Edit[5]->setText(toQString(p.value(entryStandardCode)));
    selectItem(ComboBox3, p.value(entryFromSystem));
    selectItem(ComboBox4, p.value(entryToSystem));
    selectItem(ComboBox6, p.value(entryFromDatum));
    selectItem(ComboBox1, p.value(entryFromHeight));
    selectItem(ComboBox7, p.value(entryToDatum));
    selectItem(ComboBox2, p.value(entryToHeight));
    selectItem(ComboBox5, p.value(entryAngleFormat));
    // The from-datum shows the blank item when nothing was saved (a saved datum is kept).
    if (ComboBox6->currentIndex() < 0)
        selectItem(ComboBox6, " ");
    Edit[4]->setText(toQString(p.value(entryGeoidTable)));
}

void TKMSFrm::writeSelections() {
    ProjectParameters& p = projectParameters();
    p.setValue(entryAngleFormat, boxText(ComboBox5));
    p.setValue(entryFromSystem, boxText(ComboBox3));
    p.setValue(entryToSystem, boxText(ComboBox4));
    p.setValue(entryFromDatum, boxText(ComboBox6));
    p.setValue(entryFromHeight, boxText(ComboBox1));
    p.setValue(entryToDatum, boxText(ComboBox7));
    p.setValue(entryToHeight, boxText(ComboBox2));
}

bool TKMSFrm::bindLibrary() {
    int status = 1;
    if (m_binder) {
        status = m_binder();
    } else {
        // Installed and in the build tree alike, the library lies in lib/ beside bin/.
        const std::string& programFolder = settings().programFolder.native();
        bindTransformLibrary(status, nullptr, {programFolder + "/../lib"});
    }
    if (status != 0) {
        showError(transformLibraryMissingText());
        return false;
    }
    TransformLibrary& trf = transformLibrary();
    m_libraryBound = true;
    m_transform = trf.transform;
    const std::string geoidFolder = folderPart(projectParameters().value(entryGeoidTable));
    if (const std::int32_t s = trf.initLibrary2(geoidFolder.c_str()); s != 0)
        showError("Error: Initializing TRLib: " + std::to_string(s));
    if (trf.initialiseGeoidLibrary(geoidFolder.c_str()) != 0)
        showError("Fejl: Tjek om Geoide-mappe er OK.");
    std::string version(255, '\0');
    trf.getVersionID(version.data(), 255);
    version.resize(std::strlen(version.c_str()));
    Label53->setText(toQString("TrLib version: " + version));
    m_geoidFolder = geoidFolder;
    updateHeightChoices();
    return true;
}

void TKMSFrm::geoidFolderConfirmed() {
    // The library looks for the grids in the folder the user has now given, and looks again
    // when the same folder is confirmed (a grid may have been put there meanwhile); a bad
    // folder is named once, when it is given.
    if (!m_libraryBound)
        return;
    const std::string folder = folderPart(fromQString(Edit[4]->text()));
    const bool changed = folder != m_geoidFolder;
    m_geoidFolder = folder;
    if (transformLibrary().initialiseGeoidLibrary(folder.c_str()) != 0 && changed)
        showError("Fejl: Tjek om Geoide-mappe er OK.");
    updateHeightChoices();
}

void TKMSFrm::updateHeightChoices() {
    // A height is offered when the library finds its geoid grid: asked with a point of
    // Denmark, so the answer is the library's own search (the geoid folder first).
    std::map<std::string, bool> available;
    const auto serves = [&](const std::string& item) {
        if (const auto found = available.find(item); found != available.end())
            return found->second;
        double x = 0, y = 0, z = 0;
        const std::string label = kmsSystemLabel("geo", "euref89", item);
        constexpr double degree = std::numbers::pi / 180;
        const bool ok =
            !m_transform || !kmsPairNotServed(m_transform("geoEeuref89", label.c_str(), 10 * degree,
                                                          56 * degree, 0, &x, &y, &z));
        return available[item] = ok;
    };
    const std::string folder = m_geoidFolder.empty() ? std::string("(ingen)") : m_geoidFolder;
    std::string note;
    for (QComboBox* box : {ComboBox1, ComboBox2}) {
        auto* model = qobject_cast<QStandardItemModel*>(box->model());
        for (int i = 0; i < box->count(); ++i) {
            const std::string item = fromQString(box->itemText(i));
            const std::string grid(kmsHeightGrid(item));
            const bool ok = grid.empty() || serves(item);
            if (model && model->item(i))
                model->item(i)->setEnabled(ok);
            const std::string needs = item + std::string(" kræver "_cp) + grid;
            box->setItemData(
                i, ok ? QVariant() : QVariant(toQString(needs + " i geoide-mappen " + folder)),
                Qt::ToolTipRole);
            if (!ok && i == box->currentIndex() && note.find(needs) == std::string::npos)
                note += (note.empty() ? "" : "\n") + needs + ", som ikke findes i geoide-mappen " +
                        folder + ".";
        }
    }
    heightNote->setText(toQString(note));
    heightNote->setVisible(!note.empty());
}

void TKMSFrm::Parameteropstning1Click() {
    // The suite's general settings, made for this opening and freed with it; nothing of this
    // window is read again afterwards.
    TZOVParamForm form(projectParameters(), this);
    form.exec();
}

void TKMSFrm::closeEvent(QCloseEvent* event) {
    // The editor window closes with the program; a cancel of its save question keeps both.
    if (EditForm->isVisible() && !EditForm->close()) {
        event->ignore();
        return;
    }
    if (m_started) {
        writeSelections();
        writeProjectParameters();
        RegComboBox1->Save();
        RegComboBox2->Save();
        if (m_libraryBound)
            transformLibrary().terminateLibrary();
        m_started = false;
    }
    event->accept();
}

void TKMSFrm::PageControl1Change() {
    Button1->setEnabled(PageControl1->currentIndex() != 2);
}

void TKMSFrm::applySystemRules(bool toSide) {
    QComboBox* system = toSide ? ComboBox4 : ComboBox3;
    QComboBox* datum = toSide ? ComboBox7 : ComboBox6;
    QComboBox* height = toSide ? ComboBox2 : ComboBox1;
    const KmsSystemRules rules = kmsSystemRules(boxText(system), boxText(ComboBox5));
    const std::array<int, 3> groups =
        toSide ? std::array<int, 3>{3, 5, 7} : std::array<int, 3>{2, 4, 6};
    const int shown = rules.group == KmsFieldGroup::Plain            ? groups[0]
                      : rules.group == KmsFieldGroup::DegreesMinutes ? groups[1]
                                                                     : groups[2];
    for (int g : groups)
        GroupBox[static_cast<std::size_t>(g)]->setVisible(g == shown);
    if (rules.datumFixed)
        datum->setCurrentIndex(2);
    datum->setEnabled(!rules.datumFixed);
    if (rules.heightFixed)
        height->setCurrentIndex(2);
    height->setEnabled(!rules.heightFixed);
    if (toSide)
        for (int n :
             {10, 11, 12, 13, 14, 21, 22, 23, 24, 25, 26, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44})
            Edit[static_cast<std::size_t>(n)]->clear();
}

void TKMSFrm::ComboBox3Change() {
    applySystemRules(false);
}
void TKMSFrm::ComboBox4Change() {
    applySystemRules(true);
}

KmsSides TKMSFrm::currentSides() {
    KmsSides sides;
    sides.fromSystem = boxText(ComboBox3);
    sides.toSystem = boxText(ComboBox4);
    sides.fromLabel = kmsSystemLabel(sides.fromSystem, boxText(ComboBox6), boxText(ComboBox1));
    sides.toLabel = kmsSystemLabel(sides.toSystem, boxText(ComboBox7), boxText(ComboBox2));
    sides.angleFormat = boxText(ComboBox5);
    fromLabelCaption->setText(toQString(sides.fromLabel));
    toLabelCaption->setText(toQString(sides.toLabel));
    fromLabelCaption->setVisible(true);
    toLabelCaption->setVisible(true);
    return sides;
}

void TKMSFrm::Button1Click() {
    if (!m_transform)
        return;
    if (PageControl1->currentIndex() == 0)
        fileRun();
    else if (PageControl1->currentIndex() == 1)
        singlePointRun();
}

void TKMSFrm::fileRun() {
    KmsFileRun run;
    const std::string inputName = fromQString(RegComboBox1->currentText().trimmed());
    const std::string input = qualifiedPath(inputName, catalogueKind).native();
    std::error_code error;
    if (inputName.empty() || !std::filesystem::is_regular_file(input, error)) {
        showError("Fra-system ZOV katalog findes ikke");
        return;
    }
    const std::string outputName = fromQString(RegComboBox2->currentText().trimmed());
    if (outputName.empty()) {
        showError("Angiv Til-system ZOV katalog");
        return;
    }
    RegComboBox1->Save();
    RegComboBox2->Save();
    run.sides = currentSides();
    run.geoidFolder = folderPart(fromQString(Edit[4]->text()));
    run.inputPath = input;
    run.outputPath = qualifiedPath(outputName, catalogueKind).native();
    run.exchangeInput = CheckBox1->isChecked();
    run.exchangeOutput = CheckBox2->isChecked();
    const KmsFileResult result = runFileWithProgress(this, run, m_transform);
    if (result.outcome == KmsFileResult::Outcome::InputUnreadable) {
        showCannotOpen(input);
        return;
    }
    // Every line of the outcome in the system's words: the counts, the lines not read, or
    // why nothing was written.
    std::string text;
    for (const std::string& line : kmsFileResultText(run, result))
        text += (text.empty() ? "" : "\n") + line;
    if (result.outcome != KmsFileResult::Outcome::Done) {
        showError(text);
        return;
    }
    platform::ui().showInfo(text);
    SpeedButton5->setEnabled(true);
}

void TKMSFrm::singlePointRun() {
    const KmsSides sides = currentSides();
    KmsPointInput input;
    const auto value = [this](int n) { return fieldValue(Edit[static_cast<std::size_t>(n)]); };
    const KmsSystemRules rules = kmsSystemRules(sides.fromSystem, sides.angleFormat);
    input.height = undefinedReal;
    if (isGeographicSystem(sides.fromSystem) &&
        rules.group == KmsFieldGroup::DegreesMinutesSeconds) {
        input.number = fromQString(Edit[27]->text());
        input.first = packedAngle("GMS", value(28), value(31), value(33));
        input.second = packedAngle("GMS", value(29), value(32), value(34));
        input.height = value(30);
    } else if (isGeographicSystem(sides.fromSystem) &&
               rules.group == KmsFieldGroup::DegreesMinutes) {
        input.number = fromQString(Edit[15]->text());
        input.first = packedAngle("GM", value(16), value(19), 0);
        input.second = packedAngle("GM", value(17), value(20), 0);
        input.height = value(18);
    } else {
        input.number = fromQString(Edit[6]->text());
        input.first = value(7);
        input.second = value(8);
        input.height = value(9);
    }
    // A field that does not read as a number stops the run (the field checks say why).
    if (isUndefinedReal(input.first) || isUndefinedReal(input.second)) {
        showError("Fejl i input, Indtast tal");
        return;
    }
    if (isUndefinedReal(input.height))
        input.height = 0;
    input.code = fromQString(Edit[5]->text());
    const KmsPointResult result = kmsTransformPoint(sides, input, m_transform);
    if (result.status != 0)
        showError(" Transformationsfejl: " + std::to_string(result.status));
    showPointFields(sides, result);
    std::string notes;
    for (const std::string& note :
         kmsPrecisionNotes(sides.toSystem, sides.angleFormat, formatDecimals()))
        notes += (notes.empty() ? "" : "\n") + note;
    precisionNote->setText(toQString(notes));

    const std::string resultFile = trimBlanks(m_resultFile);
    if (!resultFile.empty() && resultFile != "-" && result.status == 0) {
        std::ofstream out(qualifiedPath(resultFile, resultKind).native(),
                          std::ios::binary | std::ios::app);
        if (out) {
            for (const std::string& line : kmsResultFileLines(sides, result))
                out << line << "\r\n";
            out.flush();
        }
    }
}

void TKMSFrm::showPointFields(const KmsSides& sides, const KmsPointResult& result) {
    const KmsPointFields f = kmsPointFields(sides, result);
    const KmsSystemRules rules = kmsSystemRules(sides.toSystem, sides.angleFormat);
    const auto set = [this](int n, const std::string& text) {
        Edit[static_cast<std::size_t>(n)]->setText(toQString(text));
    };
    const auto part = [](const std::vector<std::string>& parts, std::size_t i) {
        return i < parts.size() ? parts[i] : std::string();
    };
    switch (rules.group) {
    case KmsFieldGroup::Plain:
        set(10, f.number), set(11, part(f.first, 0)), set(12, part(f.second, 0));
        set(13, f.height), set(14, f.heightDifference);
        break;
    case KmsFieldGroup::DegreesMinutes:
        set(21, f.number), set(22, part(f.first, 0)), set(25, part(f.first, 1));
        set(23, part(f.second, 0)), set(26, part(f.second, 1));
        set(24, f.height), set(35, f.heightDifference);
        break;
    case KmsFieldGroup::DegreesMinutesSeconds:
        set(36, f.number), set(37, part(f.first, 0)), set(40, part(f.first, 1));
        set(43, part(f.first, 2)), set(38, part(f.second, 0)), set(41, part(f.second, 1));
        set(44, part(f.second, 2)), set(39, f.height), set(42, f.heightDifference);
        break;
    }
}

void TKMSFrm::SpeedButton8Click() {
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty()) {
        showError("Ingen data i udklipsholder");
        return;
    }
    KmsClipboardPoint point;
    if (!kmsPointFromClipboard(fromQString(text), point)) {
        showError("Ingen punkt-data i udklipsholder");
        return;
    }
    Edit[6]->setText(toQString(point.number));
    Edit[7]->setText(toQString(point.first));
    Edit[8]->setText(toQString(point.second));
    Edit[9]->setText(toQString(point.height));
}

void TKMSFrm::SpeedButton6Click() {
    QApplication::clipboard()->setText(
        toQString(kmsClipboardLine(fromQString(Edit[10]->text()), fromQString(Edit[11]->text()),
                                   fromQString(Edit[12]->text()), fromQString(Edit[13]->text()))));
}

void TKMSFrm::bnProjekt1Click() {
    Topenproj dialog(this, platform::toQString(settings().projectFolder));
    dialog.setWindowTitle(QStringLiteral("ZOV KMStrans - %1").arg(q("Åbn Projektmappe"_cp)));
    if (dialog.exec() != QDialog::Accepted)
        return;
    settings().projectFolder = pathFromQString(dialog.folder());
    QDir::setCurrent(dialog.folder());
    // The selections on the window stay; they are written into this project at close.
    if (readProjectParameters() == 0)
        readProjectAdmin();
}

} // namespace zov::transform

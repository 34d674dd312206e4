#include "companions/zovexcel/zexcel_form.h"

#include "base/core/admin_lines.h"
#include "base/core/program_services.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text_file.h"
#include "base/ui/error_box.h"
#include "base/ui/file_win.h"
#include "base/ui/open_proj.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

namespace zov::companions {

using namespace platform::literals;
using platform::toQString;

// ---- Progress window and about box ------------------------------------------------------

TprogressForm::TprogressForm(QWidget* parent) : QDialog(parent, Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Status"));
    auto* layout = new QVBoxLayout(this);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 100);
    m_bar->setMinimumWidth(300);
    layout->addWidget(m_bar);
    m_cancel = new QPushButton(QStringLiteral("Afbryd"), this);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
}

TaboutForm::TaboutForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Om ZOV --> MS Excel"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("ZOV - MS EXCEL"), this);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    title->setFont(font);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("Overfører ZOV data til Microsoft Excel."), this));
    layout->addWidget(new QLabel(
        QStringLiteral(
            "Regnearket skrives som en Excel-fil (.xlsx); Excel skal ikke være installeret"),
        this));
    // Where the program stands on Linux: the sheet is an .xlsx file.
    layout->addWidget(new QLabel(
        QStringLiteral(
            "Regnearket skrives som en .xlsx-fil og åbnes med skrivebordets program til den."),
        this));
    layout->addWidget(new QLabel(QStringLiteral("Version: 2004.07.01"), this));
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// ---- Main window --------------------------------------------------------------------------

TForm1::TForm1() {
    setWindowTitle(QStringLiteral("ZOV --> MS Excel"));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(buildFilesTab(), QStringLiteral("Filer"));
    m_tabs->addTab(buildFormatTab(), QStringLiteral("Format"));
    m_tabs->addTab(buildValuesTab(), QStringLiteral("Værdier"));
    layout->addWidget(m_tabs);

    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_close = new QPushButton(QStringLiteral("&Luk"), this);
    m_aboutButton = new QPushButton(QStringLiteral("Om.."), this);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);
    buttons->addStretch();
    buttons->addWidget(m_aboutButton);
    layout->addLayout(buttons);

    m_progress = new TprogressForm(this);
    m_about = new TaboutForm(this);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    m_timer->setObjectName(QStringLiteral("Timer1"));

    connect(m_ok, &QPushButton::clicked, this, &TForm1::OkButton1Click);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_aboutButton, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(m_picker, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(m_timer, &QTimer::timeout, this, &TForm1::Timer1Timer);
    m_catalogue->installEventFilter(this);
    m_sink.setDecimalSeparator('.');
}

QWidget* TForm1::buildFilesTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* catalogueBox = new QGroupBox(QStringLiteral("ZOV Punktkatalog"), page);
    auto* row = new QHBoxLayout(catalogueBox);
    m_catalogue = new QLineEdit(QStringLiteral(" "), catalogueBox);
    m_catalogue->setMinimumWidth(320);
    m_picker = new QToolButton(catalogueBox);
    m_picker->setText(QStringLiteral("..."));
    m_picker->setToolTip(QStringLiteral("Åbn punktkatalog"));
    row->addWidget(m_catalogue);
    row->addWidget(m_picker);
    layout->addWidget(catalogueBox);

    auto* grid = new QGridLayout;
    m_startRow = new QSpinBox(page);
    m_startRow->setRange(2, 99999);
    m_startColumn = new QSpinBox(page);
    m_startColumn->setRange(1, 99999);
    auto* rowLabel = new QLabel(QStringLiteral("Start række"), page);
    rowLabel->setBuddy(m_startRow);
    auto* columnLabel = new QLabel(QStringLiteral("Start kolonne"), page);
    columnLabel->setBuddy(m_startColumn);
    grid->addWidget(rowLabel, 0, 0);
    grid->addWidget(m_startRow, 0, 1);
    grid->addWidget(columnLabel, 1, 0);
    grid->addWidget(m_startColumn, 1, 1);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    auto* excel = new QGroupBox(QStringLiteral("Excel"), page);
    auto* excelRow = new QHBoxLayout(excel);
    m_newWorkbook = new QRadioButton(QStringLiteral("Ny mappe"), excel);
    m_activeWorkbook = new QRadioButton(QStringLiteral("Aktiv mappe"), excel);
    m_activeWorkbook->setChecked(true);
    excelRow->addWidget(m_newWorkbook);
    excelRow->addWidget(m_activeWorkbook);
    excelRow->addStretch();
    layout->addWidget(excel);
    layout->addStretch();
    return page;
}

QWidget* TForm1::buildFormatTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    m_decimals = new QSpinBox(page);
    m_decimals->setRange(0, 9);
    m_decimals->setValue(3);
    m_separator = new QLineEdit(page);
    m_separator->setReadOnly(true);
    m_separator->setEnabled(false);
    m_separator->setMaximumWidth(60);
    auto* decimalsLabel = new QLabel(QStringLiteral("Antal decimaler"), page);
    decimalsLabel->setBuddy(m_decimals);
    grid->addWidget(decimalsLabel, 0, 0);
    grid->addWidget(m_decimals, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Decimalseparator"), page), 1, 0);
    grid->addWidget(m_separator, 1, 1);
    m_onlyPoints = new QCheckBox(QStringLiteral("Kun koordinat-poster"), page);
    m_onlyPoints->setChecked(true);
    m_writeName = new QCheckBox(QStringLiteral("Skriv navn på punktkatalog"), page);
    m_writeName->setChecked(true);
    grid->addWidget(m_onlyPoints, 2, 0, 1, 2);
    grid->addWidget(m_writeName, 3, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(4, 1);
    return page;
}

QWidget* TForm1::buildValuesTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    const char* captions[6] = {"Punktnummer",  "Kode",         "1. koordinat",
                               "2. koordinat", "3. koordinat", "Oprindelse"};
    for (std::size_t i = 0; i < 6; ++i) {
        m_values[i] = new QCheckBox(QString::fromUtf8(captions[i]), page);
        m_values[i]->setChecked(true);
        layout->addWidget(m_values[i]);
    }
    layout->addStretch();
    return page;
}

void TForm1::FormCreate(const std::string& catalogue) {
    m_decimals->setValue(3);
    m_startRow->setValue(2);
    m_startColumn->setValue(1);
    m_tabs->setCurrentIndex(0);
    m_ok->setEnabled(false);
    m_close->setEnabled(true);
    if (!catalogue.empty()) {
        m_catalogue->setText(QString::fromStdString(catalogue));
        m_ok->setEnabled(true);
    }
    // The user's own separator, as the spreadsheet will show numbers; the sink gets ".".
    m_separator->setText(QLocale::system().decimalPoint());
    m_sink.setDecimalSeparator('.');
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_timer->start();
}

void TForm1::Timer1Timer() {
    m_timer->stop();
    if (!m_sink.connect())
        base::showError("Excel er ikke startet !");
    QApplication::restoreOverrideCursor();
}

void TForm1::OkButton1Click() {
    m_sink.setDecimals(m_decimals->value());
    TransferCatalogue();
}

void TForm1::TransferCatalogue() {
    // The field starts as " ": blanks around the name are no part of it.
    const QString name = m_catalogue->text().trimmed();
    if (!QFileInfo(name).isFile()) {
        base::showError("Fil ikke fundet !");
        return;
    }
    if (!m_sink.connected()) {
        base::showError("Excel er ikke startet !");
        return;
    }
    TransferOptions options;
    options.catalogue = name.toStdString();
    options.catalogueText = platform::fromQString(name);
    options.startRow = m_startRow->value();
    options.startColumn = m_startColumn->value();
    options.newWorkbook = m_newWorkbook->isChecked();
    options.onlyPoints = m_onlyPoints->isChecked();
    options.writeName = m_writeName->isChecked();
    for (std::size_t i = 0; i < 6; ++i)
        options.columns[i] = m_values[i]->isChecked();

    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_progress->clearCancelled();
    m_progress->bar()->setValue(0);
    m_progress->show();
    m_progress->setEnabled(true);
    m_last = transferCatalogue(options, m_sink, [this](int percent) {
        m_progress->bar()->setValue(percent);
        QApplication::processEvents();
        return !m_progress->cancelled();
    });
    m_progress->hide();
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    if (m_last.transferred)
        base::showMessageText(transferredText(m_last));
    else
        base::showError(m_last.error);
    activateWindow();
    setFocus();
}

void TForm1::SpeedButton1Click() {
    platform::SystemPath chosen;
    if (base::selectFile(chosen, platform::pathFromQString(m_catalogue->text().trimmed()),
                         "Åbn punktkatalog"_cp, 8)) {
        m_catalogue->setText(platform::toQString(chosen));
        m_ok->setEnabled(true);
    }
}

void TForm1::PktFilnavnExit() {
    m_ok->setEnabled(true);
}

void TForm1::BitBtn1Click() {
    m_about->exec();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_catalogue && event->type() == QEvent::FocusOut)
        PktFilnavnExit();
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    m_sink.disconnect();
    event->accept();
}

// ---- Start-up -----------------------------------------------------------------------------

namespace {

constexpr std::string_view endText = "ZOV Excel afsluttes ...";

bool changeTo(const platform::SystemPath& folder) {
    std::error_code ec;
    std::filesystem::current_path(folder.native(), ec);
    if (ec)
        return false;
    base::settings().projectFolder = folder;
    return true;
}

} // namespace

bool startZovExcel(const std::vector<std::string>& arguments, std::string& catalogue) {
    auto& settings = base::settings();
    settings.programFolder = base::executableFolder();
    if (arguments.size() == 1 || arguments.size() == 2) {
        // The folder of the usage text's two forms; the catalogue of the longer one is
        // taken in that folder.
        const platform::SystemPath folder(arguments[0]);
        if (!changeTo(folder))
            changeTo(settings.programFolder);
        if (arguments.size() == 2)
            catalogue = arguments[1];
    } else if (!base::changeToDefaultProject()) {
        base::changeToLastProject();
        base::Topenproj dialog(nullptr, platform::toQString(settings.projectFolder));
        dialog.setWindowTitle(QStringLiteral("ZOV Excel - Åbn Projektdirectory"));
        dialog.setCatalogueVisible(false);
        if (dialog.exec() != QDialog::Accepted) {
            platform::ui().showInfo("ZOV Excel startes med: \r\nZexcel <ZOVDIR> <Punktkatalog> "
                                    "eller\r\nZexcel <ZOVDIR>");
            base::showMessageText(endText);
            return false;
        }
        changeTo(platform::pathFromQString(dialog.folder()));
    }
    if (!base::projectFilesExist()) {
        std::string folder = settings.projectFolder.text();
        while (!folder.empty() && folder.back() == ' ')
            folder.pop_back();
        while (!folder.empty() && folder.front() == ' ')
            folder.erase(folder.begin());
        base::showError("Parameterfiler findes ikke i " + folder);
        base::showMessageText(endText);
        return false;
    }
    base::readProjectParameters();
    base::readProjectAdmin();
    // Standard folder 1 and kelu.par entry 51 are the project folder (in memory only).
    std::string folder = base::nameForFile(settings.projectFolder);
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    settings.kindFolders[1] = folder;
    base::projectParameters().setValue(51, folder);
    return true;
}

} // namespace zov::companions

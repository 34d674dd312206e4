#include "kuz/exchange/ui/print_window.h"

#include "base/core/expression.h"
#include "base/core/text.h"
#include "base/ui/dialog_buttons.h"
#include "kuz/exchange/ui/window_texts.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/model.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace zov::kuz::ui {

using platform::fromQString;
using platform::toQString;

namespace {

using window_texts::scaleItems;

} // namespace

TprRammeFrm::TprRammeFrm(PrintArea& area, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Ramme oplysninger"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Info-tekster"));
    auto* boxes = new QVBoxLayout(group);
    const char* const captions[] = {"Målestoksfaktor", "Filnavn",    "Koordinatsystem",
                                    "Opgave",          "Dato",       "Initialer",
                                    "Journalnr.",      "Tekstlinier"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i] = new QCheckBox(QString::fromUtf8(captions[i]));
        items[i]->setChecked(area.titleBlockItems[i]);
        connect(items[i], &QCheckBox::clicked, this,
                [&area, i](bool on) { area.titleBlockItems[i] = on; });
        boxes->addWidget(items[i]);
    }
    layout->addWidget(group);
    auto* close = new QPushButton(QStringLiteral("&Luk"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
}

Thdrform1::Thdrform1(const HeaderTexts& texts, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Hovedoplysninger"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget;
    auto* admin = new QWidget;
    auto* adminForm = new QFormLayout(admin);
    task = new QLineEdit(toQString(texts.task));
    initials = new QLineEdit(toQString(texts.initials));
    journalNumber = new QLineEdit(toQString(texts.journalNumber));
    adminForm->addRow(QStringLiteral("Opgave"), task);
    adminForm->addRow(QStringLiteral("Initialer"), initials);
    adminForm->addRow(QStringLiteral("Journalnr."), journalNumber);
    tabs->addTab(admin, QStringLiteral("Administration"));
    auto* textPage = new QWidget;
    auto* textForm = new QVBoxLayout(textPage);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i] = new QLineEdit(toQString(texts.textLines[i]));
        textForm->addWidget(lines[i]);
    }
    tabs->addTab(textPage, QStringLiteral("Tekstlinier"));
    layout->addWidget(tabs);
    auto* buttons = new QHBoxLayout;
    base::addOkCancel(this, buttons);
    layout->addLayout(buttons);
}

HeaderTexts Thdrform1::texts() const {
    HeaderTexts out;
    out.task = fromQString(task->text());
    out.initials = fromQString(initials->text());
    out.journalNumber = fromQString(journalNumber->text());
    for (std::size_t i = 0; i < lines.size(); ++i)
        out.textLines[i] = fromQString(lines[i]->text());
    return out;
}

TprintFrm1::TprintFrm1(PrintJob job, QPrinter& printer, QWidget* parent)
    : QDialog(parent), m_job(std::move(job)), m_printer(printer) {
    setWindowTitle(QStringLiteral("Print Sideopsætning"));
    auto* layout = new QVBoxLayout(this);
    pages = new QTabWidget;
    layout->addWidget(pages);
    buildAreaPage();
    buildFramePage();
    buildSettingsPage();
    layout->addLayout(buildButtonRow());
}

// "Område": scale, the area's buttons, paper format and frame type. The fields take the
// stored settings before their signals are connected.
void TprintFrm1::buildAreaPage() {
    const PrintArea& area = *m_job.area;
    auto* areaPage = new QWidget;
    auto* areaForm = new QFormLayout(areaPage);
    scaleBox = new QComboBox;
    scaleBox->setEditable(true);
    for (const char* item : scaleItems)
        scaleBox->addItem(QString::fromLatin1(item));
    scaleBox->setCurrentText(QStringLiteral("1000"));
    areaForm->addRow(QStringLiteral("Målestok"), scaleBox);
    auto* areaButtons = new QHBoxLayout;
    auto* pick = new QPushButton(QStringLiteral("&Udpeg"));
    pick->setToolTip(QStringLiteral("Udpeg område ved  2 hjørnepunkter"));
    auto* move = new QPushButton(QStringLiteral("&Flyt"));
    move->setToolTip(QStringLiteral("Flyt område"));
    auto* place = new QPushButton(QStringLiteral("&Placér"));
    place->setToolTip(QStringLiteral("Placér område udfra målestok og papir-størrelse"));
    auto* fit = new QPushButton(QStringLiteral("&Tilpas "));
    fit->setToolTip(QStringLiteral("Tilpas område til valgt papir-størrelse"));
    for (QPushButton* b : {pick, move, place, fit})
        areaButtons->addWidget(b);
    areaForm->addRow(QStringLiteral("Område"), areaButtons);
    auto* paperGroup = new QGroupBox(QStringLiteral("Papir-format"));
    auto* paperForm = new QFormLayout(paperGroup);
    widthField = new QLineEdit;
    heightField = new QLineEdit;
    paperForm->addRow(QStringLiteral("Bredde (mm)"), widthField);
    paperForm->addRow(QStringLiteral("Højde (mm)"), heightField);
    areaForm->addRow(paperGroup);
    auto* frameGroup = new QGroupBox(QStringLiteral("Ramme-type"));
    auto* frameRow = new QHBoxLayout(frameGroup);
    standardFrame = new QRadioButton(QStringLiteral("Standard-ramme"));
    userFrame = new QRadioButton(QStringLiteral("Bruger-ramme"));
    frameRow->addWidget(standardFrame);
    frameRow->addWidget(userFrame);
    areaForm->addRow(frameGroup);
    auto* frameFile = new QLineEdit;
    frameFile->setReadOnly(true);
    auto* loadFrame = new QPushButton(QStringLiteral("Hent"));
    loadFrame->setToolTip(QStringLiteral("Hent plotramme fra katalog"));
    auto* updateFrame = new QPushButton(QStringLiteral("Opdatér"));
    updateFrame->setToolTip(QStringLiteral("Opdatér plotramme fra katalog"));
    auto* frameFileRow = new QHBoxLayout;
    frameFileRow->addWidget(frameFile);
    frameFileRow->addWidget(loadFrame);
    frameFileRow->addWidget(updateFrame);
    areaForm->addRow(QStringLiteral("Ramme"), frameFileRow);
    printerLabel = new QLabel;
    orientationLabel = new QLabel;
    areaForm->addRow(printerLabel);
    areaForm->addRow(orientationLabel);
    pages->addTab(areaPage, QStringLiteral("Område"));

    standardFrame->setChecked(area.standardFrame);
    userFrame->setChecked(!area.standardFrame);

    connect(scaleBox, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (applyScaleText(*m_job.area, fromQString(text)))
            sizeFieldsLeft();
    });
    connect(widthField, &QLineEdit::editingFinished, this, [this] { sizeFieldsLeft(); });
    connect(heightField, &QLineEdit::editingFinished, this, [this] { sizeFieldsLeft(); });
    connect(pick, &QPushButton::clicked, this, [this] {
        if (m_job.area->userFrameLoaded)
            removePlotFrameObjects(*m_job.model, *m_job.area);
        emit frameRequested(FrameRequest::PickArea);
    });
    connect(move, &QPushButton::clicked, this,
            [this] { emit frameRequested(FrameRequest::MoveFrame); });
    connect(place, &QPushButton::clicked, this, [this] {
        placeAreaAtView(*m_job.area, m_job.model->view.current());
        emit frameRequested(FrameRequest::PlaceFrame);
    });
    connect(fit, &QPushButton::clicked, this, [this] {
        const PaperFields fields = openingPaperFields(
            m_job.area->printerWidthMm, m_job.area->printerHeightMm, m_job.area->standardFrame);
        widthField->setText(toQString(fields.width));
        heightField->setText(toQString(fields.height));
        sizeFieldsLeft();
    });
    connect(standardFrame, &QRadioButton::toggled, this,
            [this](bool standard) { frameTypeChanged(standard); });
    connect(loadFrame, &QPushButton::clicked, this, [this, frameFile] {
        PrintArea& a = *m_job.area;
        if (a.userFrameLoaded)
            removePlotFrameObjects(*m_job.model, a);
        platform::FileRequest request;
        request.caption = fromQString(QStringLiteral("Indlæs data"));
        const auto file = platform::ui().selectFile(request);
        if (!file)
            return;
        a.userFrameFile = *file;
        frameFile->setText(QString::fromStdString(*file));
        UserFrameHooks hooks;
        hooks.load = [](Model& model, const std::string& name) {
            LoadOptions options;
            options.append = true;
            options.takeViews = false;
            return loadCatalogue(model, name, options);
        };
        loadUserFrame(*m_job.model, a, viewRotation, hooks);
    });
}

// "Ramme": title, north arrow, scale bar, border and the standard frame's texts.
void TprintFrm1::buildFramePage() {
    const PrintArea& area = *m_job.area;
    auto* framePage = new QWidget;
    auto* frameForm = new QFormLayout(framePage);
    titleField = new QLineEdit;
    frameForm->addRow(QStringLiteral("Titel"), titleField);
    auto* arrow = new QCheckBox(QStringLiteral("Nordpil"));
    auto* placeArrow = new QPushButton(QStringLiteral("Placér"));
    placeArrow->setToolTip(QStringLiteral("Udpeg placering af nordpil"));
    frameForm->addRow(arrow, placeArrow);
    auto* bar = new QCheckBox(QStringLiteral("Målestok"));
    auto* placeBar = new QPushButton(QStringLiteral("Placér"));
    placeBar->setToolTip(QStringLiteral("Udpeg placering af målestok"));
    frameForm->addRow(bar, placeBar);
    auto* border = new QCheckBox(QStringLiteral("Udskriv rammekant"));
    frameForm->addRow(border);
    auto* standardGroup = new QGroupBox(QStringLiteral("Standard-ramme"));
    auto* standardForm = new QFormLayout(standardGroup);
    auto* fontButton = new QPushButton(QStringLiteral("Skrifttype"));
    fontButton->setToolTip(QStringLiteral("Skrifttype for ramme-tekster"));
    auto* fontLabel = new QLabel(QStringLiteral("Skrifttype"));
    standardForm->addRow(fontButton, fontLabel);
    auto* chooseTexts = new QPushButton(QStringLiteral("Vælg ramme-tekster"));
    chooseTexts->setToolTip(QStringLiteral("Vælg tekster i standard-ramme"));
    standardForm->addRow(chooseTexts);
    auto* logo = new QLineEdit;
    auto* logoBrowse = new QPushButton(QStringLiteral("..."));
    auto* logoRow = new QHBoxLayout;
    logoRow->addWidget(logo);
    logoRow->addWidget(logoBrowse);
    standardForm->addRow(QStringLiteral("Logo Bitmap"), logoRow);
    frameForm->addRow(standardGroup);
    pages->addTab(framePage, QStringLiteral("Ramme"));

    border->setChecked(area.printBorder);
    logo->setText(toQString(area.logoFile));

    connect(titleField, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_job.area->printTitle = fromQString(text); });
    connect(arrow, &QCheckBox::toggled, this, [this, placeArrow](bool on) {
        m_job.area->northArrowOn = on;
        placeArrow->setEnabled(on);
    });
    connect(bar, &QCheckBox::toggled, this, [this, placeBar](bool on) {
        m_job.area->scaleBarOn = on;
        placeBar->setEnabled(on);
    });
    connect(placeArrow, &QPushButton::clicked, this,
            [this] { emit frameRequested(FrameRequest::PlaceNorthArrow); });
    connect(placeBar, &QPushButton::clicked, this,
            [this] { emit frameRequested(FrameRequest::PlaceScaleBar); });
    connect(border, &QCheckBox::toggled, this, [this](bool on) { m_job.area->printBorder = on; });
    connect(logo, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_job.area->logoFile = fromQString(text); });
    connect(logoBrowse, &QPushButton::clicked, this, [logo] {
        platform::FileRequest request;
        request.caption = fromQString(QStringLiteral("Åbn Bitmap"));
        request.filter = "Bitmaps (*.bmp,*.jpg,*.gif,*.tif)|*.bmp;*.jpg;*.gif;*.tif;";
        if (const auto file = platform::ui().selectFile(request))
            logo->setText(QString::fromStdString(*file));
    });
    connect(fontButton, &QPushButton::clicked, this, [this, fontLabel] {
        bool ok = false;
        const QFont font =
            QFontDialog::getFont(&ok, QFont(toQString(m_job.area->frameFontName), 12), this);
        if (ok) {
            m_job.area->frameFontName = fromQString(font.family());
            fontLabel->setFont(QFont(font.family(), 12));
        }
    });
    connect(chooseTexts, &QPushButton::clicked, this, [this] {
        TprRammeFrm dialog(*m_job.area, this);
        dialog.exec();
    });
}

// "Indstillinger"
void TprintFrm1::buildSettingsPage() {
    const PrintArea& area = *m_job.area;
    auto* settingsPage = new QWidget;
    auto* settingsForm = new QFormLayout(settingsPage);
    auto* optimise = new QCheckBox(QStringLiteral("Optimér udskrift af bitmap"));
    auto* background = new QCheckBox(QStringLiteral("Udskriv baggrundsfarve"));
    auto* lineWidth = new QSpinBox;
    lineWidth->setRange(1, 10);
    settingsForm->addRow(optimise);
    settingsForm->addRow(background);
    settingsForm->addRow(QStringLiteral("Liniebredde skalering"), lineWidth);
    pages->addTab(settingsPage, QStringLiteral("Indstillinger"));

    optimise->setChecked(area.optimiseBitmaps);
    background->setChecked(area.printBackground);
    lineWidth->setValue(area.lineWidthScale);

    connect(optimise, &QCheckBox::toggled, this,
            [this](bool on) { m_job.area->optimiseBitmaps = on; });
    connect(background, &QCheckBox::toggled, this,
            [this](bool on) { m_job.area->printBackground = on; });
    connect(lineWidth, &QSpinBox::valueChanged, this,
            [this](int value) { m_job.area->lineWidthScale = value; });
}

// "&Setup", "&Print" and "&Luk".
QHBoxLayout* TprintFrm1::buildButtonRow() {
    auto* bottom = new QHBoxLayout;
    auto* setup = new QPushButton(QStringLiteral("&Setup"));
    setup->setToolTip(QStringLiteral("Vælg printer og papir-type"));
    auto* print = new QPushButton(QStringLiteral("&Print"));
    auto* close = new QPushButton(QStringLiteral("&Luk"));
    bottom->addWidget(setup);
    bottom->addStretch();
    bottom->addWidget(print);
    bottom->addWidget(close);
    connect(setup, &QPushButton::clicked, this, [this] {
        QPrintDialog dialog(&m_printer, this);
        if (dialog.exec() == QDialog::Accepted)
            refreshPrinter();
    });
    connect(print, &QPushButton::clicked, this, [this] { PrintClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    return bottom;
}

TprintFrm1::~TprintFrm1() {
    PrintArea& area = *m_job.area;
    area.areaDefined = false;
    if (area.userFrameLoaded)
        removePlotFrameObjects(*m_job.model, area);
    area.userFrameLoaded = false;
}

void TprintFrm1::refreshPrinter() {
    PrintArea& area = *m_job.area;
    const QRectF printable = m_printer.pageLayout().paintRect(QPageLayout::Millimeter);
    area.printerWidthMm = static_cast<int>(std::lround(printable.width()));
    area.printerHeightMm = static_cast<int>(std::lround(printable.height()));
    printerLabel->setText(QStringLiteral("Printer: ") + (m_printer.printerName().isEmpty()
                                                             ? QStringLiteral("PDF")
                                                             : m_printer.printerName()));
    const bool portrait = area.printerHeightMm >= area.printerWidthMm;
    orientationLabel->setText(
        QStringLiteral("Orientering: %1 (%2,%3)")
            .arg(portrait ? QStringLiteral("Stående") : QStringLiteral("Liggende"))
            .arg(area.printerWidthMm)
            .arg(area.printerHeightMm));
}

void TprintFrm1::openWindow(const std::string& task) {
    PrintArea& area = *m_job.area;
    area.userFrameLoaded = false;
    area.printTitle = task;
    titleField->setText(toQString(task));
    refreshPrinter();
    const PaperFields fields =
        openingPaperFields(area.printerWidthMm, area.printerHeightMm, area.standardFrame);
    widthField->setText(toQString(fields.width));
    heightField->setText(toQString(fields.height));
    area.northArrowOn = area.scaleBarOn = false;
    area.printBorder = true;
    area.titleBlockItems.fill(true);
    applyScaleText(area, fromQString(scaleBox->currentText()));
    sizeFieldsLeft();
}

void TprintFrm1::sizeFieldsLeft() {
    std::string width = fromQString(widthField->text()), height = fromQString(heightField->text());
    std::string error;
    if (!applyPaperFields(*m_job.area, width, height, viewRotation, &error)) {
        platform::ui().showError(error);
        return;
    }
    widthField->setText(toQString(width));
    heightField->setText(toQString(height));
    if (m_job.area->userFrameLoaded)
        removePlotFrameObjects(*m_job.model, *m_job.area);
}

void TprintFrm1::frameTypeChanged(bool standard) {
    m_job.area->standardFrame = standard;
    heightField->setText(
        toQString(heightAfterFrameChange(fromQString(heightField->text()), standard)));
    sizeFieldsLeft();
}

void TprintFrm1::PrintClick() {
    bool tooSmall = false;
    std::string error;
    if (!checkPaperForPrinter(*m_job.area, fromQString(widthField->text()),
                              fromQString(heightField->text()), tooSmall, &error)) {
        platform::ui().showError(error);
        return;
    }
    if (tooSmall)
        platform::ui().showError(fromQString(QStringLiteral("Valgt papir-størrelse er for lille")));
    const bool chosen = choosePrinter ? choosePrinter(m_printer) : [this] {
        QPrintDialog dialog(&m_printer, this);
        return dialog.exec() == QDialog::Accepted;
    }();
    if (!chosen)
        return;
    if (!printGo(m_printer, m_job, &error))
        platform::ui().showError(error);
}

} // namespace zov::kuz::ui

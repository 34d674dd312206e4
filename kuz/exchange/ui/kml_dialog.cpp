#include "kuz/exchange/ui/kml_dialog.h"

#include "base/core/project_settings.h"
#include "base/ui/dialog_buttons.h"
#include "base/ui/file_win.h"
#include "kuz/exchange/google_links.h"
#include "kuz/exchange/ui/window_texts.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zov::kuz::ui {

using platform::fromQString;
using platform::pathFromQString;
using platform::toQString;

namespace {

using window_texts::u;

template <std::size_t N>
QGroupBox* radioGroup(const char* title, std::array<QRadioButton*, N>& items,
                      const char* const (&captions)[N], int chosen) {
    auto* group = new QGroupBox(u(title));
    auto* layout = new QVBoxLayout(group);
    for (std::size_t i = 0; i < N; ++i) {
        items[i] = new QRadioButton(u(captions[i]));
        layout->addWidget(items[i]);
    }
    items[static_cast<std::size_t>(chosen)]->setChecked(true);
    return group;
}

template <std::size_t N> int chosenItem(const std::array<QRadioButton*, N>& items) {
    for (std::size_t i = 0; i < N; ++i)
        if (items[i]->isChecked())
            return static_cast<int>(i);
    return 0;
}

QSpinBox* spin(int low, int high, int step, int value) {
    auto* box = new QSpinBox;
    box->setRange(low, high);
    box->setSingleStep(step);
    box->setValue(value);
    return box;
}

QString coordinateName(int index, const char* fallback) {
    const QString text =
        toQString(base::settings().listingCaptions[static_cast<std::size_t>(index)]).trimmed();
    return text.isEmpty() ? u(fallback) : text;
}

} // namespace

Tkml1Frm::Tkml1Frm(const Model& model, const KmlDialogValues& start, QWidget* parent)
    : QDialog(parent), m_model(model), m_start(start) {
    setObjectName("Tkml1Frm");
    setWindowTitle(u("Vis i Google Earth"));
    setWindowFlag(Qt::Tool);
    auto* layout = new QVBoxLayout(this);
    pages = new QTabWidget;
    layout->addWidget(pages);
    buildGeneralPage(start);
    buildTypePage(start.options);
    buildTooltipPage(start.options);
    buildCameraPage(start);
    buildRegionPage(start);

    auto* row = new QHBoxLayout;
    base::addOkCancel(this, row);
    layout->addLayout(row);
}

// "Generelle"
void Tkml1Frm::buildGeneralPage(const KmlDialogValues& start) {
    const KmlOptions& o = start.options;
    auto* general = new QWidget;
    auto* g = new QFormLayout(general);
    auto* fileRow = new QHBoxLayout;
    fileField = new QLineEdit(toQString(start.file));
    fileField->setMinimumWidth(340);
    fileRow->addWidget(fileField, 1);
    auto* newFile = new QPushButton(u("..."));
    newFile->setObjectName("nyKmlFil");
    connect(newFile, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QString text = QInputDialog::getText(this, u("KML-fil"), u("KML-fil"),
                                                   QLineEdit::Normal, fileField->text(), &ok);
        if (ok)
            fileField->setText(text);
    });
    fileRow->addWidget(newFile);
    g->addRow(u("KML filnavn"), fileRow);
    placeName = new QLineEdit(toQString(start.placeName));
    g->addRow(u("Stednavn (Places)"), placeName);
    pictures = new QCheckBox(u("Billeder"));
    pictures->setToolTip(u("Vis billeder (fx. ortofotos) som overlays"));
    pictures->setChecked(o.pictures);
    g->addRow(pictures);
    codeFolders = new QCheckBox(u("Kode-mapper"));
    codeFolders->setToolTip(u("Opret mappe (titel: Beskrivelse) for hver kode"));
    codeFolders->setChecked(o.codeFolders);
    g->addRow(codeFolders);
    auto* overlayRow = new QHBoxLayout;
    screenOverlay = new QCheckBox(u("Screen overlay"));
    screenOverlay->setToolTip(u("Logo, signaturforklaring mv."));
    overlayImage = new QLineEdit(toQString(o.overlayImage));
    overlayImage->setToolTip(u("Bitmap-fil"));
    auto* overlayButton = new QPushButton(u("..."));
    overlayButton->setObjectName("SpeedButton1");
    connect(overlayButton, &QPushButton::clicked, this, [this] {
        platform::FileRequest request;
        request.caption = fromQString(u("Åbn Billede"));
        request.folder = base::kindFolder(14).native();
        request.filter = "Billeder|*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.gif|Alle filer|*.*";
        const std::vector<std::string> file = base::selectFiles(request);
        if (!file.empty())
            overlayImage->setText(QString::fromStdString(file.front()));
    });
    overlayRow->addWidget(screenOverlay);
    overlayRow->addWidget(overlayImage, 1);
    overlayRow->addWidget(overlayButton);
    g->addRow(overlayRow);
    const auto overlayOn = [overlayImage = overlayImage, overlayButton](bool on) {
        overlayImage->setEnabled(on);
        overlayButton->setEnabled(on);
    };
    connect(screenOverlay, &QCheckBox::toggled, this, overlayOn);
    screenOverlay->setChecked(o.screenOverlay);
    overlayOn(o.screenOverlay);
    openResult = new QCheckBox(u("Vis i Google Earth"));
    openResult->setToolTip(u("Kræver at GE er installeret på PC"));
    openResult->setChecked(start.openResult);
    g->addRow(openResult);
    pages->addTab(general, u("Generelle"));
}

// "Datatype"
void Tkml1Frm::buildTypePage(const KmlOptions& o) {
    auto* typePage = new QWidget;
    auto* t = new QVBoxLayout(typePage);
    static const char* const types[] = {"2D", "3D", "Ekstrudér objekter"};
    t->addWidget(radioGroup("Datatype", dataType, types, o.dataType));
    auto* typeForm = new QFormLayout;
    objectHeight = new QDoubleSpinBox;
    objectHeight->setRange(0, 100);
    objectHeight->setSingleStep(1);
    objectHeight->setDecimals(1);
    objectHeight->setValue(o.objectHeight);
    objectHeight->setToolTip(u("Ekstrudering af 2D-objekter"));
    objectHeight->setEnabled(o.dataType == 2);
    connect(dataType[2], &QRadioButton::toggled, objectHeight, &QWidget::setEnabled);
    typeForm->addRow(u("Objekt-højde"), objectHeight);
    iconAddress = new QLineEdit(QString::fromStdString(o.iconAddress));
    iconAddress->setMinimumWidth(340);
    typeForm->addRow(u("Punkt-symbol Icon (URL)"), iconAddress);
    t->addLayout(typeForm);
    t->addStretch();
    pages->addTab(typePage, u("Datatype"));
}

// "Tooltip"
void Tkml1Frm::buildTooltipPage(const KmlOptions& o) {
    auto* tipPage = new QWidget;
    auto* tp = new QHBoxLayout(tipPage);
    static const char* const tips[] = {"Ingen", "Punktnr", "Punktkode", "Oprindelse", "Kote"};
    static const char* const descriptions[] = {"Punktnr", "Punktkode", "Info-linier",
                                               "Info-linier (billede)"};
    tp->addWidget(radioGroup("Tooltip", tooltip, tips, o.tooltip));
    tp->addWidget(radioGroup("Beskrivelse (klik)", description, descriptions, o.description));
    pages->addTab(tipPage, u("Tooltip"));
}

// "Kamera"
void Tkml1Frm::buildCameraPage(const KmlDialogValues& start) {
    const KmlOptions& o = start.options;
    auto* cameraPage = new QWidget;
    auto* c = new QFormLayout(cameraPage);
    camera = new QCheckBox(u("Kamera"));
    camera->setChecked(o.camera);
    c->addRow(camera);
    const std::string* values[] = {&start.cameraFirst, &start.cameraSecond, &start.cameraAltitude};
    static const char* const fallback[] = {"1. koord.", "2. koord.", "Kote"};
    for (std::size_t i = 0; i < cameraFields.size(); ++i) {
        cameraFields[i] = new QLineEdit(toQString(*values[i]));
        c->addRow(coordinateName(static_cast<int>(i) + 2, fallback[i]), cameraFields[i]);
    }
    heading = spin(0, 360, 5, o.heading);
    c->addRow(u("Retning"), heading);
    tilt = spin(0, 90, 5, o.tilt);
    c->addRow(u("Vipning"), tilt);
    range = spin(10, 5000, 50, static_cast<int>(o.range));
    c->addRow(u("Afstand"), range);
    pages->addTab(cameraPage, u("Kamera"));
}

// "Region"
void Tkml1Frm::buildRegionPage(const KmlDialogValues& start) {
    const KmlOptions& o = start.options;
    auto* regionPage = new QWidget;
    auto* r = new QFormLayout(regionPage);
    region = new QCheckBox(u("Region"));
    region->setToolTip(u("Definér Region(er)"));
    region->setChecked(o.region);
    r->addRow(region);
    minLod = new QComboBox;
    minLod->addItems({"128", "256", "512", "1024", "2048"});
    minLod->setCurrentText(QString::fromStdString(o.minLodPixels));
    minLod->setToolTip(u("Min. bredde af Region i pixels, før den vises i GE"));
    r->addRow(u("Minimum LOD (pixel)"), minLod);
    networkLinks = new QCheckBox(u("Network links"));
    networkLinks->setToolTip(u("Opdel store datamængder"));
    networkLinks->setChecked(false);
    r->addRow(networkLinks);
    levels = new QComboBox;
    levels->addItems({"1", "2", "3", "4"});
    levels->setCurrentIndex(std::clamp(start.blockLevel, 1, 4) - 1);
    r->addRow(u("LOD-niveauer"), levels);
    blocks = new QComboBox;
    blocks->setEditable(true);
    blocks->setEditText(u("-1"));
    r->addRow(u("Blokke"), blocks);
    webAddress = new QLineEdit(QString::fromStdString(start.webAddress));
    webAddress->setToolTip(u("Angiv URL, hvis data skal ligge på Web-server"));
    r->addRow(u("Evt. web-adresse for links"), webAddress);
    showFolders = new QCheckBox(u("Vis mapper"));
    showFolders->setChecked(start.showFolders);
    r->addRow(showFolders);
    pages->addTab(regionPage, u("Region"));
    // The block list follows the network switch and the two level boxes.
    connect(networkLinks, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            buildBlockList();
    });
    connect(levels, &QComboBox::currentIndexChanged, this, [this] { buildBlockList(); });
    connect(minLod, &QComboBox::currentIndexChanged, this, [this] { buildBlockList(); });
}

void Tkml1Frm::buildBlockList() {
    const std::vector<std::string> list = kmlBlockList(m_model, levels->currentIndex() + 1);
    blocks->clear();
    for (const std::string& b : list)
        blocks->addItem(QString::fromStdString(b));
    if (!list.empty())
        blocks->setCurrentIndex(0);
}

KmlDialogValues Tkml1Frm::values() const {
    KmlDialogValues v = m_start;
    v.file = pathFromQString(fileField->text().trimmed());
    v.placeName = fromQString(placeName->text());
    KmlOptions& o = v.options;
    o.pictures = pictures->isChecked();
    o.codeFolders = codeFolders->isChecked();
    o.screenOverlay = screenOverlay->isChecked();
    o.overlayImage = fromQString(overlayImage->text().trimmed());
    v.openResult = openResult->isChecked();
    o.dataType = chosenItem(dataType);
    o.objectHeight = objectHeight->value();
    o.iconAddress = iconAddress->text().trimmed().toStdString();
    o.tooltip = chosenItem(tooltip);
    o.description = chosenItem(description);
    o.camera = camera->isChecked();
    v.cameraFirst = fromQString(cameraFields[0]->text());
    v.cameraSecond = fromQString(cameraFields[1]->text());
    v.cameraAltitude = fromQString(cameraFields[2]->text());
    o.heading = heading->value();
    o.tilt = tilt->value();
    o.range = range->value();
    o.region = region->isChecked();
    o.minLodPixels = minLod->currentText().toStdString();
    v.networkLinks = networkLinks->isChecked();
    v.blockLevel = levels->currentIndex() + 1;
    v.blocks.clear();
    for (int i = 0; i < blocks->count(); ++i)
        v.blocks.push_back(blocks->itemText(i).toStdString());
    v.webAddress = webAddress->text().trimmed().toStdString();
    v.showFolders = showFolders->isChecked();
    return v;
}

} // namespace zov::kuz::ui

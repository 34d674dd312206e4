#include "kuz/terrain/ui/terrain_3d_dialog.h"

#include "base/core/text_file.h"
#include "base/ui/bm_spin_edit.h"
#include "base/ui/dialog_buttons.h"
#include "base/ui/file_win.h"
#include "kuz/model/render/bitmap_files.h"
#include "platform/cp1252.h"
#include "platform/number_text.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zov::kuz::ui {

using namespace platform::literals;

namespace {

constexpr int scaleWidth = 320;
constexpr int scaleHeight = 24;

QString realText(double value) {
    return QString::fromStdString(platform::fixedText(value, 0, 3));
}

double realOf(const QLineEdit* edit, double fallback) {
    const auto value = platform::parseRealText(edit->text().trimmed().toStdString());
    return value ? *value : fallback;
}

QColor colourOf(const base::Rgb& rgb) {
    return QColor(rgb[0], rgb[1], rgb[2]);
}

void paintShape(QToolButton* shape, const base::Rgb& rgb) {
    shape->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid black;").arg(colourOf(rgb).name()));
}

base::TBMSpinEdit* spinEdit(QWidget* parent, const char* name, double min, double max, double step,
                            int precision) {
    auto* edit = new base::TBMSpinEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinValue(min);
    edit->setMaxValue(max);
    edit->Increment = step;
    edit->Precision = precision;
    return edit;
}

} // namespace

namespace {

base::Rgb toRgb(const construct::Rgb& c) {
    auto channel = [](int v) { return std::uint8_t(std::clamp(v, 0, 255)); };
    return {channel(c.red), channel(c.green), channel(c.blue)};
}

construct::Rgb fromRgb(const base::Rgb& c) {
    return {c[0], c[1], c[2]};
}

} // namespace

Terrain3DOptions fromExportOptions(const construct::Terrain3DOptions& e) {
    Terrain3DOptions o;
    o.bitmapFile = platform::SystemPath(e.bitmapFile);
    o.gridFile = platform::SystemPath(e.gridFile);
    o.spacing = e.spacing;
    o.searchDistance = e.searchDistance;
    o.inverseDistance = e.inverseDistance;
    o.fastSearch = e.fastSearch;
    o.spectrum = e.spectrum;
    o.minColour = toRgb(e.lowColour);
    o.maxColour = toRgb(e.highColour);
    o.missingColour = toRgb(e.missingColour);
    o.minZ = e.low;
    o.maxZ = e.high;
    o.writeBitmap = e.makeBitmap;
    o.writeGrid = e.makeGrid;
    o.startViewer = e.start3D;
    return o;
}

construct::Terrain3DOptions toExportOptions(const Terrain3DOptions& o) {
    construct::Terrain3DOptions e;
    e.bitmapFile = o.bitmapFile.native();
    e.gridFile = o.gridFile.native();
    e.spacing = o.spacing;
    e.searchDistance = o.searchDistance;
    e.inverseDistance = o.inverseDistance;
    e.fastSearch = o.fastSearch;
    e.spectrum = o.spectrum;
    e.lowColour = fromRgb(o.minColour);
    e.highColour = fromRgb(o.maxColour);
    e.missingColour = fromRgb(o.missingColour);
    e.low = o.minZ;
    e.high = o.maxZ;
    e.makeBitmap = o.writeBitmap;
    e.makeGrid = o.writeGrid;
    e.start3D = o.startViewer;
    return e;
}

Tdan3DBitmapF::Tdan3DBitmapF(const Terrain3DOptions& o, double x1, double y1, double x2, double y2,
                             QWidget* parent)
    : QDialog(parent), m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2), m_spectrumMin(o.spectrumMin),
      m_spectrumMax(o.spectrumMax), m_colours{o.minColour, o.maxColour, o.missingColour} {
    setObjectName(QStringLiteral("Tdan3DBitmapF"));
    setWindowTitle(QStringLiteral("3D Terræn"));
    auto* layout = new QVBoxLayout(this);

    addFileRows(layout, o);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Afstand mellem punkter"), this), 0, 0);
    m_spacing = spinEdit(this, "BMSpinEdit1", 0, 100, 1, 2);
    grid->addWidget(m_spacing, 0, 1);
    m_pointCount = new QLabel(this);
    m_pointCount->setObjectName(QStringLiteral("Label10"));
    grid->addWidget(m_pointCount, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Maks. søgeafstand"), this), 1, 0);
    m_search = spinEdit(this, "BMSpinEdit2", 0, 1000, 1, 2);
    grid->addWidget(m_search, 1, 1);
    layout->addLayout(grid);

    auto* method = new QGroupBox(QStringLiteral("Interpolations-metode"), this);
    method->setObjectName(QStringLiteral("RadioGroup1"));
    auto* methodLayout = new QHBoxLayout(method);
    m_triangles = new QRadioButton(QStringLiteral("3-kanter"), method);
    m_idw = new QRadioButton(QStringLiteral("Invers afstand"), method);
    m_fast = new QCheckBox(QStringLiteral("Hurtig søgning"), method);
    m_fast->setObjectName(QStringLiteral("CheckBox3"));
    methodLayout->addWidget(m_triangles);
    methodLayout->addWidget(m_idw);
    methodLayout->addWidget(m_fast);
    layout->addWidget(method);

    addColourGroup(layout, o);

    auto* checks = new QHBoxLayout;
    m_bitmapCheck = new QCheckBox(QStringLiteral("Bitmap"), this);
    m_bitmapCheck->setObjectName(QStringLiteral("BmpCheckBox"));
    m_bitmapCheck->setToolTip(QStringLiteral("Dan bitmap fil"));
    m_gridCheck = new QCheckBox(QStringLiteral("Grid"), this);
    m_gridCheck->setObjectName(QStringLiteral("GridCheckBox"));
    m_gridCheck->setToolTip(QStringLiteral("Dan Gridfil"));
    m_startViewer = new QCheckBox(QStringLiteral("Start 3D-modul"), this);
    m_startViewer->setObjectName(QStringLiteral("CheckBox1"));
    checks->addWidget(m_bitmapCheck);
    checks->addWidget(m_gridCheck);
    checks->addWidget(m_startViewer);
    layout->addLayout(checks);
    auto* buttons = new QHBoxLayout;
    base::addOkCancel(this, buttons);
    layout->addLayout(buttons);

    fillControls(o);
    connectControls();
    updateMethod();
    updatePointCount();
    RadioGroup2Click();
}

// "Bitmap filnavn" and "Grid filnavn", each with its save dialog.
void Tdan3DBitmapF::addFileRows(QVBoxLayout* layout, const Terrain3DOptions& o) {
    auto* files = new QGridLayout;
    auto fileRow = [&](int row, const QString& label, QLineEdit*& edit, const char* name, int kind,
                       const QString& caption) {
        files->addWidget(new QLabel(label, this), row, 0);
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setToolTip(QStringLiteral("Bitmap-fil"));
        files->addWidget(edit, row, 1);
        auto* browse = new QToolButton(this);
        browse->setText(QStringLiteral("..."));
        files->addWidget(browse, row, 2);
        connect(browse, &QToolButton::clicked, this, [this, edit, kind, caption] {
            platform::SystemPath name = platform::pathFromQString(edit->text());
            base::SelectFileOptions options;
            options.save = true;
            options.optionVariant = 2;
            if (base::selectFile(name, name, platform::fromQString(caption), kind, options))
                edit->setText(platform::toQString(name));
        });
    };
    fileRow(0, QStringLiteral("Bitmap filnavn"), m_bitmapFile, "Edit7", 14,
            QStringLiteral("Gem 3D Bitmap"));
    fileRow(1, QStringLiteral("Grid filnavn"), m_gridFile, "Edit1", 18,
            QStringLiteral("Gem 3D grid-fil"));
    m_bitmapFile->setText(platform::toQString(o.bitmapFile));
    m_gridFile->setText(platform::toQString(o.gridFile));
    layout->addLayout(files);
}

// The colour ramp: its kind, the three colours, the scale, the height range and the
// spectrum limits.
void Tdan3DBitmapF::addColourGroup(QVBoxLayout* layout, const Terrain3DOptions& o) {
    auto* colours = new QGroupBox(this);
    auto* colourLayout = new QGridLayout(colours);
    m_twoColour = new QRadioButton(QStringLiteral("2-farve forløb"), colours);
    m_spectrum = new QRadioButton(QStringLiteral("Spektrum"), colours);
    colourLayout->addWidget(m_twoColour, 0, 0);
    colourLayout->addWidget(m_spectrum, 0, 1);
    const QString shapeLabels[3] = {QStringLiteral("Min. farve"), QStringLiteral("Maks. farve"),
                                    QStringLiteral("Mangler farve")};
    for (int i = 0; i < 3; ++i) {
        colourLayout->addWidget(new QLabel(shapeLabels[i], colours), 1, i);
        m_shapes[i] = new QToolButton(colours);
        m_shapes[i]->setObjectName(QStringLiteral("Shape%1").arg(i + 1));
        m_shapes[i]->setToolTip(QStringLiteral("Vælg farve"));
        m_shapes[i]->setFixedSize(40, 20);
        paintShape(m_shapes[i], m_colours[i]);
        colourLayout->addWidget(m_shapes[i], 2, i);
        connect(m_shapes[i], &QToolButton::clicked, this, [this, i] { chooseColour(i); });
    }
    m_scaleLabel = new QLabel(colours);
    m_scaleLabel->setObjectName(QStringLiteral("ImageScale"));
    m_scaleLabel->setFixedSize(scaleWidth, scaleHeight);
    m_scaleLabel->installEventFilter(this);
    colourLayout->addWidget(m_scaleLabel, 3, 0, 1, 3);
    auto* saveScale = new QToolButton(colours);
    saveScale->setObjectName(QStringLiteral("SpeedButton2"));
    saveScale->setText(QStringLiteral("..."));
    saveScale->setToolTip(QStringLiteral("Gem Skala-billede"));
    colourLayout->addWidget(saveScale, 3, 3);
    connect(saveScale, &QToolButton::clicked, this, [this] {
        platform::SystemPath name;
        base::SelectFileOptions options;
        options.save = true;
        options.optionVariant = 2;
        // Encoded in memory and put in place whole, as every picture the editor saves.
        if (base::selectFile(name, name, "Gem Skala-billede", 14, options) &&
            !render::saveBitmapFile(name.native(), m_scale))
            base::showCannotSave(name.native());
    });
    m_minZ = new QLineEdit(realText(o.minZ), colours);
    m_minZ->setObjectName(QStringLiteral("Edit2"));
    m_minZ->setToolTip(QStringLiteral("Min. dataværdi"));
    m_maxZ = new QLineEdit(realText(o.maxZ), colours);
    m_maxZ->setObjectName(QStringLiteral("Edit3"));
    m_maxZ->setToolTip(QStringLiteral("Max. dataværdi"));
    colourLayout->addWidget(m_minZ, 4, 0);
    colourLayout->addWidget(m_maxZ, 4, 2);
    m_minButton = new QPushButton(QStringLiteral("Min."), colours);
    m_minButton->setObjectName(QStringLiteral("Button1"));
    m_minButton->setToolTip(QStringLiteral("Min. farveværdi"));
    m_maxButton = new QPushButton(QStringLiteral("Max."), colours);
    m_maxButton->setObjectName(QStringLiteral("Button3"));
    m_maxButton->setToolTip(QStringLiteral("Max. farveværdi"));
    m_spectrumMinEdit = spinEdit(colours, "BMSpinEdit4", 380, 700, 10, 0);
    m_spectrumMaxEdit = spinEdit(colours, "BMSpinEdit5", 380, 700, 10, 0);
    colourLayout->addWidget(m_minButton, 5, 0);
    colourLayout->addWidget(m_spectrumMinEdit, 5, 1);
    colourLayout->addWidget(m_maxButton, 6, 0);
    colourLayout->addWidget(m_spectrumMaxEdit, 6, 1);
    layout->addWidget(colours);
}

void Tdan3DBitmapF::fillControls(const Terrain3DOptions& o) {
    // Filling the controls fires none of their handlers.
    m_spacing->setLoading(true);
    m_spacing->setValue(o.spacing);
    m_spacing->setLoading(false);
    m_search->setValue(o.searchDistance);
    (o.inverseDistance ? m_idw : m_triangles)->setChecked(true);
    m_fast->setChecked(o.fastSearch);
    (o.spectrum ? m_spectrum : m_twoColour)->setChecked(true);
    m_spectrumMinEdit->setValue(m_spectrumMin);
    m_spectrumMaxEdit->setValue(m_spectrumMax);
    m_bitmapCheck->setChecked(o.writeBitmap);
    m_gridCheck->setChecked(o.writeGrid);
    m_startViewer->setChecked(o.startViewer);
}

void Tdan3DBitmapF::connectControls() {
    connect(m_spacing, &base::TBMSpinEdit::valueChanged, this, [this] { updatePointCount(); });
    connect(m_triangles, &QRadioButton::toggled, this, [this] { updateMethod(); });
    connect(m_twoColour, &QRadioButton::toggled, this, [this] { RadioGroup2Click(); });
    connect(m_minButton, &QPushButton::clicked, this, [this] { startPickingMin(); });
    connect(m_maxButton, &QPushButton::clicked, this, [this] { startPickingMax(); });
    connect(m_spectrumMinEdit, &base::TBMSpinEdit::valueChanged, this, [this](double v) {
        if (m_scalePickMode == 1) {
            m_spectrumMin = int(std::nearbyint(v));
            RadioGroup2Click();
        }
    });
    connect(m_spectrumMaxEdit, &base::TBMSpinEdit::valueChanged, this, [this](double v) {
        if (m_scalePickMode == 2) {
            m_spectrumMax = int(std::nearbyint(v));
            RadioGroup2Click();
        }
    });
}

void Tdan3DBitmapF::RadioGroup2Click() {
    const bool spectrum = m_spectrum->isChecked();
    m_minButton->setEnabled(spectrum);
    m_maxButton->setEnabled(spectrum);
    if (!spectrum) {
        m_spectrumMinEdit->setEnabled(false);
        m_spectrumMaxEdit->setEnabled(false);
    }
    m_scale = QImage(scaleWidth, scaleHeight, QImage::Format_RGB888);
    for (int x = 0; x < scaleWidth; ++x) {
        const base::Rgb rgb =
            spectrum ? base::spectrumScaleColour(x, scaleWidth, m_spectrumMin, m_spectrumMax)
                     : base::blendScaleColour(x, scaleWidth, m_colours[0], m_colours[1]);
        for (int y = 0; y < scaleHeight; ++y)
            m_scale.setPixelColor(x, y, colourOf(rgb));
    }
    m_scaleLabel->setPixmap(QPixmap::fromImage(m_scale));
}

void Tdan3DBitmapF::updateMethod() {
    const bool idw = m_idw->isChecked();
    m_search->setEnabled(idw);
    m_fast->setEnabled(idw);
}

QString Tdan3DBitmapF::pointCountText() const {
    return m_pointCount->text();
}

void Tdan3DBitmapF::updatePointCount() {
    const double s = m_spacing->Value();
    if (!(s > 0))
        return;
    const double count = std::nearbyint(std::fabs(m_x1 - m_x2) / s * std::fabs(m_y1 - m_y2) / s);
    m_pointCount->setText(QStringLiteral("Antal pkt.: ") +
                          QString::number(static_cast<long long>(count)));
}

void Tdan3DBitmapF::chooseColour(int which) {
    if (which < 2 && !m_twoColour->isChecked())
        return;
    const QColor chosen =
        QColorDialog::getColor(colourOf(m_colours[which]), this, QStringLiteral("Vælg farve"));
    if (!chosen.isValid())
        return;
    m_colours[which] = {std::uint8_t(chosen.red()), std::uint8_t(chosen.green()),
                        std::uint8_t(chosen.blue())};
    paintShape(m_shapes[which], m_colours[which]);
    if (which < 2)
        RadioGroup2Click();
}

void Tdan3DBitmapF::startPickingMin() {
    platform::ui().showInfo("Peg i Skala på farve for minimum Z eller indtast."_cp);
    m_scalePickMode = 1;
    m_spectrumMinEdit->setEnabled(true);
    m_spectrumMaxEdit->setEnabled(false);
}

void Tdan3DBitmapF::startPickingMax() {
    m_scalePickMode = 2;
    m_spectrumMinEdit->setEnabled(false);
    m_spectrumMaxEdit->setEnabled(true);
}

void Tdan3DBitmapF::pickOnScale(int x) {
    base::pickSpectrumLimit(m_scalePickMode, x, scaleWidth, m_spectrumMin, m_spectrumMax);
    RadioGroup2Click();
    m_spectrumMinEdit->setLoading(true);
    m_spectrumMaxEdit->setLoading(true);
    m_spectrumMinEdit->setValue(m_spectrumMin);
    m_spectrumMaxEdit->setValue(m_spectrumMax);
    m_spectrumMinEdit->setLoading(false);
    m_spectrumMaxEdit->setLoading(false);
}

bool Tdan3DBitmapF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scaleLabel && event->type() == QEvent::MouseButtonRelease) {
        pickOnScale(static_cast<QMouseEvent*>(event)->position().toPoint().x());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

Terrain3DOptions Tdan3DBitmapF::options() const {
    Terrain3DOptions o;
    o.bitmapFile = platform::pathFromQString(m_bitmapFile->text());
    o.gridFile = platform::pathFromQString(m_gridFile->text());
    o.spacing = m_spacing->Value();
    o.searchDistance = m_search->Value();
    o.inverseDistance = m_idw->isChecked();
    o.fastSearch = m_fast->isChecked();
    o.spectrum = m_spectrum->isChecked();
    o.minColour = m_colours[0];
    o.maxColour = m_colours[1];
    o.missingColour = m_colours[2];
    o.minZ = realOf(m_minZ, 0);
    o.maxZ = realOf(m_maxZ, 0);
    o.spectrumMin = m_spectrumMin;
    o.spectrumMax = m_spectrumMax;
    o.writeBitmap = m_bitmapCheck->isChecked();
    o.writeGrid = m_gridCheck->isChecked();
    o.startViewer = m_startViewer->isChecked();
    return o;
}

} // namespace zov::kuz::ui

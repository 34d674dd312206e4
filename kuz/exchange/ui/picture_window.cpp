#include "kuz/exchange/ui/picture_window.h"

#include "base/core/expression.h"
#include "kuz/exchange/picture_size.h"
#include "kuz/exchange/ui/picture_output.h"
#include "kuz/exchange/ui/window_texts.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <charconv>

namespace zov::kuz::ui {

namespace {

using window_texts::u;

// A size field as a whole number of pixels; nothing for any other text.
std::optional<std::int64_t> wholeNumber(const QLineEdit* field) {
    const std::string text = field->text().trimmed().toStdString();
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

TprintBitmapFrm1::TprintBitmapFrm1(Model& model, PrintArea& area,
                                   std::function<render::RedrawSettings()> look, QWidget* parent)
    : QDialog(parent), m_model(model), m_area(area), m_look(std::move(look)) {
    setObjectName("TprintBitmapFrm1");
    setWindowTitle(u("Print til Billede"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* page = new QGroupBox(u("Område"));
    auto* p = new QVBoxLayout(page);
    auto* pixelRow = new QHBoxLayout;
    pixelRow->addWidget(new QLabel(u("Punktstørrelse")));
    pixelSize = new QLineEdit(u("1.00"));
    pixelSize->setMaximumWidth(90);
    pixelRow->addWidget(pixelSize);
    pixelRow->addWidget(new QLabel(u("m")));
    pixelRow->addStretch();
    p->addLayout(pixelRow);
    auto* buttons = new QHBoxLayout;
    pickButton = new QPushButton(u("&Udpeg"));
    moveButton = new QPushButton(u("&Flyt"));
    buttons->addWidget(pickButton);
    buttons->addWidget(moveButton);
    buttons->addStretch();
    p->addLayout(buttons);
    formatGroup = new QGroupBox(u("Bitmap-format"));
    auto* f = new QFormLayout(formatGroup);
    xSize = new QLineEdit;
    ySize = new QLineEdit;
    auto* xRow = new QHBoxLayout;
    xRow->addWidget(xSize);
    xRow->addWidget(new QLabel(u("punkter")));
    auto* yRow = new QHBoxLayout;
    yRow->addWidget(ySize);
    yRow->addWidget(new QLabel(u("punkter")));
    f->addRow(u("X-størrelse"), xRow);
    f->addRow(u("Y-størrelse"), yRow);
    p->addWidget(formatGroup);
    printGrid = new QCheckBox(u("Print koordinat-net"));
    printGrid->setChecked(false);
    smoothLines = new QCheckBox(u("Linje kantudjævning"));
    smoothLines->setChecked(true);
    p->addWidget(printGrid);
    p->addWidget(smoothLines);
    auto* spins = new QFormLayout;
    rotation = new QSpinBox;
    rotation->setRange(0, 270);
    rotation->setSingleStep(90);
    spins->addRow(u("Bitmap rotation"), rotation);
    lineWidthScale = new QSpinBox;
    lineWidthScale->setRange(1, 10);
    lineWidthScale->setValue(std::clamp(area.lineWidthScale, 1, 10));
    spins->addRow(u("Liniebredde skalering"), lineWidthScale);
    p->addLayout(spins);
    layout->addWidget(page);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* print = new QPushButton(u("&Print"));
    auto* close = new QPushButton(u("&Luk"));
    row->addWidget(print);
    row->addWidget(close);
    layout->addLayout(row);

    // Until an area is picked there is nothing to size or move.
    for (QWidget* w : {static_cast<QWidget*>(pixelSize), static_cast<QWidget*>(moveButton),
                       static_cast<QWidget*>(xSize), static_cast<QWidget*>(ySize)})
        w->setEnabled(false);
    m_area.scaleDenominator = 1000;
    m_area.pictureWindowOpen = true;
    connect(pickButton, &QPushButton::clicked, this, [this] {
        for (QWidget* w : {static_cast<QWidget*>(pixelSize), static_cast<QWidget*>(moveButton),
                           static_cast<QWidget*>(xSize), static_cast<QWidget*>(ySize)})
            w->setEnabled(true);
        emit frameRequested(FrameRequest::PickArea);
    });
    connect(moveButton, &QPushButton::clicked, this,
            [this] { emit frameRequested(FrameRequest::MoveFrame); });
    connect(pixelSize, &QLineEdit::editingFinished, this, &TprintBitmapFrm1::pixelSizeLeft);
    connect(xSize, &QLineEdit::editingFinished, this, [this] { sideLeft(true); });
    connect(ySize, &QLineEdit::editingFinished, this, [this] { sideLeft(false); });
    connect(lineWidthScale, &QSpinBox::valueChanged, this,
            [this](int v) { m_area.lineWidthScale = v; });
    connect(print, &QPushButton::clicked, this, [this] { PrintClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

TprintBitmapFrm1::~TprintBitmapFrm1() {
    m_area.pictureWindowOpen = false;
}

void TprintBitmapFrm1::areaChanged() {
    xSize->setText(QString::fromStdString(pictureSideText(m_area.paperWidthMm)));
    ySize->setText(QString::fromStdString(pictureSideText(m_area.paperHeightMm)));
}

void TprintBitmapFrm1::pixelSizeLeft() {
    const double metres = base::evaluateExpression(pixelSize->text().toStdString());
    const PictureSize size = applyPixelSize(m_area, metres);
    m_area.paperWidthMm = static_cast<double>(size.width);
    m_area.paperHeightMm = static_cast<double>(size.height);
    areaChanged();
}

void TprintBitmapFrm1::sideLeft(bool width) {
    const std::optional<std::int64_t> w = wholeNumber(xSize);
    const std::optional<std::int64_t> h = wholeNumber(ySize);
    if (!w || !h)
        return;
    std::string pixelText;
    const std::optional<PictureSize> size = applyPictureSide(m_area, width, *w, *h, pixelText);
    if (!size)
        return;
    m_area.paperWidthMm = static_cast<double>(size->width);
    m_area.paperHeightMm = static_cast<double>(size->height);
    areaChanged();
    pixelSize->setText(QString::fromStdString(pixelText));
}

std::optional<std::string> TprintBitmapFrm1::PrintClick() {
    const std::optional<std::int64_t> w = wholeNumber(xSize);
    const std::optional<std::int64_t> h = wholeNumber(ySize);
    if (!w || !h) {
        platform::ui().showError("'" + platform::fromQString((w ? ySize : xSize)->text()) +
                                 "' er ikke et gyldigt heltal");
        return std::nullopt;
    }
    std::string error;
    if (!pictureSizeAllowed(*w, *h, &error)) {
        platform::ui().showError(error);
        return std::nullopt;
    }
    render::RedrawSettings settings = m_look ? m_look() : render::RedrawSettings{};
    // The grid and the smoothing are the job's own; the map keeps its settings.
    settings.gridShown = printGrid->isChecked();
    settings.antiAlias = smoothLines->isChecked();
    render::PictureExport job;
    job.width = static_cast<int>(*w);
    job.height = static_cast<int>(*h);
    job.rotation = rotation->value();
    job.lineWidthScale = lineWidthScale->value();
    const std::optional<std::string> file = printAreaToPicture(m_model, m_area, settings, job);
    if (file)
        emit statusText(QString::fromStdString(*file) + u(" gemt..."));
    return file;
}

void TprintBitmapFrm1::closeEvent(QCloseEvent* event) {
    // The frame goes at the next redraw.
    m_area.areaDefined = false;
    m_area.pictureWindowOpen = false;
    QDialog::closeEvent(event);
}

} // namespace zov::kuz::ui

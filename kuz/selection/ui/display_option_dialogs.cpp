#include "kuz/selection/ui/display_option_dialogs.h"

#include "base/core/colour_tables.h"
#include "base/core/editor_parameters.h"
#include "base/ui/colour_table_editor.h"
#include "base/ui/dialog_buttons.h"
#include "base/ui/windows_colour.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace zov::kuz::selection {

using namespace platform::literals;
using platform::toQString;

TcolorFrm::TcolorFrm(const ColourCursorValues& v, std::function<void(bool)> crossHairChanged,
                     QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TcolorFrm"));
    setWindowTitle(QStringLiteral("Farver & Cursor"));
    auto* layout = new QVBoxLayout(this);
    auto* system = new QGroupBox(QStringLiteral("Systemfarver"), this);
    auto* grid = new QGridLayout(system);
    const char* labels[] = {"Baggrund", "Net", "Fremhæv", "Tekst Baggrund"};
    const char* names[] = {"SpinEdit1", "SpinEdit4", "SpinEdit2", "SpinEdit6"};
    const int start[] = {v.background, v.net, v.highlight, v.textBackground};
    const auto spin = [this](QWidget* owner, int value, const char* name) {
        auto* s = new QSpinBox(owner);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(0, 100);
        s->setValue(clampSpinValue(value));
        // Arrows only (EditorEnabled off): the value changes by the arrows and the keys.
        s->setReadOnly(false);
        s->findChild<QLineEdit*>()->setReadOnly(true);
        return s;
    };
    for (int i = 0; i < 4; ++i) {
        colours[i] = spin(system, start[i], names[i]);
        m_samples[i] = new QFrame(system);
        m_samples[i]->setFixedSize(22, 22);
        m_samples[i]->setAutoFillBackground(true);
        m_samples[i]->setToolTip(toQString("Vælg farve"_cp));
        m_samples[i]->installEventFilter(this);
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), system), i, 0);
        grid->addWidget(colours[i], i, 1);
        grid->addWidget(m_samples[i], i, 2);
        connect(colours[i], &QSpinBox::valueChanged, this, [this, i] {
            paintSample(i);
            if (i == 3 || i == 0)
                applyTransparency();
        });
        paintSample(i);
    }
    transparentText = new QCheckBox(QStringLiteral("Transparent tekst"), system);
    transparentText->setObjectName(QStringLiteral("CheckBox1"));
    transparentText->setChecked(v.transparentText);
    grid->addWidget(transparentText, 4, 0, 1, 3);
    connect(transparentText, &QCheckBox::toggled, this, &TcolorFrm::applyTransparency);
    layout->addWidget(system);

    auto* cursor = new QGroupBox(QStringLiteral("Cursor"), this);
    auto* cursorGrid = new QGridLayout(cursor);
    pickRadius = spin(cursor, v.pickRadius, "SpinEdit3");
    cursorGrid->addWidget(new QLabel(QStringLiteral("Snap afstand"), cursor), 0, 0);
    cursorGrid->addWidget(pickRadius, 0, 1);
    crossHair = new QCheckBox(toQString("Trådkors"_cp), cursor);
    crossHair->setObjectName(QStringLiteral("CheckBox2"));
    crossHair->setChecked(v.crossHair);
    cursorGrid->addWidget(crossHair, 1, 0, 1, 2);
    connect(crossHair, &QCheckBox::toggled, this, [changed = std::move(crossHairChanged)](bool on) {
        if (changed)
            changed(on);
    });
    layout->addWidget(cursor);
    auto* row = new QHBoxLayout;
    base::addOkCancel(this, row);
    layout->addLayout(row);
    applyTransparency();
}

void TcolorFrm::paintSample(int i) {
    QPalette palette = m_samples[i]->palette();
    palette.setColor(QPalette::Window, base::toQColor(base::indexToDrawColor(
                                           base::mapColorIndex(colours[i]->value()))));
    m_samples[i]->setPalette(palette);
}

void TcolorFrm::applyTransparency() {
    const bool on = transparentText->isChecked();
    if (on && colours[3]->value() != colours[0]->value())
        colours[3]->setValue(colours[0]->value());
    colours[3]->setEnabled(!on);
    m_samples[3]->setEnabled(!on);
}

bool TcolorFrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 4; ++i) {
            if (watched != m_samples[i] || !m_samples[i]->isEnabled())
                continue;
            base::TedtcolF chooser(this);
            chooser.setWindowTitle(toQString("Vælg farve"_cp));
            chooser.edt = false;
            chooser.exec();
            colours[i]->setValue(chooser.selCol < 0 ? 0 : clampSpinValue(chooser.selCol));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

ColourCursorValues TcolorFrm::values() const {
    ColourCursorValues v;
    v.background = colours[0]->value();
    v.net = colours[1]->value();
    v.highlight = colours[2]->value();
    v.textBackground = colours[3]->value();
    v.pickRadius = pickRadius->value();
    v.transparentText = transparentText->isChecked();
    v.crossHair = crossHair->isChecked();
    return v;
}

TPkttextF::TPkttextF(const PointTextValues& v, QWidget* parent)
    : QDialog(parent), m_fontName(v.fontName) {
    setObjectName(QStringLiteral("TPkttextF"));
    setWindowTitle(QStringLiteral("Punkt-tekster"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Tekst"), this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto* grid = new QGridLayout(group);
    const char* items[] = {"Punkt&nummer", "Punkt&kode",  "&Løbenr",
                           "Ko&te",        "&Oprindelse", "&Ingen"};
    for (int i = 0; i < 6; ++i) {
        kinds[i] = new QRadioButton(QString::fromUtf8(items[i]), group);
        kinds[i]->setChecked(i == v.kind);
        grid->addWidget(kinds[i], i % 3, i / 3);
    }
    layout->addWidget(group);
    auto* form = new QGridLayout;
    selectedOnly = new QCheckBox(toQString("Kun på valgte"_cp), this);
    selectedOnly->setObjectName(QStringLiteral("CheckBox1"));
    selectedOnly->setChecked(v.selectedOnly);
    form->addWidget(selectedOnly, 0, 0, 1, 2);
    rotation = new QLineEdit(toQString(v.rotation), this);
    rotation->setObjectName(QStringLiteral("Edit1"));
    form->addWidget(new QLabel(QStringLiteral("Drejning"), this), 1, 0);
    form->addWidget(rotation, 1, 1);
    auto* fontButton = new QToolButton(this);
    fontButton->setObjectName(QStringLiteral("SpeedButton1"));
    fontButton->setText(QStringLiteral("..."));
    sample = new QLabel(QStringLiteral("Eksempel"), this);
    sample->setObjectName(QStringLiteral("Label2"));
    sample->setFont(QFont(toQString(m_fontName), 12));
    form->addWidget(fontButton, 2, 0);
    form->addWidget(sample, 2, 1);
    connect(fontButton, &QToolButton::clicked, this, &TPkttextF::chooseFont);
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    base::addOkCancel(this, row);
    layout->addLayout(row);
}

void TPkttextF::chooseFont() {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, QFont(toQString(m_fontName), 12), this);
    if (!ok)
        return;
    // The font is the settings' at once, also when the dialog is then cancelled.
    m_fontName = platform::fromQString(font.family());
    base::editorSettings().textFontName1 = m_fontName;
    sample->setFont(QFont(font.family(), 12));
}

PointTextValues TPkttextF::values() const {
    PointTextValues v;
    for (int i = 0; i < 6; ++i)
        if (kinds[i]->isChecked())
            v.kind = i;
    v.rotation = platform::fromQString(rotation->text());
    v.selectedOnly = selectedOnly->isChecked();
    v.fontName = m_fontName;
    return v;
}

void TPkttextF::accept() {
    base::EditorSettings probe;
    bool selected = false;
    if (const auto error = storePointTexts(values(), probe, selected)) {
        platform::ui().showError(*error);
        rotation->setFocus();
        return;
    }
    QDialog::accept();
}

namespace {

std::vector<std::string> linesOf(const QPlainTextEdit* memo) {
    std::vector<std::string> out;
    for (const QString& line : memo->toPlainText().split('\n'))
        out.push_back(platform::fromQString(line));
    return out;
}

QString textOf(const std::vector<std::string>& lines) {
    QStringList out;
    for (const std::string& line : lines)
        out << toQString(line);
    return out.join('\n');
}

} // namespace

TFiltFrm::TFiltFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFiltFrm"));
    setWindowTitle(QStringLiteral("Filter"));
    auto* layout = new QVBoxLayout(this);
    fileLabel = new QLabel(this);
    fileLabel->setObjectName(QStringLiteral("Label3"));
    layout->addWidget(fileLabel);
    auto* lists = new QHBoxLayout;
    const auto memo = [this, lists](const char* caption, const char* name) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(QString::fromUtf8(caption), this));
        auto* m = new QPlainTextEdit(this);
        m->setObjectName(QString::fromLatin1(name));
        column->addWidget(m);
        lists->addLayout(column);
        return m;
    };
    numbers = memo("Punktnr filter", "Memo1");
    codes = memo("Punktkode filter", "Memo2");
    layout->addLayout(lists);
    auto* row = new QHBoxLayout;
    auto* load = new QPushButton(QStringLiteral("&Hent"), this);
    auto* save = new QPushButton(QStringLiteral("&Gem"), this);
    connect(load, &QPushButton::clicked, this, &TFiltFrm::load);
    connect(save, &QPushButton::clicked, this, &TFiltFrm::save);
    row->addWidget(load);
    row->addWidget(save);
    base::addOkCancel(this, row);
    layout->addLayout(row);
    resize(420, 300);
}

void TFiltFrm::load() {
    platform::FileRequest request;
    request.caption = "Indlæs filter"_cp;
    request.filter = "Filter (*.flt);;Alle filer (*)";
    const auto chosen = platform::ui().selectFile(request);
    if (!chosen)
        return;
    const auto lines = loadDisplayFilter(*chosen);
    if (!lines) {
        platform::ui().showError(filterFileError(*chosen));
        return;
    }
    numbers->setPlainText(textOf(lines->numbers));
    codes->setPlainText(textOf(lines->codes));
    fileLabel->setText(toQString(platform::pathToText(*chosen)));
}

void TFiltFrm::save() {
    platform::FileRequest request;
    request.caption = "Gem filter";
    request.filter = "Filter (*.flt);;Alle filer (*)";
    request.defaultExtension = "flt";
    // A save dialog, so that a new filter file can be named.
    request.save = true;
    const auto chosen = platform::ui().selectFile(request);
    if (!chosen)
        return;
    if (!saveDisplayFilter({linesOf(numbers), linesOf(codes)}, *chosen)) {
        platform::ui().showError(filterFileError(*chosen));
        return;
    }
    platform::ui().showInfo("Filter-fil gemt !");
}

namespace {

// The underlined "A" of "Tekst Parametre", drawn turned by its angle.
class TurnedLabel : public QLabel {
public:
    using QLabel::QLabel;
    int angle = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(-angle);
        QFont f = font();
        f.setUnderline(true);
        f.setPointSize(16);
        p.setFont(f);
        p.drawText(QRectF(-20, -20, 40, 40), Qt::AlignCenter, text());
    }
};

QDoubleSpinBox* realSpin(QWidget* owner, double low, double high, double step, double value) {
    auto* s = new QDoubleSpinBox(owner);
    s->setDecimals(0);
    s->setRange(low, high);
    s->setSingleStep(step);
    s->setValue(value);
    return s;
}

QComboBox* unitBox(QWidget* owner) {
    auto* box = new QComboBox(owner);
    box->addItems({QStringLiteral("cm"), QStringLiteral("m"), QStringLiteral("km")});
    box->setEnabled(false);
    return box;
}

} // namespace

TtxtParF::TtxtParF(const TextParameters& start, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TtxtParF"));
    setWindowTitle(QStringLiteral("Tekst Parametre"));
    auto* layout = new QVBoxLayout(this);
    const auto group = [this, layout](const char* caption) {
        auto* box = new QGroupBox(QString::fromUtf8(caption), this);
        auto* row = new QHBoxLayout(box);
        layout->addWidget(box);
        return std::pair(box, row);
    };
    auto [sizeBox, sizeRow] = group("Størrelse");
    size = realSpin(sizeBox, 1, 10000, 10, start.size);
    size->setObjectName(QStringLiteral("BMSpinEdit1"));
    sizeRow->addWidget(size);
    sizeRow->addWidget(unitBox(sizeBox));
    auto [lineBox, lineRow] = group("Linieafstand");
    lineSpacing = realSpin(lineBox, 1, 1000, 10, start.lineSpacing);
    lineSpacing->setObjectName(QStringLiteral("BMSpinEdit3"));
    lineRow->addWidget(lineSpacing);
    lineRow->addWidget(unitBox(lineBox));
    auto [angleBox, angleRow] = group("Vinkel");
    angle = realSpin(angleBox, 0, 360, 5, start.angle);
    angle->setObjectName(QStringLiteral("BMSpinEdit2"));
    auto* sample = new TurnedLabel(QStringLiteral("A"), angleBox);
    sample->setObjectName(QStringLiteral("JvLabel1"));
    sample->setFixedSize(44, 44);
    m_sample = sample;
    angleRow->addWidget(angle);
    angleRow->addWidget(sample);
    auto [placeBox, placeRow] = group("Tekstplacering");
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < squares.size(); ++i) {
        const PlacementSquare& sq = placementSquares[i];
        auto* b = new QToolButton(placeBox);
        b->setFixedSize(16, 16);
        b->setAutoFillBackground(true);
        b->setToolTip(sq.justification == 15 ? toQString("15 = Hævede bogstaver"_cp)
                                             : QString::number(sq.justification));
        grid->addWidget(b, sq.row, sq.column);
        connect(b, &QToolButton::clicked, this, [this, i] { clickSquare(static_cast<int>(i)); });
        squares[i] = b;
    }
    placeRow->addLayout(grid);
    justification = new QSpinBox(placeBox);
    justification->setObjectName(QStringLiteral("SpinEdit1"));
    justification->setRange(0, 15);
    justification->setToolTip(toQString("Just 15 = Hævede bogstaver"_cp));
    justification->setValue(start.justification);
    placeRow->addWidget(justification);
    connect(justification, &QSpinBox::valueChanged, this, &TtxtParF::markSquares);
    for (QDoubleSpinBox* s : {size, lineSpacing, angle})
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] {
            m_sampleAngle = textSampleAngle(angle->value());
            static_cast<TurnedLabel*>(m_sample)->angle = m_sampleAngle;
            m_sample->update();
        });
    m_sampleAngle = textSampleAngle(angle->value());
    sample->angle = m_sampleAngle;
    auto* row = new QHBoxLayout;
    base::addOkCancel(this, row);
    layout->addLayout(row);
    markSquares();
}

void TtxtParF::clickSquare(int index) {
    // The number formed by the first two characters of the square's hint.
    justification->setValue(squares[index]->toolTip().left(2).trimmed().toInt());
    markSquares();
}

void TtxtParF::markSquares() {
    const int marked = placementSquareOf(justification->value());
    for (std::size_t i = 0; i < squares.size(); ++i) {
        QPalette palette = squares[i]->palette();
        palette.setColor(QPalette::Button,
                         static_cast<int>(i) == marked ? QColor(Qt::red) : QColor(Qt::white));
        squares[i]->setPalette(palette);
        squares[i]->setProperty("marked", static_cast<int>(i) == marked);
    }
}

bool TtxtParF::squareMarked(int index) const {
    return squares[index]->property("marked").toBool();
}

TextParameters TtxtParF::values() const {
    return {size->value(), lineSpacing->value(), angle->value(), justification->value()};
}

} // namespace zov::kuz::selection

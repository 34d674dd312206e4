#include "kuz/selection/ui/small_dialogs.h"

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
#include <QEvent>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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

} // namespace zov::kuz::selection

#include "base/ui/code_entry_editor.h"

#include "base/core/colour_tables.h"
#include "base/core/material_line.h"
#include "base/core/number_format.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "base/ui/bitmap_symbol_strip.h"
#include "base/ui/bm_spin_edit.h"
#include "base/ui/character_map.h"
#include "base/ui/colour_table_editor.h"
#include "base/ui/dialog_buttons.h"
#include "base/ui/error_box.h"
#include "base/ui/font_table_editor.h"
#include "base/ui/material_editor.h"
#include "base/ui/symbology_previews.h"
#include "base/ui/windows_colour.h"
#include "platform/qt/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zov::base {

table_type& codeEntryBuffer() {
    static table_type buffer = codeTableTemplate();
    return buffer;
}

std::string codeRefusal(const std::string& code) {
    const std::string trimmed = trimBlanks(code);
    if (trimmed.empty())
        return "Koden mangler !";
    if (trimmed.size() > storedCodeLength)
        return "Koden: " + trimmed + " er for lang (h\xF8jst 6 tegn).";
    return {};
}

namespace {

const QStringList scales = {"1",     "100",   "250",    "500",    "1000",    "2500",    "5000",
                            "10000", "50000", "100000", "500000", "1000000", "5000000", "10000000"};
const QStringList lineTypes = {"0 - Fuldt optrukket", "1 - streg streg",     "2 - prik prik",
                               "3 - streg prik",      "4 - streg prik prik", "5 - Ingen"};
const QStringList edgeTypes = {"0 - Fuld",       "1 - streg streg",     "2 - prik prik",
                               "3 - streg prik", "4 - streg prik prik", "5 - Ingen"};
const QStringList fillPatterns = {"0 - Standard",         "1 - Udfyldt",
                                  "2 - Diagonal kryds",   "3 - Kryds",
                                  "4 - Diagonal",         "5 - 20% gennemsigtig",
                                  "6 - 60% gennemsigtig", "7 - 75% gennemsigtig",
                                  "8 - 90% gennemsigtig", "9 - Ingen"};

QString text(const std::string& cp1252) {
    return platform::toQString(trimBlanks(cp1252));
}
QString integerText(int value) {
    return QString::fromStdString(formatInteger(value, 0));
}
QString realText(double value, int decimals) {
    return QString::fromStdString(formatReal(value, 0, decimals));
}

std::string cut(const QLineEdit* field, std::size_t length) {
    std::string value = trimBlanks(platform::fromQString(field->text()));
    if (value.size() > length)
        value.resize(length);
    return value;
}

int integerOf(const QString& shown) {
    int pos = 1;
    int status = 0;
    return nextInteger(platform::fromQString(shown), pos, status);
}

double realOf(const QString& shown) {
    int pos = 1;
    int status = 0;
    return nextReal(platform::fromQString(shown), pos, status);
}

int clampedIndex(int value, int count) {
    return value >= 0 && value < count ? value : 0;
}

} // namespace

TredKodfrm::TredKodfrm(QWidget* parent, table_type& entry)
    : QDialog(parent), m_entry(entry), m_openedCode(trimBlanks(entry.kode)) {
    setObjectName(QStringLiteral("TredKodfrm"));
    setWindowTitle(QStringLiteral("Ret symbologi - Kode: ") + text(entry.kode));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    // All tabs in sight: the window is made wide enough for them.
    m_tabs->tabBar()->setUsesScrollButtons(false);
    layout->addWidget(m_tabs);
    const auto newPage = [this](const QString& caption) {
        auto* page = new QWidget(m_tabs);
        auto* form = new QFormLayout(page);
        m_tabs->addTab(page, caption);
        return std::pair{page, form};
    };

    auto [kode, kodeForm] = newPage(QStringLiteral("&Kode"));
    addField(kode, kodeForm, "Kode", "Kode", text(entry.kode))->installEventFilter(this);
    addField(kode, kodeForm, "Beskrivelse", "Beskrivelse", text(entry.beskriv));
    addList(kode, kodeForm, "Min. Skala", "Min. Skala", scales, -1, true)
        ->setEditText(realText(entry.minScale, 0));
    addList(kode, kodeForm, "Max. Skala", "Max. Skala", scales, -1, true)
        ->setEditText(realText(entry.maxScale, 0));
    addList(kode, kodeForm, "Geometritype", "Geometritype", {"Ingen", "Punkt", "Linie", "Flade"},
            clampedIndex(entry.geomType, 4));
    addField(kode, kodeForm, "Tema", "Tema", text(entry.feature));
    addCheck(kode, kodeForm, "Snap aktiv", "Snap aktiv", entry.snapActive == 1,
             QStringLiteral("Der kan snappes til punkter"));
    addCheck(kode, kodeForm, "Låst", "Låst", entry.locked == 1,
             QStringLiteral("Punkter kan editeres"));
    addField(kode, kodeForm, "Prioritet", "Prioritet", integerText(entry.priority));

    auto [punkt, punktForm] = newPage(QStringLiteral("&Punkt"));
    m_punktForm = punktForm;
    addList(punkt, punktForm, "Symbol type", "Symbol type", {"Punkt", "Font", "Bitmap"},
            clampedIndex(entry.symbType, 3));
    addField(punkt, punktForm, "Symbol", "Symbol", text(entry.symb));
    QLineEdit* symbolFont =
        addFontNumber(punkt, punktForm, "Symbol font", entry.symbFontNr, m_symbolFontName);
    m_symbolFontRow =
        punktForm->itemAt(punktForm->rowCount() - 1, QFormLayout::FieldRole)->layout();
    symbolFont->setToolTip(QStringLiteral("Skrifttype Nummer"));
    m_characterMap = new CharacterMap(field("Symbol"), punkt);
    punktForm->addRow(m_characterMap);
    addField(punkt, punktForm, "Størrelse", "Størrelse", realText(entry.symbSize, 2),
             QStringLiteral("Symbol Størrelse ( > 0.00)"));
    connect(field("Størrelse"), &QLineEdit::textChanged, this, &TredKodfrm::markSymbolSize);
    addColour(punkt, punktForm, "Punkt/Farve", entry.symbColor_org);
    m_symbolPreview = new SymbolPreview(punkt);
    punktForm->addRow(QString(), m_symbolPreview);
    auto* bitmap = addCheck(punkt, punktForm, "Bitmap", "Bitmap", entry.symbType == 2);
    m_symbolStrip = new BitmapSymbolStrip(field("Symbol"), punkt);
    punktForm->addRow(m_symbolStrip);
    connect(field("Symbol"), &QLineEdit::textEdited, m_symbolStrip,
            &BitmapSymbolStrip::followField);
    connect(m_symbolStrip, &BitmapSymbolStrip::symbolsChanged, this, &TredKodfrm::refreshPreviews);
    connect(bitmap, &QCheckBox::clicked, this, &TredKodfrm::bitmapClicked);
    connect(list("Symbol type"), &QComboBox::currentIndexChanged, this,
            &TredKodfrm::symbolTypeChosen);

    auto [linie, linieForm] = newPage(QStringLiteral("&Linie"));
    addColour(linie, linieForm, "Linie/Farve", entry.lineColor1_org);
    addField(linie, linieForm, "Linie/Liniebredde", "Liniebredde", integerText(entry.lineWidth1));
    m_linePreview = addWidthPreview(linie, linieForm, field("Linie/Liniebredde"));
    addList(linie, linieForm, "Linie/Linietype", "Linietype", lineTypes,
            clampedIndex(entry.lineStyle1, 6));

    auto [flade, fladeForm] = newPage(QStringLiteral("&Flade"));
    const auto group = [&](const QString& caption) {
        auto* box = new QGroupBox(caption, flade);
        auto* form = new QFormLayout(box);
        fladeForm->addRow(box);
        return std::pair{box, form};
    };
    auto [edge, edgeForm] = group(QStringLiteral("Kant"));
    addColour(edge, edgeForm, "Kant/Farve", entry.shapeLineColor_org);
    addField(edge, edgeForm, "Kant/Liniebredde", "Liniebredde", integerText(entry.shapeLineWidth));
    m_edgePreview = addWidthPreview(edge, edgeForm, field("Kant/Liniebredde"));
    addList(edge, edgeForm, "Kant/Linietype", "Linietype", edgeTypes,
            clampedIndex(entry.shapeLineStyle, 6));
    auto [fill, fillForm] = group(QStringLiteral("Udfyldning"));
    addColour(fill, fillForm, "Udfyldning/Farve", entry.shapeFillColor_org);
    addList(fill, fillForm, "Mønster", "Mønster", fillPatterns,
            clampedIndex(entry.shapeFillStyle, 10));
    m_fillPreview = new FillPatternPreview(fill);
    m_fillPreview->setPattern(list("Mønster")->currentIndex());
    fillForm->addRow(QString(), m_fillPreview);
    connect(list("Mønster"), &QComboBox::currentIndexChanged, m_fillPreview,
            &FillPatternPreview::setPattern);

    auto [tekst, tekstForm] = newPage(QStringLiteral("&Tekst"));
    addColour(tekst, tekstForm, "Tekst/Farve", entry.textColor_org);
    addFontNumber(tekst, tekstForm, "Tekst font", entry.textFontNr, m_textFontName);
    addList(tekst, tekstForm, "Tekstboks", "Tekstboks",
            {"0 - Ingen", "1 - Rektangel", "2 - Rektangel - afrundet"},
            clampedIndex(entry.textboks, 3))
        ->setToolTip(QStringLiteral("Vises kun for tekstjust: 0,2,6,8,12,14"));
    addCheck(tekst, tekstForm, "Kant", "Kant", entry.textOutline == 1,
             QStringLiteral("Fremhæv kant"));
    addColour(tekst, tekstForm, "Kant farve", entry.textOutLineColor_org);
    m_textPreview = new TextPreview(tekst);
    tekstForm->addRow(QString(), m_textPreview);

    auto [cad, cadForm] = newPage(QStringLiteral("&CAD"));
    addField(cad, cadForm, "Level", "Level", integerText(entry.level));
    addField(cad, cadForm, "Color", "Color", integerText(entry.color_org));
    addField(cad, cadForm, "Linecode", "Linecode", integerText(entry.lineStyle));
    addField(cad, cadForm, "Weight", "Weight", integerText(entry.lineWidth));
    addField(cad, cadForm, "Cell", "Cell", text(entry.cell));
    addField(cad, cadForm, "TH", "TH", realText(entry.text_height, 2));
    addField(cad, cadForm, "TW", "TW", realText(entry.text_width, 2));
    addField(cad, cadForm, "Font", "Font", integerText(entry.fontNr));

    auto [dsfl, dsflForm] = newPage(QStringLiteral("&DSFL"));
    addField(dsfl, dsflForm, "%K", "%K", text(entry.dsfl_k))->installEventFilter(this);
    addField(dsfl, dsflForm, "%U", "%U", text(entry.dsfl_u))->installEventFilter(this);
    addField(dsfl, dsflForm, "Acc", "Acc", integerText(entry.accu))->installEventFilter(this);

    auto buttons = new QHBoxLayout;
    addOkCancel(this, buttons);
    layout->addLayout(buttons);

    // Opening shows the entry as it is: the symbol type only decides what is shown.
    applySymbolType();
    showFontNames();
    markSymbolSize();
    for (const auto& [key, edit] : m_fields)
        connect(edit, &QLineEdit::textChanged, this, &TredKodfrm::refreshPreviews);
    for (const auto& [key, box] : m_lists)
        connect(box, &QComboBox::currentIndexChanged, this, &TredKodfrm::refreshPreviews);
    connect(check("Kant"), &QCheckBox::toggled, this, &TredKodfrm::refreshPreviews);
    refreshPreviews();
    m_tabs->setCurrentIndex(KodeTab);
}

QLineEdit* TredKodfrm::addField(QWidget* page, QFormLayout* form, const QString& key,
                                const QString& caption, const QString& value, const QString& hint) {
    auto* edit = new QLineEdit(value, page);
    edit->setObjectName(key);
    if (!hint.isEmpty())
        edit->setToolTip(hint);
    form->addRow(caption, edit);
    m_fields[key] = edit;
    return edit;
}

LineWidthPreview* TredKodfrm::addWidthPreview(QWidget* page, QFormLayout* form,
                                              QLineEdit* widthField) {
    auto* preview = new LineWidthPreview(page);
    preview->setLineWidth(integerOf(widthField->text()));
    form->addRow(QString(), preview);
    connect(widthField, &QLineEdit::textChanged, preview,
            [preview](const QString& shown) { preview->setLineWidth(integerOf(shown)); });
    return preview;
}

QLineEdit* TredKodfrm::addColour(QWidget* page, QFormLayout* form, const QString& key, int colour) {
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(integerText(colour), page);
    edit->setObjectName(key);
    auto* swatch = new QToolButton(page);
    swatch->setObjectName(key + QStringLiteral(" swatch"));
    swatch->setFixedSize(36, 22);
    auto* more = new QToolButton(page);
    more->setText(QStringLiteral("..."));
    row->addWidget(edit);
    row->addWidget(swatch);
    row->addWidget(more);
    // Every colour is captioned "Farve" but the text's edge colour.
    form->addRow(key == QStringLiteral("Kant farve") ? key : QStringLiteral("Farve"), row);
    m_fields[key] = edit;
    const auto paint = [edit, swatch] {
        // A border of its own makes the style paint the colour flat, not shaded as a button.
        swatch->setStyleSheet(
            QStringLiteral("background-color: %1; border: 1px solid #808080;")
                .arg(toQColor(indexToDrawColor(mapColorIndex(integerOf(edit->text())))).name()));
    };
    const auto choose = [this, edit] {
        TedtcolF chooser(this);
        chooser.setWindowTitle(QStringLiteral("Vælg farve"));
        chooser.edt = false;
        if (chooser.exec() == QDialog::Accepted && chooser.selCol >= 0)
            edit->setText(QString::number(chooser.selCol));
    };
    connect(edit, &QLineEdit::textChanged, swatch, paint);
    connect(swatch, &QToolButton::clicked, this, choose);
    connect(more, &QToolButton::clicked, this, choose);
    paint();
    return edit;
}

QComboBox* TredKodfrm::addList(QWidget* page, QFormLayout* form, const QString& key,
                               const QString& caption, const QStringList& items, int index,
                               bool editable) {
    auto* box = new QComboBox(page);
    box->setObjectName(key);
    box->addItems(items);
    box->setEditable(editable);
    if (index >= 0)
        box->setCurrentIndex(index);
    form->addRow(caption, box);
    m_lists[key] = box;
    return box;
}

QCheckBox* TredKodfrm::addCheck(QWidget* page, QFormLayout* form, const QString& key,
                                const QString& caption, bool on, const QString& hint) {
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(key);
    box->setChecked(on);
    if (!hint.isEmpty())
        box->setToolTip(hint);
    form->addRow(QString(), box);
    m_checks[key] = box;
    return box;
}

QLineEdit* TredKodfrm::field(const QString& name) const {
    const auto found = m_fields.find(name);
    return found == m_fields.end() ? nullptr : found->second;
}

QComboBox* TredKodfrm::list(const QString& name) const {
    const auto found = m_lists.find(name);
    return found == m_lists.end() ? nullptr : found->second;
}

QCheckBox* TredKodfrm::check(const QString& name) const {
    const auto found = m_checks.find(name);
    return found == m_checks.end() ? nullptr : found->second;
}

void TredKodfrm::setStartTab(Tab tab) {
    m_tabs->setCurrentIndex(tab);
}

QLineEdit* TredKodfrm::addFontNumber(QWidget* page, QFormLayout* form, const QString& key,
                                     int number, QLabel*& name) {
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(integerText(number), page);
    edit->setObjectName(key);
    m_fields[key] = edit;
    auto* button = new QToolButton(page);
    button->setObjectName(key + QStringLiteral(" button"));
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Vælg skrifttype for symbol"));
    name = new QLabel(page);
    name->setObjectName(key + QStringLiteral(" name"));
    row->addWidget(edit);
    row->addWidget(button);
    row->addWidget(name, 1);
    form->addRow(QStringLiteral("Font"), row);
    connect(button, &QToolButton::clicked, this, [this, edit] { chooseFont(edit); });
    connect(edit, &QLineEdit::textChanged, this, &TredKodfrm::showFontNames);
    return edit;
}

namespace {

// The font of a font number among the first 20 entries of the font table.
std::optional<QFont> fontOfNumber(const QString& shown) {
    const std::string number = trimBlanks(platform::fromQString(shown));
    const ColourTables& tables = colourTables();
    for (int i = 1; i <= maxFonts && !number.empty(); ++i)
        if (trimBlanks(tables.fontNumbers[i]) == number)
            return TedtFntF::fontOfName(platform::toQString(trimBlanks(tables.fontNames[i])));
    return std::nullopt;
}

} // namespace

// The values the "Bitmap" box sets: bitmap symbols are font 99 and start at symbol 0; back
// to font symbols, font 99 becomes 0. A font number the user chose is left alone.
void TredKodfrm::applyBitmapState() {
    QLineEdit* font = field("Symbol font");
    if (check("Bitmap")->isChecked()) {
        font->setText(QStringLiteral("99"));
        field("Symbol")->setText(QStringLiteral("0"));
    } else if (integerOf(font->text()) == 99) {
        font->setText(QStringLiteral("0"));
    }
}

// The box and the symbol type say the same: ticking it chooses "Bitmap", clearing it
// takes a bitmap symbol back to a font symbol.
void TredKodfrm::bitmapClicked() {
    applyBitmapState();
    QComboBox* type = list("Symbol type");
    m_syncingSymbolType = true;
    if (check("Bitmap")->isChecked())
        type->setCurrentIndex(2);
    else if (type->currentIndex() == 2)
        type->setCurrentIndex(1);
    m_syncingSymbolType = false;
    applySymbolType();
}

void TredKodfrm::symbolTypeChosen() {
    if (m_syncingSymbolType)
        return;
    QCheckBox* bitmap = check("Bitmap");
    const bool isBitmap = list("Symbol type")->currentIndex() == 2;
    if (bitmap->isChecked() != isBitmap) {
        bitmap->setChecked(isBitmap);
        applyBitmapState();
    }
    applySymbolType();
}

// "Punkt" shows only the colour; "Font" the font number, its chooser, the character map
// and the symbol character; "Bitmap" the symbol number and the strip of bitmap symbols.
void TredKodfrm::applySymbolType() {
    const int type = list("Symbol type")->currentIndex();
    const bool font = type == 1;
    const bool bitmap = type == 2;
    m_punktForm->setRowVisible(field("Symbol"), font || bitmap);
    m_punktForm->setRowVisible(m_symbolFontRow, font);
    m_punktForm->setRowVisible(m_characterMap, font);
    m_punktForm->setRowVisible(check("Bitmap"), font || bitmap);
    m_punktForm->setRowVisible(m_symbolStrip, bitmap);
    const bool fontControls = font && !check("Bitmap")->isChecked();
    field("Symbol font")->setEnabled(fontControls);
    findChild<QToolButton*>(QStringLiteral("Symbol font button"))->setEnabled(fontControls);
    m_characterMap->setEnabled(fontControls);
    m_symbolStrip->setEnabled(bitmap);
    m_symbolStrip->followField();
    refreshPreviews();
}

void TredKodfrm::showFontNames() {
    const auto show = [](QLabel* label, QLineEdit* number) {
        if (const auto font = fontOfNumber(number->text()))
            label->setText(TedtFntF::nameOfFont(*font));
        else
            label->setText(QStringLiteral("Symbol-font ikke fundet - vælg ny"));
    };
    show(m_symbolFontName, field("Symbol font"));
    if (const auto font = fontOfNumber(field("Symbol font")->text()))
        m_characterMap->setMapFont(*font);
    if (m_textFontName)
        show(m_textFontName, field("Tekst font"));
}

void TredKodfrm::chooseFont(QLineEdit* target) {
    TedtFntF editor(this);
    editor.setWindowTitle(QStringLiteral("Vælg symbol font"));
    editor.setEditButtonsVisible(false);
    editor.loadFontTable();
    if (editor.exec() != QDialog::Accepted)
        return;
    editor.storeFontTable();
    if (!m_fontTableFile.empty())
        writeFontTable(m_fontTableFile);
    const int row = editor.currentRow();
    if (row >= 0 && !editor.rows()[row].first.empty())
        target->setText(platform::toQString(editor.rows()[row].first));
    showFontNames();
}

void TredKodfrm::refreshPreviews() {
    // Called while the tabs are still being built: wait for the last preview.
    if (!m_textPreview)
        return;
    const auto colour = [this](const char* key) {
        return drawColourOfIndex(integerOf(field(key)->text()));
    };
    m_linePreview->setLineColour(colour("Linie/Farve"));
    m_edgePreview->setLineColour(colour("Kant/Farve"));
    m_fillPreview->setColours(colour("Udfyldning/Farve"), colour("Kant/Farve"));

    const int type = list("Symbol type")->currentIndex();
    const QString symbol = field("Symbol")->text();
    const QFont symbolFont = fontOfNumber(field("Symbol font")->text()).value_or(font());
    const QPixmap picture = type == 2 ? m_symbolStrip->symbol(integerOf(symbol)) : QPixmap();
    m_symbolPreview->setSymbol(static_cast<SymbolPreview::Kind>(std::clamp(type, 0, 2)), symbol,
                               symbolFont, picture);
    m_symbolPreview->setColour(colour("Punkt/Farve"));

    QString sample = field("Beskrivelse")->text().trimmed();
    if (sample.isEmpty())
        sample = field("Kode")->text().trimmed();
    m_textPreview->setSampleText(sample);
    m_textPreview->setTextFont(fontOfNumber(field("Tekst font")->text()).value_or(font()));
    m_textPreview->setTextColour(colour("Tekst/Farve"));
    m_textPreview->setOutline(check("Kant")->isChecked(), colour("Kant farve"));
    // A text box is drawn with the area's line and fill colours, as on the map.
    m_textPreview->setBox(list("Tekstboks")->currentIndex(), colour("Kant/Farve"),
                          colour("Udfyldning/Farve"));
}

void TredKodfrm::markSymbolSize() {
    QLineEdit* size = field("Størrelse");
    size->setStyleSheet(realOf(size->text()) <= 0.001 ? QStringLiteral("color: red;") : QString());
}

void TredKodfrm::setMaterialTableFile(const std::string& path) {
    if (m_page3D) {
        m_tabs->removeTab(m_tabs->indexOf(m_page3D));
        delete m_page3D;
        m_page3D = nullptr;
    }
    const auto lines = readTextLines(path);
    if (!lines)
        return;
    const std::string code = trimBlanks(m_entry.kode);
    for (std::size_t i = 1; i < lines->size(); ++i) {
        table_data_3d material;
        (void)parseMaterialLine((*lines)[i], material);
        if (trimBlanks(material.mat_code) != danishUpperCase(code) &&
            trimBlanks(material.mat_code) != code)
            continue;
        // The 3D material is edited in its own editor; here it is only shown.
        m_page3D = new QWidget(m_tabs);
        auto* form = new QFormLayout(m_page3D);
        auto* type = new QComboBox(m_page3D);
        type->addItems(materialGeometryTypes());
        for (int t = 0; t < type->count(); ++t)
            if (type->itemText(t).startsWith(platform::toQString(trimBlanks(material.mat_type)) +
                                             QLatin1Char(' ')))
                type->setCurrentIndex(t);
        form->addRow(QStringLiteral("Geometritype"), type);
        auto* colourRow = new QHBoxLayout;
        colourRow->addWidget(new QLineEdit(colourFieldText(material.mat_color), m_page3D), 1);
        auto* swatch = new QToolButton(m_page3D);
        swatch->setObjectName(QStringLiteral("3D swatch"));
        swatch->setFixedSize(40, 22);
        swatch->setStyleSheet(
            QStringLiteral("background-color: %1; border: 1px solid #808080;")
                .arg(toQColor(static_cast<int>(material.mat_color & 0xFFFFFF)).name()));
        colourRow->addWidget(swatch);
        form->addRow(QStringLiteral("Farve"), colourRow);
        form->addRow(QStringLiteral("Tekstur/3D-symbol"),
                     new QLineEdit(platform::toQString(material.mat_filename), m_page3D));
        auto* scale = new TBMSpinEdit(m_page3D);
        scale->setObjectName(QStringLiteral("3D scale"));
        scale->setMinValue(0);
        scale->setMaxValue(0);
        scale->setLoading(true);
        scale->setValue(material.mat_scale);
        scale->setLoading(false);
        form->addRow(QStringLiteral("Skalering/Størrelse"), scale);
        auto* slider = new QSlider(Qt::Horizontal, m_page3D);
        slider->setRange(0, 100);
        slider->setValue(static_cast<int>(std::lround(material.mat_direction[0] * 100)));
        form->addRow(QStringLiteral("Gennemsigtighed"), slider);
        auto* transparent = new QCheckBox(QStringLiteral("Transparent"), m_page3D);
        transparent->setChecked(material.mat_direction[0] > 0.99f &&
                                material.mat_direction[0] < 1.01f);
        auto* cubemap = new QCheckBox(QStringLiteral("Cubemap"), m_page3D);
        cubemap->setChecked(material.mat_direction[2] > 0.01f);
        auto* pickable = new QCheckBox(QStringLiteral("Lokalisérbar"), m_page3D);
        pickable->setChecked(material.mat_pickable);
        for (QCheckBox* box : {transparent, cubemap, pickable})
            form->addRow(QString(), box);
        m_tabs->addTab(m_page3D, QStringLiteral("3D"));
        m_page3D->setEnabled(false);
        return;
    }
}

bool TredKodfrm::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (key->text() == QLatin1String(",")) {
            edit->insert(QStringLiteral("."));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TredKodfrm::done(int result) {
    if (result == Accepted) {
        // A changed code must fit the code table file; an entry read with a longer code
        // can still have its symbology edited.
        const std::string code = trimBlanks(platform::fromQString(field("Kode")->text()));
        if (const std::string refusal = codeRefusal(code);
            !refusal.empty() && code != m_openedCode) {
            showError(refusal);
            m_tabs->setCurrentIndex(KodeTab);
            field("Kode")->setFocus();
            field("Kode")->selectAll();
            return;
        }
        table_type& e = m_entry;
        e.kode = cut(field("Kode"), 10);
        e.beskriv = cut(field("Beskrivelse"), 20);
        e.minScale = realOf(list("Min. Skala")->currentText());
        e.maxScale = realOf(list("Max. Skala")->currentText());
        e.geomType = list("Geometritype")->currentIndex();
        e.feature = cut(field("Tema"), 20);
        e.snapActive = check("Snap aktiv")->isChecked() ? 1 : 0;
        e.locked = check("Låst")->isChecked() ? 1 : 0;
        e.priority = integerOf(field("Prioritet")->text());
        e.symbType = list("Symbol type")->currentIndex();
        e.symb = cut(field("Symbol"), 10);
        e.symbFontNr = integerOf(field("Symbol font")->text());
        e.symbSize = realOf(field("Størrelse")->text());
        e.symbColor_org = integerOf(field("Punkt/Farve")->text());
        e.lineColor1_org = integerOf(field("Linie/Farve")->text());
        e.lineWidth1 = integerOf(field("Linie/Liniebredde")->text());
        e.lineStyle1 = list("Linie/Linietype")->currentIndex();
        e.shapeLineColor_org = integerOf(field("Kant/Farve")->text());
        e.shapeLineWidth = integerOf(field("Kant/Liniebredde")->text());
        e.shapeLineStyle = list("Kant/Linietype")->currentIndex();
        e.shapeFillColor_org = integerOf(field("Udfyldning/Farve")->text());
        e.shapeFillStyle = list("Mønster")->currentIndex();
        e.textColor_org = integerOf(field("Tekst/Farve")->text());
        e.textFontNr = integerOf(field("Tekst font")->text());
        e.textboks = list("Tekstboks")->currentIndex();
        e.textOutline = check("Kant")->isChecked() ? 1 : 0;
        e.textOutLineColor_org = integerOf(field("Kant farve")->text());
        e.level = integerOf(field("Level")->text());
        e.color_org = integerOf(field("Color")->text());
        e.lineStyle = integerOf(field("Linecode")->text());
        e.lineWidth = integerOf(field("Weight")->text());
        e.cell = cut(field("Cell"), 10);
        e.text_height = realOf(field("TH")->text());
        e.text_width = realOf(field("TW")->text());
        e.fontNr = integerOf(field("Font")->text());
        e.dsfl_k = cut(field("%K"), 255);
        e.dsfl_u = cut(field("%U"), 255);
        e.accu = integerOf(field("Acc")->text());
    }
    QDialog::done(result);
}

} // namespace zov::base

// The code-table entry editor writes back exactly the fields of its tabs, cut to their
// widths, with the readers' undefined values for number fields that do not parse, and
// leaves every other field (and, on cancel, the whole entry) as it was.
#include "base/core/colour_tables.h"
#include "base/core/material_line.h"
#include "base/core/text_file.h"
#include "base/core/undefined_values.h"
#include "base/ui/bitmap_symbol_strip.h"
#include "base/ui/bm_spin_edit.h"
#include "base/ui/character_map.h"
#include "base/ui/code_entry_editor.h"
#include "base/ui/font_table_editor.h"
#include "base/ui/pen_style.h"
#include "base/ui/symbology_previews.h"
#include "platform/fake_ui_port.h"
#include "scripted_user.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace zov::base;

namespace {
table_type sampleEntry() {
    table_type entry = codeTableTemplate();
    entry.kode = "4711";
    entry.beskriv = "Skelpunkt";
    entry.antal = 17;
    entry.vis = true;
    entry.symbSize = 2.5;
    entry.symbFontNr = 3;
    entry.lineStyle1 = 2;
    entry.minScale = 0;
    entry.maxScale = 10000;
    return entry;
}
} // namespace

class TestCodeEntryEditor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void opensOnTheEntry();
    void okWritesTheTabs();
    void bitmapSymbols();
    void aLongCodeReadIsKept();
    void cancelLeavesTheBuffer();
    void materialTabOnlyForAKnownCode();
    void previewsFollowTheFields();
    void penStylesOfLineStyles();
    void bitmapStrip();
    void characterMap();
    void previewsDrawInTheEntrysColours();
    void previewsOnABlackMap();
    void symbolTypeDecidesWhatIsShown_data();
    void symbolTypeDecidesWhatIsShown();
    void symbolTypeAndBitmapBoxAgree();
    void openingKeepsTheBitmapSymbol();
    void textTabChoosesItsFont();

private:
    QTemporaryDir m_dir;
};

// The map of a loaded project is white (kuz.par's default), so black draws black.
void TestCodeEntryEditor::init() {
    colourTables().backgroundColorIndex = 15;
    colourTables().monochrome = false;
}

void TestCodeEntryEditor::opensOnTheEntry() {
    colourTables().fontNumbers[1] = "3";
    colourTables().fontNames[1] = "Symboler";
    table_type entry = sampleEntry();
    TredKodfrm form(nullptr, entry);
    QCOMPARE(form.windowTitle(), QStringLiteral("Ret symbologi - Kode: 4711"));
    QCOMPARE(form.tabs()->currentIndex(), int(TredKodfrm::KodeTab));
    QStringList tabs;
    for (int i = 0; i < form.tabs()->count(); ++i)
        tabs << form.tabs()->tabText(i);
    QCOMPARE(tabs, (QStringList{"&Kode", "&Punkt", "&Linie", "&Flade", "&Tekst", "&CAD", "&DSFL"}));
    QCOMPARE(form.list("Max. Skala")->currentText(), QStringLiteral("10000"));
    QCOMPARE(form.list("Linie/Linietype")->currentText(), QStringLiteral("2 - prik prik"));
    QCOMPARE(form.field("Størrelse")->text(), QStringLiteral("2.50"));
    QCOMPARE(form.symbolFontName()->text(), QStringLiteral("Symboler"));
    form.field("Symbol font")->setText(QStringLiteral("7"));
    QCOMPARE(form.symbolFontName()->text(), QStringLiteral("Symbol-font ikke fundet - vælg ny"));
    form.field("Størrelse")->setText(QStringLiteral("0"));
    QVERIFY(form.field("Størrelse")->styleSheet().contains(QStringLiteral("red")));
}

void TestCodeEntryEditor::okWritesTheTabs() {
    table_type entry = sampleEntry();
    TredKodfrm form(nullptr, entry);
    form.show();
    QLineEdit* code = form.field("Kode");
    code->clear();
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("12,345678901"));
    QCOMPARE(code->text(), QStringLiteral("12.345678901"));
    // The code table file keeps 6 characters of a code: a longer new code is refused and
    // the editor stays open; so is an empty one.
    {
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        form.accept();
        code->setText(QStringLiteral("   "));
        form.accept();
        QCOMPARE(port.texts(zov::platform::UiCallKind::ShowError),
                 (std::vector<std::string>{"Koden: 12.345678901 er for lang (h\xF8jst 6 tegn).",
                                           "Koden mangler !"}));
        QVERIFY(form.isVisible());
        QCOMPARE(entry.kode, std::string("4711"));
    }
    code->setText(QStringLiteral(" 12.345 "));
    form.field("Beskrivelse")->setText(QStringLiteral("  Skelpunkt med en lang beskrivelse  "));
    form.field("Størrelse")->setText(QStringLiteral("stor"));
    form.field("Prioritet")->setText(QStringLiteral("4"));
    form.list("Geometritype")->setCurrentIndex(3);
    form.list("Mønster")->setCurrentIndex(9);
    form.list("Min. Skala")->setEditText(QStringLiteral("500"));
    form.check("Snap aktiv")->setChecked(true);
    form.field("Udfyldning/Farve")->setText(QStringLiteral("40"));
    form.field("TH")->setText(QStringLiteral("1.25"));
    form.field("Acc")->setText(QStringLiteral("x"));
    form.accept();
    QCOMPARE(entry.kode, std::string("12.345"));
    QCOMPARE(entry.beskriv, std::string("Skelpunkt med en lan")); // 20 characters
    QVERIFY(qAbs(entry.symbSize - undefinedReal) < 1e-6);
    QCOMPARE(entry.accu, undefinedInteger);
    QCOMPARE(entry.priority, 4);
    QCOMPARE(entry.geomType, 3);
    QCOMPARE(entry.shapeFillStyle, 9);
    QVERIFY(qAbs(entry.minScale - 500) < 1e-6);
    QCOMPARE(entry.snapActive, 1);
    QCOMPARE(entry.shapeFillColor_org, 40);
    QVERIFY(qAbs(entry.text_height - 1.25) < 1e-6);
    // Fields no tab shows keep their values.
    QCOMPARE(entry.antal, 17);
    QVERIFY(entry.vis);
}

void TestCodeEntryEditor::bitmapSymbols() {
    table_type entry = sampleEntry();
    TredKodfrm form(nullptr, entry);
    QCheckBox* bitmap = form.check("Bitmap");
    bitmap->click();
    QCOMPARE(form.field("Symbol font")->text(), QStringLiteral("99"));
    QCOMPARE(form.field("Symbol")->text(), QStringLiteral("0"));
    QVERIFY(!form.field("Symbol font")->isEnabled());
    // The text tab's "Kant" is a switch of its own: it changes nothing of the symbol.
    form.check("Kant")->click();
    QCOMPARE(form.field("Symbol font")->text(), QStringLiteral("99"));
    bitmap->click();
    QCOMPARE(form.field("Symbol font")->text(), QStringLiteral("0"));
    QVERIFY(form.field("Symbol font")->isEnabled());
    form.accept();
    QCOMPARE(entry.symbFontNr, 0);
    QCOMPARE(entry.textOutline, 1);
}

// An entry read with a code longer than the file keeps can still have its symbology edited.
void TestCodeEntryEditor::aLongCodeReadIsKept() {
    table_type entry = sampleEntry();
    entry.kode = "4711001";
    TredKodfrm form(nullptr, entry);
    form.field("Størrelse")->setText(QStringLiteral("3"));
    form.accept();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(entry.kode, std::string("4711001"));
    QCOMPARE(entry.symbSize, 3.0);
}

void TestCodeEntryEditor::cancelLeavesTheBuffer() {
    codeEntryBuffer() = sampleEntry();
    TredKodfrm form;
    form.field("Kode")->setText(QStringLiteral("999"));
    form.field("Størrelse")->setText(QStringLiteral("9"));
    form.reject();
    QCOMPARE(codeEntryBuffer().kode, std::string("4711"));
    QCOMPARE(codeEntryBuffer().symbSize, 2.5);
}

void TestCodeEntryEditor::materialTabOnlyForAKnownCode() {
    table_data_3d material;
    material.mat_type = "SPHERE";
    material.mat_code = "4711";
    material.mat_direction = {1.0f, 0.0f, 0.0f};
    material.mat_color = 0x000000FF;
    material.mat_scale = 2.5f;
    const std::string file = m_dir.filePath(QStringLiteral("kuz3d.kod")).toStdString();
    QVERIFY(writeTextLines(file, {"3D kodetabel", formatMaterialLine(material)}));

    table_type entry = sampleEntry();
    TredKodfrm form(nullptr, entry);
    form.setMaterialTableFile(file);
    QCOMPARE(form.tabs()->count(), 8);
    QWidget* page = form.tabs()->widget(7);
    QCOMPARE(form.tabs()->tabText(7), QStringLiteral("3D"));
    QVERIFY(!page->isEnabled());
    QCOMPARE(page->findChild<QComboBox*>()->currentText(), QStringLiteral("SPHERE - Punkt/kugle"));
    // The colour with its swatch, the scale in the spin edit, transparency 1 as "Transparent".
    QVERIFY(page->findChild<QToolButton*>(QStringLiteral("3D swatch"))
                ->styleSheet()
                .contains(QStringLiteral("#ff0000")));
    QCOMPARE(page->findChild<TBMSpinEdit*>(QStringLiteral("3D scale"))->Value(), 2.5);
    QCOMPARE(page->findChild<QSlider*>()->value(), 100);
    for (QCheckBox* box : page->findChildren<QCheckBox*>())
        QCOMPARE(box->isChecked(), box->text() != QStringLiteral("Cubemap"));
    bool colourShown = false;
    for (QLineEdit* edit : page->findChildren<QLineEdit*>())
        colourShown |= edit->text() == QStringLiteral("$000000FF");
    QVERIFY(colourShown);

    entry.kode = "100";
    TredKodfrm other(nullptr, entry);
    other.setMaterialTableFile(file);
    QCOMPARE(other.tabs()->count(), 7);
}

// The width sample grows with the typed width (thinnest for letters); the fill sample
// follows the chosen pattern.
void TestCodeEntryEditor::previewsFollowTheFields() {
    table_type entry = sampleEntry();
    entry.lineWidth1 = 3;
    entry.shapeFillStyle = 4;
    TredKodfrm editor(nullptr, entry);
    editor.setStartTab(TredKodfrm::LinieTab);
    QCOMPARE(editor.linePreview()->lineWidth(), 3);
    QCOMPARE(editor.fillPreview()->brushStyle(), Qt::BDiagPattern);

    const auto blackRows = [](QWidget* preview) {
        preview->resize(80, 30);
        const QImage image = preview->grab().toImage();
        int rows = 0;
        for (int y = 0; y < image.height(); ++y)
            rows += image.pixelColor(image.width() / 2, y) == QColor(Qt::black) ? 1 : 0;
        return rows;
    };
    QCOMPARE(blackRows(editor.linePreview()), 3);
    editor.field(QStringLiteral("Linie/Liniebredde"))->setText(QStringLiteral("7"));
    QCOMPARE(blackRows(editor.linePreview()), 7);
    editor.field(QStringLiteral("Linie/Liniebredde"))->setText(QStringLiteral("tyk"));
    QCOMPARE(editor.linePreview()->lineWidth(), 1);
    editor.field(QStringLiteral("Kant/Liniebredde"))->setText(QStringLiteral("5"));
    QCOMPARE(editor.edgePreview()->lineWidth(), 5);

    const std::array<std::pair<int, Qt::BrushStyle>, 6> patterns{{{0, Qt::SolidPattern},
                                                                  {1, Qt::SolidPattern},
                                                                  {2, Qt::DiagCrossPattern},
                                                                  {3, Qt::CrossPattern},
                                                                  {4, Qt::BDiagPattern},
                                                                  {7, Qt::SolidPattern}}};
    for (const auto& [index, style] : patterns) {
        editor.list(QStringLiteral("Mønster"))->setCurrentIndex(index);
        QCOMPARE(editor.fillPreview()->brushStyle(), style);
    }
}

void TestCodeEntryEditor::penStylesOfLineStyles() {
    const std::array<Qt::PenStyle, 6> styles{Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                             Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(penStyleOfLineStyle(i, Qt::SolidLine), styles[static_cast<std::size_t>(i)]);
    QCOMPARE(penStyleOfLineStyle(6, Qt::DotLine), Qt::DotLine);
    QCOMPARE(penStyleOfLineStyle(-1, Qt::DashLine), Qt::DashLine);
}

// The strip is active only for bitmap symbols: it follows the field (letters become 1),
// a click puts the symbol's number in the field, and its menu scrolls to the ends or to
// a typed index. Without symbols it says so.
void TestCodeEntryEditor::bitmapStrip() {
    table_type entry = sampleEntry();
    entry.symb = "A";
    TredKodfrm editor(nullptr, entry);
    editor.setStartTab(TredKodfrm::PunktTab);
    editor.show();
    BitmapSymbolStrip* strip = editor.symbolStrip();
    QVERIFY(!strip->isEnabled());
    QVERIFY(!strip->emptyNote()->isHidden());
    QCOMPARE(strip->emptyNote()->text(), QStringLiteral("Symboler ikke indlæst (Indstillinger)"));
    QList<QPixmap> symbols;
    for (int i = 0; i < 12; ++i) {
        QPixmap p(64, 64);
        p.fill(QColor(i * 20, 0, 0));
        symbols << p;
    }
    strip->setSymbols(symbols);
    QCOMPARE(editor.field(QStringLiteral("Symbol"))->text(),
             QStringLiteral("A")); // a font character stays
    QVERIFY(strip->emptyNote()->isHidden());

    editor.check(QStringLiteral("Bitmap"))->click();
    QVERIFY(strip->isEnabled());
    QCOMPARE(editor.field(QStringLiteral("Symbol"))->text(), QStringLiteral("0"));
    QCOMPARE(strip->currentSymbol(), 0);
    QTest::keyClicks(editor.field(QStringLiteral("Symbol")), QStringLiteral("7"));
    QCOMPARE(strip->currentSymbol(), 7);
    editor.field(QStringLiteral("Symbol"))->clear();
    QTest::keyClicks(editor.field(QStringLiteral("Symbol")), QStringLiteral("x"));
    QCOMPARE(editor.field(QStringLiteral("Symbol"))->text(), QStringLiteral("1"));
    QCOMPARE(strip->currentSymbol(), 1);

    QListWidget* list = strip->list();
    const QRect third = list->visualItemRect(list->item(3));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(editor.field(QStringLiteral("Symbol"))->text(), QStringLiteral("3"));

    const auto action = [&](const QString& text) {
        for (QAction* a : list->actions())
            if (a->text() == text)
                return a;
        return static_cast<QAction*>(nullptr);
    };
    QVERIFY(action(QStringLiteral("Første")) && action(QStringLiteral("Sidste")) &&
            action(QStringLiteral("Index")));
    action(QStringLiteral("Sidste"))->trigger();
    QCOMPARE(strip->currentSymbol(), 11);
    action(QStringLiteral("Første"))->trigger();
    QCOMPARE(strip->currentSymbol(), 0);
    zov::platform::FakeUiPort port;
    zov::platform::ScopedUiPort scoped(port);
    port.answerInteger(5).answerCancel();
    action(QStringLiteral("Index"))->trigger();
    QCOMPARE(strip->currentSymbol(), 5);
    action(QStringLiteral("Index"))->trigger();
    QCOMPARE(strip->currentSymbol(), 5);
    QCOMPARE(QString::fromStdString(std::string(port.calls()[0].text)),
             QStringLiteral("Indtast index"));
}

// The map shows the found symbol font; a click puts the character in the field, a
// Danish letter included; bitmap symbols turn it off.
void TestCodeEntryEditor::characterMap() {
    colourTables().fontNumbers[2] = "4";
    colourTables().fontNames[2] = "DejaVu Sans";
    table_type entry = sampleEntry();
    entry.symbType = 1;
    entry.symbFontNr = 4;
    TredKodfrm editor(nullptr, entry);
    editor.setStartTab(TredKodfrm::PunktTab);
    editor.show();
    CharacterMap* map = editor.characterMap();
    QCOMPARE(map->mapFont().family(), QStringLiteral("DejaVu Sans"));
    QTableWidget* grid = map->grid();
    const auto clickCode = [&](unsigned char code) {
        const QModelIndex index =
            grid->model()->index(CharacterMap::rowOf(code), CharacterMap::columnOf(code));
        grid->scrollTo(index);
        const QRect shown = grid->visualRect(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, shown.center());
    };
    clickCode('K');
    QCOMPARE(editor.field(QStringLiteral("Symbol"))->text(), QStringLiteral("K"));
    clickCode(0xE6);
    QCOMPARE(editor.field(QStringLiteral("Symbol"))->text(), QStringLiteral("æ"));
    editor.check(QStringLiteral("Bitmap"))->click();
    QVERIFY(!map->isEnabled());
}

namespace {

// How many pixels of a preview, drawn at the given size, have exactly that colour.
// The preview as the shown editor draws it, at the size its tab gives it.
QImage drawn(QWidget* preview) {
    QCoreApplication::sendPostedEvents();
    return preview->grab().toImage();
}

int pixelsOf(QWidget* preview, const QColor& colour) {
    const QImage image = drawn(preview);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

QColor centreOf(QWidget* preview) {
    const QImage image = drawn(preview);
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

int area(QWidget* preview) {
    return preview->width() * preview->height();
}

const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 128, 0), yellow(255, 255, 0),
    magenta(255, 0, 255), white(255, 255, 255), black(0, 0, 0);

} // namespace

// Each preview draws in the colours of its tab, mapped as the map maps them, and follows a
// changed colour at once; the colour of none draws nothing.
void TestCodeEntryEditor::previewsDrawInTheEntrysColours() {
    table_type entry = sampleEntry();
    entry.lineColor1_org = 3;
    entry.lineWidth1 = 4;
    entry.shapeLineColor_org = 1;
    entry.shapeLineWidth = 2;
    entry.shapeFillColor_org = 4;
    entry.shapeFillStyle = 1;
    entry.symbColor_org = 2;
    entry.textColor_org = 5;
    entry.textOutLineColor_org = 4;
    TredKodfrm editor(nullptr, entry);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    QCOMPARE(centreOf(editor.linePreview()), red);
    QCOMPARE(centreOf(editor.edgePreview()), blue);
    FillPatternPreview* fill = editor.fillPreview();
    QCOMPARE(centreOf(fill), yellow);
    QCOMPARE(drawn(fill).pixelColor(2, fill->height() / 2), blue); // the area's edge
    QCOMPARE(centreOf(editor.symbolPreview()), green);

    QVERIFY(pixelsOf(editor.textPreview(), magenta) > 20);
    QCOMPARE(pixelsOf(editor.textPreview(), yellow), 0);
    editor.check("Kant")->click();
    QVERIFY(pixelsOf(editor.textPreview(), yellow) > 20);
    QCOMPARE(pixelsOf(editor.textPreview(), blue), 0);
    editor.list("Tekstboks")->setCurrentIndex(1);
    QVERIFY(pixelsOf(editor.textPreview(), blue) > 20); // the box in the area's line colour

    // A changed colour redraws at once.
    const std::array<std::pair<const char*, QWidget*>, 4> fields{
        {{"Linie/Farve", editor.linePreview()},
         {"Kant/Farve", editor.edgePreview()},
         {"Udfyldning/Farve", editor.fillPreview()},
         {"Punkt/Farve", editor.symbolPreview()}}};
    for (const auto& [key, preview] : fields) {
        editor.field(key)->setText(QStringLiteral("5"));
        QCOMPARE(centreOf(preview), magenta);
    }
    editor.field("Tekst/Farve")->setText(QStringLiteral("3"));
    QVERIFY(pixelsOf(editor.textPreview(), red) > 20);

    // The colour of none (22) draws nothing: the sample shows only the map.
    editor.field("Linie/Farve")->setText(QStringLiteral("22"));
    QCOMPARE(pixelsOf(editor.linePreview(), white), area(editor.linePreview()));

    // An index past the fixed colours goes through the loaded conversion table.
    ColourTables saved = colourTables();
    colourTables().colorTableLoaded = true;
    colourTables().colorTableCount = 1;
    colourTables().colorFrom[1] = 40;
    colourTables().colorTo[1] = 0x00FF8000; // Windows order: blue 0xFF, green 0x80, red 0
    editor.field("Linie/Farve")->setText(QStringLiteral("40"));
    const QColor mapped = centreOf(editor.linePreview());
    colourTables() = saved;
    QCOMPARE(mapped, QColor(0x00, 0x80, 0xFF));
}

// On a black map black and white swap, as they do when drawn: the sample of colour 0 is
// white on black, not invisible.
void TestCodeEntryEditor::previewsOnABlackMap() {
    colourTables().backgroundColorIndex = 0;
    table_type entry = sampleEntry();
    entry.lineColor1_org = 0;
    entry.lineWidth1 = 3;
    TredKodfrm editor(nullptr, entry);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    LineWidthPreview* line = editor.linePreview();
    QCOMPARE(centreOf(line), white);
    QCOMPARE(pixelsOf(line, white), 3 * line->width());
    QCOMPARE(pixelsOf(line, black), area(line) - 3 * line->width());
}

void TestCodeEntryEditor::symbolTypeDecidesWhatIsShown_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("symbolShown");
    QTest::addColumn<bool>("fontShown");
    QTest::addColumn<bool>("mapShown");
    QTest::addColumn<bool>("stripShown");
    QTest::newRow("Punkt: the colour only") << 0 << false << false << false << false;
    QTest::newRow("Font: font, map and character") << 1 << true << true << true << false;
    QTest::newRow("Bitmap: number and strip") << 2 << true << false << false << true;
}

// Opening on each symbol type shows that type's controls, and only those are enabled.
void TestCodeEntryEditor::symbolTypeDecidesWhatIsShown() {
    QFETCH(int, type);
    QFETCH(bool, symbolShown);
    QFETCH(bool, fontShown);
    QFETCH(bool, mapShown);
    QFETCH(bool, stripShown);
    table_type entry = sampleEntry();
    entry.symbType = type;
    entry.symbFontNr = type == 2 ? 99 : 3;
    TredKodfrm editor(nullptr, entry);
    editor.setStartTab(TredKodfrm::PunktTab);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(editor.field("Symbol")->isVisible(), symbolShown);
    QCOMPARE(editor.field("Symbol font")->isVisible(), fontShown);
    QCOMPARE(editor.symbolFontName()->isVisible(), fontShown);
    QCOMPARE(editor.characterMap()->isVisible(), mapShown);
    QCOMPARE(editor.symbolStrip()->isVisible(), stripShown);
    QVERIFY(editor.field("Punkt/Farve")->isVisible());
    QCOMPARE(editor.characterMap()->isEnabled(), mapShown);
    QCOMPARE(editor.field("Symbol font")->isEnabled(), fontShown);
    QCOMPARE(editor.symbolStrip()->isEnabled(), stripShown);
    QCOMPARE(editor.check("Bitmap")->isChecked(), type == 2);
}

// Choosing a symbol type sets the box "Bitmap" and its values, and the choice made in the
// strip or the map is what OK writes into the entry; the box chooses the type in turn.
void TestCodeEntryEditor::symbolTypeAndBitmapBoxAgree() {
    colourTables().fontNumbers[3] = "3";
    colourTables().fontNames[3] = "DejaVu Sans";
    table_type entry = sampleEntry();
    entry.symbType = 1;
    entry.symb = "A";
    TredKodfrm editor(nullptr, entry);
    editor.setStartTab(TredKodfrm::PunktTab);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QList<QPixmap> symbols;
    for (int i = 0; i < 8; ++i) {
        QPixmap p(64, 64);
        p.fill(QColor(0, i * 30, 0));
        symbols << p;
    }
    editor.symbolStrip()->setSymbols(symbols);
    QComboBox* type = editor.list("Symbol type");

    type->setCurrentIndex(2);
    QVERIFY(editor.check("Bitmap")->isChecked());
    QCOMPARE(editor.field("Symbol font")->text(), QStringLiteral("99"));
    QCOMPARE(editor.field("Symbol")->text(), QStringLiteral("0"));
    QListWidget* strip = editor.symbolStrip()->list();
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {},
                      strip->visualItemRect(strip->item(5)).center());
    QCOMPARE(editor.field("Symbol")->text(), QStringLiteral("5"));
    QCOMPARE(centreOf(editor.symbolPreview()), QColor(0, 150, 0)); // symbol 5's picture

    // Back to a font symbol: font 99 is no font, the map is on again and a click writes.
    type->setCurrentIndex(1);
    QVERIFY(!editor.check("Bitmap")->isChecked());
    QCOMPARE(editor.field("Symbol font")->text(), QStringLiteral("0"));
    QVERIFY(editor.characterMap()->isEnabled() && !editor.symbolStrip()->isEnabled());
    editor.field("Symbol font")->setText(QStringLiteral("3"));
    QTableWidget* grid = editor.characterMap()->grid();
    const QModelIndex k =
        grid->model()->index(CharacterMap::rowOf('k'), CharacterMap::columnOf('k'));
    grid->scrollTo(k);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(k).center());
    QCOMPARE(editor.field("Symbol")->text(), QStringLiteral("k"));
    QCOMPARE(grid->currentRow(), CharacterMap::rowOf('k'));

    // The box chooses the type too.
    editor.check("Bitmap")->click();
    QCOMPARE(type->currentIndex(), 2);
    QVERIFY(editor.symbolStrip()->isVisible() && !editor.characterMap()->isVisible());
    editor.check("Bitmap")->click();
    QCOMPARE(type->currentIndex(), 1);
    QCOMPARE(editor.field("Symbol")->text(), QStringLiteral("0"));
    editor.field("Symbol")->setText(QStringLiteral("k"));
    editor.field("Symbol font")->setText(QStringLiteral("3"));
    editor.accept();
    QCOMPARE(entry.symbType, 1);
    QCOMPARE(entry.symb, std::string("k"));
    QCOMPARE(entry.symbFontNr, 3);

    TredKodfrm bitmap(nullptr, entry);
    bitmap.show();
    bitmap.symbolStrip()->setSymbols(symbols);
    bitmap.list("Symbol type")->setCurrentIndex(2);
    QListWidget* list = bitmap.symbolStrip()->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(6)).center());
    bitmap.accept();
    QCOMPARE(entry.symbType, 2);
    QCOMPARE(entry.symb, std::string("6"));
    QCOMPARE(entry.symbFontNr, 99);
}

// Opening a bitmap symbol shows it as it is: its number is not reset to 0, and OK without
// a change writes it back unchanged.
void TestCodeEntryEditor::openingKeepsTheBitmapSymbol() {
    table_type entry = sampleEntry();
    entry.symbType = 2;
    entry.symbFontNr = 99;
    entry.symb = std::string("7"); // a bare "7" trips a false overflow warning of GCC 12 at -O3
    TredKodfrm editor(nullptr, entry);
    QCOMPARE(editor.field("Symbol")->text(), QStringLiteral("7"));
    QVERIFY(editor.check("Bitmap")->isChecked());
    editor.accept();
    QCOMPARE(entry.symb, std::string("7"));
    QCOMPARE(entry.symbFontNr, 99);
    QCOMPARE(entry.symbType, 2);
}

// The text tab has its own font chooser: the chosen row's number goes to the text font,
// its name is shown, and the symbol font is untouched.
void TestCodeEntryEditor::textTabChoosesItsFont() {
    colourTables().fontNumbers[1] = "3";
    colourTables().fontNames[1] = "Symboler";
    colourTables().fontNumbers[2] = "4";
    colourTables().fontNames[2] = "DejaVu Sans Italic";
    table_type entry = sampleEntry();
    entry.textFontNr = 8;
    TredKodfrm editor(nullptr, entry);
    editor.setStartTab(TredKodfrm::TekstTab);
    editor.show();
    QCOMPARE(editor.textFontName()->text(), QStringLiteral("Symbol-font ikke fundet - vælg ny"));
    zov::base::test::User user({[](QWidget* window) {
        QCOMPARE(window->windowTitle(), QStringLiteral("Vælg symbol font"));
        auto* fonts = qobject_cast<TedtFntF*>(window);
        QVERIFY(fonts);
        fonts->setCurrentRow(1);
        zov::base::test::click(QStringLiteral("&OK"))(window);
    }});
    editor.findChild<QToolButton*>(QStringLiteral("Tekst font button"))->click();
    QVERIFY(user.done());
    QCOMPARE(editor.field("Tekst font")->text(), QStringLiteral("4"));
    QCOMPARE(editor.textFontName()->text(), QStringLiteral("DejaVu Sans Italic"));
    QCOMPARE(editor.field("Symbol font")->text(), QStringLiteral("3"));
    editor.accept();
    QCOMPARE(entry.textFontNr, 4);
    QCOMPARE(entry.symbFontNr, 3);
}

QTEST_MAIN(TestCodeEntryEditor)
#include "test_code_entry_editor.moc"

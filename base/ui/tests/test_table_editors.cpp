// The font and colour table editors: the grid edits of the font table (a new row numbered
// after the one above, italic marked by " Italic", rows moving up on removal) and a font
// table that survives a write and a read; the colour editor's two modes, its refusal of
// the fixed colours and the conversion table it writes.
#include "base/core/colour_tables.h"
#include "base/core/text_file.h"
#include "base/ui/base_ui_port.h"
#include "base/ui/colour_table_editor.h"
#include "base/ui/error_box.h"
#include "base/ui/font_table_editor.h"
#include "base/ui/input_form.h"
#include "base/ui/reg_combo_box.h"
#include "scripted_user.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace zov::base;
using namespace zov::base::test;

using Rows = std::vector<std::pair<std::string, std::string>>;

class TestTableEditors : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_scoped = std::make_unique<zov::platform::ScopedUiPort>(m_port); }
    void init() { resetErrorSuppression(); }
    void fontNames();
    void fontRowsEdited();
    void fontTableRoundTrip();
    void colourChooseMode();
    void colourEditMode();

private:
    BaseUiPort m_port;
    std::unique_ptr<zov::platform::ScopedUiPort> m_scoped;
    QTemporaryDir m_dir;
};

void TestTableEditors::fontNames() {
    const QFont italic = TedtFntF::fontOfName(QStringLiteral("Courier New Italic"));
    QCOMPARE(italic.family(), QStringLiteral("Courier New"));
    QVERIFY(italic.italic());
    QVERIFY(!TedtFntF::fontOfName(QStringLiteral("ARIAL")).italic());
    QFont chosen(QStringLiteral("DejaVu Sans"));
    chosen.setItalic(true);
    QCOMPARE(TedtFntF::nameOfFont(chosen), QStringLiteral("DejaVu Sans Italic"));
}

void TestTableEditors::fontRowsEdited() {
    TedtFntF editor;
    QCOMPARE(editor.windowTitle(), QStringLiteral("Redigér skrift-typer"));
    QCOMPARE(editor.grid()->horizontalHeaderItem(0)->text(), QStringLiteral("Nr."));
    QCOMPARE(editor.grid()->horizontalHeaderItem(1)->text(), QStringLiteral("Font"));
    editor.setRows({{"1", "ARIAL"}, {"5", "Courier New"}});
    QFont next(QStringLiteral("DejaVu Serif"));
    next.setItalic(true);
    std::optional<QFont> answer = next;
    editor.setFontChooser([&](const QFont&, QWidget*) { return answer; });

    // "&Ny": the first empty row, numbered one after the row above.
    QString proposed;
    {
        User user({[&](QWidget* window) {
            auto* form = qobject_cast<TinputFrm*>(window);
            proposed = form->answer();
            QCOMPARE(form->shortPromptLabel()->text(), QStringLiteral("Indtast fontnr."));
            click(QStringLiteral("&OK"))(window);
        }});
        editor.newFont();
    }
    QCOMPARE(proposed, QStringLiteral("6"));
    QCOMPARE(editor.rows()[2], (std::pair<std::string, std::string>{"6", "DejaVu Serif Italic"}));

    // A cancelled font dialog adds nothing.
    answer.reset();
    {
        User user({click(QStringLiteral("&OK"))});
        editor.newFont();
    }
    QVERIFY(editor.rows()[3].first.empty());

    // "&Ret" replaces the font of the row.
    answer = QFont(QStringLiteral("DejaVu Sans Mono"));
    editor.setCurrentRow(0);
    editor.changeFont();
    QCOMPARE(editor.rows()[0].second, std::string("DejaVu Sans Mono"));

    // "&Fjern" empties the row and moves the rows below up.
    editor.setCurrentRow(0);
    editor.removeFont();
    const Rows rows = editor.rows();
    QCOMPARE(rows[0], (std::pair<std::string, std::string>{"5", "Courier New"}));
    QCOMPARE(rows[1], (std::pair<std::string, std::string>{"6", "DejaVu Serif Italic"}));
    QVERIFY(rows[2].first.empty() && rows[2].second.empty());
    QCOMPARE(rows.size(), std::size_t(TedtFntF::fontRows));

    editor.setEditButtonsVisible(false);
    QVERIFY(!buttonWithText(&editor, QStringLiteral("&Ny")));
}

void TestTableEditors::fontTableRoundTrip() {
    TedtFntF editor;
    editor.setRows({{"1", "ARIAL"}, {"2", "Times New Roman Italic"}, {"99", "Symboler"}});
    editor.storeFontTable();
    const std::string file = m_dir.filePath(QStringLiteral("zovWin.fon")).toStdString();
    QVERIFY(writeFontTable(file));
    colourTables().fontNames.fill({});
    readFontTable(file);
    TedtFntF again;
    again.loadFontTable();
    QCOMPARE(again.rows()[1], (std::pair<std::string, std::string>{"2", "Times New Roman Italic"}));
    QCOMPARE(again.rows()[2], (std::pair<std::string, std::string>{"99", "Symboler"}));
}

void TestTableEditors::colourChooseMode() {
    TedtcolF editor;
    editor.edt = false;
    editor.show();
    QCOMPARE(editor.windowTitle(), QStringLiteral("Redigér farver"));
    QStringList tabs;
    for (int i = 0; i < editor.tabs()->count(); ++i)
        tabs << editor.tabs()->tabText(i);
    QCOMPARE(tabs, (QStringList{"0 - 29", "30 - 59", "60 - 89", "90 - 119", "120 -149", "150 - 179",
                                "180 - 209", "210 - 239", "240 - 255"}));
    QVERIFY(!buttonWithText(&editor, QStringLiteral("&OK")));
    QVERIFY(!editor.square(256));
    QCOMPARE(editor.square(255)->text(), QStringLiteral("255"));
    editor.tabs()->setCurrentIndex(1);
    editor.square(45)->click();
    QCOMPARE(editor.selCol, 45);
    QCOMPARE(editor.result(), int(QDialog::Accepted));
}

void TestTableEditors::colourEditMode() {
    readColorTable(m_dir.filePath(QStringLiteral("ingen.tab")).toStdString()); // the defaults
    const std::string file = m_dir.filePath(QStringLiteral("COLMAP2.TAB")).toStdString();
    TedtcolF editor;
    editor.edt = true;
    editor.setTableFile(file);
    editor.setColourChooser(
        [](const QColor&, QWidget*) { return std::optional<QColor>(QColor(255, 0, 0)); });
    editor.show();
    QCOMPARE(editor.tabs()->currentIndex(), 0);
    QString refusal;
    {
        User user({[&](QWidget* window) {
            refusal = qobject_cast<QMessageBox*>(window)->text();
            click(QStringLiteral("OK"))(window);
        }});
        editor.square(5)->click();
        QVERIFY(user.done());
    }
    QCOMPARE(refusal, QStringLiteral("Farverne 0 - 29 kan ikke ændres"));
    editor.tabs()->setCurrentIndex(1);
    editor.square(40)->click();
    QCOMPARE(editor.squareColour(40), QColor(255, 0, 0));
    buttonWithText(&editor, QStringLiteral("&OK"))->click();
    QCOMPARE(colourTables().colorTo[40], 0x0000FF); // red, blue in the high byte
    const auto lines = readTextLines(file);
    QVERIFY(lines);
    QCOMPARE(lines->size(), std::size_t(256));
    QCOMPARE((*lines)[39], std::string("40 $000000FF"));
    QVERIFY(colourTables().colorTableLoaded);
}

QTEST_MAIN(TestTableEditors)
#include "test_table_editors.moc"

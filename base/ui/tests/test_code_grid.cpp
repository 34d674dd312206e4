// The code grid in both modes: what each column shows, the commands on the table (insert
// from the used codes with the template's symbology, copy, delete without a gap, the
// editor's changes applied with their working colours) and their refusals, and what it
// asks of the drawing through its host.
#include "base/core/code_table.h"
#include "base/core/project_settings.h"
#include "base/ui/base_ui_port.h"
#include "base/ui/code_entry_editor.h"
#include "base/ui/code_grid.h"
#include "base/ui/error_box.h"
#include "base/ui/input_form.h"
#include "base/ui/reg_combo_box.h"
#include "scripted_user.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>

using namespace zov::base;
using namespace zov::base::test;

namespace {

table_type entry(const char* code, const char* description, bool visible) {
    table_type e = codeTableTemplate();
    e.kode = code;
    e.beskriv = description;
    e.vis = visible;
    return e;
}

void loadTable(std::vector<table_type> entries) {
    CodeTable& table = codeTable();
    table = CodeTable();
    for (auto& e : entries)
        table.entries.push_back(e);
    table.codeCount = static_cast<int>(entries.size());
}

User::Step message(QString* text, const QString& button) {
    return [text, button](QWidget* window) {
        *text = qobject_cast<QMessageBox*>(window)->text();
        click(button)(window);
    };
}

QString cell(const TshCodeFrm& grid, int row, int column) {
    const QTableWidgetItem* item = grid.grid()->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

class TestCodeGrid : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_scoped = std::make_unique<zov::platform::ScopedUiPort>(m_port); }
    void init();
    void cleanup() { setCodeGridHost({}); }
    void codeTableMode();
    void usedCodesModeInsertsFromTheTemplate();
    void deleteLeavesNoGap();
    void doubleClicks();
    void symbologyAppliesTheEditor();
    void copyAsksForTheNewCode();
    void fullTableRefusesInsert();
    void newCodesMustFitTheFile();
    void emptyTableIsReported();
    void refusedSaveSaysSoAndKeepsTheFile();

private:
    BaseUiPort m_port;
    std::unique_ptr<zov::platform::ScopedUiPort> m_scoped;
    std::vector<std::string> m_calls;
};

void TestCodeGrid::init() {
    resetErrorSuppression();
    m_calls.clear();
    loadTable(
        {entry("100", "Skel", true), entry("200", "Bygning", false), entry("300", "Vej", true)});
    codeTable().entries[2].snapActive = 1;
    codeTable().entries[2].priority = 7;
    CodeGridHost host;
    host.usedCodes = [] {
        table_type used = entry("200", "", false);
        used.antal = 5;
        table_type unknown = entry("999", "", false);
        unknown.antal = 2;
        return std::vector<table_type>{used, unknown};
    };
    host.setCodeVisible = [this](const std::string& code, bool on) {
        m_calls.push_back("visible " + code + (on ? " on" : " off"));
    };
    host.applyCodeTable = [this] { m_calls.push_back("apply"); };
    host.redraw = [this] { m_calls.push_back("redraw"); };
    host.selectByCode = [this](const std::string& code) { m_calls.push_back("select " + code); };
    setCodeGridHost(host);
}

void TestCodeGrid::codeTableMode() {
    TshCodeFrm grid(nullptr, TshCodeFrm::Mode::CodeTable);
    QVERIFY(grid.windowTitle().startsWith(QStringLiteral("Kodetabel - ")));
    QCOMPARE(grid.grid()->rowCount(), 3);
    QStringList headers;
    for (int c = 0; c < TshCodeFrm::ColumnCount; ++c)
        headers << grid.grid()->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"T", "S", "Pkt", "Lin", "Fla", "Kode", "Prioritet",
                                   "Beskrivelse", "Antal"}));
    QCOMPARE(cell(grid, 0, TshCodeFrm::T), QStringLiteral("\u2022"));
    QCOMPARE(cell(grid, 1, TshCodeFrm::T), QString());
    QCOMPARE(cell(grid, 1, TshCodeFrm::S), QStringLiteral("\u2022"));
    QCOMPARE(cell(grid, 1, TshCodeFrm::Prioritet), QStringLiteral("7"));
    QCOMPARE(cell(grid, 2, TshCodeFrm::Beskrivelse), QStringLiteral("Vej"));
    QCOMPARE(cell(grid, 2, TshCodeFrm::Antal), QString());
    QVERIFY(grid.button(QStringLiteral("&Gem"))->isEnabled());
}

void TestCodeGrid::usedCodesModeInsertsFromTheTemplate() {
    TshCodeFrm grid(nullptr, TshCodeFrm::Mode::UsedCodes);
    QVERIFY(grid.windowTitle().startsWith(QStringLiteral("Koder i data - ")));
    QCOMPARE(grid.grid()->rowCount(), 2);
    QCOMPARE(cell(grid, 0, TshCodeFrm::Antal), QStringLiteral("5"));
    QCOMPARE(cell(grid, 0, TshCodeFrm::Beskrivelse), QStringLiteral("Bygning")); // from the table
    QVERIFY(!grid.button(QStringLiteral("&Gem"))->isEnabled());

    QString refusal;
    grid.grid()->setCurrentCell(0, TshCodeFrm::Kode);
    {
        User user({message(&refusal, QStringLiteral("OK"))});
        grid.insertCode();
    }
    QCOMPARE(refusal, QStringLiteral("Koden: 200 findes allerede i kodetabel."));

    grid.grid()->setCurrentCell(1, TshCodeFrm::Kode);
    grid.insertCode();
    QCOMPARE(codeTable().codeCount, 4);
    bool found = false;
    const int index = findCode("999", found);
    QVERIFY(found);
    QCOMPARE(index, 4); // sorted after 300
    QCOMPARE(codeTable().at(index).beskriv, codeTableTemplate().beskriv);
    QVERIFY(codeTable().at(index).vis);
    QVERIFY(codeTable().codeTableChanged);
}

void TestCodeGrid::deleteLeavesNoGap() {
    TshCodeFrm grid(nullptr, TshCodeFrm::Mode::CodeTable);
    grid.grid()->setCurrentCell(2, TshCodeFrm::Kode);
    QString question;
    {
        User user({message(&question, QStringLiteral("Ja"))});
        grid.deleteCode();
    }
    QCOMPARE(question, QStringLiteral("Slet kode: 300, Acceptér J/N ?"));
    QCOMPARE(codeTable().codeCount, 2);
    QCOMPARE(grid.grid()->rowCount(), 2);
    QCOMPARE(codeTable().entries.size(), std::size_t(3));
    grid.grid()->setCurrentCell(0, TshCodeFrm::Kode);
    User user({message(&question, QStringLiteral("Nej"))});
    grid.deleteCode();
    QCOMPARE(codeTable().codeCount, 2);
}

void TestCodeGrid::doubleClicks() {
    TshCodeFrm grid(nullptr, TshCodeFrm::Mode::UsedCodes);
    grid.actOnCell(0, TshCodeFrm::S);
    QCOMPARE(codeTable().at(2).snapActive, 0);
    grid.actOnCell(0, TshCodeFrm::T);
    QCOMPARE(m_calls, (std::vector<std::string>{"visible 200 on", "redraw"}));
    m_calls.clear();
    grid.actOnCell(1, TshCodeFrm::T); // 999 is not in the table
    grid.actOnCell(1, TshCodeFrm::S);
    QVERIFY(m_calls.empty());
    grid.actOnCell(1, TshCodeFrm::Kode);
    QCOMPARE(activeCode(), std::string("999"));
    grid.grid()->selectRow(0);
    grid.selectObjects();
    QCOMPARE(m_calls.back(), std::string("select 200"));
}

void TestCodeGrid::symbologyAppliesTheEditor() {
    TshCodeFrm grid(nullptr, TshCodeFrm::Mode::CodeTable);
    grid.grid()->setCurrentCell(0, TshCodeFrm::Lin);
    int shownTab = -1;
    {
        User user({[&](QWidget* window) {
            auto* editor = qobject_cast<TredKodfrm*>(window);
            QVERIFY(editor);
            shownTab = editor->tabs()->currentIndex();
            editor->field("Beskrivelse")->setText(QStringLiteral("Skelpunkt"));
            editor->field("Linie/Farve")->setText(QStringLiteral("3"));
            editor->accept();
        }});
        grid.actOnCell(0, TshCodeFrm::Lin);
        QVERIFY(user.done());
    }
    QCOMPARE(shownTab, int(TredKodfrm::LinieTab));
    QCOMPARE(codeTable().at(1).beskriv, std::string("Skelpunkt"));
    QCOMPARE(codeTable().at(1).lineColor1_org, 3);
    QCOMPARE(codeTable().at(1).lineColor1, 3); // the working colour derived
    QCOMPARE(cell(grid, 0, TshCodeFrm::Beskrivelse), QStringLiteral("Skelpunkt"));
    QCOMPARE(m_calls, (std::vector<std::string>{"apply", "redraw"}));

    TshCodeFrm used(nullptr, TshCodeFrm::Mode::UsedCodes);
    used.grid()->setCurrentCell(1, TshCodeFrm::Pkt);
    QString refusal;
    User user({message(&refusal, QStringLiteral("OK"))});
    used.editSymbology(TredKodfrm::PunktTab);
    QCOMPARE(refusal, QStringLiteral("Kode: 999 findes ikke i kodetabel."));
}

void TestCodeGrid::copyAsksForTheNewCode() {
    activeCode() = "200";
    TshCodeFrm grid(nullptr, TshCodeFrm::Mode::CodeTable);
    grid.grid()->setCurrentCell(2, TshCodeFrm::Kode);
    QString proposed;
    QString refusal;
    {
        User user({[&](QWidget* window) {
                       proposed = qobject_cast<TinputFrm*>(window)->answer();
                       click(QStringLiteral("&OK"))(window);
                   },
                   message(&refusal, QStringLiteral("OK"))});
        grid.copyCode();
    }
    QCOMPARE(proposed, QStringLiteral("200"));
    QCOMPARE(refusal, QStringLiteral("Koden: 200 findes i kodetabel."));
    User user({[](QWidget* window) {
        qobject_cast<TinputFrm*>(window)->answerBox()->setEditText(QStringLiteral("250"));
        click(QStringLiteral("&OK"))(window);
    }});
    grid.copyCode();
    bool found = false;
    const int index = findCode("250", found);
    QVERIFY(found);
    QCOMPARE(codeTable().at(index).beskriv, std::string("Vej")); // copied from the selected row
    QCOMPARE(grid.grid()->currentRow(), index - 1);
}

// The code table file keeps 6 characters of a code: a longer new code, typed or taken
// from the data, is refused and the table is unchanged.
void TestCodeGrid::newCodesMustFitTheFile() {
    QString refusal;
    {
        TshCodeFrm grid(nullptr, TshCodeFrm::Mode::CodeTable);
        grid.grid()->setCurrentCell(0, TshCodeFrm::Kode);
        User user({[](QWidget* window) {
                       qobject_cast<TinputFrm*>(window)->answerBox()->setEditText(
                           QStringLiteral("1000001"));
                       click(QStringLiteral("&OK"))(window);
                   },
                   message(&refusal, QStringLiteral("OK"))});
        grid.copyCode();
        QVERIFY(user.done());
    }
    QCOMPARE(refusal, QStringLiteral("Koden: 1000001 er for lang (højst 6 tegn)."));
    QCOMPARE(codeTable().codeCount, 3);

    CodeGridHost host;
    host.usedCodes = [] { return std::vector<table_type>{entry("9990001", "", false)}; };
    setCodeGridHost(host);
    TshCodeFrm used(nullptr, TshCodeFrm::Mode::UsedCodes);
    used.grid()->setCurrentCell(0, TshCodeFrm::Kode);
    User user({message(&refusal, QStringLiteral("OK"))});
    used.insertCode();
    QVERIFY(user.done());
    QCOMPARE(refusal, QStringLiteral("Koden: 9990001 er for lang (højst 6 tegn)."));
    QCOMPARE(codeTable().codeCount, 3);
}

void TestCodeGrid::fullTableRefusesInsert() {
    std::vector<table_type> many;
    for (int i = 0; i < maxCodeTableEntries; ++i)
        many.push_back(entry(std::to_string(1000 + i).c_str(), "", true));
    loadTable(many);
    TshCodeFrm grid(nullptr, TshCodeFrm::Mode::UsedCodes);
    grid.grid()->setCurrentCell(1, TshCodeFrm::Kode); // 999, not in the table
    QString refusal;
    User user({message(&refusal, QStringLiteral("OK"))});
    grid.insertCode();
    QCOMPARE(refusal, QStringLiteral("Kodetabellen er fuld: 499 koder !"));
    QCOMPARE(codeTable().codeCount, maxCodeTableEntries);
}

void TestCodeGrid::emptyTableIsReported() {
    loadTable({});
    QString refusal;
    User user({message(&refusal, QStringLiteral("OK"))});
    QVERIFY(!TshCodeFrm::showCodeTableList());
    QCOMPARE(refusal, QStringLiteral("Kodetabel er tom !"));
}

// "&Gem" of a table that was not read whole writes nothing and says so.
void TestCodeGrid::refusedSaveSaysSoAndKeepsTheFile() {
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/qyv.kod").toStdString();
    const std::string before = "a table with a line that could not be read\r\n";
    { std::ofstream(file, std::ios::binary) << before; }
    const std::string kept = settings().codeTableFileName;
    settings().codeTableFileName = file;
    codeTable().completeRead = false;
    QString refusal;
    {
        TshCodeFrm grid(nullptr, TshCodeFrm::Mode::CodeTable);
        User user({message(&refusal, QStringLiteral("OK"))});
        grid.button(QStringLiteral("&Gem"))->click();
        QVERIFY(user.done());
    }
    settings().codeTableFileName = kept;
    QCOMPARE(refusal, QString::fromStdString("Kodetabel: " + file) +
                          QString::fromUtf8(" er ikke gemt: den blev ikke indlæst helt, og de "
                                            "linier, der ikke kunne læses, ville gå tabt !"));
    std::ifstream in(file, std::ios::binary);
    QCOMPARE(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
             before);
}

QTEST_MAIN(TestCodeGrid)
#include "test_code_grid.moc"

// The registry-backed controls must keep what the user did across a restart: the
// history combo box (most recent first, duplicates and blanks dropped, at most its
// maximum written, completion from the history), the window state, the recent files of
// the file menu; and the drop target must hand over every dropped name whole.
#include "base/ui/drag_files_trg.h"
#include "base/ui/recent_file_list.h"
#include "base/ui/reg_combo_box.h"
#include "base/ui/reg_form.h"
#include "platform/qt/settings.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

using namespace zov::base;
using zov::platform::Settings;

namespace {

const char* const historyKey = "\\Software\\zov\\kuz\\test1\\";

std::vector<std::string> storedHistory() {
    return Settings().textList("kuz/test1", "History");
}

void fill(TRegComboBox& box, const QStringList& items) {
    box.clear();
    box.addItems(items);
}

// A window whose close handler may refuse.
class RefusingWindow : public QWidget {
public:
    bool refuse = false;

protected:
    void closeEvent(QCloseEvent* event) override {
        if (refuse)
            event->ignore();
    }
};

} // namespace

class TestRegControls : public QObject {
    Q_OBJECT

private slots:
    void init() {
        Settings settings;
        for (const char* group : {"kuz/test1", "kuz/testform", "kuz/recentfiles"})
            settings.removeGroup(group);
    }

    void saveMovesTheTextToTheTop();
    void historyKeepsTwentyAndSurvivesARestart();
    void completion_data();
    void completion();
    void completionWaitsForThePause();
    void saveOnExit();
    void windowStateSurvivesARestart();
    void maximisedComesBackMaximised();
    void refusedCloseSavesNothing();
    void recentFiles();
    void recentFilesSkipEmptyEntries();
    void dropTargetHandsOverWholeNames();
};

void TestRegControls::saveMovesTheTextToTheTop() {
    TRegComboBox box;
    box.setRegKey(historyKey);
    fill(box, {"A", "B", "", "C"});
    box.setEditText(QStringLiteral("B"));
    box.Save();
    QCOMPARE(box.items(), (QStringList{"B", "A", "C"}));
    QCOMPARE(box.currentIndex(), 0);
    QCOMPARE(storedHistory(), (std::vector<std::string>{"B", "A", "C"}));

    box.setEditText(QString());
    box.Save(); // an empty text saves nothing
    QCOMPARE(box.items(), (QStringList{"B", "A", "C"}));
    QCOMPARE(storedHistory().size(), std::size_t(3));
}

void TestRegControls::historyKeepsTwentyAndSurvivesARestart() {
    {
        TRegComboBox box;
        box.setRegKey(historyKey);
        for (int i = 1; i <= 25; ++i) {
            box.setEditText(QStringLiteral("/data/sag %1/æ").arg(i));
            box.Save();
        }
        QCOMPARE(box.count(), 25);
    }
    const auto stored = storedHistory();
    QCOMPARE(stored.size(), std::size_t(20));
    QCOMPARE(stored.front(), std::string("/data/sag 25/\xE6"));
    QCOMPARE(stored.back(), std::string("/data/sag 6/\xE6"));

    TRegComboBox again;
    again.setRegKey("kuz/test1");
    again.Loaded();
    QCOMPARE(again.count(), 20);
    QCOMPARE(again.itemText(0), QStringLiteral("/data/sag 25/æ"));

    TRegComboBox disabled;
    disabled.RegEnabled = false;
    disabled.setRegKey(historyKey);
    disabled.Loaded();
    QCOMPARE(disabled.count(), 0);
}

void TestRegControls::completion_data() {
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::newRow("shortest entry wins") << false << "ab"
                                         << "abx"
                                         << "x";
    QTest::newRow("typed case kept") << false << "AB"
                                     << "ABx"
                                     << "x";
    QTest::newRow("case-sensitive: no match") << true << "AB"
                                              << "AB"
                                              << "";
    QTest::newRow("case-sensitive: the entry") << true << "abc"
                                               << "abcdef"
                                               << "def";
    QTest::newRow("no entry") << false << "q"
                              << "q"
                              << "";
}

void TestRegControls::completion() {
    QFETCH(bool, caseSensitive);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    TRegComboBox box;
    fill(box, {"abcdef", "abx", "aby"});
    box.setEditText(QString());
    box.RegAutoFindDelay = 0;
    box.RegAutoFindCaseSensitive = caseSensitive;
    box.show();
    QTest::keyClicks(box.lineEdit(), typed);
    QCOMPARE(box.currentText(), text);
    QCOMPARE(box.lineEdit()->selectedText(), selected);
    if (selected.isEmpty())
        return;
    // Typing on replaces the completed part; Backspace does not complete again.
    QTest::keyClick(box.lineEdit(), Qt::Key_Backspace);
    QCOMPARE(box.currentText(), typed);
}

void TestRegControls::completionWaitsForThePause() {
    TRegComboBox box;
    fill(box, {"abcdef", "abx"});
    box.setEditText(QString());
    box.RegAutoFindDelay = 100;
    box.show();
    QTest::keyClicks(box.lineEdit(), QStringLiteral("ab"));
    QCOMPARE(box.currentText(), QStringLiteral("ab"));
    QTRY_COMPARE(box.currentText(), QStringLiteral("abx"));
}

void TestRegControls::saveOnExit() {
    QWidget window;
    auto* box = new TRegComboBox(&window);
    auto* other = new QLineEdit(&window);
    box->setRegKey(historyKey);
    box->RegSaveOnExit = true;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    box->setEditText(QStringLiteral("Kote 12"));
    other->setFocus();
    QTRY_COMPARE(storedHistory(), std::vector<std::string>{"Kote 12"});
}

void TestRegControls::windowStateSurvivesARestart() {
    {
        QWidget window;
        auto* state = new TRegForm(&window);
        state->setRegKey("\\Software\\zov\\kuz\\testform\\");
        window.setGeometry(120, 140, 400, 300);
        window.show();
        window.move(150, 170);
        window.resize(420, 310);
        QVERIFY(window.close());
    }
    Settings settings;
    QCOMPARE(settings.integer("kuz/testform", "RCWidth", 0), 420);
    QCOMPARE(settings.integer("kuz/testform", "RCHeight", 0), 310);
    QCOMPARE(settings.bytes("kuz/testform", "RCWindowState"),
             std::optional<std::string>(std::string(1, '\0')));

    QWidget window;
    auto* state = new TRegForm(&window);
    state->setRegKey("kuz/testform");
    window.setGeometry(10, 10, 100, 100);
    window.show();
    QCOMPARE(window.pos(), QPoint(150, 170));
    QCOMPARE(window.size(), QSize(420, 310));

    // Disabled, a window keeps its design state and stores nothing.
    settings.removeGroup("kuz/testform");
    QWidget plain;
    auto* off = new TRegForm(&plain);
    off->RegEnabled = false;
    off->setRegKey("kuz/testform");
    plain.show();
    plain.close();
    QVERIFY(!settings.contains("kuz/testform", "RCLeft"));
}

void TestRegControls::maximisedComesBackMaximised() {
    {
        QWidget window;
        (new TRegForm(&window))->setRegKey("kuz/testform");
        window.setGeometry(100, 100, 300, 200);
        window.showMaximized();
        QVERIFY(window.close());
    }
    QCOMPARE(Settings().bytes("kuz/testform", "RCWindowState"), std::optional<std::string>("\x02"));
    QWidget window;
    (new TRegForm(&window))->setRegKey("kuz/testform");
    window.resize(333, 222);
    window.show();
    QVERIFY(window.isMaximized());
}

void TestRegControls::refusedCloseSavesNothing() {
    RefusingWindow window;
    (new TRegForm(&window))->setRegKey("kuz/testform");
    window.show();
    window.refuse = true;
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QVERIFY(!Settings().contains("kuz/testform", "RCLeft"));
    window.refuse = false;
    QVERIFY(window.close());
    QVERIFY(Settings().contains("kuz/testform", "RCLeft"));
}

void TestRegControls::recentFiles() {
    QMenu menu;
    menu.addAction(QStringLiteral("&Åbn"));
    TRecentFileList list;
    list.setFileMenu(&menu);
    list.setIniFileName("\\Software\\zov\\kuz\\recentfiles");
    list.Loaded();
    QCOMPARE(menu.actions().size(), 1); // nothing stored: no separator
    for (const char* file :
         {"/p/1.pkt", "/p/2.pkt", "/p/3.pkt", "/p/4.pkt", "/p/5.pkt", "/p/R&D 6.pkt"})
        list.AddFile(QString::fromUtf8(file));
    QCOMPARE(list.files(),
             (QStringList{"/p/R&D 6.pkt", "/p/5.pkt", "/p/4.pkt", "/p/3.pkt", "/p/2.pkt"}));
    list.AddFile(QStringLiteral("/p/3.pkt"));
    QCOMPARE(list.files(),
             (QStringList{"/p/3.pkt", "/p/R&D 6.pkt", "/p/5.pkt", "/p/4.pkt", "/p/2.pkt"}));
    QCOMPARE(menu.actions().size(), 1 + 1 + 5);
    QCOMPARE(list.items()[1]->text(), QStringLiteral("&2 /p/R&&D 6.pkt"));

    QSignalSpy spy(&list, &TRecentFileList::clicked);
    list.items()[1]->trigger();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy[0][1].toString(), QStringLiteral("/p/R&D 6.pkt"));

    list.setEnabled(false);
    QVERIFY(!list.items()[0]->isEnabled());

    // Restarted: the same files in the same order.
    QMenu again;
    TRecentFileList reloaded;
    reloaded.setFileMenu(&again);
    reloaded.setIniFileName("kuz/recentfiles");
    reloaded.Loaded();
    QCOMPARE(reloaded.files(), list.files());
    QCOMPARE(again.actions().size(), 6);
    QCOMPARE(Settings().integer("kuz/recentfiles/RecentFiles", "Num", 0), 5);
}

void TestRegControls::recentFilesSkipEmptyEntries() {
    {
        Settings settings;
        settings.setInteger("kuz/recentfiles/RecentFiles", "Num", 3);
        settings.setPath("kuz/recentfiles/RecentFiles", "File1", "/a.pkt");
        settings.setPath("kuz/recentfiles/RecentFiles", "File2", "");
        settings.setPath("kuz/recentfiles/RecentFiles", "File3", "/c.pkt");
    }
    QMenu menu;
    TRecentFileList list;
    list.setFileMenu(&menu);
    list.setIniFileName("kuz/recentfiles");
    list.Loaded();
    QCOMPARE(list.files(), (QStringList{"/a.pkt", "/c.pkt"}));
    QCOMPARE(list.items().size(), std::size_t(2));
}

void TestRegControls::dropTargetHandsOverWholeNames() {
    QWidget window;
    window.resize(300, 200);
    TDragFilesTrg drop;
    drop.setTarget(&window);
    QVERIFY(window.acceptDrops());
    QSignalSpy spy(&drop, &TDragFilesTrg::dropped);

    const QString longName =
        QStringLiteral("/data/") + QString(300, QLatin1Char('x')) + QStringLiteral(".pkt");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/data/b.pkt")), QUrl::fromLocalFile(longName),
                  QUrl::fromLocalFile(QStringLiteral("/data/a æ.pkt"))});
    QDragEnterEvent enter(QPoint(40, 30), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent event(QPointF(40, 30), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(drop.fileCount(), 3);
    QCOMPARE(drop.fileList(),
             (QStringList{"/data/b.pkt", longName, QStringLiteral("/data/a æ.pkt")}));
    QCOMPARE(drop.dropPoint(), QPoint(40, 30));

    drop.setEnabled(false);
    QVERIFY(!window.acceptDrops());
    drop.setTarget(nullptr);
    QVERIFY(!drop.target());
}

QTEST_MAIN(TestRegControls)
#include "test_reg_controls.moc"

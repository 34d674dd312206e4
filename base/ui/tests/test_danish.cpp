// Danish as a surveyor meets it in Qt's own windows: the file dialog (its columns, the
// whole date), the colour and font dialogs, the Copy menu of the information window;
// the keyboard order of the suite's dialogs. Run off screen and, where xvfb-run exists,
// on a real X server; the file and colour dialogs leave a picture in the build folder
// (screenshots/<platform>/) for a reviewer.
#include "base/core/project_settings.h"
#include "base/ui/file_win.h"
#include "base/ui/font_table_editor.h"
#include "base/ui/info_form.h"
#include "base/ui/layout_tab_order.h"
#include "base/ui/stock_texts.h"
#include "base/ui/zov_init_par_form.h"
#include "platform/qt/qt_ui_port.h"
#include "scripted_user.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

using namespace zov::base;
using namespace zov::base::test;

namespace {

void savePicture(QWidget* window, const QString& name) {
    QString build = qEnvironmentVariable("ZOV_BUILD_DIR");
    if (build.isEmpty())
        build = QDir::tempPath();
    const QString folder =
        build + QStringLiteral("/screenshots/") + QGuiApplication::platformName();
    QDir().mkpath(folder);
    window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QStringList textsOf(QWidget* window) {
    QStringList texts;
    for (auto* label : window->findChildren<QLabel*>())
        texts << label->text();
    for (auto* button : window->findChildren<QAbstractButton*>())
        texts << button->text();
    return texts;
}

} // namespace

class TestDanish : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fileDialogs();
    void colourDialog();
    void fontDialogOpensOnTheAskedFontOrTheNearest();
    void informationWindowMenu();
    void tabOrderFollowsTheLayout();

private:
    QTemporaryDir m_dir;
};

void TestDanish::initTestCase() {
    QVERIFY2(installDanishTranslations(),
             "qtbase_da.qm is not installed: scripts/setup installs qt6-translations-l10n");
    installLayoutTabOrder();
    QFile file(m_dir.filePath(QStringLiteral("sag12.pkt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(" 6 1 1000 1.0 2.0\r\n");
    QFile large(m_dir.filePath(QStringLiteral("stor.kor")));
    QVERIFY(large.open(QIODevice::WriteOnly));
    large.write(QByteArray(3000, 'x'));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("måling")));
    QFile bare(m_dir.filePath(QStringLiteral("LISTE")));
    QVERIFY(bare.open(QIODevice::WriteOnly));
}

// Both file dialogs, the base library's by file kind and the platform port's, have
// Danish column heads and Danish sizes and types whatever the locale (3000 bytes are
// 2.93 units of 1024), and show every column's texts whole at their default size.
void TestDanish::fileDialogs() {
    settings().kindExtensions[8] = "pkt";
    settings().kindFolders[8] = m_dir.path().toStdString();
    const std::function<void()> opens[] = {
        [] {
            zov::platform::SystemPath chosen;
            selectFile(chosen, "sag12.pkt", "Indl\xE6s", 8);
        },
        [this] {
            zov::platform::QtUiPort port;
            zov::platform::FileRequest request;
            request.caption = "Indl\xE6s";
            request.folder = m_dir.path().toStdString();
            port.selectFile(request);
        },
    };
    int n = 0;
    for (const auto& open : opens) {
        QStringList heads;
        int dateWidth = 0, dateNeeds = 0;
        QMap<QString, QStringList> rows;
        QStringList cut;
        QStringList places;
        User user({[&](QWidget* window) {
            auto* tree = window->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(tree);
            QTRY_VERIFY(tree->model()->rowCount(tree->rootIndex()) > 0);
            QApplication::processEvents();
            for (int c = 0; c < 4; ++c)
                heads << tree->model()->headerData(c, Qt::Horizontal).toString();
            dateWidth = tree->header()->sectionSize(3);
            for (int row = 0; row < tree->model()->rowCount(tree->rootIndex()); ++row) {
                const QString date =
                    tree->model()->index(row, 3, tree->rootIndex()).data().toString();
                dateNeeds = std::max(dateNeeds, tree->fontMetrics().horizontalAdvance(date));
                QStringList cells;
                for (int c = 0; c < 4; ++c)
                    cells << tree->model()->index(row, c, tree->rootIndex()).data().toString();
                rows[cells.first()] = cells;
                for (int c = 1; c <= 2; ++c)
                    if (tree->fontMetrics().horizontalAdvance(cells[c]) >
                        tree->header()->sectionSize(c))
                        cut << cells[c];
            }
            if (auto* side = window->findChild<QListView*>(QStringLiteral("sidebar")))
                for (int row = 0; row < side->model()->rowCount(); ++row) {
                    const QString place = side->model()->index(row, 0).data().toString();
                    places << place;
                    // Shown whole, beside its icon.
                    if (side->viewport()->width() <
                        side->iconSize().width() + side->fontMetrics().horizontalAdvance(place))
                        cut << place;
                }
            savePicture(window, QStringLiteral("Danish-fileDialog-%1").arg(++n));
            click(QStringLiteral("Afbryd"))(window);
        }});
        open();
        QVERIFY(user.done());
        QCOMPARE(heads, (QStringList{QStringLiteral("Navn"), QStringLiteral("Størrelse"),
                                     QStringLiteral("Type"), QStringLiteral("Ændringsdato")}));
        QVERIFY2(dateNeeds > 0 && dateWidth >= dateNeeds,
                 qPrintable(QStringLiteral("%1 < %2").arg(dateWidth).arg(dateNeeds)));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        // The side panel's entry of the whole file system is Danish too.
        QVERIFY2(places.contains(QStringLiteral("Denne computer")) &&
                     !places.contains(QStringLiteral("Computer")),
                 qPrintable(places.join(QStringLiteral(", "))));
        // The open dialog of kind 8 lists its own extension only, the port's every file.
        QCOMPARE(rows.value(QStringLiteral("sag12.pkt")).mid(1, 2),
                 (QStringList{QStringLiteral("19 byte"), QStringLiteral("PKT-fil")}));
        QCOMPARE(rows.value(QStringLiteral("måling")).mid(1, 2),
                 (QStringList{QString(), QStringLiteral("Mappe")}));
        if (n == 2) {
            QCOMPARE(rows.value(QStringLiteral("stor.kor")).mid(1, 2),
                     (QStringList{QStringLiteral("2,9 kB"), QStringLiteral("KOR-fil")}));
            QCOMPARE(rows.value(QStringLiteral("LISTE")).mid(1, 2),
                     (QStringList{QStringLiteral("0 byte"), QStringLiteral("Fil")}));
        }
    }
}

void TestDanish::colourDialog() {
    QStringList texts;
    User user({[&](QWidget* window) {
        texts = textsOf(window);
        savePicture(window, QStringLiteral("Danish-colourDialog"));
        click(QStringLiteral("Afbryd"))(window);
    }});
    QColorDialog::getColor(Qt::red, nullptr, QStringLiteral("Farve"),
                           QColorDialog::DontUseNativeDialog);
    QVERIFY(user.done());
    for (const char* expected : {"&Grundlæggende farver", "&Rød:", "&OK", "&Afbryd"})
        QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
}

// The font dialog finds the family as installed; ARIAL of a Windows project opens on
// the font this machine draws it with, and confirming it keeps the table's name.
void TestDanish::fontDialogOpensOnTheAskedFontOrTheNearest() {
    const QString drawnWith = QFontInfo(QFont(QStringLiteral("ARIAL"))).family();
    QVERIFY(QFontDatabase::families().contains(drawnWith));
    TedtFntF editor;
    editor.setRows({{"1", "ARIAL"}});
    editor.setCurrentRow(0);
    QString opened;
    QStringList texts;
    User user({[&](QWidget* window) {
        auto* dialog = qobject_cast<QFontDialog*>(window);
        QVERIFY(dialog);
        opened = dialog->currentFont().family();
        texts = textsOf(window);
        click(QStringLiteral("OK"))(window);
    }});
    editor.changeFont();
    QVERIFY(user.done());
    QCOMPARE(opened, drawnWith);
    QVERIFY(texts.contains(QStringLiteral("S&krifttype")));
    QCOMPARE(editor.rows()[0].second, std::string("ARIAL"));
}

void TestDanish::informationWindowMenu() {
    TinfoFrm form(nullptr, QStringLiteral("Punkt 12 er ikke fundet"), true);
    std::unique_ptr<QMenu> menu(form.memo()->createStandardContextMenu());
    QStringList actions;
    for (QAction* action : menu->actions())
        actions << action->text().section(QLatin1Char('\t'), 0, 0);
    QVERIFY2(actions.contains(QStringLiteral("&Kopiér")), qPrintable(actions.join(u'|')));
    QVERIFY2(actions.contains(QStringLiteral("Markér alt")), qPrintable(actions.join(u'|')));
}

// The initialisation window's fields are made in another order than they are laid out;
// Tab still goes down the window and on to the buttons.
void TestDanish::tabOrderFollowsTheLayout() {
    TzovInitParF form(
        nullptr, QStringLiteral("/home/landmaaler/sag12"),
        {{"Skel", "Skelsag", "/opt/zov/skel"}, {"Vej", "Vejprojekt", "/opt/zov/vej"}});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The widgets Tab goes to from the task list, as Qt picks them from the focus chain
    // (a real X server without a window manager never activates the window).
    QWidget* at = form.findChild<QListWidget*>(QStringLiteral("tasks"));
    QStringList visited;
    while (visited.size() < 5) {
        at = at->nextInFocusChain();
        if (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisible() || !at->isEnabled() ||
            at->focusProxy())
            continue;
        auto* button = qobject_cast<QPushButton*>(at);
        visited << (button ? button->text() : at->objectName());
    }
    QCOMPARE(visited, (QStringList{QStringLiteral("description"), QStringLiteral("target"),
                                   QStringLiteral("source"), QStringLiteral("&OK"),
                                   QStringLiteral("&Afbryd")}));
}

QTEST_MAIN(TestDanish)
#include "test_danish.moc"
